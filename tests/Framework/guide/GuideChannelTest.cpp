/*
 * Checks how a chosen guide entry becomes the current channel, how the last channel is stored in
 * the settings and restored in a later run, and how the wait for a stream address ends. Restoring
 * joins these parts: getLastChannel() reads four settings, starts the address wait, and fills in
 * the entry's data if its lineup is at hand. Utils holds the id being waited for, with -1 for
 * none, and the test clock decides when the wait is over.
 */
#include "tests/Framework/guide/GuideFixture.h"

#include "Framework/events/KivoEvent.h"

namespace {

class GuideChannelTest : public GuideFixture {
protected:
    // Writes the four settings that getLastChannel() reads, as text, so a test can restore a
    // channel without having played it first.
    void storeLastChannel(const char* lineup, const char* parent, const char* channel, const char* audio)
    {
        ASSERT_TRUE(PropertyManager::setProperty("LineupId", lineup));
        ASSERT_TRUE(PropertyManager::setProperty("ParentLineupId", parent));
        ASSERT_TRUE(PropertyManager::setProperty("ChannelId", channel));
        ASSERT_TRUE(PropertyManager::setProperty("AudioOnly", audio));
    }
};

TEST_F(GuideChannelTest, SetCurrentChannelCopiesTheEntryWithoutFetchingItsIcon)
{
    answerLineup(0, -1, {{4, "Films", true}});
    GuideLineup* top = GuideTestAccess::find(0);
    // The flag sits on the entry in the top lineup that opens lineup 4, not on entry 44. The
    // playback channel must pick it up from there.
    top->getChannelById(4)->folderFlag = true;
    answerLineup(4, 0, {{44, "Cinema", false, false, false, 9}});
    GuideChannel* entry = GuideTestAccess::find(4)->getChannelById(44);
    entry->url = "rtsp://127.0.0.1:8554/ch44";
    entry->audioOnly = true;

    Guide::setCurrentChannel(entry, false);
    const ChannelInfo* c = Guide::getCurrentChannel(false);
    EXPECT_EQ(c->name, "Cinema");
    EXPECT_EQ(c->url, "rtsp://127.0.0.1:8554/ch44");
    EXPECT_EQ(c->channelId, 44);
    EXPECT_EQ(c->lineupId, 4);
    EXPECT_EQ(c->parentLineupId, 0);
    EXPECT_EQ(c->index, 0);
    EXPECT_TRUE(c->audioOnly);
    EXPECT_TRUE(c->folderFlag) << "from the folder entry that opens the lineup";
    EXPECT_EQ(c->icon, nullptr);
    // Icon 9 is named by the entry but was not loaded, and choosing the channel must not load it
    // as a side effect.
    EXPECT_EQ(ImageManager::getIcon(9), nullptr);

    // The second argument selects a separate record, which takes the name but not the folder flag.
    Guide::setCurrentChannel(entry, true);
    EXPECT_FALSE(Guide::getCurrentChannel(true)->folderFlag);
    EXPECT_EQ(Guide::getCurrentChannel(true)->name, "Cinema");
}

TEST_F(GuideChannelTest, IncrementStepsOverPremiumAndStopsAtTheEnd)
{
    answerLineup(0, -1, {{1, "One"}, {2, "Two", false, false, true}, {3, "Three"}});
    GuideLineup* top = GuideTestAccess::find(0);
    Guide::setCurrentChannel(top->getChannelById(1), false);
    // From channel 1 the step passes over 2, which is premium, and lands on 3. The step after that
    // finds no further entry and answers null instead of wrapping round to 1.
    ChannelInfo* next = Guide::incrementCurrentChannel();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->channelId, 3);
    EXPECT_EQ(Guide::getJumpChannelId(), 3);
    EXPECT_EQ(Guide::incrementCurrentChannel(), nullptr);
}

TEST_F(GuideChannelTest, LastChannelStoredAndRestoredOnce)
{
    answerLineup(6, 0, {{61, "Sixty-one"}});
    // The parent is stored from the guide's navigation state, so it is set before
    // setLastChannel().
    Guide::setParentLineupId(0);
    Guide::setCurrentChannel(GuideTestAccess::find(6)->getChannelById(61), false);
    ASSERT_TRUE(Guide::setLastChannel());
    EXPECT_EQ(PropertyManager::getProperty("LineupId"), "6");
    EXPECT_EQ(PropertyManager::getProperty("ParentLineupId"), "0");
    EXPECT_EQ(PropertyManager::getProperty("ChannelId"), "61");
    EXPECT_EQ(PropertyManager::getProperty("AudioOnly"), "0");

    // A new run: the lineup is not at hand yet, so the caller gets its own record.
    Guide::cleanup();
    // The settings live in PropertyManager, which is not cleaned up here, so the four values
    // survive the restart of the guide.
    ASSERT_TRUE(Guide::init());
    std::optional<ChannelInfo> made = Guide::getLastChannel();
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->channelId, 61);
    // The answer is a copy: a change to it must not reach the channel the guide holds, whose name
    // is still empty.
    made->name = "the caller's";
    EXPECT_EQ(Guide::getCurrentChannel(false)->name, "") << "the answer is the caller's own";
    EXPECT_EQ(Utils::getChannelID(), 61) << "the address wait started";
    EXPECT_EQ(Guide::getCurrentChannel(false)->channelId, 61);

    // The lineup answer restores the entry's texts into the playback channel, once.
    answerLineup(6, 0, {{61, "Sixty-one"}});
    // The entry from this answer has no address and its detail request is refused for lack of a
    // client, so the name is not taken over.
    EXPECT_EQ(Guide::getCurrentChannel(false)->name, "");
    EXPECT_FALSE(Guide::getLastChannel().has_value()) << "the detail request was refused: restore ends";
}

