#include "Framework/guide/Guide.h"

#include "Framework/base/Utils.h"
#include "Framework/events/CallbackData.h"
#include "Framework/events/Events.h"
#include "Framework/service/KivoService.h"
#include "bindings/KivoTalk/ExceptionType.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {
void* packIds(int lineupId, int parentId) { return Guide::packLineupRequest(lineupId, parentId); }
void unpackIds(void* data, int& lineupId, int& parentId)
{
    const std::uint64_t v = reinterpret_cast<std::uintptr_t>(data);
    lineupId = static_cast<int>(static_cast<std::uint32_t>(v >> 32));
    parentId = static_cast<int>(static_cast<std::uint32_t>(v & 0xffffffffu));
}

std::unique_ptr<CallbackData> own(void* p) { return CallbackData::adopt(p); }

const KivoTalk::SimpleResponseType* responseOf(const CallbackData& record)
{
    return dynamic_cast<const KivoTalk::SimpleResponseType*>(record.response.get());
}

int backEntryId(int lineupId, int which)
{
    const std::int64_t v = std::int64_t{lineupId} * 1000 + which;
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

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

void* Guide::packLineupRequest(int lineupId, int parentId)
{
    static_assert(sizeof(std::uintptr_t) >= 8, "two ids need a 64-bit pointer");
    const std::uint64_t v = (std::uint64_t{static_cast<std::uint32_t>(lineupId)} << 32) |
                            static_cast<std::uint32_t>(parentId);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
}

GuideLineup* Guide::getLineup(int lineupId, int parentId)
{
    return instance ? instance->getGuideLineup(lineupId, parentId) : nullptr;
}

GuideLineup* Guide::getGuideLineup(int id, int parentId)
{
    GuideLineup* lineup = findLineup(id);
    if (lineup && lineup->loaded) {
        if (lineup->fresh)
            return lineup;
    } else {
        lineup = nullptr;
        if (std::unique_ptr<GuideLineup> read = checkLineupCache(id)) {
            const int readId = read->id;
            lineup = read.get();
            // Shown at once, but stale until the service has answered, so a
            // refresh that fails or is refused is asked again.
            lineup->fresh = false;
            lineups[readId] = std::move(read);
        }
    }
    if (!lineupRequests.mayAsk(id, Utils::getTime()))
        return lineup;
    lineupRequests.asked(id);
    if (!KivoService::queueLineupRequest("mobile", id, 1, onLineupResponseSuccess, packIds(id, parentId),
                                         onLineupResponseException, packIds(id, parentId))) {
        failLineupRequest(id);
        return nullptr;
    }
    return lineup;
}

void Guide::failLineupRequest(int id) { lineupRequests.failed(id, Utils::getTime()); }

long Guide::lineupRetryIn(int lineupId)
{
    return instance ? instance->lineupRequests.retryIn(lineupId, Utils::getTime()) : 0;
}

void Guide::onLineupResponseSuccess(void* callbackData)
{
    std::unique_ptr<CallbackData> record = own(callbackData);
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

    GuideLineup* old = g.findLineup(id);
    auto fresh = std::make_unique<GuideLineup>();
    GuideLineup& n = *fresh;
    n.id = id;
    n.parentId = parentId;
    // A request that did not know the parent keeps the one already known.
    if (parentId == -1 && old)
        n.parentId = old->parentId;

    for (int i = 0; i < KivoTalk::Object::arrayGetLength(answer->packageMaps); ++i) {
        const KivoTalk::PackageMapType* p = KivoTalk::Object::arrayGetDataObject(answer->packageMaps, i);
        if (!p)
            continue;
        auto map = std::make_unique<ChannelPackageMap>();
        map->name = p->name.value_or("");
        map->displayName = p->displayName.value_or("");
        map->description = p->description.value_or("");
        map->channelIds = p->channelIds.value_or("");
        map->previewChannelId = p->previewChannelId.value_or(0);
        const int preview = map->previewChannelId;
        n.addChannelPkgMap(std::move(map));
        if (preview != 0)
            getPreviewChannelLineupDetail(preview);
    }

    for (int i = 0; i < answer->getEntryCount(); ++i) {
        const int choice = answer->getChoiceType(i);
        const KivoTalk::LineupEntryType* element = nullptr;
        const KivoTalk::LineupFolderType* folder = nullptr;
        if (choice == KivoTalk::LineupFolderType::ChoiceFolder)
            element = folder = answer->getFolder(i);
        else if (choice == KivoTalk::LineupFolderType::ChoiceChannel)
            element = answer->getChannel(i);
        if (!element)
            continue;
        const int entryId = element->id.value_or(-1);
        std::unique_ptr<GuideChannel> entry = old ? old->removeChannel(entryId) : nullptr;
        if (!entry)
            entry = std::make_unique<GuideChannel>();
        entry->index = i;
        entry->folder = folder != nullptr;
        if (folder) {
            entry->folderAttribute = !folder->hidden.value_or(false);
            entry->folderFlag = folder->featured.value_or(false);
        }
        entry->name = decoded(element->name);
        entry->number = element->number.value_or(-1);
        entry->id = entryId;
        entry->iconId = element->iconId.value_or(-1);
        entry->hasSchedule = element->hasSchedule.value_or(false);
        entry->clip = element->clip.value_or(false);
        const bool premium = element->premium.value_or(false);
        if (!entry->premium && premium)
            entry->url.clear();
        entry->premium = premium;
        entry->audioOnly = element->audioOnly.value_or(false);
        entry->lineup = &n;
        entry->dirty = true;
        n.addChannel(std::move(entry));
        n.channelsDirty = true;
    }

    if (n.parentId >= 0) {
        GuideLineup* parent = getLineup(n.parentId, -1);
        if (parent)
            if (GuideChannel* opener = parent->getChannelById(n.id))
                n.name = opener->name;
        auto back = std::make_unique<GuideChannel>();
        back->backEntry = true;
        back->targetLineupId = n.parentId;
        back->id = backEntryId(n.id, 1);
        if (n.parentId == 0)
            back->name = "Back to Guide";
        else if (parent)
            back->name = "Back to " + parent->name;
        back->lineup = &n;
        back->dirty = true;
        n.addChannel(std::move(back));
        if (parent && parent->parentId >= 0) {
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
    g.lineups[id] = std::move(fresh); // frees the old lineup with what it still holds
    g.cachePending = true;
    g.clearLineupRequest(id);
    record.reset();

    ChannelInfo* restored = getLastChannel();
    if (restored && restored != &g.playbackChannel)
        delete restored;
    renderIfIdle();
}

void Guide::onLineupResponseException(void* callbackData)
{
    std::unique_ptr<CallbackData> record = own(callbackData);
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

bool Guide::requestMenu()
{
    if (!instance)
        return false;
    return KivoService::queueLineupRequest("menu", 0, 1, onMenuResponseSuccess, nullptr, onMenuResponseException,
                                           nullptr);
}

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

void Guide::onMenuResponseSuccess(void* callbackData)
{
    std::unique_ptr<CallbackData> record = own(callbackData);
    const KivoTalk::SimpleResponseType* response = responseOf(*record);
    const KivoTalk::LineupFolderType* answer = response ? response->lineup.get() : nullptr;
    if (!instance || !answer)
        return;
    Guide& g = *instance;
    g.clearBookmarks();
    const int count = KivoTalk::Object::arrayGetLength(answer->bookmarks);
    for (int i = 0; i < count; ++i) {
        const KivoTalk::BookmarkType* b = KivoTalk::Object::arrayGetDataObject(answer->bookmarks, i);
        if (!b)
            continue;
        const std::string path = b->path.value_or("");
        auto bookmark = std::make_unique<Bookmark>();
        if (!parseBookmark(bookmark->lineupId, bookmark->channelId, path.c_str()))
            continue;
        bookmark->name = b->name.value_or("");
        bookmark->description = b->description.value_or("");
        g.cacheMenuItem(i, bookmark.get(), path.c_str());
        g.menuItems.push_back(std::move(bookmark));
    }
    if (g.menuCallback && !g.menuItems.empty())
        g.menuCallback(&g.menuItems);
    g.cacheMenuItemCount(count);
}

void Guide::onMenuResponseException(void* callbackData) { own(callbackData); }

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
    std::unique_ptr<CallbackData> record = own(callbackData);
    const KivoTalk::SimpleResponseType* response = responseOf(*record);
    const KivoTalk::LineupFolderType* answer = response ? response->lineup.get() : nullptr;
    if (!instance)
        return;
    if (answer) {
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
    own(callbackData);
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
    std::unique_ptr<CallbackData> record = own(callbackData);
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
    instance->welcomeUrl = content ? content->url.value_or("") : "";
    if (instance->welcomeCallback)
        instance->welcomeCallback(instance->welcomeUrl);
}

void Guide::onWelcomeDetailResponseException(void* callbackData)
{
    own(callbackData);
    tellWelcomeUnknown();
}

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
    std::unique_ptr<CallbackData> record = own(callbackData);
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
    info->url = content ? content->url.value_or("") : "";
    instance->previewChannels.push_back(std::move(info));
}

void Guide::onPreviewChannelLineupDetailResponseException(void* callbackData) { own(callbackData); }

bool Guide::refreshPackage(const std::string& packageName)
{
    GuideLineup* top = getLineup(0, -1);
    if (!instance || !top)
        return false;
    const ChannelPackageMap* map = top->getChannelPackageMap(packageName);
    if (!map)
        return false;
    const std::string ids = map->channelIds;
    std::size_t from = 0;
    while (from <= ids.size()) {
        std::size_t comma = ids.find(',', from);
        if (comma == std::string::npos)
            comma = ids.size();
        const std::string item = ids.substr(from, comma - from);
        from = comma + 1;
        if (item.empty())
            continue;
        const int channelId = std::atoi(item.c_str());
        for (auto& [lineupId, lineup] : instance->lineups) {
            if (lineup->getChannelById(channelId)) {
                lineup->fresh = false;
                break;
            }
        }
    }
    return true;
}

bool Guide::parseBookmark(int& lineupId, int& channelId, const char* path)
{
    if (!path)
        return false;
    std::vector<std::string> segments;
    const std::string text = path;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t slash = text.find('/', from);
        if (slash == std::string::npos)
            slash = text.size();
        if (slash > from)
            segments.push_back(text.substr(from, slash - from));
        from = slash + 1;
    }
    if (segments.empty())
        return false;
    channelId = 0;
    lineupId = -1;
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const std::string& s = segments[i];
        if (s[0] != '@') {
            Utils::KivoAlert("Unable to parse bookmark! Path contains hardcoded channel/folder name!",
                             "Bookmark Error", "ERROR");
            return false;
        }
        const int previous = lineupId;
        lineupId = channelId;
        channelId = std::atoi(s.c_str() + 1);
        if (instance && !instance->findLineup(lineupId)) {
            auto placeholder = std::make_unique<GuideLineup>();
            placeholder->id = lineupId;
            placeholder->parentId = previous;
            placeholder->loaded = false;
            instance->lineups[lineupId] = std::move(placeholder);
        }
    }
    return true;
}
