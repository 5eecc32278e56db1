#pragma once

#include "platform/media/MediaEngine.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The media engine over GStreamer: playbin with an appsink (32-bit frames,
// at most one queued, late ones dropped, played in sync; the first frame of
// a tune shown as soon as it is decoded) feeding the video window, and audio to the first sound output that opens (a fake sink, in
// real time, on a headless window system or where none opens).
//
// Threads: API calls on the UI thread only queue commands; one worker thread
// owns the pipelines and runs every state change, in order. A new address
// while one plays starts at once on a second pipeline (one an earlier
// playback left, kept in NULL, or a new one), and a reaper thread takes the
// old one down meanwhile, muted and cut off from the window and the
// listener; stop and close take every pipeline down, waiting for the
// reaper, and the destructor waits too. GStreamer's
// streaming threads hand frames to the window system (submitFrame) and events
// to the UI loop through a window of the engine's own. Each address set, stop
// and close starts a new generation; frames and events of an older one are
// dropped, so a stopped window stays black.
class GstMediaEngine final : public MediaEngine {
public:
    struct Options {
        // None: off when the window system is headless or missing.
        std::optional<bool> audioOutput;
        // Jitter-buffer latency of RTSP sources, in milliseconds: how long
        // packets may arrive late or out of order, and how far the picture
        // runs behind its arrival (the first frame is shown as it arrives).
        // The local streams play without a lost or late packet at 0; 50
        // leaves room for a loaded machine.
        unsigned rtspLatencyMs = 50;
    };

    GstMediaEngine();
    explicit GstMediaEngine(Options options);
    ~GstMediaEngine() override;
    GstMediaEngine(const GstMediaEngine&) = delete;
    GstMediaEngine& operator=(const GstMediaEngine&) = delete;

    void setListener(MediaEngineListener* listener) override;
    void setVideoWindow(WindowId window) override;
    bool setUrl(const std::string& url) override;
    std::string url() const override;
    bool stop() override;
    bool pause() override;
    bool resume() override;
    bool canPause() const override;
    void close() override;
    void setVolume(int volume) override;
    int volume() const override;
    void setMute(bool mute) override;
    bool muted() const override;
    int bufferingProgress() const override;

    // The last error the pipeline reported, for logs.
    std::string lastError() const;

    // The audio sink factory the engine plays through, chosen by the first
    // call in the process; "" when no sound output opens (then a line says so
    // on stderr, once). Blocks while sound outputs are tried.
    static std::string audioSink();
    // The choice itself, made again: the first sink factory that reaches
    // READY, in rank order; sinks that would write to stderr without a sound
    // card are not tried on a machine without one.
    static std::string probeAudioSink();

    // GStreamer elements (by factory name) that are not installed, out of
    // `names`; without names, out of what the engine itself needs.
    static std::vector<std::string> missingElements(std::initializer_list<const char*> names = {});

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

} // namespace plat
