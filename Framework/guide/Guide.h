#pragma once

#include "Framework/guide/Bookmark.h"
#include "Framework/guide/ChannelInfo.h"
#include "Framework/guide/ChannelPackageMap.h"
#include "Framework/guide/GuideLineup.h"
#include "Framework/guide/GuideLineupView.h"
#include "Framework/guide/RequestMarks.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using BookmarkList = std::vector<std::unique_ptr<Bookmark>>;
using MenuCallback = void (*)(BookmarkList* items);
using WelcomeCallback = void (*)(std::string url);

// The channel guide in memory: lineups by id, their view records, the
// main-menu bookmarks, preview channels, the guide screen's navigation state
// and the playback and purchase channels. One instance behind static
// functions; without it every function does nothing and answers its stated
// default. UI thread only.
class Guide {
public:
    static constexpr int kStreamAddressWaitMs = 30000;
    static constexpr int kUnauthorizedCode = 15000;

    // Bounds on what answers and cache files may make, far above any real
    // guide; the excess is refused with a log line. The menu keeps at most
    // GuideCacheFile::kMaxMenuItems bookmarks.
    static constexpr int kMaxLineupEntries = 5000; // service entries of one lineup
    static constexpr int kMaxPackageMaps = 256; // premium packages of one lineup
    static constexpr int kMaxBookmarkSegments = 32; // of one bookmark path, the root included
    static constexpr int kMaxPlaceholders = 256; // placeholder lineups held at once

    virtual ~Guide();

    static bool init();
    static void cleanup();
    static bool exists() { return instance != nullptr; }

    // ---- Lineups and views
    // The lineup when loaded and fresh; otherwise it is asked for (once at a
    // time) and what is at hand, possibly null, is returned.
    static GuideLineup* getLineup(int lineupId, int parentId);
    // Milliseconds until a lineup whose request failed may be asked again; 0
    // when it may be asked now (or is on its way, or never failed).
    static long lineupRetryIn(int lineupId);
    static GuideLineupView* getLineupView(int lineupId);

    // ---- Navigation state
    static int getSelectedTime();
    static int getSelectedBeginTime();
    static int getSelectedEndTime();
    // Negative arguments leave their field.
    static void setSelectedTime(int time, int begin, int end);
    static int getLineupId();
    static void setLineupId(int id);
    static int getParentLineupId();
    static void setParentLineupId(int id);
    static int getJumpLineupId();
    static int getJumpChannelId();
    static void setJumpLineupId(int id);
    static void setJumpChannelId(int id);
    static bool jump(int lineupId, int channelId);
    static void setKeydown(bool down);
    static bool getKeydown();
    static void setNavigating(bool on);
    static bool isNavigating();
    // False while an arrow key is held, so that answers do not slow key repeat.
    static bool shouldRender();

    // ---- Channels
    static ChannelInfo* getCurrentChannel(bool purchase);
    static void setCurrentChannel(GuideChannel* entry, bool purchase);
    static ChannelInfo* incrementCurrentChannel();
    static bool setLastChannel();
    // Restores the stored last channel into the playback channel, once.
    // Answers a copy: of the playback channel when its entry was found, else
    // of a record made from the settings alone; none when nothing is restored.
    static std::optional<ChannelInfo> getLastChannel();
    // Waits up to kStreamAddressWaitMs for the address of `channelId`,
    // ending any earlier wait.
    static void startUrlWait(int channelId);
    static void getUrlCallBack(void* data);
    // Asks for the detail of the awaited channel `entry` (a chosen channel
    // without address) over [begin, begin + length) when none is on its way;
    // when its last detail failed moments ago, asks once the wait is over,
    // while the channel is still awaited.
    static void askAddress(GuideChannel* entry, int begin, int length);
    static void askAddressCallBack(void* data);
    static ChannelInfo* findPreviewChannel(int channelId);
    static const ChannelPackageMap* getChannelPackageMap(int lineupId, int channelId);
    static const ChannelPackageMap* getChannelPackageMap(const std::string& name);
    static ChannelInfo* getWelcomeChannel() { return welcomeChannel; }
    static bool setWelcomeChannel(ChannelInfo* channel);

