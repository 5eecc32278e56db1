/*
 * Follows the timers that watch a channel being tuned: the count while connecting, the polling
 * while buffering, and the black and stall checks on the picture afterwards. Player::play starts
 * the Connecting phase, fireBuffering(true) moves it to Buffering and fireBuffering(false) back to
 * Idle; the picture checks are armed if the engine stood at 100 by then. Tests move through these
 * steps with engine events, advance the virtual clock and compare the posted events, alerts, log
 * entries and armed checks. setProgress therefore has to come before the event or the clock step
 * that reads it.
 */
#include "tests/Player/PlayerFixture.h"

namespace {

class PlayerWatchdogTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ASSERT_NE(startPlayer(), nullptr);
        // Messages from creating the player are dropped, so the tests can compare exact sequences
        // and counts.
        clearSeen();
    }
    int logged(const std::string& name) const
    {
        int n = 0;
        for (int i = 0; i < Logging::getLogCount(); ++i) {
            auto r = Logging::getLogInfo(i);
            // An entry that cannot be fetched counts as 0; a matching name adds 1.
            n += r && r->name == name;
        }
        return n;
    }
};

TEST_F(PlayerWatchdogTest, ChannelThatNeverBuffersCountsToThirtyThenGoesBackAndAlerts)
{
    channel = PlayerChannel{"News", false};
    answerer->answer(plat::MessageBoxResult::Ok, 100); // the box stays up a moment
    ASSERT_TRUE(Player::play("rtsp://127.0.0.1/ch3-240?vid=V"));
    // One count is posted per second, so thirty seconds give exactly 1 to 30 and still no alert.
    pump->advance(30 * 1000);
    std::vector<long> expected;
    for (long i = 1; i <= 30; ++i)
        expected.push_back(i);
    EXPECT_EQ(argsOf(KivoEvent::Progress), expected);
    EXPECT_TRUE(answerer->records().empty());

    // The alert comes in the second after count 30, once the limit has been passed.
    pump->advance(1000);
    ASSERT_EQ(answerer->records().size(), 1u);
    EXPECT_EQ(answerer->records()[0].text, "This channel is currently unavailable (7000)");
    EXPECT_EQ(answerer->records()[0].title, "DravikTV");
    EXPECT_EQ(answerer->records()[0].icon, plat::MessageBoxIcon::Error);
    // Back was posted before the alert, so it arrived while the box was up.
    ASSERT_EQ(countOf(KivoEvent::Back), 1);
    for (const auto& s : seen) {
        if (s.id == toNumber(KivoEvent::Back)) {
            EXPECT_TRUE(s.duringAlert);
        }
    }
    EXPECT_EQ(engine->count("stop"), 1);
    EXPECT_EQ(Player::host()->currentUrl, "");
    EXPECT_EQ(logged("rtsp.error"), 1);

    // Five more seconds add no count, so the alert has ended the countdown for good.
    pump->advance(5000);
    EXPECT_EQ(countOf(KivoEvent::Progress), 30);
}

