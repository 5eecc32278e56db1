/*
 * Checks the guide's data model: what lineup, detail and menu answers leave in memory, and what
 * happens to repeated, oversized, refused or failed ones. The record tests work on bare lineups
 * and channels, while the others run the guide from the fixture and call its response handlers
 * directly. There is no service client, so a request is refused at once, which several tests use
 * as proof that one was or was not attempted. Limits are checked through the number of held
 * objects and the lines in the log.
 */
#include "tests/Framework/guide/GuideFixture.h"

#include "Framework/events/KivoEvent.h"
#include "bindings/KivoTalk/SimpleRequestType.h"

#include "Framework/guide/GuideCacheFile.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace {

// Gives ownership to the caller, as addProgram() takes it over. Times are in seconds.
std::unique_ptr<GuideProgram> program(int start, int duration, std::string title = "p")
{
    auto p = std::make_unique<GuideProgram>();
    p->start = start;
    p->duration = duration;
    p->title = std::move(title);
    return p;
}

TEST(GuideRecords, PackageMapByIdMatchesWholeItemsOnly)
{
    GuideLineup lineup;
    // A plain text search for "12" would hit the first list, "112,120". Compared item by item, the
    // third is the first to hold 12; the fourth would match too but comes later.
    for (const char* ids : {"112,120", "5,121", "112,12", "12"}) {
        auto m = std::make_unique<ChannelPackageMap>();
        m->name = ids;
        m->channelIds = ids;
        lineup.addChannelPkgMap(std::move(m));
    }
    ASSERT_NE(lineup.getChannelPackageMapById(12), nullptr);
    EXPECT_EQ(lineup.getChannelPackageMapById(12)->name, "112,12");
    EXPECT_EQ(lineup.getPkgNameById(121), "5,121");
    // The digit 1 occurs in each of the lists but is an item in none, so the answer is the empty
    // name.
    EXPECT_EQ(lineup.getPkgNameById(1), "");
    // An index equal to the count is already out of range, and so is a negative one; both give
    // null.
    EXPECT_EQ(lineup.getChannel(lineup.getChannelCount()), nullptr);
    EXPECT_EQ(lineup.getChannel(-1), nullptr);
}

TEST(GuideRecords, ProgramsStaySortedAndWindowsSelectOverlaps)
{
    GuideChannel c;
    c.hasSchedule = true;
    // Added out of order on purpose. The fourth program has the same start as the third and takes
    // its place, and the negative start is refused, which leaves three.
    EXPECT_TRUE(c.addProgram(program(2400, 1200)));
    EXPECT_TRUE(c.addProgram(program(0, 1200)));
    EXPECT_TRUE(c.addProgram(program(1200, 1200, "old")));
    EXPECT_TRUE(c.addProgram(program(1200, 1200, "new")));
    EXPECT_FALSE(c.addProgram(program(-5, 10)));
    ASSERT_EQ(c.programs.size(), 3u);
    EXPECT_EQ(c.programs[1]->title, "new");
    EXPECT_LT(c.programs[0]->start, c.programs[1]->start);

    // [1000, 1800): the first overlaps, the second starts inside, the third is beyond.
    const std::vector<GuideProgram*> window = c.getPrograms(1000, 800);
    ASSERT_EQ(window.size(), 2u);
    EXPECT_EQ(window[0]->start, 0);
    EXPECT_EQ(window[1]->start, 1200);
    EXPECT_EQ(c.getPrograms(1000, 1800).size(), 3u); // [1000, 2800) reaches the third
    // The programs are still held, but a channel without schedule answers an empty window.
    c.hasSchedule = false;
    EXPECT_TRUE(c.getPrograms(1000, 1800).empty());
}

TEST(GuideRecords, LoadedRangesExtendOrAppend)
{
    GuideChannel c;
    c.hasSchedule = true;
    // The first three calls grow one range from [100, 200) to [100, 300) and then to [50, 300).
    // [60, 90) lies inside it and changes nothing, and [500, 600) does not touch it, so it becomes
    // a second range.
    c.addLoadedRange(100, 200);
    c.addLoadedRange(150, 300); // extends the end
    c.addLoadedRange(50, 120);  // extends the begin
    c.addLoadedRange(60, 90);   // covered
    c.addLoadedRange(500, 600); // appended
    ASSERT_EQ(c.loadedRanges.size(), 2u);
    EXPECT_EQ(c.loadedRanges[0].begin, 50);
    EXPECT_EQ(c.loadedRanges[0].end, 300);
    EXPECT_EQ(c.loadedRanges[1].begin, 500);
}

class GuideModelTest : public GuideFixture {};

