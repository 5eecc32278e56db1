/*
 * Asks the service for lineups, the menu, the welcome address and package previews, and turns the
 * answers into the guide's own objects. Getters hand out what is already held and may queue a
 * request; the answer arrives later in a static callback, which adopts its CallbackData record and
 * reaches the guide through `instance`, null once the guide is gone. A lineup answer becomes a new
 * GuideLineup that takes over matching entries of the old one and then replaces it. Bookmark
 * parsing adds unloaded placeholders to the same lineups, which getGuideLineup treats as absent.
 */
#include "Framework/guide/Guide.h"

#include "Debug/Debug.h"
#include "Framework/base/Utils.h"
#include "Framework/guide/GuideCacheFile.h"
#include "Framework/events/CallbackData.h"
#include "Framework/events/Events.h"
#include "Framework/service/KivoService.h"
#include "bindings/KivoTalk/ExceptionType.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {
void* packIds(int lineupId, int parentId) { return Guide::packLineupRequest(lineupId, parentId); }
// Undoes packLineupRequest: the upper 32 bits are the lineup, the lower 32 the parent. Going
// through uint32_t brings a negative id back intact, so 0x00000007ffffffff gives lineup 7 and
// parent -1.
void unpackIds(void* data, int& lineupId, int& parentId)
{
    const std::uint64_t v = reinterpret_cast<std::uintptr_t>(data);
    lineupId = static_cast<int>(static_cast<std::uint32_t>(v >> 32));
    parentId = static_cast<int>(static_cast<std::uint32_t>(v & 0xffffffffu));
}

// Null when the record has no response or one of another type. The result points into the record,
// so it is valid only while the record lives.
const KivoTalk::SimpleResponseType* responseOf(const CallbackData& record)
{
    return dynamic_cast<const KivoTalk::SimpleResponseType*>(record.response.get());
}

// Ids for the entries that lead back out of a lineup: lineup 12 gets 12001 and 12002. The product
// is made in 64 bits and clamped, since a lineup id above 2147483 would overflow an int.
int backEntryId(int lineupId, int which)
{
    const std::int64_t v = std::int64_t{lineupId} * 1000 + which;
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// A missing text becomes an empty string, so callers can assign the result without testing the
// optional.
std::string decoded(const std::optional<std::string>& text)
{
    std::string s = text.value_or("");
    Utils::decodeEncodedString(s);
    return s;
}

void renderIfIdle()
{
    if (Guide::shouldRender())
        Events::postEvent(KivoEvent::Render);
}
} // namespace

// Carries two ids in the callback's data pointer, so nothing is allocated for them and nothing has
// to be freed. The pointer is a plain number and must never be dereferenced.
void* Guide::packLineupRequest(int lineupId, int parentId)
{
    static_assert(sizeof(std::uintptr_t) >= 8, "two ids need a 64-bit pointer");
    // Each id is narrowed to uint32_t before it is widened. A parent of -1 would otherwise
    // sign-extend to 64 one-bits and wipe out the lineup id in the upper half.
    const std::uint64_t v = (std::uint64_t{static_cast<std::uint32_t>(lineupId)} << 32) |
                            static_cast<std::uint32_t>(parentId);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
}

GuideLineup* Guide::getLineup(int lineupId, int parentId)
{
    return instance ? instance->getGuideLineup(lineupId, parentId) : nullptr;
}