TEST_F(PlayerWatchdogTest, AnEngineErrorEndsTheTuneAtOnceWithTheAlert)
{
    // Each row brings the tune to a different stage before the error arrives, because each stage
    // has other timers armed that the error must end.
    const struct {
        const char* when;
        std::function<void()> before;
    } cases[] = {
        {"connecting", [&] { pump->advance(2000); }},
        {"buffering", [&] {
             engine->fireBuffering(true);
             pump->advance(200);
         }},
        {"played through", [&] {
             engine->fireBuffering(true);
             engine->setProgress(100);
             engine->fireBuffering(false);
             pump->advance(2000);
         }},
    };
    for (const auto& c : cases) {
        channel = PlayerChannel{"News", false};
        answerer->clear();
        answerer->answer(plat::MessageBoxResult::Ok, 100);
        clearSeen();
        // Log entries pile up from row to row, so each row is measured by the increase.
        const int logsBefore = logged("rtsp.error");
        ASSERT_TRUE(Player::play("rtsp://127.0.0.1:9/ch3-240?vid=V")) << c.when;
        c.before();
        engine->clearCalls();
        // The test does not advance the clock after this call, so the alert, the Back event and
        // the stop must all have happened by the time it returns.
        engine->fireError("Could not open resource for reading and writing.");

        ASSERT_EQ(answerer->records().size(), 1u) << c.when;
        EXPECT_EQ(answerer->records()[0].text, "This channel is currently unavailable (7000)");
        EXPECT_EQ(answerer->records()[0].title, "DravikTV");
        EXPECT_EQ(answerer->records()[0].icon, plat::MessageBoxIcon::Error);
        ASSERT_EQ(countOf(KivoEvent::Back), 1) << c.when;
        for (const auto& s : seen) {
            if (s.id == toNumber(KivoEvent::Back)) {
                EXPECT_TRUE(s.duringAlert) << c.when;
            }
        }
        EXPECT_EQ(engine->count("stop"), 1) << c.when;
        EXPECT_EQ(Player::host()->currentUrl, "") << c.when;
        EXPECT_EQ(PlayerWatchdogs::phase(), PlaybackPhase::Idle) << c.when;
        EXPECT_EQ(logged("rtsp.error"), logsBefore + 1) << c.when;

        // Nothing is left armed to count on or alert again.
        const int progressSeen = countOf(KivoEvent::Progress);
        // Forty seconds is longer than the full count to 30 and the alert after it, so a timer
        // left running would show up here.
        pump->advance(40 * 1000);
        EXPECT_EQ(countOf(KivoEvent::Progress), progressSeen) << c.when;
        EXPECT_EQ(answerer->records().size(), 1u) << c.when;
    }

    // An error with nothing loaded (a late one after stop) shows nothing.
    answerer->clear();
    // The error before it emptied the loaded address, which is how a late one is known to concern
    // nothing that is playing.
    engine->fireError("late");
    EXPECT_TRUE(answerer->records().empty());
}

TEST_F(PlayerWatchdogTest, StopWhileConnectingEndsTheCountdown)
{
    ASSERT_TRUE(Player::play("rtsp://127.0.0.1/ch3-240"));
    pump->advance(3000);
    Player::stop();
    // Three seconds gave counts 1 to 3. The wait then runs well past the moment at which the alert
    // would have come.
    pump->advance(40 * 1000);
    EXPECT_EQ(countOf(KivoEvent::Progress), 3);
    EXPECT_TRUE(answerer->records().empty());
    EXPECT_EQ(countOf(KivoEvent::Back), 0);
}

TEST_F(PlayerWatchdogTest, ProgressNeverMovesBackBelowTheCount)
{
    ASSERT_TRUE(Player::play("rtsp://127.0.0.1/ch3-240"));
    // Five seconds bring the count to 5, which is the floor for the engine's own progress. 3 lies
    // below it and is skipped, 7 is posted, and 9 is set after polling has stopped, so the
    // sequence is 1, 2, 3, 4, 5, 7.
    pump->advance(5000);
    engine->setProgress(3);
    engine->fireBuffering(true);
    EXPECT_EQ(PlayerWatchdogs::phase(), PlaybackPhase::Buffering);
    pump->advance(50); // below the count: polled again, not posted
    engine->setProgress(7);
    pump->advance(50);
    engine->setProgress(5); // at the count: polling stops until buffering is done
    pump->advance(50);
    EXPECT_FALSE(PlayerWatchdogs::armed(&PlayerWatchdogs::progressCheck));
    engine->setProgress(9);
    pump->advance(1000);
    EXPECT_EQ(argsOf(KivoEvent::Progress), (std::vector<long>{1, 2, 3, 4, 5, 7}));

    engine->setProgress(100);
    engine->fireBuffering(false);
    // The end of buffering posts 100 and, as the engine also stands at 100, arms both picture
    // checks.
    pump->advance(50);
    EXPECT_EQ(argsOf(KivoEvent::Progress).back(), 100);
    EXPECT_EQ(PlayerWatchdogs::phase(), PlaybackPhase::Idle);
    EXPECT_TRUE(PlayerWatchdogs::playedThrough());
    EXPECT_TRUE(PlayerWatchdogs::armed(&PlayerWatchdogs::blackScreenCheck));
    EXPECT_TRUE(PlayerWatchdogs::armed(&PlayerWatchdogs::stallCheck));

    // Re-buffering after played-through polls nothing; its end posts 100 again.
    clearSeen();
    engine->fireBuffering(true);
    pump->advance(200);
    EXPECT_EQ(countOf(KivoEvent::Progress), 0);
    engine->fireBuffering(false);
    pump->advance(50);
    EXPECT_EQ(argsOf(KivoEvent::Progress), (std::vector<long>{100}));
}