TEST_F(GuideModelTest, NavigationStateAndJump)
{
    Guide::setSelectedTime(-1, 5, -1);
    EXPECT_EQ(Guide::getSelectedTime(), -1);
    EXPECT_EQ(Guide::getSelectedBeginTime(), 5);
    EXPECT_EQ(Guide::getSelectedEndTime(), -1);
    EXPECT_EQ(Guide::getLineupId(), 0);
    EXPECT_EQ(Guide::getParentLineupId(), -1);

    // Lineup 42 is not held yet. The jump fails and must not switch the screen, since there would
    // be nothing to show.
    EXPECT_FALSE(Guide::jump(42, 1));
    pump->runUntilIdle();
    EXPECT_TRUE(argsOf(KivoEvent::SetScreen).empty());

    answerLineup(42, 0, {{1, "One"}});
    pump->runUntilIdle();
    // Forgets the messages that the lineup answer caused, so that the SetScreen found below comes
    // from the jump.
    received.clear();
    EXPECT_TRUE(Guide::jump(42, 1));
    pump->runUntilIdle();
    // A successful jump also takes the parent from the lineup, so going back from there leads to
    // lineup 0.
    EXPECT_EQ(Guide::getLineupId(), 42);
    EXPECT_EQ(Guide::getParentLineupId(), 0);
    EXPECT_EQ(Guide::getJumpChannelId(), 1);
    EXPECT_EQ(argsOf(KivoEvent::SetScreen), std::vector<std::uintptr_t>{0});
}

