/*
 * Drives the guide, icon and image managers from end to end against a local HTTP service, and
 * checks both what callers get and which requests reached the service. The fixture starts the
 * service and client, then the managers. A test asks the guide for something, usually gets null at
 * first, and pumps messages until the answer has been stored. The managers are static state shared
 * by the whole process, so each test sets them up and tears them down. Requests are counted from
 * the batches the service recorded, which shows when a repeated question was answered without new
 * traffic.
 */
#include "tests/Framework/service/KivoServiceFixture.h"
#include "tests/Framework/guide/GuideFixture.h"

#include "Framework/guide/Guide.h"
#include "Framework/guide/IconManager.h"
#include "Framework/ui/ImageManager.h"
#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "platform/gfx/DrawContext.h"
#include "testing/service/DemoGuide.h"

namespace {

// The guide against the demo catalogue of the local test service over HTTP.
class GuideServiceTest : public KivoServiceFixture {
protected:
    // The order matters: the catalogue is installed before the client can send anything, and the
    // image manager is ready with a drawing context before the icon manager that decodes into it.
    // A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        KivoServiceFixture::SetUp();
        testservice::DemoGuide().install(*service);
        startClient();
        client().setUserId("demo-user-1");
        ASSERT_TRUE(ImageManager::init());
        ImageManager::setDC(&dc);
        ASSERT_TRUE(Guide::init());
        ASSERT_TRUE(IconManager::init());
    }
    void TearDown() override
    {
        // Drains what is still queued while the managers exist, so that no late answer is handled
        // after their cleanup. The managers then go in the reverse order of SetUp.
        pump->runUntilIdle();
        IconManager::cleanup();
        Guide::cleanup();
        ImageManager::cleanup();
        KivoServiceFixture::TearDown();
    }
    // Pumps until `lineupId` is held by the guide, answered by the service.
    GuideLineup* fetch(int lineupId, int parentId)
    {
        // Each turn of the pump asks the guide again, so the first turn sends the request if
        // nobody has yet. After ten seconds without an answer the result is null, which callers
        // must check. The lineup belongs to the guide and must not be deleted.
        GuideLineup* lineup = nullptr;
        pump->runUntil(
            [&] {
                lineup = Guide::getLineup(lineupId, parentId);
                return lineup != nullptr;
            },
            1000, std::chrono::seconds(10));
        return lineup;
    }
    // Counts over all batches since the service started, failed requests included. A test that has
    // already caused traffic must take the count beforehand and compare with that.
    std::size_t requestsOf(testservice::RequestKind kind) const
    {
        std::size_t n = 0;
        for (const auto& b : service->batches())
            for (auto k : b.kinds())
                n += k == kind;
        return n;
    }

    // A copy of the last request of `kind` the service received, or none.
    std::optional<KivoTalk::SimpleRequestType> lastRequestCopy;
    // The result points into lastRequestCopy, so the next call clears or overwrites it. The loops
    // run on to the end instead of stopping at the first match, which leaves the latest request in
    // the copy. Batches without a parsed document are passed over.
    const KivoTalk::SimpleRequestType* lastRequest(testservice::RequestKind kind)
    {
        lastRequestCopy.reset();
        for (const auto& b : service->batches()) {
            if (!b.document)
                continue;
            for (int i = 0; i < KivoTalk::Object::arrayGetLength(b.document->requests); ++i) {
                const auto* r = KivoTalk::Object::arrayGetDataObject(b.document->requests, i);
                if (r && testservice::kindOf(*r) == kind)
                    lastRequestCopy = *r;
            }
        }
        return lastRequestCopy ? &*lastRequestCopy : nullptr;
    }

    // Declared before dc, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    plat::Surface surface{4, 4};
    plat::DrawContext dc{surface};
};

