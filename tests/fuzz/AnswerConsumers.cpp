// An answer batch as the guide and the offers receive it: each answer goes
// to the callbacks of its kind the way the service client hands it over (a
// new record per call, owned by the callback), over a guide in a fresh
// application folder. The guide cache is then written and read into a fresh
// guide, which must give back what was held: the lineups and their entries,
// the menu and the icons that were taken.
#include "Framework/events/CallbackData.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideCacheFile.h"
#include "Framework/guide/IconManager.h"
#include "Framework/offers/InteractionGuide.h"
#include "Framework/offers/InteractionManager.h"
#include "Framework/ui/Bitmap.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ImageManager.h"
#include "bindings/KivoTalk/KivotalkResponseType.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "bindings/KivoTalk/Unmarshaller.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/Surface.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzHome.h"

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace KivoTalk;

// The guide's and the icon manager's private state, as the unit tests reach it.
struct GuideTestAccess {
    static std::map<int, std::unique_ptr<GuideLineup>>& lineups() { return Guide::instance->lineups; }
    static BookmarkList& bookmarks() { return Guide::instance->menuItems; }
};
struct IconManagerTestAccess {
    static void mark(int id) { IconManager::instance->iconRequests.asked(id); }
};

namespace {

fs::path home;

// An entry's cache record without the line naming its lineup, which is the
// reader's own; entry files are shared by id between lineups.
std::string recordWithoutOwner(const GuideChannel& entry)
{
    std::vector<std::string> lines = GuideCacheFile::lines(GuideLineup::channelRecord(entry));
    fuzz::check(lines.size() == 14, "an entry record is not 14 lines");
    lines.erase(lines.begin() + 12);
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

struct HeldLineup {
    std::string name;
    int parentId;
    bool hasSchedules;
    std::vector<int> entries;
};

using HeldBookmark = std::tuple<int, int, std::string>;

// What the guide holds once the answers are in, as the cache is to give it back.
struct Held {
    std::map<int, HeldLineup> lineups;
    std::map<int, std::string> entries; // by id: the record written last
    std::vector<HeldBookmark> menu;
    std::map<int, std::pair<std::vector<std::uint32_t>, int>> icons; // pixels, width
};

std::vector<std::uint32_t> pixelsOf(const Image& image, int& width)
{
    const Bitmap* bitmap = image.getBitmap();
    fuzz::check(bitmap != nullptr, "an icon image has no picture");
    const plat::Surface& s = bitmap->image.pixels();
    width = s.width();
    return {s.data(), s.data() + static_cast<std::size_t>(s.width()) * s.height()};
}

void checkPrograms(const GuideChannel& entry)
{
    for (std::size_t i = 1; i < entry.programs.size(); ++i)
        fuzz::check(entry.programs[i - 1]->start < entry.programs[i]->start,
                    "an entry's programs are not sorted by unique start");
}

Held snapshot(const std::vector<int>& iconIds)
{
    Held held;
    // Written in this order: lineups by id, each lineup's entries in order.
    for (const auto& [id, lineup] : GuideTestAccess::lineups()) {
        if (!lineup->loaded)
            continue;
        HeldLineup& h = held.lineups[id];
        h = {GuideCacheFile::oneLine(lineup->name), lineup->parentId, lineup->hasSchedules, {}};
        if (h.name == "none")
            h.name = " "; // the reader's name for a lineup without one
        for (const auto& entry : lineup->channels) {
            checkPrograms(*entry);
            h.entries.push_back(entry->id);
            held.entries[entry->id] = recordWithoutOwner(*entry);
        }
    }
    for (const auto& b : GuideTestAccess::bookmarks())
        held.menu.emplace_back(b->lineupId, b->channelId, GuideCacheFile::oneLine(b->name));
    for (int id : iconIds)
        if (const Image* image = ImageManager::getIcon(id)) {
            int width = 0;
            std::vector<std::uint32_t> pixels = pixelsOf(*image, width);
            held.icons[id] = {std::move(pixels), width};
        }
    return held;
}

void checkReload(const Held& held)
{
    for (const auto& [id, h] : held.lineups) {
        const std::unique_ptr<GuideLineup> lineup = Guide::checkLineupCache(id);
        fuzz::check(lineup != nullptr, "a lineup that was held does not read back");
        fuzz::check(lineup->name == h.name && lineup->parentId == h.parentId,
                    "a lineup reads back with another name or parent");
        std::vector<int> ids;
        for (const auto& entry : lineup->channels) {
            ids.push_back(entry->id);
            const auto it = held.entries.find(entry->id);
            fuzz::check(it != held.entries.end() && recordWithoutOwner(*entry) == it->second,
                        "an entry reads back as another");
        }
        fuzz::check(ids == h.entries, "a lineup reads back with other entries");
        // A lineup with entries that have schedules has schedules.
        bool schedules = h.hasSchedules;
        for (const auto& entry : lineup->channels)
            schedules = schedules || entry->hasSchedule;
        fuzz::check(lineup->hasSchedules == schedules, "a lineup reads back with another schedule flag");
    }

    fuzz::check(Guide::checkMenuItemsCache() || held.menu.empty(), "a menu that was held does not read back");
    std::vector<HeldBookmark> menu;
    for (const auto& b : GuideTestAccess::bookmarks())
        menu.emplace_back(b->lineupId, b->channelId, b->name);
    fuzz::check(menu == held.menu, "the menu reads back with other items");

    for (const auto& [id, icon] : held.icons) {
        const Image* image = IconManager::getIcon(id, false);
        fuzz::check(image != nullptr, "an icon that was taken does not read back");
        int width = 0;
        fuzz::check(pixelsOf(*image, width) == icon.first && width == icon.second, "an icon reads back as another");
    }
}

// ---- Handing answers over

std::unique_ptr<CallbackData> record(void* data, const SimpleResponseType& response)
{
    auto r = std::make_unique<CallbackData>();
    r->data = data;
    r->response = std::make_unique<SimpleResponseType>(response);
    return r;
}

void* asData(int value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }

// The song-offer requests the guide queues: their callbacks, answered at once.
struct QueuedInteraction {
    ServiceCallback onSuccess = nullptr;
    void* data = nullptr;
};
QueuedInteraction queued;

bool queueInteraction(int, const char*, const char*, const char*, const char*, const char*, ServiceCallback onSuccess,
                      void* successData, ServiceCallback, void*)
{
    queued = {onSuccess, successData};
    return true;
}

class Consumers {
public:
    void answer(int index, const SimpleResponseType& response)
    {
        if (response.exception)
            failAll(index, response);
        if (response.lineup)
            lineup(response);
        if (response.lineupDetail)
            detail(index, response);
        if (response.icon)
            icon(response);
        if (response.interactionSchedule)
            schedule(index, response);
        if (response.interaction)
            songOffers(index, response);
    }

    std::vector<int> iconIds;

private:
    // A refused request reaches the exception callback of its kind.
    void failAll(int index, const SimpleResponseType& response)
    {
        auto failure = [&](void* data) {
            auto r = std::make_unique<CallbackData>();
            r->data = data;
            r->exception = std::make_unique<ExceptionType>(*response.exception);
            return r.release();
        };
        Guide::onLineupResponseException(failure(Guide::packLineupRequest(index, 0)));
        Guide::onMenuResponseException(failure(nullptr));
        GuideLineup::onLineupDetailResponseException(failure(asData(0)));
        IconManager::onIconResponseException(failure(nullptr));
        InteractionManager::onScheduledEventResponseException(failure(asData(index)));
    }

    // The first lineup answered is the top one; later ones are the folders
    // its entries open, in turn, and then the top one again.
    void lineup(const SimpleResponseType& response)
    {
        std::pair<int, int> target{0, -1};
        if (!folders.empty()) {
            target = folders.front();
            folders.pop_front();
        }
        Guide::onLineupResponseSuccess(record(Guide::packLineupRequest(target.first, target.second), response).release());
        if (const auto it = GuideTestAccess::lineups().find(target.first); it != GuideTestAccess::lineups().end())
            for (const auto& entry : it->second->channels)
                if (entry->folder && folders.size() < 64)
                    folders.emplace_back(entry->id, target.first);
        if (response.lineup->bookmarks)
            Guide::onMenuResponseSuccess(record(nullptr, response).release());
    }

    // Even answers answer a block request naming their channels over a
    // window (the entries held were marked pending as the guide marks
    // them); odd ones a channel request.
    void detail(int index, const SimpleResponseType& response)
    {
        const List<ChannelDetailType>& channels = response.lineupDetail->channels;
        std::string ids;
        for (int i = 0; i < Object::arrayGetLength(channels) && ids.size() <= 4096; ++i) {
            const ChannelDetailType* d = Object::arrayGetDataObject(channels, i);
            if (!d)
                continue;
            if (!ids.empty())
                ids += ',';
            ids += std::to_string(d->channelId.value_or(-1));
        }
        // The request came from the lineup holding the first channel (the last such by id), else the top one.
        int lineupId = 0;
        if (const ChannelDetailType* first = Object::arrayGetDataObject(channels, 0))
            for (const auto& [id, l] : GuideTestAccess::lineups())
                if (l->getChannelById(first->channelId.value_or(-1)))
                    lineupId = id;
        const bool block = index % 2 == 0;
        constexpr int kBegin = 1700000000;
        constexpr int kEnd = kBegin + 7200;
        if (block)
            if (const auto it = GuideTestAccess::lineups().find(lineupId); it != GuideTestAccess::lineups().end())
                for (const auto& entry : it->second->channels) {
                    entry->detailPending = true;
                    entry->addLoadedRange(kBegin, kEnd);
                }
        auto request = std::make_unique<SimpleRequestType>();
        LineupDetailRequestType& d = request->lineupDetail.emplace();
        d.lineupKind = "mobile";
        d.channelIds = ids;
        d.begin = block ? kBegin : 0;
        d.end = block ? kEnd : 0;
        std::unique_ptr<CallbackData> r = record(asData(lineupId), response);
        r->request = std::move(request);
        GuideLineup::onLineupDetailResponseSuccess(r.release());
    }

    // Every icon of the answer was asked for; the request names the first.
    void icon(const SimpleResponseType& response)
    {
        const List<IconType>& icons = response.icon->icons;
        std::string spec;
        for (int i = 0; i < Object::arrayGetLength(icons); ++i) {
            const IconType* icon = Object::arrayGetDataObject(icons, i);
            if (!icon || !icon->iconId)
                continue;
            IconManagerTestAccess::mark(*icon->iconId);
            if (iconIds.size() < 256)
                iconIds.push_back(*icon->iconId);
            if (spec.empty())
                spec = std::to_string(*icon->iconId) + "." + std::to_string(icon->version.value_or(0));
        }
        auto request = std::make_unique<SimpleRequestType>();
        request->icon.emplace().iconSpec = spec;
        std::unique_ptr<CallbackData> r = record(nullptr, response);
        r->request = std::move(request);
        IconManager::onIconResponseSuccess(r.release());
    }

    void schedule(int index, const SimpleResponseType& response)
    {
        const int channelId = index % 3;
        InteractionManager::onScheduledEventResponseSuccess(record(asData(channelId), response).release());
        InteractionManager* manager = InteractionManager::getInstance();
        fuzz::check(!manager->isResponsePending(), "a schedule answer left its request pending");
        if (const ChannelEvents* events = manager->findChannelEvents(channelId)) {
            for (std::size_t i = 1; i < events->events.size(); ++i)
                fuzz::check(events->events[i - 1]->start <= events->events[i]->start,
                            "a channel's offer events are not sorted by start");
        }
        (void)InteractionManager::getScheduledEvent(channelId);
    }

    // Answers a request for a song by one of three artists.
    void songOffers(int index, const SimpleResponseType& response)
    {
        queued = {};
        const std::string artist = "Artist " + std::to_string(index % 3);
        if (!InteractionGuide::requestInteraction(index, artist, "Album", "Song " + std::to_string(index), "mp3",
                                                  "128", nullptr, nullptr) ||
            !queued.onSuccess)
            return;
        queued.onSuccess(record(queued.data, response).release());
        fuzz::check(InteractionGuide::getArtistCount() <= InteractionGuide::getArtistMax(), "too many artists are kept");
        for (int i = 0; i < InteractionGuide::getArtistCount(); ++i)
            fuzz::check(InteractionGuide::getArtist(i)->getItemCount() <= InteractionGuide::getItemsPerArtistMax(),
                        "too many items are kept for an artist");
        if (Artist* current = InteractionGuide::getCurrentArtist()) {
            bool kept = false;
            for (int i = 0; i < InteractionGuide::getArtistCount(); ++i)
                kept = kept || InteractionGuide::getArtist(i) == current;
            fuzz::check(kept, "the current artist is not one of those kept");
        }
    }

    std::deque<std::pair<int, int>> folders; // lineup, parent
};

void startAll(plat::DrawContext& dc)
{
    ImageManager::init();
    ImageManager::setDC(&dc);
    Guide::init();
    IconManager::init();
}

void stopAll()
{
    IconManager::cleanup();
    Guide::cleanup();
    ImageManager::cleanup();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    home = fuzz::makeScratchHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<KivotalkResponseType> answer =
        Unmarshaller(reinterpret_cast<const char*>(data), size).unmarshallKivotalkResponse();
    if (!answer)
        return 0;
    std::error_code error;
    fs::remove_all(home / "cache", error);
    GuideCacheFile::forgetUsage(); // the folder was removed behind the cache's back

    plat::ScriptedMessageBoxAnswerer answerer; // an alert is answered at once
    plat::Surface surface(4, 4);
    plat::DrawContext dc(surface);
    startAll(dc);
    InteractionManager::init();
    InteractionGuide::init();
    InteractionGuide::setInteractionQueue(&queueInteraction);

    Consumers consumers;
    for (int i = 0; i < Object::arrayGetLength(answer->responses); ++i)
        if (const SimpleResponseType* response = Object::arrayGetDataObject(answer->responses, i))
            consumers.answer(i, *response);

    InteractionGuide::setInteractionQueue(nullptr);
    InteractionGuide::cleanup();
    InteractionManager::cleanup();

    const Held held = snapshot(consumers.iconIds);
    Guide::setCache(true);
    fuzz::check(Guide::cacheGuide(true), "the guide cache could not be written");
    stopAll();

    startAll(dc);
    checkReload(held);
    stopAll();
    return 0;
}