TEST_F(GuideModelTest, LineupAnswersAddBackEntriesAfterTheServiceEntries)
{
    // The answers arrive from the top down. Lineup 7 gets its name from the entry "Sports" in the
    // top lineup, and the back entries of lineup 9 need to know both 7 and 0.
    answerLineup(0, -1, {{7, "Sports", true}});
    answerLineup(7, 0, {{9, "Football", true}, {70, "Seven"}});
    answerLineup(9, 7, {{90, "Match"}, {91, "Replay"}});

    GuideLineup* top = GuideTestAccess::find(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(names(*top), (std::vector<std::string>{"7 Sports"}));
    GuideLineup* seven = GuideTestAccess::find(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->name, "Sports");
    // Back entries are numbered from the lineup's id times 1000 plus one: 7001 here, 9001 and 9002
    // below.
    EXPECT_EQ(names(*seven), (std::vector<std::string>{"9 Football", "70 Seven", "7001 Back to Guide"}));
    EXPECT_EQ(seven->channels.back()->targetLineupId, 0);

    GuideLineup* nine = GuideTestAccess::find(9);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(names(*nine),
              (std::vector<std::string>{"90 Match", "91 Replay", "9001 Back to Sports", "9002 Back to Guide"}));
    // The nearest parent comes first and the top last, one back entry for each step of the way up.
    EXPECT_EQ(nine->channels[2]->targetLineupId, 7);
    EXPECT_EQ(nine->channels[3]->targetLineupId, 0);
    EXPECT_TRUE(nine->channels[2]->backEntry);
    // Both the lineup and its entries are marked for writing; the pending flag is what makes the
    // next cache pass do it.
    EXPECT_TRUE(nine->dirty && nine->channelsDirty);
    EXPECT_TRUE(GuideTestAccess::cachePending());
}

TEST_F(GuideModelTest, RepeatedEntriesKeepTheirDataAndNewPremiumLosesItsAddress)
{
    answerLineup(3, 0, {{30, "Kept", false, true}, {31, "Locked"}});
    GuideLineup* first = GuideTestAccess::find(3);
    ASSERT_NE(first, nullptr);
    // The pointer is used again after the second answer. That works only because a repeated entry
    // is carried over as the same object, which the pointer comparison below confirms.
    GuideChannel* kept = first->getChannelById(30);
    kept->addProgram(program(100, 50));
    kept->url = "rtsp://kept";
    first->getChannelById(31)->url = "rtsp://locked";

    // The second answer does not know the parent: the known one stays.
    answerLineup(3, -1, {{31, "Locked", false, false, true}, {30, "Kept", false, true}});
    GuideLineup* second = GuideTestAccess::find(3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parentId, 0);
    EXPECT_EQ(second->getChannelById(30), kept);
    EXPECT_EQ(kept->url, "rtsp://kept");
    EXPECT_EQ(kept->programs.size(), 1u);
    // The second answer lists 30 after 31, so the carried over entry must get the new position and
    // point to the new lineup.
    EXPECT_EQ(kept->index, 1);
    EXPECT_EQ(kept->lineup, second);
    // Entry 31 had an address from the time it was not premium; keeping it would let the channel
    // be played without the right to it.
    EXPECT_EQ(second->getChannelById(31)->url, "");
    EXPECT_TRUE(second->getChannelById(31)->premium);
}

TEST_F(GuideModelTest, RefusedLineupRequestLeavesNoMark)
{
    // No service client: every queue call is refused.
    EXPECT_EQ(Guide::getLineup(5, 0), nullptr);
    // A mark left behind would make the guide believe that an answer is still on its way and keep
    // it from asking again.
    EXPECT_FALSE(GuideTestAccess::requested(5));
    EXPECT_FALSE(Guide::requestMenu());
}

TEST_F(GuideModelTest, UnauthorizedLineupFailureAlertsAndExits)
{
    auto r = std::make_unique<CallbackData>();
    // The failure handler gets the same packed request data as the success handler.
    r->data = Guide::packLineupRequest(4, 0);
    auto e = std::make_unique<KivoTalk::ExceptionType>();
    e->code = 15000;
    r->exception = std::move(e);
    Guide::onLineupResponseException(r.release());
    pump->runUntilIdle();
    ASSERT_EQ(answerer->records().size(), 1u);
    EXPECT_EQ(answerer->records()[0].text, "Unauthorized user. Dravik TV will now exit.");
    // The alert alone is not enough: the window has to be destroyed once as well.
    EXPECT_EQ(countOf(plat::msg::Destroy), 1); // the exit event
}

TEST_F(GuideModelTest, BookmarkPaths)
{
    int lineup = 0;
    int channel = 0;
    // The last segment is the channel and the one before it the lineup. Lineups 0 and 5 are
    // unknown, so placeholders are made for them, linked as the path says: 0 has no parent and 5
    // hangs under 0. They are not marked as loaded, so they do not pass for real answers.
    ASSERT_TRUE(Guide::parseBookmark(lineup, channel, "/@0/@5/@17"));
    EXPECT_EQ(lineup, 5);
    EXPECT_EQ(channel, 17);
    ASSERT_NE(GuideTestAccess::find(0), nullptr);
    EXPECT_EQ(GuideTestAccess::find(0)->parentId, -1);
    EXPECT_FALSE(GuideTestAccess::find(0)->loaded);
    ASSERT_NE(GuideTestAccess::find(5), nullptr);
    EXPECT_EQ(GuideTestAccess::find(5)->parentId, 0);

    // A path of empty segments is refused quietly, while a name in place of an @ id, as in the
    // next path, is refused with an alert.
    EXPECT_FALSE(Guide::parseBookmark(lineup, channel, "///"));
    EXPECT_TRUE(answerer->records().empty());
    EXPECT_FALSE(Guide::parseBookmark(lineup, channel, "/root/News/@3"));
    ASSERT_EQ(answerer->records().size(), 1u);
    EXPECT_EQ(answerer->records()[0].title, "Bookmark Error");
}

TEST_F(GuideModelTest, MenuAnswerSkipsUnparsableBookmarks)
{
    KivoTalk::SimpleResponseType r;
    KivoTalk::LineupFolderType& folder = r.lineup.emplace();
    // The middle path has a name where an id is expected, so it must drop out without costing the
    // bookmark after it.
    for (const char* path : {"/root/@0/@11", "/root/Hard/@2", "/root/@0/@12"}) {
        auto b = std::make_unique<KivoTalk::BookmarkType>();
        b->path = path;
        b->name = std::string("name ") + path;
        KivoTalk::Object::arrayAddDataObject(folder.bookmarks, std::move(b));
    }
    // Static, so that the lambda needs no capture and can be passed as a plain function pointer.
    // It is set to zero again because a static keeps its value when the test is repeated.
    static int calls = 0;
    calls = 0;
    // Nothing is held yet, so the answer is null and the callback is kept until the menu response
    // arrives.
    EXPECT_EQ(Guide::getMenuItems([](BookmarkList*) { ++calls; }), nullptr);
    Guide::onMenuResponseSuccess(record(nullptr, r).release());
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(GuideTestAccess::bookmarks().size(), 2u);
    EXPECT_EQ(GuideTestAccess::bookmarks()[1]->channelId, 12);
    // The cache holds what parsed, numbered without the gap.
    EXPECT_TRUE(std::filesystem::exists(cache() / "menu" / "mi0"));
    EXPECT_TRUE(std::filesystem::exists(cache() / "menu" / "mi1"));
    EXPECT_FALSE(std::filesystem::exists(cache() / "menu" / "mi2"));
}

TEST_F(GuideModelTest, TheMenuCacheGivesBackTheLastMenuOnly)
{
    auto menu = [](std::initializer_list<const char*> paths) {
        KivoTalk::SimpleResponseType r;
        KivoTalk::LineupFolderType& folder = r.lineup.emplace();
        for (const char* path : paths) {
            auto b = std::make_unique<KivoTalk::BookmarkType>();
            b->path = path;
            b->name = path;
            KivoTalk::Object::arrayAddDataObject(folder.bookmarks, std::move(b));
        }
        Guide::onMenuResponseSuccess(record(nullptr, r).release());
    };
    // Starts the guide afresh, so the names returned come from the cache files and not from
    // memory.
    auto nextRun = [] {
        Guide::cleanup();
        EXPECT_TRUE(Guide::init());
        std::vector<std::string> out;
        if (BookmarkList* items = Guide::getMenuItems(nullptr))
            for (const auto& b : *items)
                out.push_back(b->name);
        return out;
    };
    menu({"/r/@0/@1", "/r/@0/@2", "/r/@0/@3"});
    // Of these three the first does not parse, so two items are written over a menu of three. The
    // third file of the old menu must not show up again in the next run.
    menu({"/r/Hard/@9", "/r/@0/@4", "/r/@0/@5"});
    EXPECT_EQ(nextRun(), (std::vector<std::string>{"/r/@0/@4", "/r/@0/@5"}));
    menu({"/r/@0/@6"});
    EXPECT_EQ(nextRun(), (std::vector<std::string>{"/r/@0/@6"}));
    // Files beyond the new count are deleted, not just hidden by the smaller number in the count
    // file.
    EXPECT_FALSE(std::filesystem::exists(cache() / "menu" / "mi1"));
    EXPECT_FALSE(std::filesystem::exists(cache() / "menu" / "mi2"));
}

TEST_F(GuideModelTest, AMenuOfManyBadBookmarksAlertsOnceAndAHugeMenuIsCapped)
{
    // The bad paths come first in the answer, so the good ones are reached only if the loop goes
    // on after hundreds of failures.
    auto menu = [](int bad, int good) {
        KivoTalk::SimpleResponseType r;
        KivoTalk::LineupFolderType& folder = r.lineup.emplace();
        for (int i = 0; i < bad + good; ++i) {
            auto b = std::make_unique<KivoTalk::BookmarkType>();
            b->path = i < bad ? "/r/Hard" + std::to_string(i) + "/@2" : "/r/@0/@" + std::to_string(i);
            b->name = "mark " + std::to_string(i);
            KivoTalk::Object::arrayAddDataObject(folder.bookmarks, std::move(b));
        }
        Guide::onMenuResponseSuccess(record(nullptr, r).release());
    };
    startLog();
    menu(300, 2);
    pump->runUntilIdle();
    // 300 bad bookmarks give one alert for the first; the other 299 are summed up in a single log
    // line instead of a box each.
    ASSERT_EQ(answerer->records().size(), 1u);
    EXPECT_EQ(answerer->records()[0].title, "Bookmark Error");
    EXPECT_EQ(GuideTestAccess::bookmarks().size(), 2u);
    EXPECT_NE(logText().find("299 more bookmarks"), std::string::npos);

    menu(0, 300);
    // The same cap applies to the list in memory and to the number written to the cache, so both
    // agree in the next run.
    EXPECT_EQ(GuideTestAccess::bookmarks().size(), std::size_t{GuideCacheFile::kMaxMenuItems});
    std::ifstream count(cache() / "menu" / "mc");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(count), {}), std::to_string(GuideCacheFile::kMaxMenuItems));
}