// Returns a loaded, fresh lineup directly. Otherwise it queues a refresh when the request tracker
// allows one, and returns the stale lineup meanwhile, or null when neither memory nor the cache
// has it. A request that cannot be queued also gives null. The pointer is owned by the guide and
// dies when an answer replaces the lineup.
GuideLineup* Guide::getGuideLineup(int id, int parentId)
{
    GuideLineup* lineup = findLineup(id);
    if (lineup && lineup->loaded) {
        if (lineup->fresh)
            return lineup;
    } else {
        // A placeholder knows only its id and parent, so it is not handed out; the cache file is
        // tried in its place.
        lineup = nullptr;
        if (std::unique_ptr<GuideLineup> read = checkLineupCache(id)) {
            // The id and the raw pointer are taken before `read` is moved from. The pointer stays
            // good afterwards because only ownership moves, not the lineup itself.
            const int readId = read->id;
            lineup = read.get();
            // Shown at once, but stale until the service has answered, so a
            // refresh that fails or is refused is asked again.
            lineup->fresh = false;
            storeLineup(readId, std::move(read));
        }
    }
    // While the tracker refuses, the caller gets what is at hand, so calling this repeatedly does
    // not queue the same lineup again and again.
    if (!lineupRequests.mayAsk(id, Utils::getTime()))
        return lineup;
    lineupRequests.asked(id);
    // Both callbacks get the same packed pair, so a failure can be booked on the right lineup just
    // as a success can.
    if (!KivoService::queueLineupRequest("mobile", id, 1, onLineupResponseSuccess, packIds(id, parentId),
                                         onLineupResponseException, packIds(id, parentId))) {
        failLineupRequest(id);
        return nullptr;
    }
    return lineup;
}

// Notes the time of the failure, from which lineupRetryIn later works out how long the lineup
// still has to wait.
void Guide::failLineupRequest(int id) { lineupRequests.failed(id, Utils::getTime()); }

long Guide::lineupRetryIn(int lineupId)
{
    return instance ? instance->lineupRequests.retryIn(lineupId, Utils::getTime()) : 0;
}

