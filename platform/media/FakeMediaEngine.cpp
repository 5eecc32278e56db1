/*
 * Appends commands to a log as text and stores the values they carry, while the fire methods pass
 * events straight to the listener. No command fires an event by itself, so a test drives both
 * sides. Without a listener, firing does nothing.
 */
#include "platform/media/FakeMediaEngine.h"

#include "platform/media/MediaUrl.h"

#include <algorithm>

namespace plat {

void FakeMediaEngine::setVideoWindow(WindowId window)
{
    m_window = window;
    m_calls.push_back("setVideoWindow " + std::to_string(window));
}

bool FakeMediaEngine::setUrl(const std::string& url)
{
    // Logged before the check, so a refused URL appears in the log too.
    m_calls.push_back("setUrl " + url);
    // An empty URL is accepted and stored; a refused one also clears the URL set before.
    if (!url.empty() && !MediaUrl::isPlayable(url)) {
        m_url.clear();
        return false;
    }
    m_url = url;
    return true;
}

bool FakeMediaEngine::stop()
{
    // Unlike close(), this keeps the URL, and setFailing does not affect its answer.
    m_calls.push_back("stop");
    return true;
}

bool FakeMediaEngine::pause()
{
    m_calls.push_back("pause");
    return !m_failing;
}

bool FakeMediaEngine::resume()
{
    m_calls.push_back("resume");
    return !m_failing;
}

void FakeMediaEngine::close()
{
    m_calls.push_back("close");
    m_url.clear();
}

void FakeMediaEngine::setVolume(int volume)
{
    // Clamped first, so 150 is both stored and logged as 100.
    m_volume = std::clamp(volume, 0, 100);
    m_calls.push_back("setVolume " + std::to_string(m_volume));
}

void FakeMediaEngine::setMute(bool mute)
{
    m_muted = mute;
    m_calls.push_back(std::string("setMute ") + (mute ? "1" : "0"));
}

int FakeMediaEngine::count(const std::string& prefix) const
{
    // Searching backwards from position 0 can match only at the start; an empty prefix counts
    // every call.
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

void FakeMediaEngine::fireOpenState(MediaOpenState state)
{
    if (m_listener)
        m_listener->openStateChange(state);
}

void FakeMediaEngine::firePlayState(MediaPlayState state)
{
    if (m_listener)
        m_listener->playStateChange(state);
}

void FakeMediaEngine::fireBuffering(bool start)
{
    if (m_listener)
        m_listener->buffering(start);
}

void FakeMediaEngine::fireEndOfStream()
{
    if (m_listener)
        m_listener->endOfStream();
}

void FakeMediaEngine::fireError(const std::string& message)
{
    if (m_listener)
        m_listener->mediaError(message);
}

} // namespace plat
