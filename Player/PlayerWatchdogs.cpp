/*
 * Runs the checks as timers that re-arm themselves: a callback first calls take, which disarms its
 * kind, so a check that does not call arm again ends there. onPlay starts Progress, which counts
 * up while connecting and polls while buffering. When its Buffered pass finds progress at 100, it
 * starts Black and, if enabled, Stall. s_phase decides what a Progress tick does and whether the
 * black check may touch the wait cursor. A failed connection ends in giveUp, a frozen picture in a
 * fresh Player::play.
 */
#include "Player/PlayerWatchdogs.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"
#include "Framework/service/Logging.h"
#include "Player/Player.h"
#include "Player/PlayerHost.h"

PlaybackPhase PlayerWatchdogs::s_phase = PlaybackPhase::Idle;
int PlayerWatchdogs::s_connectCount = 0;
// Set when a Buffered tick finds progress at exactly 100. While it is set, a new buffering start
// does not begin progress polling.
bool PlayerWatchdogs::s_playedThrough = false;
bool PlayerWatchdogs::s_stallCheck = true;
bool PlayerWatchdogs::s_blackCheck = true;
// 1 makes the next stall check record points, 0 makes it compare them with the recorded ones.
int PlayerWatchdogs::s_samplingMode = 1;
ScreenSampler PlayerWatchdogs::s_sampler;
std::uintptr_t PlayerWatchdogs::s_tokens[PlayerWatchdogs::Kinds] = {};
// Starts at 1 because 0 in s_tokens means not armed.
std::uintptr_t PlayerWatchdogs::s_nextToken = 1;
bool PlayerWatchdogs::s_unreadableLogged[PlayerWatchdogs::Kinds] = {};

namespace {

// The numbers follow the order of Kind, which is private and so arrives here as an int. Reordering
// the enum without this switch would start the wrong check.
CallbackFunction functionOf(int kind)
{
    switch (kind) {
    case 0:
        return &PlayerWatchdogs::progressCheck;
    case 1:
        return &PlayerWatchdogs::blackScreenCheck;
    default:
        return &PlayerWatchdogs::stallCheck;
    }
}

void* asData(std::uintptr_t token) { return reinterpret_cast<void*>(token); }

} // namespace

void PlayerWatchdogs::arm(Kind kind, unsigned ms)
{
    // Cancelling first leaves at most one live timer per kind. If addCallback then refuses, the
    // token stays 0 and the kind counts as not armed.
    cancel(kind);
    const std::uintptr_t token = s_nextToken++;
    if (Callback::addCallback(functionOf(kind), asData(token), ms))
        s_tokens[kind] = token;
}

void PlayerWatchdogs::cancel(Kind kind)
{
    // The timer is found by the same function and data it was added with, so the token must be
    // used before it is cleared.
    if (s_tokens[kind] != 0)
        Callback::cancelCallback(functionOf(kind), asData(s_tokens[kind]));
    s_tokens[kind] = 0;
}

bool PlayerWatchdogs::take(Kind kind, void* token)
{
    // A missing host also refuses, which is why the checks can use Player::host() after this
    // without testing it.
    if (s_tokens[kind] == 0 || asData(s_tokens[kind]) != token || !Player::host())
        return false;
    s_tokens[kind] = 0;
    return true;
}

bool PlayerWatchdogs::armed(void (*check)(void*))
{
    for (int k = 0; k < Kinds; ++k) {
        if (functionOf(k) == check)
            return s_tokens[k] != 0;
    }
    return false;
}

void PlayerWatchdogs::unreadable(Kind kind)
{
    // A screen that cannot be read stays so: say it once and stop looking.
    if (!s_unreadableLogged[kind]) {
        s_unreadableLogged[kind] = true;
        Logging::logMediaException("player", "", kind == Black ? "IsBlack::GetDC Failed" : "IsStalled::GetDC Failed");
    }
    // The flag stays off across onPlay and onStop; reset turns both back on.
    if (kind == Black)
        s_blackCheck = false;
    else
        s_stallCheck = false;
}

void PlayerWatchdogs::onPlay()
{
    // Progress ticks once a second from here: ticks 1 to 30 post the counts 1 to 30, and tick 31
    // gives up.
    s_phase = PlaybackPhase::Connecting;
    s_connectCount = 0;
    s_samplingMode = 1;
    s_sampler.reset();
    arm(Progress, kTickMs);
}

void PlayerWatchdogs::onStop()
{
    cancel(Progress);
    cancel(Black);
    cancel(Stall);
    s_playedThrough = false;
    s_phase = PlaybackPhase::Idle;
}

bool PlayerWatchdogs::onBuffering(bool start)
{
    if (!Player::host())
        return false;
    if (start) {
        cancel(Progress);
        s_phase = PlaybackPhase::Buffering;
        // Progress stays cancelled here, while Black and Stall run on. The matching end of
        // buffering arms Progress again.
        if (s_playedThrough)
            return true;
        arm(Progress, kBufferingPollMs);
        return false;
    }
    s_phase = PlaybackPhase::Buffered;
    arm(Progress, kBufferingPollMs);
    return false;
}

void PlayerWatchdogs::onError()
{
    PlayerHost* host = Player::host();
    if (!host || host->currentUrl.empty())
        return;
    giveUp();
}