TEST_F(PlayerWatchdogTest, BufferedBelowFullShowsNoPictureChecks)
{
    ASSERT_TRUE(Player::play("rtsp://127.0.0.1/ch3-240"));
    engine->fireBuffering(true);
    // The end of buffering posts 100 to the listener whatever the engine reports. Whether the tune
    // counts as played through depends on the engine's own figure, here 80, so the picture checks
    // stay off.
    engine->setProgress(80);
    engine->fireBuffering(false);
    pump->advance(50);
    EXPECT_EQ(argsOf(KivoEvent::Progress), (std::vector<long>{100}));
    EXPECT_FALSE(PlayerWatchdogs::playedThrough());
    EXPECT_FALSE(PlayerWatchdogs::armed(&PlayerWatchdogs::blackScreenCheck));
}

TEST_F(PlayerWatchdogTest, WaitCursorWhileThePictureIsBlackAndOnlyWhenIdle)
{
    screen.fill(0);
    playThrough();
    pump->advance(1000);
    EXPECT_TRUE(screen.waitCursor);
    EXPECT_TRUE(Player::host()->waitCursorShown);

    screen.fill(0x0000FF);
    // The cursor has to disappear within 50 ms of the picture coming back, although it took a
    // second of black to appear.
    pump->advance(50);
    EXPECT_FALSE(screen.waitCursor);

    // Connecting again turns it off and the black check with it.
    screen.fill(0);
    pump->advance(1000);
    EXPECT_TRUE(screen.waitCursor);
    ASSERT_TRUE(Player::play("rtsp://127.0.0.1/ch4-240"));
    pump->advance(1000);
    EXPECT_FALSE(screen.waitCursor);
    EXPECT_FALSE(PlayerWatchdogs::armed(&PlayerWatchdogs::blackScreenCheck));
}

TEST_F(PlayerWatchdogTest, TheCentreBoxAndUnreadablePointsAreLeftOutOfTheSample)
{
    // Black but for the box at the window's centre (where the cursor lies),
    // and unreadable at the left edge: the picture counts as black.
    screen.colour = [](int x, int y) -> std::optional<std::uint32_t> {
        if (x < 40)
            return std::nullopt;
        // The box reaches 32 pixels to each side of the centre (120, 134): 88 to 152 across and
        // 102 to 166 down. It is painted white, so a single sample taken inside it would make the
        // picture count as not black.
        return (x >= 88 && x <= 152 && y >= 102 && y <= 166) ? 0xFFFFFFu : 0u;
    };
    playThrough();
    // Twenty rounds, so that one sample which merely happens to miss the box does not pass for
    // leaving it out.
    for (int i = 0; i < 20; ++i) {
        pump->advance(1000);
        ASSERT_TRUE(screen.waitCursor) << i;
    }
}

TEST_F(PlayerWatchdogTest, SamplingIsBoundedWhenNothingCanBeRead)
{
    // No point can be read although the screen itself is readable. The sampler must give up after
    // kMaxDraws reads, and having found nothing is not taken as black. The check stays armed to
    // try again.
    screen.colour = [](int, int) -> std::optional<std::uint32_t> { return std::nullopt; };
    playThrough();
    pump->advance(1000);
    EXPECT_FALSE(screen.waitCursor);
    EXPECT_LE(screen.reads, ScreenSampler::kMaxDraws);
    EXPECT_TRUE(PlayerWatchdogs::armed(&PlayerWatchdogs::blackScreenCheck));
}

