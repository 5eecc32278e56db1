#pragma once

#include "Framework/guide/ChannelPackageMap.h"
#include "Framework/guide/GuideChannel.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One folder of the guide: its entries in display order and its premium
// packages. Owned by the guide. UI thread only.
namespace KivoTalk {
class LineupDetailRequestType;
}

class GuideLineup {
public:
    GuideLineup() = default;
    GuideLineup(const GuideLineup&) = delete;
    GuideLineup& operator=(const GuideLineup&) = delete;

    int getChannelCount() const { return static_cast<int>(channels.size()); }
    GuideChannel* getChannel(int index) const;
    GuideChannel* getChannelById(int id) const;
    GuideChannel* getChannelById(int id, int& index) const;
    // The entries by id (the first of an id), for work over many ids at once.
    std::unordered_map<int, GuideChannel*> indexById() const;
    // Takes the first entry of that id out of the list; null when absent.
    std::unique_ptr<GuideChannel> removeChannel(int id);
    bool addChannel(std::unique_ptr<GuideChannel> channel);
    bool addChannelPkgMap(std::unique_ptr<ChannelPackageMap> map);
    bool channelPackageMapAval() const { return !packageMaps.empty(); }
    ChannelPackageMap* getChannelPackageMap(const std::string& name) const;
    // The first package whose id list names the channel as a whole item.
    ChannelPackageMap* getChannelPackageMapById(int channelId) const;
    std::string getPkgNameById(int channelId) const;
    void clearChannels() { channels.clear(); }
    void clearPackageMaps() { packageMaps.clear(); }

    // ---- Requests
    bool getChannelLineupDetail(int channelId);
    // Asks for program data of the visible rows (the guide view's grid).
    bool checkProgramData(int begin, int length, int top, int rows, int highlight);
    bool getLineupDetailBlock(int begin, int length, int start, int count);
    static void onLineupDetailResponseSuccess(void* callbackData);
    static void onLineupDetailResponseException(void* callbackData);
    // The entries a block request named that still wait for it: they failed.
    void failPendingDetails(const KivoTalk::LineupDetailRequestType& request);

    // ---- Cache
    bool cacheChans();
    bool cacheChannel(GuideChannel* channel, bool replace);
    // A new entry read from its cache file, or null; `owner` becomes its
    // lineup (without one, the lineup the record names, when at hand).
    static std::unique_ptr<GuideChannel> checkChannelCache(int entryId, GuideLineup* owner);
    // The text of an entry's cache record.
    static std::string channelRecord(const GuideChannel& channel);

    bool hasSchedules = false;
    bool channelsDirty = false;
    bool dirty = false;
    int id = -1;
    int parentId = -1; // -1: the top lineup
    std::vector<std::unique_ptr<GuideChannel>> channels;
    std::vector<std::unique_ptr<ChannelPackageMap>> packageMaps;
    std::string name = "none";
    bool loaded = true; // false for placeholders made by bookmark parsing
    bool fresh = true;
};