TEST_F(GuideModelTest, BookmarkPathsAndTheirPlaceholdersAreBounded)
{
    // "/root" counts as the first segment, so path(3) is "/root/@1/@2". The ids repeat after
    // seven, which keeps even a path of a million segments from naming many lineups.
    auto path = [](int segments) {
        std::string p = "/root";
        for (int i = 1; i < segments; ++i)
            p += "/@" + std::to_string(i % 7);
        return p;
    };
    int lineup = 0;
    int channel = 0;
    startLog();
    EXPECT_TRUE(Guide::parseBookmark(lineup, channel, path(Guide::kMaxBookmarkSegments).c_str()));
    // Taken after the longest allowed path was parsed. A path that is too long must leave this
    // count alone, so its length has to be checked before placeholders are made.
    const std::size_t held = GuideTestAccess::lineupCount();
    for (int segments : {Guide::kMaxBookmarkSegments + 1, 1000000}) {
        SCOPED_TRACE(segments);
        EXPECT_FALSE(Guide::parseBookmark(lineup, channel, path(segments).c_str()));
        EXPECT_EQ(GuideTestAccess::lineupCount(), held);
    }
    EXPECT_TRUE(answerer->records().empty()) << "a long path is no hardcoded name";

    // Each path below names a lineup of its own.
    for (int i = 0; i < 2 * Guide::kMaxPlaceholders; ++i) {
        const std::string p = "/root/@0/@" + std::to_string(1000 + i) + "/@1";
        EXPECT_TRUE(Guide::parseBookmark(lineup, channel, p.c_str()));
        EXPECT_EQ(lineup, 1000 + i);
    }
    // Parsing went on to succeed and to give the right ids after the limit was reached; just the
    // placeholders beyond it were not stored.
    EXPECT_EQ(GuideTestAccess::lineupCount(), std::size_t{Guide::kMaxPlaceholders});
    // A lineup answer takes a placeholder's place, which makes room for another.
    answerLineup(1000, 0, {{1, "One"}});
    // The answer turned a placeholder into a loaded lineup, which no longer counts towards the
    // limit, so 5000 can be stored.
    EXPECT_TRUE(GuideTestAccess::find(1000)->loaded);
    EXPECT_TRUE(Guide::parseBookmark(lineup, channel, "/root/@0/@5000/@1"));
    EXPECT_NE(GuideTestAccess::find(5000), nullptr);
    const std::string log = logText();
    EXPECT_NE(log.find("more than 32 segments"), std::string::npos);
    EXPECT_NE(log.find("placeholder lineups held"), std::string::npos);
}