// Builds the new lineup completely before storing it. Entries whose id is already known are moved
// over from the old lineup, so that what they hold beyond the answer's fields survives a refresh.
void Guide::onLineupResponseSuccess(void* callbackData)
{
    // Adopted before any early return, so the record is freed on each path, even when the guide is
    // gone. `response` and `answer` point into it.
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    const KivoTalk::SimpleResponseType* response = responseOf(*record);
    const KivoTalk::LineupFolderType* answer = response ? response->lineup.get() : nullptr;
    if (!instance)
        return;
    Guide& g = *instance;
    int id = -1;
    int parentId = -1;
    unpackIds(record->data, id, parentId);
    if (!answer) {
        // An answer without a lineup is a failure: the lineup is asked again later.
        g.failLineupRequest(id);
        return;
    }

    auto fresh = std::make_unique<GuideLineup>();
    // `n` stays valid after `fresh` is moved into the store, because the object keeps its address;
    // the entries' `lineup` pointers rely on this too.
    GuideLineup& n = *fresh;
    n.id = id;
    n.parentId = parentId;
    // A request that did not know the parent keeps the one already known.
    if (const GuideLineup* known = g.findLineup(id); parentId == -1 && known)
        n.parentId = known->parentId;

    const int mapCount = KivoTalk::Object::arrayGetLength(answer->packageMaps);
    for (int i = 0; i < mapCount; ++i) {
        const KivoTalk::PackageMapType* p = KivoTalk::Object::arrayGetDataObject(answer->packageMaps, i);
        if (!p)
            continue;
        // The limit is checked against the packages stored so far, so null elements do not use it
        // up.
        if (n.packageMaps.size() >= static_cast<std::size_t>(kMaxPackageMaps)) {
            Debug::writeLog("Guide::onLineupResponseSuccess : lineup %d : packages beyond %d dropped", id,
                            kMaxPackageMaps);
            break;
        }
        auto map = std::make_unique<ChannelPackageMap>();
        map->name = p->name.value_or("");
        map->displayName = p->displayName.value_or("");
        map->description = p->description.value_or("");
        map->channelIds = p->channelIds.value_or("");
        map->previewChannelId = p->previewChannelId.value_or(0);
        // Copied out first because `map` is empty after the move. A preview id of 0, also used
        // when the answer has none, means there is nothing to fetch.
        const int preview = map->previewChannelId;
        n.addChannelPkgMap(std::move(map));
        if (preview != 0)
            getPreviewChannelLineupDetail(preview);
    }

    // The parent is looked up before the entries so that the ids of the back
    // entries are known; the lookup may replace a placeholder, so the older
    // lineup is found only after it.
    GuideLineup* parent = n.parentId >= 0 ? getLineup(n.parentId, -1) : nullptr;
    // One back entry leads to the parent, a second to the top lineup when the parent has a parent
    // itself. Lineup 12 inside 5 inside 0 gets both; lineup 5 inside 0 gets only the first, since
    // the top's parent is -1. A parent that is not at hand also leaves out the second.
    const bool firstBack = n.parentId >= 0;
    const bool secondBack = firstBack && parent && parent->parentId >= 0;
    GuideLineup* old = g.findLineup(id);

    // The older lineup's entries by id, so that each element finds its own
    // at once (the first entry of an id, as getChannelById finds it).
    std::unordered_map<int, std::unique_ptr<GuideChannel>> kept;
    if (old) {
        kept.reserve(old->channels.size());
        for (auto& c : old->channels)
            if (c)
                kept.try_emplace(c->id, std::move(c));
        // try_emplace leaves its argument alone when the id is taken, so later duplicates are
        // still here and are freed now, along with the null slots of the moved entries.
        old->clearChannels();
    }

    // Entries of one lineup are unique by id: a repeated id, or the id of one
    // of its back entries, would share that entry's cache file.
    std::unordered_set<int> ids;
    int repeated = 0;
    int beyond = 0;
    const int elements = answer->getEntryCount();
    for (int i = 0; i < elements; ++i) {
        const int choice = answer->getChoiceType(i);
        const KivoTalk::LineupEntryType* element = nullptr;
        const KivoTalk::LineupFolderType* folder = nullptr;
        if (choice == KivoTalk::LineupFolderType::ChoiceFolder)
            element = folder = answer->getFolder(i);
        else if (choice == KivoTalk::LineupFolderType::ChoiceChannel)
            element = answer->getChannel(i);
        if (!element)
            continue;
        // Counts stored entries only, and the back entries added later come on top of the limit.
        // `beyond` is all that is left of the answer: stopping at element 500 of 520 reports 20.
        if (n.getChannelCount() >= kMaxLineupEntries) {
            beyond = elements - i;
            break;
        }
        // Elements without an id all become -1, so only the first of them gets past the repeat
        // check below.
        const int entryId = element->id.value_or(-1);
        if ((firstBack && entryId == backEntryId(id, 1)) || (secondBack && entryId == backEntryId(id, 2)) ||
            !ids.insert(entryId).second) {
            ++repeated;
            continue;
        }
        std::unique_ptr<GuideChannel> entry;
        // The slot in `kept` is null after the move, but `ids` lets an id through once, so it is
        // not found again. Entries that no element claims are freed with `kept` when the callback
        // ends.
        if (auto it = kept.find(entryId); it != kept.end())
            entry = std::move(it->second);
        else
            entry = std::make_unique<GuideChannel>();
        // The position in the answer, not in the list: dropped elements still count, so after one
        // drop the next entry's index is one above its place in `channels`.
        entry->index = i;
        entry->folder = folder != nullptr;
        if (folder) {
            // Stored inverted: a folder that does not say whether it is hidden gets true here.
            entry->folderAttribute = !folder->hidden.value_or(false);
            entry->folderFlag = folder->featured.value_or(false);
        }
        entry->name = decoded(element->name);
        entry->number = element->number.value_or(-1);
        entry->id = entryId;
        entry->iconId = element->iconId.value_or(-1);
        entry->hasSchedule = element->hasSchedule.value_or(false);
        entry->clip = element->clip.value_or(false);
        // The old flag is compared before it is overwritten. An address kept from when the entry
        // was not premium is dropped once it becomes premium; otherwise a kept entry holds on to
        // its address.
        const bool premium = element->premium.value_or(false);
        if (!entry->premium && premium)
            entry->url.clear();
        entry->premium = premium;
        entry->audioOnly = element->audioOnly.value_or(false);
        // A kept entry still points at the old lineup, which is freed when the new one is stored,
        // so the pointer has to be redirected here.
        entry->lineup = &n;
        entry->dirty = true;
        n.addChannel(std::move(entry));
        n.channelsDirty = true;
    }
    if (repeated > 0)
        Debug::writeLog("Guide::onLineupResponseSuccess : lineup %d : %d entries with a repeated id dropped", id,
                        repeated);
    if (beyond > 0)
        Debug::writeLog("Guide::onLineupResponseSuccess : lineup %d : %d entries beyond %d dropped", id, beyond,
                        kMaxLineupEntries);

    // The lineup takes its name from the parent's entry that opens it. Without a parent at hand,
    // or without such an entry, it keeps the default "none".
    if (firstBack) {
        if (parent)
            if (GuideChannel* opener = parent->getChannelById(n.id))
                n.name = opener->name;
        auto back = std::make_unique<GuideChannel>();
        back->backEntry = true;
        back->targetLineupId = n.parentId;
        back->id = backEntryId(n.id, 1);
        // The top lineup has a fixed label, so this works even when it is not loaded. Another
        // parent that is not at hand leaves the entry's name at its default.
        if (n.parentId == 0)
            back->name = "Back to Guide";
        else if (parent)
            back->name = "Back to " + parent->name;
        back->lineup = &n;
        back->dirty = true;
        n.addChannel(std::move(back));
        if (secondBack) {
            auto top = std::make_unique<GuideChannel>();
            top->backEntry = true;
            top->targetLineupId = 0;
            top->id = backEntryId(n.id, 2);
            top->name = "Back to Guide";
            top->lineup = &n;
            top->dirty = true;
            n.addChannel(std::move(top));
        }
        n.channelsDirty = true;
    }

    n.loaded = true;
    n.fresh = true;
    n.dirty = true;
    // `old` dangles from here on. The entries worth keeping were moved out above, so freeing it
    // does not touch them.
    g.storeLineup(id, std::move(fresh)); // frees the old lineup with what it still holds
    g.cachePending = true;
    g.clearLineupRequest(id);
    // Frees the answer before the work below; `response` and `answer` must not be used after this
    // line.
    record.reset();

    getLastChannel(); // its copy is not needed here
    renderIfIdle();
}

