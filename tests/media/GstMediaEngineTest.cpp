#include "platform/core/HeadlessPump.h"
#include "platform/media/GstMediaEngine.h"
#include "platform/window/WindowSystem.h"
#include "testing/harness/VideoStage.h"
#include "testing/streams/StreamServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Everything written to file descriptor 2, by any thread, while it lives.
class StderrCapture {
public:
    StderrCapture() : file(std::tmpfile(), &std::fclose), saved(dup(2))
    {
        std::fflush(stderr);
        if (file && saved >= 0)
            dup2(fileno(file.get()), 2);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text()
    {
        restore();
        std::string out;
        if (!file)
            return out;
        std::rewind(file.get());
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
            out.append(buffer, n);
        return out;
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        saved = -1;
    }

    std::unique_ptr<FILE, int (*)(FILE*)> file;
    int saved = -1;
};

// What the engine told, in order, as short names.
class Recorder final : public plat::MediaEngineListener {
public:
    void openStateChange(plat::MediaOpenState s) override { events.push_back("open " + std::to_string(int(s))); }
    void playStateChange(plat::MediaPlayState s) override { events.push_back("play " + std::to_string(int(s))); }
    void buffering(bool start) override { events.push_back(start ? "buffering start" : "buffering end"); }
    void endOfStream() override { events.push_back("end"); }
    void mediaError(const std::string& m) override { events.push_back("error " + m); }

    int count(const std::string& e) const
    {
        int n = 0;
        for (const auto& x : events)
            n += x == e;
        return n;
    }
    // Index of the first `e`, or -1.
    int first(const std::string& e) const
    {
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i] == e)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<std::string> events;
};

// The engine on a headless window system with a 240 x 180 video window, and
// one stream server for the whole suite.
class GstMediaEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::vector<std::string> missing = plat::GstMediaEngine::missingElements();
        for (auto& name : plat::GstMediaEngine::missingElements(
                 {"rtspsrc", "rtph263depay", "rtpmp4gdepay", "avdec_h263", "avdec_aac", "souphttpsrc", "qtdemux"}))
            missing.push_back(name);
        server = teststreams::StreamServer::launch(std::move(missing), skipReason);
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        std::string error;
        ASSERT_TRUE(stage.open({240, 180}, error)) << error;
        pump = &stage.pump();
        windows = &stage.windows();
        video = stage.video();

        engine = std::make_unique<plat::GstMediaEngine>();
        engine->setListener(&recorder);
        engine->setVideoWindow(video);
    }
    void TearDown() override
    {
        engine.reset();
        stage.close();
    }

    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds budget)
    {
        return pump->runUntil(done, 0, budget);
    }
    // Pumps for a stretch of real time, so that late frames and events show.
    void settle(std::chrono::milliseconds time) { pumpUntil([] { return false; }, time); }

    const plat::Surface& picture() { return windows->window(video)->surface(); }
    int nonBlackPixels()
    {
        int n = 0;
        const plat::Surface& s = picture();
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x)
                n += (s.pixel(x, y) & 0x00FFFFFF) != 0;
        }
        return n;
    }
    bool exactBlack()
    {
        const plat::Surface& s = picture();
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) {
                if (s.pixel(x, y) != 0xFF000000)
                    return false;
            }
        }
        return true;
    }

    static inline std::unique_ptr<teststreams::StreamServer> server;
    static inline std::string skipReason;

    harness::VideoStage stage;
    plat::HeadlessPump* pump = nullptr;
    plat::WindowSystem* windows = nullptr;
    plat::WindowId video = 0;
    Recorder recorder;
    std::unique_ptr<plat::GstMediaEngine> engine;
};