TEST_F(GuideModelTest, AHugeLineupAnswerKeepsTheCapOfEntriesAndTheirDataAcrossAnswers)
{
    constexpr int kElements = 300000;
    // Builds the same oversized answer each time, hands it to the guide and returns the top lineup
    // as it stands afterwards. Ownership of the record goes to the handler with release().
    auto answer = [] {
        auto r = std::make_unique<CallbackData>();
        r->data = Guide::packLineupRequest(0, -1);
        auto response = std::make_unique<KivoTalk::SimpleResponseType>();
        KivoTalk::LineupFolderType& folder = response->lineup.emplace();
        for (int i = 1; i <= kElements; ++i) {
            auto c = std::make_unique<KivoTalk::LineupChannelType>();
            c->id = i;
            c->name = "c";
            KivoTalk::Object::arrayAddDataObject(folder.entries, std::move(c));
        }
        // Twice the allowed number of package maps, so the second half has to be dropped.
        for (int i = 0; i < 2 * Guide::kMaxPackageMaps; ++i) {
            auto p = std::make_unique<KivoTalk::PackageMapType>();
            p->name = "p" + std::to_string(i);
            p->channelIds = std::to_string(i + 1);
            KivoTalk::Object::arrayAddDataObject(folder.packageMaps, std::move(p));
        }
        r->response = std::move(response);
        Guide::onLineupResponseSuccess(r.release());
        return GuideTestAccess::find(0);
    };
    startLog();
    GuideLineup* first = answer();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getChannelCount(), Guide::kMaxLineupEntries);
    EXPECT_EQ(first->packageMaps.size(), std::size_t{Guide::kMaxPackageMaps});
    GuideChannel* last = first->getChannel(Guide::kMaxLineupEntries - 1);
    EXPECT_EQ(last->id, Guide::kMaxLineupEntries);
    // A mark on the last entry that still fits. If the second answer built new entries instead of
    // taking over the held ones, the address would be gone.
    last->url = "rtsp://kept";

    GuideLineup* second = answer();
    ASSERT_EQ(second->getChannelCount(), Guide::kMaxLineupEntries);
    // The last entry is compared because it is where an error of one in the cap, or a lookup that
    // stops early, would show.
    EXPECT_EQ(second->getChannel(Guide::kMaxLineupEntries - 1), last);
    EXPECT_EQ(last->url, "rtsp://kept");
    // With the cap of 5000 the log must speak of 295000 entries.
    EXPECT_NE(logText().find(std::to_string(kElements - Guide::kMaxLineupEntries) + " entries beyond 5000"),
              std::string::npos);
}