// The failure is booked first, whatever the cause, so the lineup can be asked again later. An
// unauthorized user is then told so and the program exits; a missing exception or code counts as
// an ordinary failure.
void Guide::onLineupResponseException(void* callbackData)
{
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    if (instance) {
        int id = -1;
        int parentId = -1;
        unpackIds(record->data, id, parentId);
        instance->failLineupRequest(id);
    }
    const auto* exception = dynamic_cast<const KivoTalk::ExceptionType*>(record->exception.get());
    if (exception && exception->code.value_or(0) == kUnauthorizedCode) {
        Utils::KivoAlert("Unauthorized user. Dravik TV will now exit.", "Error", "ERROR");
        Events::postEvent(KivoEvent::Exit);
    }
}

// True means only that the request was queued. The items arrive in onMenuResponseSuccess, which
// passes them to the callback last given to getMenuItems.
bool Guide::requestMenu()
{
    if (!instance)
        return false;
    return KivoService::queueLineupRequest("menu", 0, 1, onMenuResponseSuccess, nullptr, onMenuResponseException,
                                           nullptr);
}

// Looks in memory, then in the cache, and queues nothing itself; null means the items have to come
// through requestMenu. The callback is kept even when the list is returned at once, so a later
// menu answer reaches it too. The list belongs to the guide and is refilled by that answer.
BookmarkList* Guide::getMenuItems(MenuCallback callback)
{
    if (!instance)
        return nullptr;
    instance->menuCallback = callback;
    if (!instance->menuItems.empty())
        return &instance->menuItems;
    if (checkMenuItemsCache() && !instance->menuItems.empty())
        return &instance->menuItems;
    return nullptr;
}