TEST_F(GuideServiceTest, DemoLineupsArriveWithBackEntriesProgramsAndIcons)
{
    EXPECT_EQ(Guide::getLineup(0, -1), nullptr);
    EXPECT_EQ(Guide::getLineup(0, -1), nullptr); // still on its way: not asked again
    GuideLineup* top = fetch(0, -1);
    ASSERT_NE(top, nullptr);
    // Two direct calls and all the polling in fetch add up to a single request.
    EXPECT_EQ(requestsOf(testservice::RequestKind::Lineup), 1u);
    ASSERT_GE(top->getChannelCount(), 6);
    EXPECT_TRUE(top->getChannel(0)->folder);
    EXPECT_EQ(top->getChannel(0)->name, "News");
    EXPECT_NE(top->getChannelPackageMap("moviepack"), nullptr);

    GuideLineup* classics = nullptr;
    // Lineup 410 hangs below 400, which hangs below 0. The parent is fetched first, and the last
    // two rows of 410 then lead back up that chain, nearest level first.
    ASSERT_NE(fetch(400, 0), nullptr);
    classics = fetch(410, 400);
    ASSERT_NE(classics, nullptr);
    EXPECT_EQ(classics->name, "Classics");
    const int n = classics->getChannelCount();
    EXPECT_EQ(classics->getChannel(n - 2)->name, "Back to Music");
    EXPECT_EQ(classics->getChannel(n - 1)->name, "Back to Guide");

    // Program data for the visible rows.
    const int begin = 36000;
    // The window is 7200 seconds long, but the request covers 10800: from 36000 to 46800, as
    // checked below.
    ASSERT_TRUE(classics->checkProgramData(begin, 7200, 0, 3, 0));
    GuideChannel* symphony = classics->getChannelById(19);
    ASSERT_NE(symphony, nullptr);
    ASSERT_TRUE(pump->runUntil([&] { return !symphony->programs.empty(); }, 1000, std::chrono::seconds(10)));
    EXPECT_EQ(symphony->url, "rtsp://127.0.0.1:8554/ch19");
    EXPECT_EQ(symphony->programs.front()->duration, 1800);
    EXPECT_FALSE(symphony->getPrograms(begin, 7200).empty());
    // Six rows starting half a screen above the highlight (wrapped): the
    // back entries need nothing, the ids are joined by single commas.
    const KivoTalk::LineupDetailRequestType* block = lastRequest(testservice::RequestKind::LineupDetail)
                                                         ? lastRequest(testservice::RequestKind::LineupDetail)
                                                               ->lineupDetail.get()
                                                         : nullptr;
    // The block lives in the copy made by the latest lastRequest call, so it must be read before
    // the icon checks call that again.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->channelIds, "22,19,20,21");
    EXPECT_EQ(block->begin, begin);
    EXPECT_EQ(block->end, begin + 10800);

    // The channel's icon, once asked for, decodes into the image manager and the cache.
    EXPECT_EQ(IconManager::getIcon(symphony->iconId, true), nullptr);
    // Waits on the image manager rather than the icon manager, so the wait itself asks for no icon
    // and the count of one below stems from the single call above.
    ASSERT_TRUE(pump->runUntil([&] { return ImageManager::getIcon(symphony->iconId) != nullptr; }, 1000,
                               std::chrono::seconds(10)));
    EXPECT_EQ(IconManager::getIcon(symphony->iconId, true), ImageManager::getIcon(symphony->iconId));
    EXPECT_EQ(requestsOf(testservice::RequestKind::Icon), 1u);
    ASSERT_NE(lastRequest(testservice::RequestKind::Icon), nullptr);
    EXPECT_EQ(lastRequest(testservice::RequestKind::Icon)->icon->iconSpec, std::to_string(symphony->iconId) + ".0");
    EXPECT_TRUE(std::filesystem::exists(home / "cache" / "icons" / ("i" + std::to_string(symphony->iconId))));
}

TEST_F(GuideServiceTest, MenuWelcomeAddressAndPreviewChannel)
{
    // Static, so that the callbacks can reach it without a capture. It outlives the test, hence
    // the clear for repeated runs in one process.
    static std::vector<std::string> told;
    told.clear();
    // This call only leaves the callback; requestMenu on the next line starts the request.
    EXPECT_EQ(Guide::getMenuItems([](BookmarkList* items) { told.push_back(items->front()->name); }), nullptr);
    ASSERT_TRUE(Guide::requestMenu());
    std::string url;
    EXPECT_FALSE(Guide::getWelcomeUrl(url, [](std::string address) { told.push_back(address); }));
    ASSERT_TRUE(pump->runUntil([&] { return told.size() >= 2; }, 1000, std::chrono::seconds(10)));
    // The order is checked too: the menu callback has to run before the one for the welcome
    // address.
    EXPECT_EQ(told, (std::vector<std::string>{"Full Guide", "rtsp://127.0.0.1:8554/ch1"}));
    BookmarkList* menu = Guide::getMenuItems(nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->at(1)->lineupId, 0);
    EXPECT_EQ(menu->at(1)->channelId, 100);
    // The address is now held, so the call succeeds at once and needs no callback.
    EXPECT_TRUE(Guide::getWelcomeUrl(url, nullptr));
    EXPECT_EQ(url, "rtsp://127.0.0.1:8554/ch1");

    // The top lineup's package names its preview channel, whose detail is fetched.
    ASSERT_NE(fetch(0, -1), nullptr);
    // The lineup's arrival is not enough: the preview channel becomes available only after a
    // further answer, so it needs its own wait.
    ASSERT_TRUE(pump->runUntil([&] { return Guide::findPreviewChannel(15) != nullptr; }, 1000,
                               std::chrono::seconds(10)));
    EXPECT_EQ(Guide::findPreviewChannel(15)->url, "rtsp://127.0.0.1:8554/ch15");
    EXPECT_EQ(Guide::getChannelPackageMap(0, 12)->displayName, "Movie Pack");
}