TEST_F(GuideChannelTest, ALastChannelWhoseEntryIsAtHandIsAnsweredWithTheRestoredPlaybackChannel)
{
    auto lineup = std::make_unique<GuideLineup>();
    lineup->id = 6;
    lineup->parentId = 0;
    lineup->loaded = true;
    lineup->fresh = true;
    auto entry = std::make_unique<GuideChannel>();
    entry->id = 61;
    entry->number = 161;
    entry->name = "Sixty-one";
    entry->url = "rtsp://127.0.0.1:8554/ch61";
    entry->detailPending = true; // its detail is on its way: none is asked for
    entry->lineup = lineup.get();
    lineup->addChannel(std::move(entry));
    // The entry points back at its lineup. Moving the unique_ptr hands over ownership but leaves
    // the lineup at the same address, so that pointer stays valid.
    GuideTestAccess::store(std::move(lineup));
    storeLastChannel("6", "0", "61", "0");

    const std::optional<ChannelInfo> restored = Guide::getLastChannel();
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->name, "Sixty-one");
    EXPECT_EQ(restored->number, 161);
    EXPECT_EQ(restored->url, "rtsp://127.0.0.1:8554/ch61");
    EXPECT_EQ(restored->lineupId, 6);
    EXPECT_EQ(Guide::getCurrentChannel(false)->name, "Sixty-one");
    // A restore happens once per run; after it the settings no longer override what is playing.
    EXPECT_FALSE(Guide::getLastChannel().has_value()) << "restored once";
}

TEST_F(GuideChannelTest, NoRestoreWithAnEmptySettingOrAfterAChoice)
{
    // One empty setting out of four is enough to give up the restore, and then no address wait is
    // started either.
    storeLastChannel("6", "0", "61", "");
    EXPECT_FALSE(Guide::getLastChannel().has_value());
    EXPECT_EQ(Utils::getChannelID(), -1);

    Guide::cleanup();
    ASSERT_TRUE(Guide::init());
    storeLastChannel("6", "0", "61", "1");
    auto chosen = std::make_unique<GuideChannel>();
    chosen->id = 77;
    // A channel chosen before the restore wins, although the settings are complete this time.
    Guide::setCurrentChannel(chosen.get(), false);
    EXPECT_FALSE(Guide::getLastChannel().has_value());
    EXPECT_EQ(Guide::getCurrentChannel(false)->channelId, 77);
}

TEST_F(GuideChannelTest, AddressWaitTimesOutOnlyOnTheStreamingScreen)
{
    struct Case {
        ScreenType screen;
        bool addressArrives;
        bool alert;
    };
    // An alert needs both: the streaming screen still showing and no address by the end of the
    // wait.
    const Case cases[] = {
        {ScreenType::StreamingScreen, false, true},
        {ScreenType::StreamingScreen, true, false},
        {ScreenType::GuideScreen, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        answerer->clear();
        received.clear();
        Utils::setCurrentScreen(c.screen);
        Guide::startUrlWait(15);
        if (c.addressArrives)
            Utils::setGetUrl(15, "rtsp://127.0.0.1:8554/ch15");
        // Stops 1 ms short of the limit, where nothing may have happened yet. The 2 ms added below
        // go 1 ms past it.
        pump->advance(Guide::kStreamAddressWaitMs - 1);
        pump->runUntilIdle();
        EXPECT_TRUE(answerer->records().empty());
        pump->advance(2);
        pump->runUntilIdle();
        EXPECT_EQ(answerer->records().size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(answerer->records()[0].text, "This channel is currently unavailable (7000)");
            EXPECT_EQ(argsOf(KivoEvent::SetScreen), std::vector<std::uintptr_t>{0});
            EXPECT_EQ(Utils::getChannelID(), -1);
        }
        // Ends the wait of this case; the cases without an alert may still hold channel 15.
        Utils::setChannel(-1);
    }
}

TEST_F(GuideChannelTest, ChoosingAnotherChannelEndsTheWait)
{
    Utils::setCurrentScreen(ScreenType::StreamingScreen);
    Guide::startUrlWait(15);
    Guide::startUrlWait(16); // replaces the first wait
    EXPECT_EQ(Utils::getChannelID(), 16);
    auto other = std::make_unique<GuideChannel>();
    other->id = 17;
    Guide::setCurrentChannel(other.get(), false);
    EXPECT_EQ(Utils::getChannelID(), -1);
    // Goes past the limit of both waits: neither the replaced one for 15 nor the ended one for 16
    // may raise an alert.
    pump->advance(Guide::kStreamAddressWaitMs + 10);
    pump->runUntilIdle();
    EXPECT_TRUE(answerer->records().empty());
}

} // namespace
