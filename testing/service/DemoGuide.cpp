#include "testing/service/DemoGuide.h"

#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "testing/service/DemoGuideIcon.h"
#include "testing/service/RequestKind.h"
#include "testing/service/TestService.h"

#include <algorithm>
#include <cstdlib>

namespace testservice {

namespace {

using KivoTalk::Object;

const char* const kNewsTitles[] = {"Morning Headlines", "World Report", "Business Hour", "Weather Now"};
const char* const kSportsTitles[] = {"Match of the Day", "Goals Extra", "Race Replay", "Sports Desk"};
const char* const kMovieTitles[] = {"The Long Night", "Harbour Lights", "Second Chance", "Midnight Train"};
const char* const kMusicTitles[] = {"Top Twenty", "Acoustic Hour", "Concert Live", "Night Mix"};

const char* titleFor(int lineup, long slot)
{
    const char* const* list = kNewsTitles;
    if (lineup == 200)
        list = kSportsTitles;
    else if (lineup == 300)
        list = kMovieTitles;
    else if (lineup == 400 || lineup == 410)
        list = kMusicTitles;
    return list[static_cast<std::size_t>((slot % 4 + 4) % 4)];
}

std::vector<int> idList(const std::string& text)
{
    std::vector<int> out;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > from)
            out.push_back(std::atoi(text.substr(from, comma - from).c_str()));
        from = comma + 1;
    }
    return out;
}

std::uint32_t colourOf(int channelId)
{
    static const std::uint32_t palette[] = {0xC0392B, 0x2980B9, 0x27AE60, 0x8E44AD, 0xD35400, 0x16A085, 0x2C3E50};
    return palette[static_cast<std::size_t>(channelId) % (sizeof palette / sizeof palette[0])];
}

} // namespace

DemoGuide::DemoGuide()
    : DemoGuide(Settings{})
{
}

DemoGuide::DemoGuide(Settings settings)
    : m_settings(std::move(settings))
    , m_state(std::make_shared<State>())
{
}

const std::vector<DemoGuide::Folder>& DemoGuide::folders()
{
    static const std::vector<Folder> list = {
        {100, "News", kTopLineup}, {200, "Sports", kTopLineup}, {300, "Movies", kTopLineup},
        {400, "Music", kTopLineup}, {410, "Classics", 400},
    };
    return list;
}

const std::vector<DemoGuide::Channel>& DemoGuide::channels()
{
    static const std::vector<Channel> list = {
        {1, "Dravik One", kTopLineup, true, false, false},
        {2, "Dravik Two", kTopLineup, true, false, false},
        {3, "News 24", 100, true, false, false},
        {4, "World News", 100, true, false, false},
        {5, "Business Today", 100, true, false, false},
        {6, "Weather Channel", 100, false, false, false},
        {7, "Sports One", 200, true, false, false},
        {8, "Football Live", 200, true, false, false},
        {9, "Motor Sport", 200, true, false, false},
        {10, "Goals & Highlights", 200, false, false, true},
        {11, "Cinema Classic", 300, true, false, false},
        {12, "Cinema Action", 300, true, false, false},
        {13, "Cinema Drama", 300, true, false, false},
        {14, "Cinema Family", 300, true, false, false},
        {15, "Movies Preview", 300, false, false, true},
        {16, "Radio Pop", 400, true, true, false},
        {17, "Radio Rock", 400, true, true, false},
        {18, "Music Videos", 400, true, false, false},
        {19, "Symphony", 410, true, false, false},
        {20, "Opera House", 410, true, false, false},
        {21, "Piano Moments", 410, false, false, true},
        {22, "Radio Classics", 410, true, true, false},
    };
    return list;
}

const DemoGuide::Channel* DemoGuide::findChannel(int id)
{
    for (const Channel& c : channels())
        if (c.id == id)
            return &c;
    return nullptr;
}

bool DemoGuide::inPackage(int channelId) { return channelId >= 11 && channelId <= 14; }

bool DemoGuide::locked(int channelId) const
{
    if (!inPackage(channelId))
        return false;
    std::lock_guard guard(m_state->lock);
    return m_state->subscribed.count(kPackage) == 0;
}