TEST_F(GstMediaEngineTest, LiveChannelShowsItsPictureAfterBufferingAndStopLeavesBlack)
{
    EXPECT_TRUE(exactBlack());
    // The shaped form a streaming layout produces.
    ASSERT_TRUE(engine->setUrl(server->channelUrl(7, "-240?vid=V&q=1")));
    // The first picture is shown as soon as it is decoded, which may be
    // before the engine reports the end of buffering.
    ASSERT_TRUE(pumpUntil([&] { return nonBlackPixels() > 240 * 180 / 2 && recorder.count("buffering end") > 0; },
                          10s))
        << ::testing::PrintToString(recorder.events);

    const int start = recorder.first("buffering start");
    const int end = recorder.first("buffering end");
    ASSERT_GE(start, 0);
    EXPECT_GT(end, start);
    EXPECT_EQ(recorder.count("buffering start"), 1);
    EXPECT_EQ(recorder.count("buffering end"), 1);
    EXPECT_EQ(engine->bufferingProgress(), 100);
    EXPECT_EQ(windows->screenPixel({120, 26 + 90}).value_or(0) & 0x00FFFFFF, picture().pixel(120, 90) & 0x00FFFFFF);

    ASSERT_TRUE(engine->stop());
    EXPECT_EQ(engine->url(), server->channelUrl(7, "-240?vid=V&q=1"));
    settle(500ms);
    EXPECT_TRUE(exactBlack());
    EXPECT_EQ(recorder.events.back(), "play 1");

    // Played again from the start after a stop.
    recorder.events.clear();
    ASSERT_TRUE(engine->resume());
    ASSERT_TRUE(pumpUntil([&] { return nonBlackPixels() > 0 && recorder.count("buffering end") == 1; }, 10s));
    engine->close();
    settle(300ms);
    EXPECT_TRUE(exactBlack());
    EXPECT_EQ(engine->url(), "");
}

// A tune's first frame is shown when it is decoded, not when the clock would
// render it: with a jitter-buffer latency far beyond the wait below, the
// picture and the end of buffering still come.
TEST_F(GstMediaEngineTest, FirstPictureDoesNotWaitForTheLatency)
{
    plat::GstMediaEngine::Options options;
    options.rtspLatencyMs = 60'000;
    auto own = std::make_unique<plat::GstMediaEngine>(options);
    Recorder seen;
    own->setListener(&seen);
    own->setVideoWindow(video);
    for (const std::string& url : {server->channelUrl(2), server->channelUrl(5, "-240")}) {
        seen.events.clear();
        ASSERT_TRUE(own->setUrl(url));
        pump->runUntilIdle();
        EXPECT_TRUE(exactBlack()) << url;
        EXPECT_TRUE(pumpUntil([&] { return nonBlackPixels() > 240 * 180 / 2 && seen.count("buffering end") == 1; },
                              10s))
            << url << ": " << ::testing::PrintToString(seen.events);
    }
    own->close();
}

TEST_F(GstMediaEngineTest, ClipEndsOnce)
{
    ASSERT_TRUE(engine->setUrl(server->clipUrl("welcome")));
    ASSERT_TRUE(pumpUntil([&] { return recorder.count("end") > 0; }, 15s))
        << ::testing::PrintToString(recorder.events);
    settle(500ms);
    EXPECT_EQ(recorder.count("end"), 1);
    EXPECT_EQ(recorder.count("play 8"), 1);
    const int end = recorder.first("buffering end");
    ASSERT_GE(end, 0);
    EXPECT_LT(recorder.first("buffering start"), end);
    EXPECT_LT(end, recorder.first("end"));
    EXPECT_GT(nonBlackPixels(), 0);
}

TEST_F(GstMediaEngineTest, VolumeAndMuteAnswerWhatWasSet)
{
    for (int v : {0, 35, 60, 100}) {
        engine->setVolume(v);
        EXPECT_EQ(engine->volume(), v);
    }
    engine->setVolume(140);
    EXPECT_EQ(engine->volume(), 100);
    engine->setMute(true);
    EXPECT_TRUE(engine->muted());
}

