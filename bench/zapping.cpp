// Zapping: the time from a tune to the first picture on screen (read back
// from the headless window system), through the real media engine against
// the local stream server, side by side with its peer in the same run:
//   zap_open         an RTSP channel opened from nothing; peer: ffmpeg decoding
//                    the first frame of the same address
//   zap_change       a channel change while one plays; floor: zap_open
//   http_clip_open   an HTTP clip; peer: VLC's first decoded picture
// Peers are run (and installed where missing) by bench/peers.sh; a peer that
// cannot run leaves its row without a ratio.
//
//   bench_zapping [--runs N] [--latency MS] [--no-peers]
#include "platform/core/HeadlessPump.h"
#include "platform/media/GstMediaEngine.h"
#include "platform/window/WindowSystem.h"
#include "testing/harness/VideoStage.h"
#include "testing/streams/StreamServer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kVideoWidth = 240;
constexpr int kVideoHeight = 180;

struct Args {
    int runs = 5;
    std::optional<unsigned> latencyMs;
    bool peers = true;
};

Args parse(int argc, char** argv)
{
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            a.runs = std::clamp(std::atoi(argv[++i]), 1, 50);
        else if (arg == "--latency" && i + 1 < argc)
            a.latencyMs = static_cast<unsigned>(std::clamp(std::atoi(argv[++i]), 0, 5000));
        else if (arg == "--no-peers")
            a.peers = false;
    }
    return a;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One peer measure in milliseconds, or nothing (with the reason kept).
std::optional<double> peer(const char* kind, const std::string& url, std::string& why)
{
    const std::string command = std::string("bash '" DRAVIK_SOURCE_DIR "/bench/peers.sh' ") + kind + " '" + url + "'";
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) {
        why = "cannot run bench/peers.sh";
        return std::nullopt;
    }
    std::string out;
    std::array<char, 256> buffer{};
    while (out.size() < 4096 && std::fgets(buffer.data(), buffer.size(), p))
        out += buffer.data();
    const int status = pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    char* end = nullptr;
    const double ms = std::strtod(out.c_str(), &end);
    if (status != 0 || out.empty() || (end && *end != '\0')) {
        why = out.empty() ? "no answer" : out;
        return std::nullopt;
    }
    return ms;
}

class Bench {
public:
    bool start(const Args& args, std::string& error)
    {
        server = teststreams::StreamServer::launch(
            plat::GstMediaEngine::missingElements({"rtspsrc", "rtph263depay", "avdec_h263", "souphttpsrc", "qtdemux"}),
            error);
        if (!server || !stage.open({kVideoWidth, kVideoHeight}, error))
            return false;
        pump = &stage.pump();
        windows = &stage.windows();
        video = stage.video();
        origin = windows->clientToScreen(video, {0, 0}).value_or(plat::Point{0, 0});

        plat::GstMediaEngine::Options options;
        if (args.latencyMs)
            options.rtspLatencyMs = *args.latencyMs;
        engine = std::make_unique<plat::GstMediaEngine>(options);
        engine->setVideoWindow(video);
        return true;
    }

    // The video window's area of the composed screen holds a pixel that is not black.
    bool picture()
    {
        const plat::Surface& s = windows->screen();
        for (int y = origin.y; y < origin.y + kVideoHeight && y < s.height(); ++y) {
            const std::uint32_t* row = s.row(y);
            for (int x = origin.x; x < origin.x + kVideoWidth && x < s.width(); ++x) {
                if ((row[x] & 0x00FFFFFF) != 0)
                    return true;
            }
        }
        return false;
    }