TEST_F(GuideModelTest, RepeatedIdsInOneLineupAreRefusedBeforeAndAfterTheCache)
{
    startLog();
    // 7001 is the id of lineup 7's back entry.
    answerLineup(0, -1, {{7, "Seven", true}});
    // The second 5 repeats an id and 7001 belongs to the back entry, so two entries are refused.
    // The first holder of an id stays, hence "First" and not "Again".
    answerLineup(7, 0, {{5, "First"}, {6, "Six"}, {5, "Again"}, {7001, "Squatter"}});
    GuideLineup* seven = GuideTestAccess::find(7);
    const std::vector<std::string> held{"5 First", "6 Six", "7001 Back to Guide"};
    EXPECT_EQ(names(*seven), held);
    // The refused entries leave no holes: positions count the entries that were kept.
    EXPECT_EQ(seven->getChannelById(6)->index, 1);
    EXPECT_NE(logText().find("2 entries with a repeated id"), std::string::npos);

    // Written and read back, the lineup must look the same, with the back entry coming from its
    // own file and not added a second time.
    ASSERT_TRUE(Guide::cacheGuide(true));
    std::unique_ptr<GuideLineup> read = Guide::checkLineupCache(7);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(names(*read), held);

    // A damaged lineup file that repeats an id gives the entry once.
    std::ofstream(cache() / "lineups" / "l7", std::ios::binary) << "Seven\n7\n0\n0\n5\n6\n5\n";
    read = Guide::checkLineupCache(7);
    ASSERT_NE(read, nullptr);
    // The file does not list 7001, and reading does not add a back entry, so just the two service
    // entries appear.
    EXPECT_EQ(names(*read), (std::vector<std::string>{"5 First", "6 Six"}));
}

TEST_F(GuideModelTest, ProgramDataAtTheEndOfTheSecondsRangeIsNotAskedAgain)
{
    constexpr int kLast = std::numeric_limits<int>::max();
    auto lineup = std::make_unique<GuideLineup>();
    lineup->id = 4;
    auto e = std::make_unique<GuideChannel>();
    e->id = 40;
    e->hasSchedule = true;
    e->url = "rtsp://x";
    // The window asked for below starts at the same second and is 7200 s long, so its end would
    // lie 3600 s beyond the largest int. Held to that maximum, it is fully covered by this range;
    // wrapped to a negative number, it would not be.
    e->loadedRanges.push_back({kLast - 3600, kLast}); // fetched up to the last second
    e->lineup = lineup.get();
    lineup->addChannel(std::move(e));
    // The guide takes ownership on the next line; the raw pointer stays usable as long as the
    // lineup is stored.
    GuideLineup* raw = lineup.get();
    GuideTestAccess::store(std::move(lineup));
    // Without a client any request would be refused (false).
    EXPECT_TRUE(raw->checkProgramData(kLast - 3600, 7200, 0, 6, 0));
    // Neither pending nor marked as failed: no request was even tried.
    EXPECT_FALSE(raw->getChannel(0)->detailPending);
    EXPECT_EQ(raw->getChannel(0)->detailFailedAt, -1);
}

TEST_F(GuideModelTest, AHugeDetailAnswerIsHandledInOnePass)
{
    // Beyond what one answer can hold, so that a search per detail, or a sort
    // per program, would take minutes.
    constexpr int kEntries = 300000;
    constexpr int kPrograms = 50000;
    auto lineup = std::make_unique<GuideLineup>();
    lineup->id = 6;
    for (int i = 1; i <= kEntries; ++i) {
        auto c = std::make_unique<GuideChannel>();
        c->id = i;
        // Just entry 1 has a schedule, since it is the one that gets programs.
        c->hasSchedule = i == 1;
        c->lineup = lineup.get();
        lineup->addChannel(std::move(c));
    }
    GuideLineup* raw = lineup.get();
    GuideTestAccess::store(std::move(lineup));

    auto r = std::make_unique<CallbackData>();
    // A detail request carries just the lineup id as its data, without the parent that a lineup
    // request packs.
    r->data = reinterpret_cast<void*>(std::intptr_t{6});
    auto response = std::make_unique<KivoTalk::SimpleResponseType>();
    KivoTalk::LineupDetailResponseType& d = response->lineupDetail.emplace();
    // The details come in the reverse order of the entries, so they cannot be matched by position
    // and a linear search for each would add up to billions of steps.
    for (int i = kEntries; i >= 1; --i) {
        auto detail = std::make_unique<KivoTalk::ChannelDetailType>();
        detail->channelId = i;
        detail->description = "about " + std::to_string(i);
        if (i == 1) {
            // Latest first; a repeated start: the later one wins.
            auto add = [&](int start, const char* title) {
                auto p = std::make_unique<KivoTalk::ProgramType>();
                p->start = start;
                p->duration = 60;
                p->title = title;
                KivoTalk::Object::arrayAddDataObject(detail->programs, std::move(p));
            };
            // Starting with the latest is the worst case for sorted insertion, as each program
            // would go to the front.
            for (int k = kPrograms - 1; k >= 0; --k)
                add(k * 60, "t");
            // The start 0 was already added as "t". The repeat replaces it, so the count stays at
            // 50000 and the title becomes "again".
            add(0, "again");
        }
        KivoTalk::Object::arrayAddDataObject(d.channels, std::move(detail));
    }
    r->response = std::move(response);
    GuideLineup::onLineupDetailResponseSuccess(r.release());

    for (int i : {1, 2, kEntries / 2, kEntries})
        EXPECT_EQ(raw->getChannelById(i)->description, "about " + std::to_string(i));
    const GuideChannel& one = *raw->getChannel(0);
    ASSERT_EQ(one.programs.size(), std::size_t{kPrograms});
    EXPECT_EQ(one.programs[0]->title, "again");
    EXPECT_TRUE(std::is_sorted(one.programs.begin(), one.programs.end(),
                               [](const auto& a, const auto& b) { return a->start < b->start; }));
    EXPECT_EQ(one.programs.back()->start, (kPrograms - 1) * 60);
}