TEST_F(GstMediaEngineTest, AddressesOfOtherSchemesAreNotPlayed)
{
    ASSERT_TRUE(engine->setUrl(server->channelUrl(2)));
    EXPECT_FALSE(engine->setUrl("file:///etc/hostname"));
    EXPECT_EQ(engine->url(), "");
    settle(300ms);
    EXPECT_TRUE(exactBlack());
    EXPECT_EQ(recorder.count("buffering start"), 0);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.back().rfind("error", 0), 0u);
}

TEST_F(GstMediaEngineTest, AudioOnlyChannelEndsItsBufferingAtItsFirstAudio)
{
    ASSERT_TRUE(engine->setUrl(server->audioChannelUrl(1, "-240?vid=V")));
    ASSERT_TRUE(pumpUntil([&] { return recorder.count("buffering end") > 0; }, 10s))
        << ::testing::PrintToString(recorder.events);
    EXPECT_LT(recorder.first("buffering start"), recorder.first("buffering end"));
    EXPECT_EQ(engine->bufferingProgress(), 100);
    settle(300ms);
    EXPECT_EQ(recorder.count("buffering end"), 1);
    EXPECT_EQ(recorder.count("error"), 0);
    EXPECT_TRUE(exactBlack());

    // The stopped playback's audio keeps nothing of its progress.
    ASSERT_TRUE(engine->stop());
    settle(300ms);
    EXPECT_EQ(engine->bufferingProgress(), 0);
}

// With sound output on, as under a real window system: where no sound
// output opens (no sound card, no sound server) the engine plays without
// sound, says so at most once, and no sound library writes to stderr.
TEST_F(GstMediaEngineTest, TunesWithSoundOutputOnWriteNoSoundLibraryErrors)
{
    StderrCapture capture;
    const std::string probed = plat::GstMediaEngine::probeAudioSink();
    plat::GstMediaEngine::Options options;
    options.audioOutput = true;
    auto own = std::make_unique<plat::GstMediaEngine>(options);
    Recorder seen;
    own->setListener(&seen);
    own->setVideoWindow(video);
    own->setMute(true);
    for (const std::string& url : {server->channelUrl(3), server->audioChannelUrl(2), server->channelUrl(5)}) {
        seen.events.clear();
        ASSERT_TRUE(own->setUrl(url));
        EXPECT_TRUE(pumpUntil([&] { return seen.count("buffering end") > 0; }, 10s))
            << url << ": " << ::testing::PrintToString(seen.events);
    }
    EXPECT_TRUE(pumpUntil([&] { return nonBlackPixels() > 0; }, 10s));
    own.reset();
    const std::string text = capture.text();

    for (const char* chatter : {"ALSA lib", "AL lib", "(EE)", "jack", "pulse"})
        EXPECT_EQ(text.find(chatter), std::string::npos) << chatter << " in:\n" << text;
    EXPECT_EQ(plat::GstMediaEngine::audioSink(), probed);
    const std::string notice = "no sound output could be opened";
    const std::size_t once = text.find(notice);
    if (probed.empty())
        EXPECT_EQ(text.find(notice, once == std::string::npos ? 0 : once + 1), std::string::npos) << text;
    else
        EXPECT_EQ(once, std::string::npos) << text;
}

TEST_F(GstMediaEngineTest, AddressesThatCannotBePlayedReportAnError)
{
    const std::uint16_t port = teststreams::StreamServer::closedPort();
    ASSERT_NE(port, 0);
    const std::string http = "http://127.0.0.1:" + std::to_string(server->httpPort());
    const struct {
        const char* what;
        std::string url;
    } cases[] = {
        {"refused", "rtsp://127.0.0.1:" + std::to_string(port) + "/ch1-240?vid=V"},
        {"no such channel", server->channelUrl(99)},
        {"not a stream", http + "/"},
        {"missing clip", http + "/nothing-here"},
    };
    for (const auto& c : cases) {
        recorder.events.clear();
        ASSERT_TRUE(engine->setUrl(c.url)) << c.what;
        const bool failed = pumpUntil(
            [&] {
                for (const auto& e : recorder.events) {
                    if (e.rfind("error", 0) == 0)
                        return true;
                }
                return false;
            },
            10s);
        EXPECT_TRUE(failed) << c.what << ": " << ::testing::PrintToString(recorder.events);
        EXPECT_EQ(recorder.count("buffering end"), 0) << c.what;
        EXPECT_NE(engine->bufferingProgress(), 100) << c.what;
    }
    engine->close();
}

