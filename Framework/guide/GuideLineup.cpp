/*
 * Holds a lineup's entries, requests their details and keeps a record of each in the text cache.
 * checkProgramData turns the visible rows into one window, getLineupDetailBlock names the entries
 * that need it and marks them pending, and the response handlers later fill in or fail those
 * entries. The success handler is given the lineup's id instead of a pointer and looks it up
 * again, as the lineup may be gone by then. New details set the dirty flags that cacheChans works
 * off, and checkChannelCache reads the records back.
 */
#include "Framework/guide/GuideLineup.h"

#include "Framework/base/Utils.h"
#include "Framework/events/CallbackData.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideCacheFile.h"
#include "Framework/service/KivoService.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {
// The id travels inside the pointer value itself, so there is nothing to allocate or free; the way
// through intptr_t brings negative ids back unchanged.
void* asData(int value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }
int fromData(void* data) { return static_cast<int>(reinterpret_cast<std::intptr_t>(data)); }

// The whole-item test of a package's id list: bounded by the list's ends or commas.
bool listNames(const std::string& list, const std::string& item)
{
    std::size_t from = 0;
    while ((from = list.find(item, from)) != std::string::npos) {
        const std::size_t end = from + item.size();
        // Looking for 12 in "112,12" first hits position 1, inside 112, where a digit stands
        // before it. The search goes on and accepts position 4, between the comma and the end.
        if ((from == 0 || list[from - 1] == ',') && (end == list.size() || list[end] == ','))
            return true;
        ++from;
    }
    return false;
}

// The detail request a callback record carries, or none.
const KivoTalk::LineupDetailRequestType* detailRequestOf(const CallbackData& record)
{
    const auto* request = dynamic_cast<const KivoTalk::SimpleRequestType*>(record.request.get());
    return request ? request->lineupDetail.get() : nullptr;
}

// Block requests ask for a program window; channel requests for none (0, 0).
bool isBlock(const KivoTalk::LineupDetailRequestType& request)
{
    return request.end.value_or(0) > request.begin.value_or(0);
}

std::string decoded(const std::optional<std::string>& text, const std::string& fallback)
{
    std::string s = text ? *text : fallback;
    Utils::decodeEncodedString(s);
    return s;
}
} // namespace

GuideChannel* GuideLineup::getChannel(int index) const
{
    if (index < 0 || index >= getChannelCount())
        return nullptr;
    return channels[static_cast<std::size_t>(index)].get();
}

GuideChannel* GuideLineup::getChannelById(int id) const
{
    int index = 0;
    return getChannelById(id, index);
}

GuideChannel* GuideLineup::getChannelById(int id, int& index) const
{
    // The first entry with the id is taken, and `index` is left as it was when there is none.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i]->id == id) {
            index = static_cast<int>(i);
            return channels[i].get();
        }
    }
    return nullptr;
}

std::unordered_map<int, GuideChannel*> GuideLineup::indexById() const
{
    std::unordered_map<int, GuideChannel*> index;
    index.reserve(channels.size());
    for (const auto& c : channels)
        if (c)
            index.try_emplace(c->id, c.get());
    return index;
}

std::unique_ptr<GuideChannel> GuideLineup::removeChannel(int id)
{
    for (auto it = channels.begin(); it != channels.end(); ++it) {
        if ((*it)->id == id) {
            // Moved out before the erase, which would otherwise destroy the entry; the caller owns
            // it from here.
            std::unique_ptr<GuideChannel> taken = std::move(*it);
            channels.erase(it);
            return taken;
        }
    }
    return nullptr;
}

bool GuideLineup::addChannel(std::unique_ptr<GuideChannel> channel)
{
    if (!channel)
        return false;
    // The flag is raised here and not lowered by removeChannel; block requests pass it on.
    if (channel->hasSchedule)
        hasSchedules = true;
    channels.push_back(std::move(channel));
    return true;
}

