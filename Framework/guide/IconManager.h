#pragma once

#include <cstdint>
#include <map>
#include <memory>

class Image;

// Finds channel icons by id: decoded in memory, then the icon cache files,
// then the service (asked once per icon and run). Images belong to the image
// manager. UI thread only.
class IconManager {
public:
    virtual ~IconManager() = default;

    static bool init();
    static void cleanup();
    static bool exists() { return instance != nullptr; }

    // The icon's image, or null (a request may then be on its way when `request`).
    static Image* getIcon(int iconId, bool request);
    Image* get(int iconId, bool request);

    static void onIconResponseSuccess(void* callbackData);
    static void onIconResponseException(void* callbackData);

private:
    friend struct IconManagerTestAccess;

    IconManager() = default;

    Image* checkCache(int iconId, int& version);
    bool cacheIcon(int iconId, const std::uint8_t* bytes, int length, int version);
    bool findIconRequest(int iconId) const { return iconRequests.count(iconId) != 0; }
    void clearIconRequest(int iconId) { iconRequests.erase(iconId); }

    static std::unique_ptr<IconManager> instance;

    std::map<int, bool> iconRequests; // outstanding requests by icon id
};