TEST_F(GuideServiceTest, AWelcomeRequestThatFailsToldItsCallerNothingIsKnown)
{
    static std::vector<std::string> told;
    told.clear();
    // The welcome address is asked for with a request of the Lineup kind, so the exception is set
    // on that kind. The callback must run on failure as well, or a caller would wait for ever.
    service->setException(testservice::RequestKind::Lineup, 500, "no welcome today");
    std::string url;
    EXPECT_FALSE(Guide::getWelcomeUrl(url, [](std::string address) { told.push_back(address); }));
    ASSERT_TRUE(pump->runUntil([&] { return !told.empty(); }, 1000, std::chrono::seconds(10)));
    EXPECT_EQ(told, std::vector<std::string>{""});
    EXPECT_FALSE(Guide::getWelcomeUrl(url, nullptr)); // asked again next time
}

TEST_F(GuideServiceTest, TheLastChannelIsRestoredWithItsAddress)
{
    ASSERT_TRUE(PropertyManager::setProperty("LineupId", "100"));
    ASSERT_TRUE(PropertyManager::setProperty("ParentLineupId", "0"));
    ASSERT_TRUE(PropertyManager::setProperty("ChannelId", "3"));
    ASSERT_TRUE(PropertyManager::setProperty("AudioOnly", "0"));
    // The lineup is not at hand: the caller gets a record of its own, and
    // the lineup's answer completes the restore.
    const std::optional<ChannelInfo> first = Guide::getLastChannel();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->channelId, 3);
    // The optional above is a copy and stays as it was. This pointer refers to the guide's own
    // record, which the lineup's answer fills in, so the wait has to watch this one.
    const ChannelInfo* playing = Guide::getCurrentChannel(false);
    ASSERT_TRUE(pump->runUntil([&] { return !playing->url.empty(); }, 1000, std::chrono::seconds(10)));
    EXPECT_EQ(playing->url, "rtsp://127.0.0.1:8554/ch3");
    EXPECT_EQ(playing->name, "News 24");
    EXPECT_EQ(playing->lineupId, 100);
    EXPECT_TRUE(Utils::isGetUrl());
    // The properties are still set, yet a second call yields nothing.
    EXPECT_FALSE(Guide::getLastChannel().has_value()) << "restored once";
}

TEST_F(GuideServiceTest, ProgramDataWindowAnchors)
{
    // Two scheduled rows whose loaded range leaves one hour of the window
    // [10000, 17200) missing: after the range the request starts at the gap
    // ([g, g + 10800]), before it the request ends at the gap ([f - 10800, f]).
    // The window asked for is recorded in the loaded range.
    struct Case {
        // The range both rows hold before the check, the range the request must carry, and the
        // range the rows hold afterwards. In the first case 10000 to 13600 is loaded, 13600 to
        // 24400 is asked for, and 10000 to 24400 results. In the second 13600 to 30000 is loaded,
        // 2800 to 13600 is asked for, and 2800 to 30000 results.
        LoadedRange loaded;
        LoadedRange asked;
        LoadedRange after;
    };
    const Case cases[] = {
        {{10000, 13600}, {13600, 13600 + 10800}, {10000, 13600 + 10800}},
        {{13600, 30000}, {13600 - 10800, 13600}, {13600 - 10800, 30000}},
    };
    int lineupId = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded.begin);
        auto lineup = std::make_unique<GuideLineup>();
        lineup->id = ++lineupId; // one per case: the demo's answer does not touch the next
        // Channel ids follow from the lineup id: 80 and 81 in the first case, 90 and 91 in the
        // second, so the cases share none.
        for (int id : {lineupId * 10, lineupId * 10 + 1}) {
            auto e = std::make_unique<GuideChannel>();
            e->id = id;
            e->hasSchedule = true;
            e->premium = true; // no address wanted
            e->loadedRanges.push_back(c.loaded);
            lineup->addChannel(std::move(e));
        }
        // Taken before the move, which hands the lineup to the guide and leaves the local pointer
        // null.
        GuideLineup* raw = lineup.get();
        GuideTestAccess::store(std::move(lineup));
        const std::size_t before = requestsOf(testservice::RequestKind::LineupDetail);
        ASSERT_TRUE(raw->checkProgramData(10000, 7200, 0, 2, 5));
        for (int i = 0; i < 2; ++i) {
            const GuideChannel* e = raw->getChannel(i);
            // Checked before any pumping: the rows are marked and their range is extended when the
            // request is made, not when its answer comes. The new part touches the old one, so
            // both merge into a single range.
            EXPECT_TRUE(e->detailPending);
            ASSERT_EQ(e->loadedRanges.size(), 1u);
            EXPECT_EQ(e->loadedRanges[0].begin, c.after.begin);
            EXPECT_EQ(e->loadedRanges[0].end, c.after.end);
        }
        ASSERT_TRUE(pump->runUntil([&] { return requestsOf(testservice::RequestKind::LineupDetail) > before; }, 1000,
                                   std::chrono::seconds(10)));
        const KivoTalk::SimpleRequestType* sent = lastRequest(testservice::RequestKind::LineupDetail);
        ASSERT_TRUE(sent && sent->lineupDetail);
        EXPECT_EQ(sent->lineupDetail->begin, c.asked.begin);
        EXPECT_EQ(sent->lineupDetail->end, c.asked.end);
    }
}