// An answer without a lineup leaves the present menu as it was, because the bookmarks are cleared
// only after that check.
void Guide::onMenuResponseSuccess(void* callbackData)
{
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    const KivoTalk::SimpleResponseType* response = responseOf(*record);
    const KivoTalk::LineupFolderType* answer = response ? response->lineup.get() : nullptr;
    if (!instance || !answer)
        return;
    Guide& g = *instance;
    g.clearBookmarks();
    // The cache keeps the bookmarks that parsed as items 0 to written - 1, so
    // that a skipped bookmark leaves no gap where an older menu's item shows.
    int written = 0;
    int hardcoded = 0;
    const int count = KivoTalk::Object::arrayGetLength(answer->bookmarks);
    for (int i = 0; i < count; ++i) {
        const KivoTalk::BookmarkType* b = KivoTalk::Object::arrayGetDataObject(answer->bookmarks, i);
        if (!b)
            continue;
        if (g.menuItems.size() >= static_cast<std::size_t>(GuideCacheFile::kMaxMenuItems)) {
            Debug::writeLog("Guide::onMenuResponseSuccess : %d bookmarks beyond %d dropped", count - i,
                            GuideCacheFile::kMaxMenuItems);
            break;
        }
        const std::string path = b->path.value_or("");
        auto bookmark = std::make_unique<Bookmark>();
        const PathParse parsed = readBookmarkPath(bookmark->lineupId, bookmark->channelId, path);
        if (parsed == PathParse::Hardcoded && hardcoded++ == 0)
            alertHardcodedBookmark(); // one alert per answer; the others are logged below
        if (parsed != PathParse::Parsed)
            continue;
        bookmark->name = b->name.value_or("");
        bookmark->description = b->description.value_or("");
        // `written` moves on only when the item was cached, while the bookmark is shown either
        // way. With four bookmarks, the second hardcoded and the third not cached, the menu holds
        // three items and the cache holds items 0 and 1.
        if (g.cacheMenuItem(written, bookmark.get(), path.c_str()))
            ++written;
        g.menuItems.push_back(std::move(bookmark));
    }
    if (hardcoded > 1)
        Debug::writeLog("Guide::onMenuResponseSuccess : %d more bookmarks with a hardcoded name skipped",
                        hardcoded - 1);
    if (g.menuCallback && !g.menuItems.empty())
        g.menuCallback(&g.menuItems);
    // Removes what a longer, older menu left behind from `written` upwards, then records the new
    // count to match.
    g.removeMenuItemsFrom(written);
    g.cacheMenuItemCount(written);
}

// The adopted record is a temporary, freed at once. The menu stays as it is.
void Guide::onMenuResponseException(void* callbackData) { CallbackData::adopt(callbackData); }

// True fills `url` from memory and does not call the callback. False leaves `url` empty, and the
// address comes through the callback after two requests: the welcome lineup for its first channel,
// then that channel's detail.
bool Guide::getWelcomeUrl(std::string& url, WelcomeCallback callback)
{
    url.clear();
    if (!instance)
        return false;
    instance->welcomeCallback = callback;
    if (!instance->welcomeUrl.empty()) {
        url = instance->welcomeUrl;
        return true;
    }
    KivoService::queueLineupRequest("welcome", 0, 1, onWelcomeResponseSuccess, nullptr, onWelcomeResponseException,
                                    nullptr);
    return false;
}

void Guide::onWelcomeResponseSuccess(void* callbackData)
{
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    const KivoTalk::SimpleResponseType* response = responseOf(*record);
    const KivoTalk::LineupFolderType* answer = response ? response->lineup.get() : nullptr;
    if (!instance)
        return;
    if (answer) {
        // Elements that are not channels are passed over and the first channel decides: the loop
        // ends there even if its detail request cannot be queued.
        for (int i = 0; i < answer->getEntryCount(); ++i) {
            if (const KivoTalk::LineupChannelType* channel = answer->getChannel(i)) {
                if (!KivoService::queueLineupDetailRequest(
                        "welcome", std::to_string(channel->id.value_or(-1)), 0, 0, false, false, true, false, false,
                        false, onWelcomeDetailResponseSuccess, nullptr, onWelcomeDetailResponseException, nullptr))
                    tellWelcomeUnknown();
                return;
            }
        }
    }
    tellWelcomeUnknown();
}

void Guide::onWelcomeResponseException(void* callbackData)
{
    CallbackData::adopt(callbackData);
    tellWelcomeUnknown();
}

// The caller waiting for the welcome address hears that there is none this
// time (an empty address), so a first run does not wait for ever.
void Guide::tellWelcomeUnknown()
{
    if (instance && instance->welcomeCallback)
        instance->welcomeCallback("");
}