bool GuideLineup::addChannelPkgMap(std::unique_ptr<ChannelPackageMap> map)
{
    if (!map)
        return false;
    packageMaps.push_back(std::move(map));
    return true;
}

ChannelPackageMap* GuideLineup::getChannelPackageMap(const std::string& mapName) const
{
    for (const auto& m : packageMaps)
        if (m->name == mapName)
            return m.get();
    return nullptr;
}

ChannelPackageMap* GuideLineup::getChannelPackageMapById(int channelId) const
{
    const std::string item = std::to_string(channelId);
    for (const auto& m : packageMaps)
        if (listNames(m->channelIds, item))
            return m.get();
    return nullptr;
}

std::string GuideLineup::getPkgNameById(int channelId) const
{
    const ChannelPackageMap* m = getChannelPackageMapById(channelId);
    return m ? m->name : "";
}

bool GuideLineup::getChannelLineupDetail(int channelId)
{
    // The zero window tells the handlers that this is no block, so failPendingDetails is not run
    // for it. The failure data is the channel's id here, where a block passes the lineup's id.
    return KivoService::queueLineupDetailRequest("mobile", std::to_string(channelId), 0, 0, true, true, true, false,
                                                 true, true, onLineupDetailResponseSuccess, asData(id),
                                                 onLineupDetailResponseException, asData(channelId));
}

bool GuideLineup::checkProgramData(int begin, int length, int top, int rows, int highlight)
{
    const int n = getChannelCount();
    if (n == 0)
        return true;
    bool anchorEnd = false;
    bool missing = false;
    // `g` collects the earliest missing begin and `f` the latest missing end over the rows; 0
    // stands for none found yet.
    int g = 0;
    int f = 0;
    // Near the end of the 32-bit seconds the window ends at the last second.
    const int end = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{begin} + length, INT32_MIN, INT32_MAX));
    for (int r = 0; r < rows; ++r) {
        // Rows wrap around the list: with 10 entries and top 8, row 3 is entry 1. Adding n before
        // the second modulo lifts a negative top into range.
        GuideChannel* entry = getChannel(static_cast<int>(((std::int64_t{top} + r) % n + n) % n));
        int mb = 0;
        int me = 0;
        if (!entry || !entry->getMissingRange(begin, end, mb, me, anchorEnd))
            continue;
        missing = true;
        if (mb > 0 && (g == 0 || mb < g))
            g = mb;
        if (me > 0 && me > f)
            f = me;
    }
    if (!missing)
        return true;
    int span = f - g;
    // A short gap is widened to 10800 seconds, away from the data already held. A gap from 100000
    // to 103600 becomes 92800 to 103600 when anchored at its end, otherwise 100000 to 110800.
    if (span < 10800) {
        if (anchorEnd)
            g = f - 10800;
        span = 10800;
    }
    // Up to twice the visible rows are considered, around the highlight: with 10 entries, 3 rows,
    // top 0 and highlight 1 the count is 6 and the start 8, giving entries 8, 9, 0, 1, 2 and 3.
    const int count = std::min(rows * 2, n);
    // Taken modulo the entry count, so a highlight far below the top still
    // names a real entry.
    const int start = static_cast<int>(((std::int64_t{top} + highlight - count / 2) % n + n) % n);
    return getLineupDetailBlock(g, span, start, count);
}