TEST_F(GuideModelTest, DetailAnswersFillEntries)
{
    answerLineup(2, 0, {{20, "Twenty", false, true}, {21, "Plain"}});
    GuideLineup* lineup = GuideTestAccess::find(2);
    ASSERT_NE(lineup, nullptr);
    // Set by hand, as no request was sent, to see that the answer clears it.
    lineup->getChannelById(20)->detailPending = true;

    KivoTalk::SimpleResponseType r;
    KivoTalk::LineupDetailResponseType& d = r.lineupDetail.emplace();
    auto twenty = std::make_unique<KivoTalk::ChannelDetailType>();
    twenty->channelId = 20;
    twenty->description = "Twenty";
    auto c = std::make_unique<KivoTalk::ContentType>();
    c->url = "rtsp://127.0.0.1:8554/ch20";
    // The lifetime is in seconds and counts from the arrival of the answer.
    c->lifetime = 600;
    KivoTalk::Object::arrayAddDataObject(twenty->contents, std::move(c));
    auto p = std::make_unique<KivoTalk::ProgramType>();
    p->title = "Tom &amp; Jerry";
    p->start = 1800;
    p->duration = 1800;
    KivoTalk::Object::arrayAddDataObject(twenty->programs, std::move(p));
    KivoTalk::Object::arrayAddDataObject(d.channels, std::move(twenty));
    auto plain = std::make_unique<KivoTalk::ChannelDetailType>();
    plain->channelId = 21;
    plain->title = "Plain title";
    plain->description = "About plain";
    auto c0 = std::make_unique<KivoTalk::ContentType>();
    c0->url = "rtsp://127.0.0.1:8554/ch21";
    // A lifetime of 0 means an address that does not expire, held as an expiry of -1.
    c0->lifetime = 0;
    KivoTalk::Object::arrayAddDataObject(plain->contents, std::move(c0));
    KivoTalk::Object::arrayAddDataObject(d.channels, std::move(plain));

    received.clear();
    // getTime() gives milliseconds. It is read before the answer is handled, so the expiry may be
    // one second later than now + 600.
    const long now = Utils::getTime() / 1000;
    GuideLineup::onLineupDetailResponseSuccess(
        record(reinterpret_cast<void*>(std::intptr_t{2}), r).release());
    pump->runUntilIdle();

    GuideChannel* e20 = lineup->getChannelById(20);
    EXPECT_FALSE(e20->detailPending);
    EXPECT_EQ(e20->description, " "); // equal to the name
    ASSERT_EQ(e20->programs.size(), 1u);
    // The character entity from the service is decoded before the title is stored.
    EXPECT_EQ(e20->programs[0]->title, "Tom & Jerry");
    // The program came without a description; a blank is stored in place of the empty text.
    EXPECT_EQ(e20->programs[0]->description, " ");
    EXPECT_GE(e20->urlExpiry, now + 600);
    EXPECT_LE(e20->urlExpiry, now + 601);
    GuideChannel* e21 = lineup->getChannelById(21);
    EXPECT_EQ(e21->urlExpiry, -1);
    // Channel 21 has no schedule, so its title and description go into a placeholder instead of a
    // program list.
    ASSERT_NE(e21->placeholder, nullptr);
    EXPECT_EQ(e21->placeholder->title, "Plain title");
    EXPECT_EQ(e21->placeholder->description, "About plain");
    // One event is posted for the whole answer, although it describes two channels, and it carries
    // the id of the last of them.
    EXPECT_EQ(argsOf(KivoEvent::ChannelDetailReceived), std::vector<std::uintptr_t>{21});
}