    // Tunes to `url` and answers the milliseconds to its first picture (a
    // negative value when none came). The window is black first: the engine
    // blanks it at the tune, and the blank is shown before the pump waits.
    double tune(const std::string& url)
    {
        const auto t0 = Clock::now();
        engine->setUrl(url);
        pump->runUntilIdle();
        if (picture())
            return -1; // the blank did not land
        if (!pump->runUntil([&] { return picture(); }, 0, 10s))
            return -1;
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    void settle(std::chrono::milliseconds time) { pump->runUntil([] { return false; }, 0, time); }
    void close()
    {
        engine->close();
        settle(150ms);
    }

    std::unique_ptr<teststreams::StreamServer> server;
    harness::VideoStage stage;
    plat::HeadlessPump* pump = nullptr;
    plat::WindowSystem* windows = nullptr;
    plat::WindowId video = 0;
    plat::Point origin{0, 0};
    std::unique_ptr<plat::GstMediaEngine> engine;
};

void row(const char* name, double ours, std::optional<double> floor, const std::string& why)
{
    if (floor && *floor > 0)
        std::printf("ROW %s ours=%.1f floor=%.1f ratio=%.2f\n", name, ours, *floor, ours / *floor);
    else
        std::printf("ROW %s ours=%.1f floor=none ratio=none (%s)\n", name, ours, why.empty() ? "no peer" : why.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const Args args = parse(argc, argv);
    Bench b;
    std::string error;
    if (!b.start(args, error)) {
        std::printf("zapping: not run: %s\n", error.c_str());
        return 0;
    }
    // Two channels of different pictures, and a clip; the server's channel
    // pipelines run from their first viewer on, so each is watched once
    // first, as is the clip, and GStreamer has loaded what it plays.
    const std::string first = b.server->channelUrl(3);
    const std::string second = b.server->channelUrl(4);
    const std::string clip = b.server->clipUrl("welcome");
    std::printf("zapping: first tunes in this process:");
    for (const std::string& url : {first, second, clip}) {
        std::printf(" %.1f", b.tune(url));
        b.close();
    }
    std::printf(" ms\n");

    std::vector<double> open, change, clipOpen, ffmpeg, vlc;
    std::string ffmpegWhy = args.peers ? "" : "peers off";
    std::string vlcWhy = ffmpegWhy;
    bool ffmpegUp = args.peers, vlcUp = args.peers;
    if (args.peers && std::system("bash '" DRAVIK_SOURCE_DIR "/bench/peers.sh' install") != 0)
        std::printf("zapping: bench/peers.sh install failed\n");
    // The peers' first start loads their libraries from disk.
    if (ffmpegUp)
        ffmpegUp = peer("rtsp", first, ffmpegWhy).has_value();
    if (vlcUp)
        vlcUp = peer("http", clip, vlcWhy).has_value();
    for (int i = 0; i < args.runs; ++i) {
        const double o = b.tune(first);
        b.settle(300ms);
        const double c = b.tune(second);
        b.close();
        const double h = b.tune(clip);
        b.close();
        if (o < 0 || c < 0 || h < 0) {
            std::printf("zapping: no picture (open %.0f, change %.0f, clip %.0f ms)\n", o, c, h);
            return 1;
        }
        open.push_back(o);
        change.push_back(c);
        clipOpen.push_back(h);
        if (ffmpegUp) {
            if (auto ms = peer("rtsp", first, ffmpegWhy))
                ffmpeg.push_back(*ms);
            else
                ffmpegUp = false;
        }
        if (vlcUp) {
            if (auto ms = peer("http", clip, vlcWhy))
                vlc.push_back(*ms);
            else
                vlcUp = false;
        }
    }
    const auto list = [](const char* what, const std::vector<double>& v) {
        std::printf("zapping: %-15s", what);
        for (double x : v)
            std::printf(" %6.1f", x);
        std::printf(" ms\n");
    };
    list("open", open);
    list("change", change);
    list("clip", clipOpen);
    list("ffmpeg", ffmpeg);
    list("VLC", vlc);
    const double openMs = median(open);
    row("zap_open", openMs, ffmpegUp ? std::optional<double>(median(ffmpeg)) : std::nullopt, "ffmpeg: " + ffmpegWhy);
    row("zap_change", median(change), openMs, "");
    row("http_clip_open", median(clipOpen), vlcUp ? std::optional<double>(median(vlc)) : std::nullopt,
        "VLC: " + vlcWhy);
    return 0;
}