bool GuideLineup::getLineupDetailBlock(int begin, int length, int start, int count)
{
    const int n = getChannelCount();
    if (start >= n || n == 0)
        return false;
    std::string ids;
    std::vector<GuideChannel*> named;
    const int end = static_cast<int>(std::min<std::int64_t>(std::int64_t{begin} + length, INT32_MAX));
    for (int j = 0; j < count; ++j) {
        GuideChannel* entry = getChannel((start + j) % n);
        // The test may create a placeholder, so it is made just before the entry is named. A
        // pending entry fails it, so one that is met twice in the loop is not named twice.
        if (!entry || !entry->needsProgramData(begin, end))
            continue;
        if (!ids.empty())
            ids += ',';
        ids += std::to_string(entry->id);
        entry->detailPending = true;
        // The window counts as loaded from the moment it is asked for, which keeps further checks
        // from requesting it again; detailFailed takes it back.
        entry->addLoadedRange(begin, end);
        named.push_back(entry);
    }
    // Nothing left to ask for is a success.
    if (ids.empty())
        return true;
    if (KivoService::queueLineupDetailRequest("mobile", ids, begin, end, true, true, true, hasSchedules, true, true,
                                              onLineupDetailResponseSuccess, asData(id),
                                              onLineupDetailResponseException, asData(id)))
        return true;
    // The request was not queued, so the marks set in the loop are undone and the retry wait
    // starts for each named entry.
    const long now = Utils::getTime();
    for (GuideChannel* entry : named)
        entry->detailFailed(begin, end, now);
    return false;
}

void GuideLineup::failPendingDetails(const KivoTalk::LineupDetailRequestType& request)
{
    const std::string& list = request.channelIds ? *request.channelIds : std::string();
    const int begin = request.begin.value_or(0);
    const int end = request.end.value_or(0);
    const long now = Utils::getTime();
    const std::unordered_map<int, GuideChannel*> byId = indexById();
    std::size_t from = 0;
    while (from < list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos)
            comma = list.size();
        const int entryId = std::atoi(list.substr(from, comma - from).c_str());
        from = comma + 1;
        auto it = byId.find(entryId);
        // The success handler clears the flag of the entries it has answered before calling this,
        // so those still pending are the ones left out.
        if (it != byId.end() && it->second->detailPending)
            it->second->detailFailed(begin, end, now);
    }
}

