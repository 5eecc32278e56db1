#pragma once

#include "Framework/guide/RequestMarks.h"

#include <cstdint>
#include <memory>

class Image;

// Finds channel icons by id: decoded in memory, then the icon cache files,
// then the service (one request per icon at a time; one that failed is asked
// again after a wait). Images belong to the image manager. UI thread only.
class IconManager {
public:
    virtual ~IconManager() = default;

    static bool init();
    static void cleanup();
    static bool exists() { return instance != nullptr; }

    // The icon's image, or null (a request may then be on its way when `request`).
    static Image* getIcon(int iconId, bool request);
    Image* get(int iconId, bool request);
    // Milliseconds until an icon whose request failed may be asked again; 0
    // when it may be asked now.
    static long retryIn(int iconId);

    static void onIconResponseSuccess(void* callbackData);
    static void onIconResponseException(void* callbackData);

private:
    friend struct IconManagerTestAccess;

    IconManager() = default;

    Image* checkCache(int iconId, int& version);
    bool cacheIcon(int iconId, const std::uint8_t* bytes, int length, int version);
    bool findIconRequest(int iconId) const { return iconRequests.inFlight(iconId); }
    void clearIconRequest(int iconId) { iconRequests.answered(iconId); }
    void failIconRequest(int iconId);

    static std::unique_ptr<IconManager> instance;

    RequestMarks iconRequests; // by icon id
};