// One engine changes address while each plays: every playback has its own
// buffering start and end, in order and once, no event of the one before
// reaches the listener after the change, and the window shows each picture.
TEST_F(GstMediaEngineTest, ChangingAddressWhilePlayingStartsEachPlaybackAfresh)
{
    const struct {
        std::string url;
        bool picture;
        bool ends;
    } steps[] = {
        {server->channelUrl(1), true, false},        {server->channelUrl(2, "-320"), true, false},
        {server->audioChannelUrl(3), false, false},  {server->clipUrl("change"), true, true},
        {server->channelUrl(6, "-240?q=1"), true, false},
    };
    for (const auto& step : steps) {
        recorder.events.clear();
        ASSERT_TRUE(engine->setUrl(step.url));
        pump->runUntilIdle();
        EXPECT_TRUE(exactBlack()) << step.url;
        ASSERT_TRUE(pumpUntil(
            [&] {
                return recorder.count("buffering end") > 0 && (!step.picture || nonBlackPixels() > 0) &&
                       (!step.ends || recorder.count("end") > 0);
            },
            15s))
            << step.url << ": " << ::testing::PrintToString(recorder.events);
        settle(200ms);
        EXPECT_EQ(recorder.count("buffering start"), 1) << step.url;
        EXPECT_EQ(recorder.count("buffering end"), 1) << step.url;
        EXPECT_LT(recorder.first("buffering start"), recorder.first("buffering end")) << step.url;
        EXPECT_EQ(recorder.events.front(), "open " + std::to_string(int(plat::MediaOpenState::MediaConnecting)))
            << step.url << ": " << ::testing::PrintToString(recorder.events);
        EXPECT_EQ(recorder.count("end"), step.ends ? 1 : 0) << step.url;
        EXPECT_EQ(engine->bufferingProgress(), 100) << step.url;
        if (!step.picture) {
            EXPECT_TRUE(exactBlack()) << step.url;
        }
    }
    ASSERT_TRUE(engine->stop());
    settle(300ms);
    EXPECT_TRUE(exactBlack());
}

// A change starts the next channel while the one it replaces is still being
// taken down; every replaced channel still ends its RTSP session, also when
// the engine goes right after a change.
TEST_F(GstMediaEngineTest, ReplacedChannelsEndTheirRtspSessions)
{
    auto own = std::make_unique<plat::GstMediaEngine>();
    Recorder seen;
    own->setListener(&seen);
    own->setVideoWindow(video);
    const std::vector<int> replaced = {11, 12, 13};
    for (int channel : replaced) {
        seen.events.clear();
        ASSERT_TRUE(own->setUrl(server->channelUrl(channel)));
        ASSERT_TRUE(pumpUntil([&] { return seen.count("buffering end") > 0 && nonBlackPixels() > 0; }, 10s))
            << channel << ": " << ::testing::PrintToString(seen.events);
    }
    ASSERT_TRUE(own->setUrl(server->channelUrl(14)));
    own.reset();
    pump->runUntilIdle();
    for (int channel : replaced) {
        const std::string path = "/ch" + std::to_string(channel);
        EXPECT_EQ(server->plays(path), 1) << path;
        // The engine waited for its reaper; the server may still be answering.
        EXPECT_TRUE(pumpUntil([&] { return server->teardowns(path) == 1; }, 5s)) << path;
    }
}

