/*
 * Feeds a tracker connects, first frames and fill levels, and checks which start and end reports
 * come out. The fixture's callback appends one letter per report to a string, S for a start and E
 * for an end, so a single comparison checks both number and order. The string is not cleared
 * within a test, so each expectation covers everything since that test began.
 */
#include "platform/media/BufferingTracker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BufferingTrackerTest : public ::testing::Test {
protected:
    // Declared before the tracker so that it outlives it, since the tracker's callback appends to
    // it.
    std::string emitted;
    plat::BufferingTracker tracker{[this](bool start) { emitted += start ? "S" : "E"; }};
};

TEST_F(BufferingTrackerTest, LiveSourceStartsAtConnectAndEndsAtTheFirstFrame)
{
    tracker.sourceConnected();
    EXPECT_EQ(emitted, "S");
    EXPECT_TRUE(tracker.buffering());
    EXPECT_EQ(tracker.progress(), 0);
    tracker.sourceConnected();
    tracker.firstBuffer();
    tracker.firstBuffer();
    EXPECT_EQ(emitted, "SE");
    EXPECT_EQ(tracker.progress(), 100);
    EXPECT_FALSE(tracker.buffering());
}

TEST_F(BufferingTrackerTest, AFirstFrameWithoutAnyBufferingReportsBoth)
{
    tracker.firstBuffer();
    EXPECT_EQ(emitted, "SE");
}

TEST_F(BufferingTrackerTest, ABufferWhileALevelIsFillingLeavesTheEndToTheLevel)
{
    tracker.level(30);
    tracker.firstBuffer(); // audio prerolls before the source has filled
    EXPECT_EQ(emitted, "S");
    EXPECT_EQ(tracker.progress(), 30);
    tracker.level(100);
    EXPECT_EQ(emitted, "SE");
}

TEST_F(BufferingTrackerTest, RealLevelsArePassedOnAndReBufferingStartsAgain)
{
    tracker.level(100); // already full: nothing to report yet
    EXPECT_EQ(emitted, "");
    tracker.level(20);
    tracker.level(60);
    EXPECT_EQ(tracker.progress(), 60);
    tracker.level(100);
    EXPECT_EQ(emitted, "SE");
    tracker.firstBuffer(); // already ended
    tracker.level(-5);    // clamped to 0: re-buffering
    EXPECT_EQ(tracker.progress(), 0);
    tracker.level(250);
    EXPECT_EQ(emitted, "SESE");
    EXPECT_EQ(tracker.progress(), 100);
}

} // namespace