TEST_F(GuideModelTest, ABlockThatFailsOrLeavesEntriesOutIsAskedAgainAfterTheWait)
{
    // Three scheduled channels without address, all named by one block
    // request over [1000, 11800). Whatever the block's fate, an entry it did
    // not describe is no longer pending, its window counts as not fetched,
    // and it is asked again only once 5 s of application time have passed.
    enum class Fate { Exception, LeavesOut, NoDetail, Refused };
    struct Case {
        const char* what;
        Fate fate;
        // The ids that the block did not describe; the checks below treat the rest as fetched.
        std::vector<int> failed;
    };
    const Case cases[] = {
        {"exception", Fate::Exception, {80, 81, 82}},
        {"answer describes only 80", Fate::LeavesOut, {81, 82}},
        {"answer without detail", Fate::NoDetail, {80, 81, 82}},
        {"refused queue call", Fate::Refused, {80, 81, 82}},
    };
    int lineupId = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto lineup = std::make_unique<GuideLineup>();
        // Counted up before use, so the cases work on lineups 9 to 12 and do not replace each
        // other's.
        lineup->id = ++lineupId;
        for (int id : {80, 81, 82}) {
            auto e = std::make_unique<GuideChannel>();
            e->id = id;
            e->hasSchedule = true;
            // The window of the block begins where this range ends, so adding it gives one range
            // [0, 11800). Taking the failed window back must cut that to [0, 1000) and not drop it
            // altogether.
            e->loadedRanges.push_back({0, 1000}); // fetched earlier, kept
            lineup->addChannel(std::move(e));
        }
        GuideLineup* raw = lineup.get();
        GuideTestAccess::store(std::move(lineup));
        // No client: the block request itself is refused.
        EXPECT_FALSE(raw->getLineupDetailBlock(1000, 10800, 0, 3));
        if (c.fate != Fate::Refused) {
            // As if it had been sent: pending, with the window recorded.
            for (const auto& e : raw->channels) {
                // The refused call just above has already marked the entries as failed. This mark
                // is removed first, so that a failure found later comes from the handler.
                e->detailFailedAt = -1;
                e->detailPending = true;
                e->addLoadedRange(1000, 11800);
            }
            auto r = std::make_unique<CallbackData>();
            r->data = reinterpret_cast<void*>(std::intptr_t{raw->id});
            auto request = std::make_unique<KivoTalk::SimpleRequestType>();
            KivoTalk::LineupDetailRequestType& block = request->lineupDetail.emplace();
            // The handlers learn from the request which channels and which window were asked for,
            // as the answer may leave some or all of them out.
            block.channelIds = "80,81,82";
            block.begin = 1000;
            block.end = 11800;
            r->request = std::move(request);
            if (c.fate == Fate::Exception) {
                r->exception = std::make_unique<KivoTalk::ExceptionType>();
                GuideLineup::onLineupDetailResponseException(r.release());
            } else {
                auto answer = std::make_unique<KivoTalk::SimpleResponseType>();
                if (c.fate == Fate::LeavesOut) {
                    auto detail = std::make_unique<KivoTalk::ChannelDetailType>();
                    // Only 80 is described. 81 and 82 must be found by comparing the request with
                    // the answer.
                    detail->channelId = 80;
                    KivoTalk::Object::arrayAddDataObject(answer->lineupDetail.emplace().channels, std::move(detail));
                }
                r->response = std::move(answer);
                GuideLineup::onLineupDetailResponseSuccess(r.release());
            }
        }
        for (int id : {80, 81, 82}) {
            SCOPED_TRACE(id);
            GuideChannel* e = raw->getChannelById(id);
            const bool failed = std::find(c.failed.begin(), c.failed.end(), id) != c.failed.end();
            EXPECT_FALSE(e->detailPending);
            ASSERT_FALSE(e->loadedRanges.empty());
            EXPECT_EQ(e->loadedRanges[0].end, failed ? 1000 : 11800);
            // A positive number means that the entry still has to wait. A described entry must not
            // be held back.
            EXPECT_EQ(e->detailRetryIn(Utils::getTime()) > 0, failed);
        }
        int mb = 0, me = 0;
        bool anchor = false;
        // Entry 81 fails in each of the four cases, so it serves for the check of the wait.
        EXPECT_FALSE(raw->getChannelById(81)->getMissingRange(1000, 11800, mb, me, anchor)) << "waits";
        EXPECT_FALSE(raw->getChannelById(81)->needsProgramData(1000, 11800));
        // At 4999 ms the wait still holds, and one more millisecond ends it, which pins the limit
        // to exactly 5000.
        pump->advance(4999);
        EXPECT_FALSE(raw->getChannelById(81)->needsProgramData(1000, 11800));
        pump->advance(1);
        EXPECT_TRUE(raw->getChannelById(81)->getMissingRange(1000, 11800, mb, me, anchor));
        EXPECT_TRUE(raw->getChannelById(81)->needsProgramData(1000, 11800));
    }
}

} // namespace
