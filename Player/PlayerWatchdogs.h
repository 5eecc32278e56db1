#pragma once

#include "Player/PlaybackPhase.h"
#include "Player/ScreenSampler.h"

#include <cstdint>

// The playback state of the player host and its three timer-driven checks:
// the connect countdown with buffering progress, the wait cursor while the
// picture is black, and the re-tune of a frozen picture. All run as
// screen-local timers of the timer table. UI thread only.
//
// Each check's timer carries a token that is renewed whenever the check is
// armed or cancelled, so a delivery that was already queued when the check
// was cancelled or re-armed does nothing.
class PlayerWatchdogs {
public:
    static constexpr int kConnectTicks = 30;
    static constexpr unsigned kTickMs = 1000;
    static constexpr unsigned kBufferingPollMs = 50;
    static constexpr unsigned kBlackPollMs = 50;
    static constexpr unsigned kStallMs = 10000;

    static void progressCheck(void* token);
    static void blackScreenCheck(void* token);
    static void stallCheck(void* token);

    // Player::play: the countdown starts again, and so does the stall sample.
    static void onPlay();
    // Player::stop: every check ends, the phase is idle, played-through off.
    static void onStop();
    // A buffering event. True when it was a start after played-through.
    static bool onBuffering(bool start);
    // The engine could not play the current address: the same end as a
    // connect time-out, at once. Nothing when no address is loaded.
    static void onError();
    // Back to the state at load (cleanup and tests).
    static void reset();

    static PlaybackPhase phase() { return s_phase; }
    static int connectCount() { return s_connectCount; }
    static bool playedThrough() { return s_playedThrough; }
    static bool stallCheckEnabled() { return s_stallCheck; }
    static void enableStallCheck(bool on) { s_stallCheck = on; }
    static bool blackCheckEnabled() { return s_blackCheck; }
    static int samplingMode() { return s_samplingMode; }
    static bool armed(void (*check)(void*));

private:
    enum Kind { Progress, Black, Stall, Kinds };

    static void arm(Kind kind, unsigned ms);
    static void cancel(Kind kind);
    // True when `token` is the live one of `kind`; the check is then disarmed.
    static bool take(Kind kind, void* token);
    static void unreadable(Kind kind);
    // Logs the failed channel, stops, posts back and shows the alert.
    static void giveUp();

    static PlaybackPhase s_phase;
    static int s_connectCount;
    static bool s_playedThrough;
    static bool s_stallCheck;
    static bool s_blackCheck;
    static int s_samplingMode;
    static ScreenSampler s_sampler;
    static std::uintptr_t s_tokens[Kinds]; // 0: not armed
    static std::uintptr_t s_nextToken;
    static bool s_unreadableLogged[Kinds];
};
