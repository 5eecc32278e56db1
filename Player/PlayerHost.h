#pragma once

#include "Debug/Debug.h"
#include "Player/PlayerHostWindow.h"
#include "Player/WMEventDispatch.h"
#include "platform/media/MediaEngine.h"

#include <memory>
#include <string>
#include <vector>

// The one player of the process: the video window, the media engine in it,
// the event sink and the playback settings. Every Player control and every
// static Player member works on it. UI thread only.
class PlayerHost {
public:
    static constexpr int kDefaultVolume = 60;
    static constexpr const char* kSkinHeader = "[Pocket WMP Skin File v9.0.1]";

    // Reads the setting `Volume` (empty: 60).
    PlayerHost();
    // Takes the player down: the sink is detached, the volume the engine
    // has is stored as `Volume`, the engine stopped and closed, the window
    // destroyed.
    ~PlayerHost();
    PlayerHost(const PlayerHost&) = delete;
    PlayerHost& operator=(const PlayerHost&) = delete;

    // Makes the window and the engine at x, y with the given size, writing the
    // skin file on the way. The registry's skin value points at that file
    // only while the engine is made, and is put back on every path.
    bool create(int px, int py, int w, int h);
    bool windowExists() const { return window && window->exists(); }

    // Writes the skin file for a video area at x, y of width x height.
    static bool writeSkinFile(int x, int y, int width, int height);
    // The text of that file for a creation time.
    static std::string skinFileText(const Debug::LocalTime& created, int x, int y, int width, int height);

    void setWaitCursor(bool on);

    std::unique_ptr<plat::MediaEngine> engine; // null until made
    std::unique_ptr<WMEventDispatch> sink;
    std::string currentUrl;    // empty when stopped
    std::string alternateUrl;  // played by setCurrentBitRate; nothing fills it
    int volume = kDefaultVolume;
    bool muted = false;
    std::vector<int> bitRates; // kbit/s; nothing fills it
    int x = 0, y = 0, width = 0, height = 0;
    std::unique_ptr<PlayerHostWindow> window;
    bool waitCursorShown = false;
};
