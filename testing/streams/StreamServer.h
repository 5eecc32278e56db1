#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace teststreams {

struct StreamServerOptions {
    // Loopback only: the server is for tests and the demo.
    std::string address = "127.0.0.1";
    std::uint16_t rtspPort = 0; // 0: any free port
    std::uint16_t httpPort = 0; // 0: any free port
    int channels = 20;
    int audioChannels = 3;
};

// Live channels at rtsp://ADDRESS:PORT/chN, N = 1..channels, also under the
// names the streaming screens shape ("/chN-240", "/chN-320"; any query is
// ignored): a moving test pattern in H.263 video (352 x 288, 15 frames a second) with a one-second key-frame
// interval and an AAC tone; a viewer's media starts at its DESCRIBE, so PLAY
// is answered with a key frame at once, then paced in real time. Audio-only channels, the AAC tone alone, at
// rtsp://ADDRESS:PORT/audioN, N = 1..audioChannels, in the same shapes.
// Short clips (about two seconds, 3GPP with the same codecs) at
// http://ADDRESS:HTTPPORT/ for any path ending in ".3gp", such as
// "/JBVoD/welcome_encoding-001.3gp".
//
// The RTSP server runs its own GLib main loop on a thread, and its viewers on
// a pool of threads; the HTTP server its own threads. start() and stop() are for one thread.
class StreamServer {
public:
    explicit StreamServer(StreamServerOptions options = {});
    ~StreamServer();
    StreamServer(const StreamServer&) = delete;
    StreamServer& operator=(const StreamServer&) = delete;

    // Makes the clip and starts both servers. False with `error` set when an
    // element is missing, the clip cannot be made or a port cannot be bound.
    bool start(std::string* error = nullptr);
    void stop();
    bool running() const;

    std::uint16_t rtspPort() const;
    std::uint16_t httpPort() const;
    // "rtsp://127.0.0.1:PORT/chN" followed by `tail` (a shape and a query).
    std::string channelUrl(int channel, std::string_view tail = {}) const;
    // "rtsp://127.0.0.1:PORT/audioN" followed by `tail`.
    std::string audioChannelUrl(int channel, std::string_view tail = {}) const;
    // "http://127.0.0.1:PORT/JBVoD/NAME_encoding-001.3gp".
    std::string clipUrl(std::string_view name = "clip") const;
    // Size in bytes of the clip served.
    std::size_t clipSize() const;
    // How many clip requests were answered.
    int clipRequests() const;
    // How many RTSP PLAY and TEARDOWN requests came for `path` ("/ch3",
    // "/ch3-240"), so far.
    int plays(std::string_view path) const;
    int teardowns(std::string_view path) const;

    // GStreamer elements the server needs that are not installed.
    static std::vector<std::string> missingElements();

    // For a test suite or a bench: a started server, or null with `why` set.
    // `alsoMissing` names the elements the caller's own side lacks (such as
    // the media engine's); with the server's own, any of them stops it first.
    static std::unique_ptr<StreamServer> launch(std::vector<std::string> alsoMissing, std::string& why);
    // A loopback port nothing listens on (bound once, then let go), for a
    // tune that must fail; 0 when none could be bound.
    static std::uint16_t closedPort();

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

} // namespace teststreams