void GuideLineup::onLineupDetailResponseSuccess(void* callbackData)
{
    // The record is owned here, and `answer` and `request` point into it, so they are good only
    // until it is reset further down.
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    const auto* response = dynamic_cast<const KivoTalk::SimpleResponseType*>(record->response.get());
    const KivoTalk::LineupDetailResponseType* answer = response ? response->lineupDetail.get() : nullptr;
    GuideLineup* lineup = Guide::getLineup(fromData(record->data), -1);
    if (!lineup)
        return;
    const KivoTalk::LineupDetailRequestType* request = detailRequestOf(*record);
    // Entries of a block that the answer leaves out are failures of their
    // own; they are asked again later rather than waiting for ever.
    const bool block = request && isBlock(*request);
    // Without a detail part the whole block failed, and its pending entries become due again after
    // the retry wait.
    if (!answer) {
        if (block)
            lineup->failPendingDetails(*request);
        return;
    }
    int lastNamed = -1;
    bool lastHit = false;
    const std::unordered_map<int, GuideChannel*> byId = lineup->indexById();
    for (int i = 0; i < KivoTalk::Object::arrayGetLength(answer->channels); ++i) {
        const KivoTalk::ChannelDetailType* detail = KivoTalk::Object::arrayGetDataObject(answer->channels, i);
        lastHit = false;
        if (!detail)
            continue;
        auto found = byId.find(detail->channelId.value_or(-1));
        if (found == byId.end())
            continue;
        GuideChannel* entry = found->second;
        lastHit = true;
        lastNamed = entry->id;
        entry->detailPending = false;
        // A missing description, or one that just repeats the name, becomes a single blank. That
        // also replaces the initial "loading..." text, which checkChannelCache takes for an entry
        // not yet filled.
        if (!detail->description || *detail->description == entry->name)
            entry->description.assign(1, ' ');
        else
            entry->description = decoded(detail->description, " ");
        // Both dirty flags are needed: cacheChans passes over a lineup without channelsDirty and
        // an entry without its own flag.
        if (!entry->detailSeen) {
            entry->detailSeen = true;
            entry->dirty = true;
            lineup->channelsDirty = true;
            Guide::setCache(true);
        }
        if (!entry->hasSchedule) {
            if (!entry->placeholder)
                entry->placeholder = std::make_unique<GuideProgram>();
            GuideProgram& p = *entry->placeholder;
            p.title = decoded(detail->title, entry->name);
            p.description = entry->description;
            Utils::decodeEncodedString(p.description);
            // The placeholder has no place in time, hence the -1; it lives outside `programs`,
            // where a negative start is refused.
            p.start = -1;
            p.duration = -1;
            p.channel = entry;
        }
        std::vector<std::unique_ptr<GuideProgram>> programs;
        for (int k = 0; k < KivoTalk::Object::arrayGetLength(detail->programs); ++k) {
            const KivoTalk::ProgramType* program = KivoTalk::Object::arrayGetDataObject(detail->programs, k);
            if (!program)
                continue;
            auto p = std::make_unique<GuideProgram>();
            p->title = decoded(program->title, entry->name);
            p->description = decoded(program->description, " ");
            // A program that comes without a start gets -1 and is dropped by addPrograms.
            p->start = program->start.value_or(-1);
            p->duration = program->duration.value_or(-1);
            p->channel = entry;
            programs.push_back(std::move(p));
        }
        if (!programs.empty()) {
            entry->addPrograms(std::move(programs));
            lineup->channelsDirty = true;
            Guide::setCache(true);
        }
        const KivoTalk::ContentType* content = KivoTalk::Object::arrayGetDataObject(detail->contents, 0);
        if (content && content->url) {
            const long now = Utils::getTime() / 1000;
            entry->url = *content->url;
            if (Utils::setGetUrl(entry->id, entry->url)) {
                if (ChannelInfo* playing = Guide::getCurrentChannel(false))
                    playing->url = Utils::getChannelUrl();
                Events::postEvent(KivoEvent::Render);
            }
            // A lifetime of 0 means the address does not expire. With 600 at second 1000 the
            // expiry is 1600, and addressExpired reports it once the clock has passed that. A
            // missing or negative lifetime leaves the earlier expiry as it was.
            const int life = content->lifetime.value_or(-1);
            if (life == 0)
                entry->urlExpiry = -1;
            else if (life > 0)
                entry->urlExpiry = now + life;
        }
    }
    // This has to follow the loop, when answered entries are no longer pending, and precede the
    // reset, which frees the request.
    if (block)
        lineup->failPendingDetails(*request);
    record.reset();
    if (Guide::shouldRender())
        Events::postEvent(KivoEvent::Render);
    if (lastHit)
        Events::postEvent(KivoEvent::ChannelDetailReceived, lastNamed);
}

void GuideLineup::onLineupDetailResponseException(void* callbackData)
{
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    // A block's data is its lineup's id; the entries it named are asked again later.
    if (const KivoTalk::LineupDetailRequestType* request = detailRequestOf(*record); request && isBlock(*request))
        if (GuideLineup* lineup = Guide::getLineup(fromData(record->data), -1))
            lineup->failPendingDetails(*request);
    // The event carries the lineup's id for a block and the channel's id for a single channel
    // request.
    Events::postEvent(KivoEvent::LineupDetailFailed, record->data);
}

// ---- Cache

std::string GuideLineup::channelRecord(const GuideChannel& c)
{
    // checkChannelCache reads these lines by position, so a change of their order or number must
    // be made there and in kChannelRecordLines too. oneLine keeps a break inside a text from
    // shifting the lines after it.
    auto flag = [](bool b) { return b ? "1" : "0"; };
    std::string s;
    s += GuideCacheFile::oneLine(c.name) + "\n";
    s += std::to_string(c.id) + "\n";
    s += std::to_string(c.iconId) + "\n";
    s += std::to_string(c.number) + "\n";
    s += std::string(flag(c.hasSchedule)) + "\n";
    s += std::string(flag(c.audioOnly)) + "\n";
    s += std::string(flag(c.premium)) + "\n";
    s += std::string(flag(c.clip)) + "\n";
    s += std::string(flag(c.folder)) + "\n";
    s += std::string(flag(c.folderAttribute)) + "\n";
    s += std::string(flag(c.backEntry)) + "\n";
    s += std::to_string(c.targetLineupId) + "\n";
    s += std::to_string(c.lineup ? c.lineup->id : -1) + "\n";
    // No break follows the last line: 13 breaks give the 14 lines the reader expects, and one more
    // would make it refuse the record.
    s += GuideCacheFile::oneLine(c.description);
    return s;
}