TEST_F(PlayerWatchdogTest, AnUnreadableScreenIsLoggedOnceAndTheChecksStop)
{
    channel = PlayerChannel{"News", false};
    screen.canRead = false;
    playThrough();
    // Twelve seconds leave time for both picture checks to run. Each switches itself off, and the
    // two log entries for two checks show that neither goes on logging.
    pump->advance(12000);
    EXPECT_TRUE(answerer->records().empty());
    EXPECT_FALSE(PlayerWatchdogs::blackCheckEnabled());
    EXPECT_FALSE(PlayerWatchdogs::stallCheckEnabled());
    EXPECT_FALSE(PlayerWatchdogs::armed(&PlayerWatchdogs::blackScreenCheck));
    EXPECT_FALSE(PlayerWatchdogs::armed(&PlayerWatchdogs::stallCheck));
    EXPECT_EQ(logged("media.exception"), 2);
}

TEST_F(PlayerWatchdogTest, FrozenPictureIsTunedAgain)
{
    channel = PlayerChannel{"News", false};
    // A steady colour other than black, so the stall check has a frozen picture while the black
    // check has no reason to show the cursor.
    screen.fill(0x336699);
    const std::string url = "rtsp://127.0.0.1/ch5-240?vid=V";
    playThrough(url);
    engine->clearCalls();
    pump->advance(1000);  // the first sample records
    pump->advance(10000); // the same picture ten seconds later
    // stop has to come first: it empties the loaded address, and play would otherwise ignore the
    // same url. The tune then starts over, with the count at 1 again.
    EXPECT_EQ(engine->calls(), (std::vector<std::string>{"stop", "setUrl " + url}));
    EXPECT_EQ(PlayerWatchdogs::phase(), PlaybackPhase::Connecting);
    clearSeen();
    pump->advance(1000);
    EXPECT_EQ(argsOf(KivoEvent::Progress), (std::vector<long>{1}));
}

TEST_F(PlayerWatchdogTest, MovingPictureAndAudioOnlyChannelsAreLeftAlone)
{
    const struct {
        bool audioOnly;
        bool moving;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        channel = PlayerChannel{"Radio", c.audioOnly};
        int frame = 0;
        screen.colour = [&](int, int) -> std::optional<std::uint32_t> {
            // The factor runs from 1 to 200, so a moving frame is never black and each step gives
            // a different colour.
            return c.moving ? static_cast<std::uint32_t>(0x010101 * (1 + frame % 200)) : 0u;
        };
        playThrough("rtsp://127.0.0.1/ch" + std::to_string(c.audioOnly ? 9 : 8));
        engine->clearCalls();
        // Four steps of ten seconds, with a new frame before each, cover several comparisons by
        // the stall check.
        for (int i = 0; i < 4; ++i) {
            ++frame;
            pump->advance(10000);
        }
        EXPECT_TRUE(engine->calls().empty()) << c.audioOnly;
        // The black audio-only picture shows no wait cursor either.
        EXPECT_FALSE(screen.waitCursor) << c.audioOnly;
        Player::stop();
    }
}

TEST_F(PlayerWatchdogTest, PlayRestartsTheStallSample)
{
    channel = PlayerChannel{"News", false};
    screen.fill(0x112233);
    playThrough("rtsp://127.0.0.1/ch5");
    pump->advance(1000); // records
    EXPECT_EQ(PlayerWatchdogs::samplingMode(), 0);
    Player::stop();
    EXPECT_TRUE(Player::play("rtsp://127.0.0.1/ch6"));
    // Mode 1 means that the next sample is recorded afresh. Without this restart the picture kept
    // from ch5 would be compared with ch6, and here both have the same colour, so the new channel
    // would look frozen.
    EXPECT_EQ(PlayerWatchdogs::samplingMode(), 1);
}

} // namespace