// Needs a host: onError tests for one, and progressCheck has it from take. The channel and address
// are logged before the stop, so they are those of the failed play.
void PlayerWatchdogs::giveUp()
{
    PlayerHost* host = Player::host();
    if (const std::optional<PlayerChannel> channel = Player::currentChannel())
        Logging::logShowChannelFailed(channel->name, host->currentUrl);
    Player::stop();
    // Back goes first: the alert runs a nested loop, and the screen must
    // leave whatever the user answers.
    Events::postEvent(KivoEvent::Back);
    Utils::KivoAlert("This channel is currently unavailable (7000)", "DravikTV", "ERROR");
}

void PlayerWatchdogs::reset()
{
    // s_nextToken is not set back, so a delivery still queued from before cannot match a token
    // given out later.
    for (int k = 0; k < Kinds; ++k) {
        cancel(static_cast<Kind>(k));
        s_unreadableLogged[k] = false;
    }
    s_phase = PlaybackPhase::Idle;
    s_connectCount = 0;
    s_playedThrough = false;
    s_stallCheck = true;
    s_blackCheck = true;
    s_samplingMode = 1;
    s_sampler.reset();
}

void PlayerWatchdogs::progressCheck(void* token)
{
    if (!take(Progress, token))
        return;
    PlayerHost* host = Player::host();
    const long p = Player::getProgress();
    switch (s_phase) {
    case PlaybackPhase::Connecting:
        // onPlay leaves Black and Stall alone, so checks still armed from an earlier picture end
        // at the first connecting tick.
        host->setWaitCursor(false);
        cancel(Black);
        cancel(Stall);
        if (s_connectCount < kConnectTicks) {
            ++s_connectCount;
            Events::postEvent(KivoEvent::Progress, s_connectCount);
            arm(Progress, kTickMs);
            return;
        }
        giveUp();
        return;
    case PlaybackPhase::Buffering:
        // s_connectCount still holds where the countdown stopped, and lower progress is not
        // posted, so the bar does not drop below it. After 12 ticks, progress 5 only polls again,
        // while 40 is posted.
        if (p < 100 && p > s_connectCount) {
            Events::postEvent(KivoEvent::Progress, p);
            arm(Progress, kBufferingPollMs);
        } else if (p < s_connectCount) {
            arm(Progress, kBufferingPollMs);
        }
        return;
    case PlaybackPhase::Buffered:
        // The bar is filled whatever p says. The count goes back to 0, so a later buffering can
        // post low values again.
        Events::postEvent(KivoEvent::Progress, 100);
        s_phase = PlaybackPhase::Idle;
        s_connectCount = 0;
        if (p == 100) {
            s_playedThrough = true;
            arm(Black, kTickMs);
            if (s_stallCheck)
                arm(Stall, kTickMs);
        } else {
            s_playedThrough = false;
        }
        return;
    case PlaybackPhase::Idle:
        return;
    }
}

void PlayerWatchdogs::blackScreenCheck(void* token)
{
    // The progress check arms Black without looking at s_blackCheck, so a disabled check fires
    // once and ends here.
    if (!take(Black, token) || !s_blackCheck)
        return;
    PlayerHost* host = Player::host();
    // An audio-only channel has no picture to wait for.
    if (const std::optional<PlayerChannel> channel = Player::currentChannel(); channel && channel->audioOnly) {
        if (s_phase == PlaybackPhase::Idle)
            host->setWaitCursor(false);
        // Keeps ticking, so the test resumes if the current channel becomes one with a picture.
        arm(Black, kTickMs);
        return;
    }
    const ScreenSampler::Result black = s_sampler.isBlack(Player::screen(), Utils::getOrientation(), 10);
    if (black == ScreenSampler::Result::Unreadable) {
        unreadable(Black);
        return;
    }
    if (black == ScreenSampler::Result::Yes) {
        if (s_phase == PlaybackPhase::Idle)
            host->setWaitCursor(true);
        // Polls faster while black, so the wait cursor goes soon after the picture appears.
        // Outside Idle the cursor is left as it is.
        arm(Black, kBlackPollMs);
    } else {
        if (s_phase == PlaybackPhase::Idle)
            host->setWaitCursor(false);
        arm(Black, kTickMs);
    }
}

void PlayerWatchdogs::stallCheck(void* token)
{
    if (!take(Stall, token))
        return;
    PlayerHost* host = Player::host();
    if (const std::optional<PlayerChannel> channel = Player::currentChannel(); channel && !channel->audioOnly) {
        // The first check after onPlay runs in mode 1 and only records. The next, 10 seconds
        // later, compares, and each later one compares with the colours of the check before.
        const ScreenSampler::Result stalled = s_sampler.isStalled(Player::screen(), Utils::getOrientation(), s_samplingMode);
        if (stalled == ScreenSampler::Result::Unreadable) {
            unreadable(Stall);
            return;
        }
        if (stalled == ScreenSampler::Result::Yes) {
            // Copied before the stop, so the address given to play does not depend on what stop
            // leaves in the host. Stall is not armed here: the new play arms it once its buffering
            // is done.
            const std::string url = host->currentUrl;
            Player::stop();
            Player::play(url);
            s_samplingMode = 1;
            return;
        }
    }
    s_samplingMode = 0;
    if (s_stallCheck)
        arm(Stall, kStallMs);
}