namespace {
bool channelFile(int entryId, std::filesystem::path& out)
{
    std::filesystem::path cache;
    if (!GuideCacheFile::cacheFolder(cache))
        return false;
    const std::string id = std::to_string(entryId);
    // Entry 12 is kept as channels/12/c12 below the cache folder.
    out = cache / "channels" / id / ("c" + id);
    return true;
}
constexpr std::size_t kChannelRecordLines = 14;
} // namespace

bool GuideLineup::cacheChans()
{
    if (!channelsDirty)
        return true;
    for (const auto& entry : channels) {
        // Stopping when the application is no longer idle leaves channelsDirty set. A later call
        // passes over the entries already stored, whose own flag is cleared, and goes on with the
        // rest.
        if (!Guide::isIdle())
            return true;
        if (entry->dirty && !cacheChannel(entry.get(), true))
            return false;
    }
    channelsDirty = false;
    return true;
}

bool GuideLineup::cacheChannel(GuideChannel* channel, bool replace)
{
    if (!channel)
        return false;
    std::filesystem::path file;
    // An entry the full cache cannot take is not kept (it is read as missing).
    if (!channelFile(channel->id, file) ||
        GuideCacheFile::store(file, channelRecord(*channel), replace) == GuideCacheFile::Stored::Failed)
        return false;
    // Cleared after an over-budget refusal as well, so cacheChans does not try the same entry on
    // each pass.
    channel->dirty = false;
    return true;
}

std::unique_ptr<GuideChannel> GuideLineup::checkChannelCache(int entryId, GuideLineup* owner)
{
    std::filesystem::path file;
    if (!channelFile(entryId, file))
        return nullptr;
    const std::optional<std::string> text = GuideCacheFile::read(file);
    if (!text || text->empty())
        return nullptr;
    const std::vector<std::string> l = GuideCacheFile::lines(*text);
    // A record of another length cannot be read by position. It counts as not cached, as does one
    // whose stored id differs from the id asked for.
    if (l.size() != kChannelRecordLines)
        return nullptr;
    auto num = [&](std::size_t i) { return GuideCacheFile::number(l[i]); };
    if (num(1) != entryId)
        return nullptr;
    // The stream address is not part of the record, so a restored entry starts without one, and
    // ownNeed asks for it unless the entry is premium, a folder or a back entry.
    auto c = std::make_unique<GuideChannel>();
    c->name = l[0];
    c->id = num(1);
    c->iconId = num(2);
    c->number = num(3);
    c->hasSchedule = num(4) != 0;
    c->audioOnly = num(5) != 0;
    c->premium = num(6) != 0;
    c->clip = num(7) != 0;
    c->folder = num(8) != 0;
    c->folderAttribute = num(9) != 0;
    c->backEntry = num(10) != 0;
    c->targetLineupId = num(11);
    c->description = l[13];
    // A caller that passes no owner gets the lineup found by the stored id.
    c->lineup = owner ? owner : Guide::getLineup(num(12), -1);
    // needsProgramData takes a placeholder as text already present, so one is made only when both
    // texts have replaced their initial value.
    if (!c->hasSchedule && c->name != "loading..." && c->description != "loading...") {
        c->placeholder = std::make_unique<GuideProgram>();
        c->placeholder->title = c->name;
        c->placeholder->description = c->description;
        c->placeholder->channel = c.get();
    }
    return c;
}