// Back to the channel just left, at once and again after it played: the
// address plays afresh each time, though the playback that left it may
// still be ending its session with the server.
TEST_F(GstMediaEngineTest, ZappingBackPlaysTheChannelJustLeft)
{
    const std::string first = server->channelUrl(15);
    const std::string second = server->channelUrl(16);
    ASSERT_TRUE(engine->setUrl(first));
    ASSERT_TRUE(pumpUntil([&] { return recorder.count("buffering end") > 0; }, 10s))
        << ::testing::PrintToString(recorder.events);
    for (const bool wait : {false, true}) {
        recorder.events.clear();
        ASSERT_TRUE(engine->setUrl(second));
        if (wait) {
            ASSERT_TRUE(pumpUntil([&] { return recorder.count("buffering end") > 0; }, 10s));
        }
        recorder.events.clear();
        ASSERT_TRUE(engine->setUrl(first));
        EXPECT_TRUE(pumpUntil([&] { return recorder.count("buffering end") > 0 && nonBlackPixels() > 0; }, 10s))
            << (wait ? "after it played: " : "at once: ") << ::testing::PrintToString(recorder.events);
        for (const auto& e : recorder.events)
            EXPECT_NE(e.rfind("error", 0), 0u) << e;
    }
}

// Every pipeline an engine made is freed once it is done with: a message the
// bus handler kept would hold its element, and so the whole pipeline with
// its bus's descriptor.
TEST_F(GstMediaEngineTest, PipelinesAreFreedAfterChangesAndClose)
{
    const auto openDescriptors = [] {
        std::error_code ec;
        int n = 0;
        for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            ++n;
        return n;
    };
    const auto playAndClose = [&] {
        auto own = std::make_unique<plat::GstMediaEngine>();
        Recorder seen;
        own->setListener(&seen);
        own->setVideoWindow(video);
        int step = 0;
        for (const std::string& url : {server->channelUrl(8), server->channelUrl(9), server->audioChannelUrl(1),
                                       server->channelUrl(8)}) {
            seen.events.clear();
            ASSERT_TRUE(own->setUrl(url));
            ASSERT_TRUE(pumpUntil([&] { return seen.count("buffering end") > 0; }, 10s))
                << url << " (step " << step << "): " << ::testing::PrintToString(seen.events);
            ++step;
        }
        own->close();
        own.reset();
        pump->runUntilIdle();
    };
    // What GStreamer opens once for good comes with the first round.
    playAndClose();
    const int before = openDescriptors();
    for (int round = 0; round < 3; ++round)
        playAndClose();
    // The stream server may still be closing its side of the last viewers.
    EXPECT_TRUE(pumpUntil([&] { return openDescriptors() <= before + 2; }, 5s))
        << openDescriptors() << " descriptors open, " << before << " before";
}

// Playbacks replaced, stopped and the engine destroyed while a pipeline is
// starting and posting; under the thread sanitizer this shows any handler
// that outlives what it touches.
TEST_F(GstMediaEngineTest, TearDownWhileMessagesFlow)
{
    for (int round = 0; round < 8; ++round) {
        auto own = std::make_unique<plat::GstMediaEngine>();
        Recorder seen;
        own->setListener(&seen);
        own->setVideoWindow(video);
        ASSERT_TRUE(own->setUrl(server->channelUrl(1 + round % 3)));
        // Wait for the source to connect, then go while it keeps posting.
        pumpUntil([&] { return seen.count("open 13") > 0 || seen.count("buffering start") > 0; }, 10s);
        switch (round % 4) {
        case 0:
            own->setUrl(server->audioChannelUrl(1));
            break;
        case 1:
            own->stop();
            own->resume();
            break;
        case 2:
            own->setUrl(server->clipUrl("clip"));
            break;
        default:
            // Two replaced at once: one on the reaper, one waiting for it.
            own->setUrl(server->channelUrl(5));
            own->setUrl(server->audioChannelUrl(2));
            break;
        }
        // Gone without waiting for the new one.
        own.reset();
        pump->runUntilIdle();
    }
    // The suite's engine still plays after its neighbours went.
    ASSERT_TRUE(engine->setUrl(server->channelUrl(4)));
    EXPECT_TRUE(pumpUntil([&] { return recorder.count("buffering end") > 0; }, 10s));
}

} // namespace