void Guide::onWelcomeDetailResponseSuccess(void* callbackData)
{
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    const KivoTalk::SimpleResponseType* response = responseOf(*record);
    const KivoTalk::LineupDetailResponseType* answer = response ? response->lineupDetail.get() : nullptr;
    if (!instance)
        return;
    const KivoTalk::ChannelDetailType* detail =
        answer ? KivoTalk::Object::arrayGetDataObject(answer->channels, 0) : nullptr;
    if (!detail || KivoTalk::Object::arrayGetLength(detail->contents) < 1) {
        tellWelcomeUnknown();
        return;
    }
    const KivoTalk::ContentType* content = KivoTalk::Object::arrayGetDataObject(detail->contents, 0);
    // Kept for later getWelcomeUrl calls. An empty address is passed on as well but does not count
    // as known, so the next call asks again.
    instance->welcomeUrl = content ? content->url.value_or("") : "";
    if (instance->welcomeCallback)
        instance->welcomeCallback(instance->welcomeUrl);
}

void Guide::onWelcomeDetailResponseException(void* callbackData)
{
    CallbackData::adopt(callbackData);
    tellWelcomeUnknown();
}

// Runs once for each package with a preview while a lineup answer is read. The queue's result is
// ignored: a preview that cannot be fetched is simply left out.
void Guide::getPreviewChannelLineupDetail(int channelId)
{
    if (!instance)
        return;
    KivoService::queueLineupDetailRequest("mobile", std::to_string(channelId), instance->selectedBegin,
                                          instance->selectedEnd, true, true, true, false, true, true,
                                          onPreviewChannelLineupDetailResponseSuccess, instance.get(),
                                          onPreviewChannelLineupDetailResponseException, instance.get());
}

void Guide::onPreviewChannelLineupDetailResponseSuccess(void* callbackData)
{
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    const KivoTalk::SimpleResponseType* response = responseOf(*record);
    const KivoTalk::LineupDetailResponseType* answer = response ? response->lineupDetail.get() : nullptr;
    if (!instance || !answer)
        return;
    const KivoTalk::ChannelDetailType* detail = KivoTalk::Object::arrayGetDataObject(answer->channels, 0);
    if (!detail)
        return;
    auto info = std::make_unique<ChannelInfo>();
    info->name = detail->title.value_or("");
    info->description = detail->description.value_or("");
    info->number = -1;
    info->channelId = detail->channelId.value_or(-1);
    const KivoTalk::ContentType* content = KivoTalk::Object::arrayGetDataObject(detail->contents, 0);
    // An entry without content is still added, with an empty address.
    info->url = content ? content->url.value_or("") : "";
    instance->previewChannels.push_back(std::move(info));
}

void Guide::onPreviewChannelLineupDetailResponseException(void* callbackData) { CallbackData::adopt(callbackData); }

// Marks lineups that hold the package's channels as stale, so that getGuideLineup asks for them
// when they are next wanted. True means the package was found, even if no lineup holds any of its
// channels.
bool Guide::refreshPackage(const std::string& packageName)
{
    GuideLineup* top = getLineup(0, -1);
    if (!instance || !top)
        return false;
    const ChannelPackageMap* map = top->getChannelPackageMap(packageName);
    if (!map)
        return false;
    // The package's ids, each claimed by the first lineup that holds it: one
    // walk over the lineups' entries, however long the list.
    std::vector<int> ids;
    const std::string& list = map->channelIds;
    std::size_t from = 0;
    // The end position is included so that the piece after the last comma is read. "12,,7" gives
    // 12 and 7: the empty piece is skipped, and `from` ends at 6, past the length of 5.
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos)
            comma = list.size();
        if (comma > from)
            ids.push_back(GuideCacheFile::number(std::string_view(list).substr(from, comma - from)));
        from = comma + 1;
    }
    // The binary search below needs sorted ids, and removing duplicates gives each id exactly one
    // slot in `claimed`.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<bool> claimed(ids.size(), false);
    for (auto& [lineupId, lineup] : instance->lineups) {
        for (const auto& entry : lineup->channels) {
            auto at = std::lower_bound(ids.begin(), ids.end(), entry->id);
            // An id already claimed no longer marks a lineup. If the first lineup holds 7 and the
            // second holds 7 and 12, the second goes stale because of 12 alone.
            if (at == ids.end() || *at != entry->id || claimed[static_cast<std::size_t>(at - ids.begin())])
                continue;
            claimed[static_cast<std::size_t>(at - ids.begin())] = true;
            lineup->fresh = false;
        }
    }
    return true;
}

