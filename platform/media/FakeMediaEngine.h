#pragma once

#include "platform/media/MediaEngine.h"

#include <string>
#include <vector>

namespace plat {

// A media engine for unit tests: records every call, keeps the state it was
// given, and fires the events a test asks for, at once, on the calling thread.
// Plays nothing and touches no window.
class FakeMediaEngine final : public MediaEngine {
public:
    void setListener(MediaEngineListener* listener) override { m_listener = listener; }
    void setVideoWindow(WindowId window) override;
    bool setUrl(const std::string& url) override;
    std::string url() const override { return m_url; }
    bool stop() override;
    bool pause() override;
    bool resume() override;
    bool canPause() const override { return m_canPause; }
    void close() override;
    void setVolume(int volume) override;
    int volume() const override { return m_volume; }
    void setMute(bool mute) override;
    bool muted() const override { return m_muted; }
    int bufferingProgress() const override { return m_progress; }

    // What was called, in order: "setUrl <url>", "stop", "pause", "resume",
    // "close", "setVolume <n>", "setMute <0|1>", "setVideoWindow <id>".
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // How many calls begin with `prefix`.
    int count(const std::string& prefix) const;
    WindowId videoWindow() const { return m_window; }
    MediaEngineListener* listener() const { return m_listener; }

    void setProgress(int percent) { m_progress = percent; }
    void setCanPause(bool on) { m_canPause = on; }
    void setFailing(bool on) { m_failing = on; } // pause/resume answer false

    void fireOpenState(MediaOpenState state);
    void firePlayState(MediaPlayState state);
    void fireBuffering(bool start);
    void fireEndOfStream();
    void fireError(const std::string& message);

private:
    MediaEngineListener* m_listener = nullptr;
    WindowId m_window = 0;
    std::string m_url;
    int m_volume = 50;
    bool m_muted = false;
    int m_progress = 0;
    bool m_canPause = true;
    bool m_failing = false;
    std::vector<std::string> m_calls;
};

} // namespace plat