    // ---- Requests and answers
    static BookmarkList* getMenuItems(MenuCallback callback);
    static bool requestMenu();
    static bool getWelcomeUrl(std::string& url, WelcomeCallback callback);
    static void getPreviewChannelLineupDetail(int channelId);
    static bool refreshPackage(const std::string& packageName);
    static bool parseBookmark(int& lineupId, int& channelId, const char* path);
    // The callback data of a lineup request: both ids packed into the
    // pointer-sized value, so nothing is left to free when a callback never runs.
    static void* packLineupRequest(int lineupId, int parentId);
    static void onLineupResponseSuccess(void* callbackData);
    static void onLineupResponseException(void* callbackData);
    static void onMenuResponseSuccess(void* callbackData);
    static void onMenuResponseException(void* callbackData);
    static void onWelcomeResponseSuccess(void* callbackData);
    static void onWelcomeResponseException(void* callbackData);
    static void onWelcomeDetailResponseSuccess(void* callbackData);
    static void onWelcomeDetailResponseException(void* callbackData);
    static void tellWelcomeUnknown();
    static void onPreviewChannelLineupDetailResponseSuccess(void* callbackData);
    static void onPreviewChannelLineupDetailResponseException(void* callbackData);

    // ---- File cache
    static void setCache(bool pending);
    static bool isIdle();
    // Writes what is dirty. Stops (true) when the guide stops being idle,
    // unless `ignoreIdle` (shut-down).
    static bool cacheGuide(bool ignoreIdle = false);
    static bool deleteCache();
    static bool deleteFolderContents(const std::filesystem::path& folder);
    static bool deleteFolder(const std::filesystem::path& folder);
    static std::unique_ptr<GuideLineup> checkLineupCache(int lineupId);
    static bool checkMenuItemsCache();

    static bool firstRender;

private:
    friend class GuideLineup;
    friend struct GuideTestAccess;

    struct LineupRequest {
        int lineupId;
        int parentId;
    };

    Guide() = default;

    GuideLineup* getGuideLineup(int lineupId, int parentId);
    GuideLineup* findLineup(int id) const;
    bool findLineupRequest(int id) const { return lineupRequests.inFlight(id); }
    void clearLineupRequest(int id) { lineupRequests.answered(id); }
    void failLineupRequest(int id);
    // Every change of `lineups` goes through these, which keep `placeholders`.
    void storeLineup(int id, std::unique_ptr<GuideLineup> lineup);
    void deleteLineup(int id) { storeLineup(id, nullptr); }
    void addPlaceholder(int id, int parentId);
    enum class PathParse { Parsed, Empty, Hardcoded, TooLong };
    static PathParse readBookmarkPath(int& lineupId, int& channelId, std::string_view path);
    static void alertHardcodedBookmark();
    GuideLineupView* findLineupView(int id) const;
    GuideLineupView* checkLineupView(int id);
    bool setLineupView(int id, std::unique_ptr<GuideLineupView> view);
    void clearBookmarks() { menuItems.clear(); }
    void clear();
    void setSelected(int time, int begin, int end);
    bool guideIsIdle() const;
    bool cacheLineups(bool ignoreIdle);
    bool anyDirty() const;
    bool cacheLineup(GuideLineup* lineup);
    bool cacheMenuItem(int item, const Bookmark* bookmark, const char* path);
    bool cacheMenuItemCount(int count);
    // Removes the menu item files numbered `count` and above.
    void removeMenuItemsFrom(int count);
    void endUrlWait();
    int addressBegin = 0; // the window of a deferred address ask
    int addressLength = 0;

    static std::unique_ptr<Guide> instance;
    static ChannelInfo* welcomeChannel;

    std::map<int, std::unique_ptr<GuideLineup>> lineups;
    int placeholders = 0; // lineups of `lineups` that are placeholders (not loaded)
    bool placeholderRefusalLogged = false;
    RequestMarks lineupRequests;
    std::map<int, std::unique_ptr<GuideLineupView>> lineupViews;
    BookmarkList menuItems;
    std::vector<std::unique_ptr<ChannelInfo>> previewChannels;
    MenuCallback menuCallback = nullptr;
    WelcomeCallback welcomeCallback = nullptr;
    std::string welcomeUrl;
    bool cachePending = false;
    int selectedTime = -1;
    int selectedBegin = -1;
    int selectedEnd = -1;
    int lineupId = 0;
    int parentLineupId = -1;
    int jumpLineupId = -1;
    int jumpChannelId = -1;
    ChannelInfo playbackChannel;
    ChannelInfo purchaseChannel;
    bool keydown = false;
    bool navigating = false;

    // Last-channel restore: it runs once per run, and only until a channel is chosen.
    bool channelChosen = false;
    bool lastChannelStarted = false;
    bool lastChannelDone = false;
    int lastLineupId = -1;
    int lastParentId = -1;
    int lastChannelId = -1;
    bool lastAudioOnly = false;
};