void Guide::alertHardcodedBookmark()
{
    Utils::KivoAlert("Unable to parse bookmark! Path contains hardcoded channel/folder name!", "Bookmark Error",
                     "ERROR");
}

// Adds the alert that readBookmarkPath leaves to its callers, so that the menu answer can limit
// itself to one. A null, empty or too long path fails without an alert and leaves both ids
// untouched.
bool Guide::parseBookmark(int& lineupId, int& channelId, const char* path)
{
    if (!path)
        return false;
    switch (readBookmarkPath(lineupId, channelId, path)) {
    case PathParse::Parsed:
        return true;
    case PathParse::Hardcoded:
        alertHardcodedBookmark();
        return false;
    case PathParse::Empty:
    case PathParse::TooLong:
        break;
    }
    return false;
}

namespace {
// Calls `segment` for each non-empty segment of a path split at "/" until it
// answers false; false then.
template<class F>
bool eachSegment(std::string_view path, F segment)
{
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string_view::npos)
            slash = path.size();
        // Empty pieces from leading, doubled or trailing slashes are skipped, so `segment` may
        // read its first character unchecked. "/a//@5/" gives "a" and "@5".
        if (slash > from && !segment(path.substr(from, slash - from)))
            return false;
        from = slash + 1;
    }
    return true;
}
} // namespace

// The first segment is taken as the root whatever its text; each later one must be "@" and an id.
// "root/@5/@12" goes from lineup -1, channel 0 to lineup 0, channel 5, then to lineup 5, channel
// 12. A named segment stops the parse, with the ids and placeholders made so far left in place.
Guide::PathParse Guide::readBookmarkPath(int& lineupId, int& channelId, std::string_view path)
{
    // Counted before anything is made, so that a path of a million segments
    // costs one scan.
    std::size_t segments = 0;
    // Stops one segment past the limit, which is enough to tell too long from just fitting.
    eachSegment(path, [&](std::string_view) { return ++segments <= std::size_t{kMaxBookmarkSegments}; });
    if (segments == 0)
        return PathParse::Empty;
    if (segments > std::size_t{kMaxBookmarkSegments}) {
        Debug::writeLog("Guide::parseBookmark : a path of more than %d segments refused", kMaxBookmarkSegments);
        return PathParse::TooLong;
    }
    channelId = 0;
    lineupId = -1;
    bool root = true;
    const bool parsed = eachSegment(path, [&](std::string_view s) {
        if (root) {
            root = false;
            return true;
        }
        if (s[0] != '@')
            return false;
        // Each step moves the ids up one level: the channel becomes the lineup and the former
        // lineup its parent. In "root/@5/@12" the last step makes a placeholder for 5 with parent
        // 0; 12, the target, gets none.
        const int previous = lineupId;
        lineupId = channelId;
        channelId = GuideCacheFile::number(s.substr(1));
        if (instance && !instance->findLineup(lineupId))
            instance->addPlaceholder(lineupId, previous);
        return true;
    });
    return parsed ? PathParse::Parsed : PathParse::Hardcoded;
}

void Guide::addPlaceholder(int id, int parentId)
{
    // The parse goes on after a refusal, since the bookmark's ids do not depend on the
    // placeholder. The log line appears only for the first refusal.
    if (placeholders >= kMaxPlaceholders) {
        if (!placeholderRefusalLogged)
            Debug::writeLog("Guide::parseBookmark : %d placeholder lineups held; no more are made", placeholders);
        placeholderRefusalLogged = true;
        return;
    }
    auto placeholder = std::make_unique<GuideLineup>();
    placeholder->id = id;
    // The link a placeholder exists for: an answer to a request that did not name the parent takes
    // it from here.
    placeholder->parentId = parentId;
    placeholder->loaded = false;
    storeLineup(id, std::move(placeholder));
}