std::string DemoGuide::streamAddress(int channelId) const
{
    const auto wrap = [](int n, int count) {
        count = std::max(1, count);
        return ((n - 1) % count + count) % count + 1;
    };
    const std::string base = "rtsp://" + m_settings.streamHost + ":" + std::to_string(m_settings.streamPort);
    const Channel* channel = findChannel(channelId);
    if (channel && channel->audioOnly) {
        int rank = 0; // 1-based among the audio-only channels
        for (const Channel& c : channels()) {
            rank += c.audioOnly;
            if (c.id == channelId)
                break;
        }
        return base + "/audio" + std::to_string(wrap(rank, m_settings.streamAudioChannels));
    }
    return base + "/ch" + std::to_string(wrap(channelId, m_settings.streamChannels));
}

KivoTalk::SimpleResponseType DemoGuide::lineupAnswer(const KivoTalk::SimpleRequestType& request) const
{
    KivoTalk::SimpleResponseType a = emptyAnswer(RequestKind::Lineup);
    KivoTalk::LineupFolderType& answer = *a.lineup;
    const std::string kind = request.lineup ? request.lineup->lineupKind.value_or("") : "";
    const int lineupId = request.lineup ? request.lineup->lineupId.value_or(0) : 0;
    answer.entries.emplace();

    if (kind == "menu") {
        const std::pair<const char*, const char*> marks[] = {
            {"/dravik/@0", "Full Guide"},       {"/dravik/@0/@100", "News"},  {"/dravik/@0/@200", "Sports"},
            {"/dravik/@0/@300", "Movies"},      {"/dravik/@0/@400", "Music"}, {"/dravik/@0/@1", "Dravik One"},
        };
        for (const auto& [path, name] : marks) {
            auto b = std::make_unique<KivoTalk::BookmarkType>();
            b->path = path;
            b->name = name;
            b->description = std::string("Go to ") + name;
            Object::arrayAddDataObject(answer.bookmarks, std::move(b));
        }
        return a;
    }
    if (kind == "welcome") {
        auto c = std::make_unique<KivoTalk::LineupChannelType>();
        c->id = kWelcomeChannel;
        c->name = "Welcome to DravikTV";
        c->number = 0;
        c->clip = true;
        Object::arrayAddDataObject(answer.entries, std::move(c));
        return a;
    }

    for (const Folder& f : folders()) {
        if (f.parent != lineupId)
            continue;
        auto e = std::make_unique<KivoTalk::LineupFolderType>();
        e->id = f.id;
        e->name = f.name;
        e->number = -1;
        e->iconId = -1;
        e->hidden = false;
        e->featured = f.id == 300;
        Object::arrayAddDataObject(answer.entries, std::move(e));
    }
    for (const Channel& c : channels()) {
        if (c.lineup != lineupId)
            continue;
        auto e = std::make_unique<KivoTalk::LineupChannelType>();
        e->id = c.id;
        e->number = c.id;
        e->name = c.name;
        e->iconId = kIconBase + c.id;
        e->hasSchedule = c.schedule;
        e->premium = locked(c.id);
        e->clip = c.clip;
        e->audioOnly = c.audioOnly;
        Object::arrayAddDataObject(answer.entries, std::move(e));
    }
    if (lineupId == kTopLineup || lineupId == 300) {
        auto p = std::make_unique<KivoTalk::PackageMapType>();
        p->name = kPackage;
        p->displayName = "Movie Pack";
        p->description = "Four movie channels, day and night.";
        p->channelIds = "11,12,13,14";
        p->previewChannelId = kPreviewChannel;
        Object::arrayAddDataObject(answer.packageMaps, std::move(p));
    }
    return a;
}

KivoTalk::SimpleResponseType DemoGuide::detailAnswer(const KivoTalk::SimpleRequestType& request) const
{
    KivoTalk::SimpleResponseType a = emptyAnswer(RequestKind::LineupDetail);
    KivoTalk::LineupDetailResponseType& answer = *a.lineupDetail;
    answer.channels.emplace();
    if (!request.lineupDetail)
        return a;
    const KivoTalk::LineupDetailRequestType& r = *request.lineupDetail;
    const long begin = r.begin.value_or(0);
    const long end = r.end.value_or(0);
    for (int id : idList(r.channelIds.value_or(""))) {
        auto d = std::make_unique<KivoTalk::ChannelDetailType>();
        d->channelId = id;
        if (id == kWelcomeChannel) {
            d->title = "Welcome to DravikTV";
            auto content = std::make_unique<KivoTalk::ContentType>();
            content->url = streamAddress(1);
            content->lifetime = 0;
            Object::arrayAddDataObject(d->contents, std::move(content));
            Object::arrayAddDataObject(answer.channels, std::move(d));
            continue;
        }
        const Channel* c = findChannel(id);
        if (!c)
            continue;
        d->title = c->name;
        d->description = c->name + ": live on the DravikTV demo.";
        if (r.includeContent.value_or(true) && !locked(id)) {
            auto content = std::make_unique<KivoTalk::ContentType>();
            content->url = streamAddress(id);
            content->lifetime = 0;
            Object::arrayAddDataObject(d->contents, std::move(content));
        }
        if (c->schedule && end > begin) {
            long slot = begin / kSlotSeconds;
            for (int n = 0; n < kMaxSlots && slot * kSlotSeconds < end; ++n, ++slot) {
                auto p = std::make_unique<KivoTalk::ProgramType>();
                const std::string title = titleFor(c->lineup, slot + id);
                p->title = title;
                p->description = title + " on " + c->name + ".";
                p->start = static_cast<int>(slot * kSlotSeconds);
                p->duration = kSlotSeconds;
                Object::arrayAddDataObject(d->programs, std::move(p));
            }
        }
        Object::arrayAddDataObject(answer.channels, std::move(d));
    }
    return a;
}