TEST_F(GuideServiceTest, AFailedLineupOrIconIsAskedOnceAtATimeAndAgainAfterFiveSeconds)
{
    // One failure for each kind; the second request of either kind is answered normally.
    service->failRequests(testservice::RequestKind::Lineup, nullptr, 1);
    service->failRequests(testservice::RequestKind::Icon, nullptr, 1);
    const int icon = testservice::DemoGuide::kIconBase + 1;
    EXPECT_EQ(Guide::getLineup(0, -1), nullptr);
    EXPECT_EQ(IconManager::getIcon(icon, true), nullptr);
    // On their way: asked for again, nothing more is sent.
    EXPECT_EQ(Guide::getLineup(0, -1), nullptr);
    EXPECT_EQ(IconManager::getIcon(icon, true), nullptr);
    // The step is 0 here, not 1000 as elsewhere, because the checks below measure the wait exactly
    // and pumping must not use it up.
    ASSERT_TRUE(pump->runUntil([&] { return Guide::lineupRetryIn(0) > 0 && IconManager::retryIn(icon) > 0; }, 0,
                               std::chrono::seconds(10)));
    EXPECT_EQ(requestsOf(testservice::RequestKind::Lineup), 1u);
    EXPECT_EQ(requestsOf(testservice::RequestKind::Icon), 1u);

    // Within the wait, looking again asks nothing (the wait would be over).
    pump->advance(4900);
    EXPECT_EQ(Guide::getLineup(0, -1), nullptr);
    EXPECT_EQ(IconManager::getIcon(icon, true), nullptr);
    EXPECT_GT(Guide::lineupRetryIn(0), 0);
    EXPECT_GT(IconManager::retryIn(icon), 0);

    // 4900 and 100 make the full 5000 milliseconds, the first moment at which asking again is
    // allowed.
    pump->advance(100);
    EXPECT_EQ(Guide::lineupRetryIn(0), 0);
    EXPECT_NE(fetch(0, -1), nullptr);
    // This call sends the second request and still returns null; the polling below adds no third.
    EXPECT_EQ(IconManager::getIcon(icon, true), nullptr);
    ASSERT_TRUE(pump->runUntil([&] { return IconManager::getIcon(icon, true) != nullptr; }, 0,
                               std::chrono::seconds(10)));
    EXPECT_EQ(requestsOf(testservice::RequestKind::Lineup), 2u);
    EXPECT_EQ(requestsOf(testservice::RequestKind::Icon), 2u);
}

TEST_F(GuideServiceTest, ALineupReadFromTheCacheWhoseRefreshWasRefusedIsRefreshedLater)
{
    ASSERT_NE(fetch(0, -1), nullptr);
    ASSERT_TRUE(Guide::cacheGuide(true));
    // The next run, before the login: the refresh cannot be queued.
    Guide::cleanup();
    ASSERT_TRUE(Guide::init());
    client().setUserId("");
    // The first lookup returns null even though it reads the cached copy into the guide, as the
    // next lines show. Only the following call hands that copy out.
    EXPECT_EQ(Guide::getLineup(0, -1), nullptr);
    GuideLineup* cached = GuideTestAccess::find(0);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(Guide::getLineup(0, -1), cached) << "the copy from the file is shown meanwhile";

    client().setUserId("demo-user-1");
    // The refused refresh started a wait as a failed one does, so the clock has to pass it before
    // the guide tries again.
    pump->advance(RequestMarks::kRetryMs);
    const std::size_t before = requestsOf(testservice::RequestKind::Lineup);
    EXPECT_EQ(Guide::getLineup(0, -1), cached);
    EXPECT_FALSE(cached->fresh);
    // The service's answer replaces it.
    ASSERT_TRUE(pump->runUntil([&] { return GuideTestAccess::find(0)->fresh; }, 1000, std::chrono::seconds(10)));
    EXPECT_EQ(requestsOf(testservice::RequestKind::Lineup), before + 1);
}

} // namespace