KivoTalk::SimpleResponseType DemoGuide::iconAnswer(const KivoTalk::SimpleRequestType& request) const
{
    KivoTalk::SimpleResponseType a = emptyAnswer(RequestKind::Icon);
    a.icon->icons.emplace();
    const std::string spec = request.icon ? request.icon->iconSpec.value_or("") : "";
    const int iconId = std::atoi(spec.c_str());
    const Channel* c = findChannel(iconId - kIconBase);
    if (!c)
        return a;
    auto icon = std::make_unique<KivoTalk::IconType>();
    icon->iconId = iconId;
    icon->version = 1;
    icon->content = KivoTalk::ByteArray(std::string_view(makeDemoIconPng(24, 18, colourOf(c->id))));
    Object::arrayAddDataObject(a.icon->icons, std::move(icon));
    return a;
}

KivoTalk::SimpleResponseType DemoGuide::subscriptionsAnswer() const
{
    KivoTalk::SimpleResponseType a = emptyAnswer(RequestKind::EnumSubscriptions);
    a.enumSubscriptions->subscriptions.emplace();
    std::lock_guard guard(m_state->lock);
    for (const std::string& package : m_state->subscribed) {
        auto s = std::make_unique<KivoTalk::SubscriptionType>();
        s->package = package;
        Object::arrayAddDataObject(a.enumSubscriptions->subscriptions, std::move(s));
    }
    return a;
}

KivoTalk::SimpleResponseType DemoGuide::subscribeAnswer(const KivoTalk::SimpleRequestType& request,
                                                        bool subscribe) const
{
    const RequestKind kind = subscribe ? RequestKind::Subscribe : RequestKind::Unsubscribe;
    KivoTalk::SimpleResponseType a = emptyAnswer(kind);
    std::string package;
    if (subscribe && request.subscribe)
        package = request.subscribe->package.value_or("");
    else if (!subscribe && request.unsubscribe)
        package = request.unsubscribe->package.value_or("");
    if (package != kPackage) {
        a = KivoTalk::SimpleResponseType{};
        auto& e = a.exception.emplace();
        e.code = 3001;
        e.message = "The package \"" + package + "\" is not offered.";
        return a;
    }
    std::lock_guard guard(m_state->lock);
    if (subscribe)
        m_state->subscribed.insert(package);
    else
        m_state->subscribed.erase(package);
    return a;
}

void DemoGuide::install(TestService& service) const
{
    using Request = KivoTalk::SimpleRequestType;
    const DemoGuide guide = *this; // shares the state
    service.setAnswer(RequestKind::Lineup,
                      [guide](const Request& r, const RecordedBatch&) { return guide.lineupAnswer(r); });
    service.setAnswer(RequestKind::LineupDetail,
                      [guide](const Request& r, const RecordedBatch&) { return guide.detailAnswer(r); });
    service.setAnswer(RequestKind::Icon,
                      [guide](const Request& r, const RecordedBatch&) { return guide.iconAnswer(r); });
    service.setAnswer(RequestKind::EnumSubscriptions,
                      [guide](const Request&, const RecordedBatch&) { return guide.subscriptionsAnswer(); });
    service.setAnswer(RequestKind::Subscribe,
                      [guide](const Request& r, const RecordedBatch&) { return guide.subscribeAnswer(r, true); });
    service.setAnswer(RequestKind::Unsubscribe,
                      [guide](const Request& r, const RecordedBatch&) { return guide.subscribeAnswer(r, false); });
}

} // namespace testservice
