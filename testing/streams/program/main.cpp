// dravik-streams: the local stream server for running the client against
// real streams.

#include "testing/streams/StreamServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <pthread.h>

namespace {

void usage()
{
    std::printf("usage: dravik-streams [options]\n"
                "  --address A      loopback address to serve on (default 127.0.0.1)\n"
                "  --port N         RTSP port (default 8554)\n"
                "  --http-port N    HTTP port for the clips (default: the RTSP port + 1)\n"
                "  --channels N     live channels /ch1 .. /chN (default 20)\n"
                "  --audio-channels N  audio-only channels /audio1 .. /audioN (default 3)\n");
}

// Gives back a whole decimal number within low..high; `out` is written only on success, so a
// refused value leaves the caller's variable as it was.
bool parseNumber(const char* text, long low, long high, long& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // strtol stops at the first character it cannot use, so a nonzero *end refuses "80x". Empty
    // text reads as 0, which the callers' lower bound of 1 refuses, and a number too big for long
    // comes back clamped and fails the range test.
    if (!end || *end || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool isLoopback(const std::string& address)
{
    // A search from position 0 backwards can match only at the start, which makes this a prefix
    // test.
    return address.rfind("127.", 0) == 0 || address == "::1" || address == "localhost";
}

} // namespace

int main(int argc, char** argv)
{
    teststreams::StreamServerOptions options;
    options.rtspPort = 8554;
    // -1 means no --http-port was given. The default is worked out after the loop, so it follows
    // --port wherever that stands.
    long httpPort = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--address" && hasValue) {
            options.address = argv[++i];
        } else if (arg == "--port" && hasValue && parseNumber(argv[i + 1], 1, 65535, n)) {
            options.rtspPort = static_cast<std::uint16_t>(n);
            // The index moves on only once the value has parsed, so a bad value reaches the last
            // branch with argv[i] still naming the option.
            ++i;
        } else if (arg == "--http-port" && hasValue && parseNumber(argv[i + 1], 1, 65535, n)) {
            httpPort = n;
            ++i;
        } else if (arg == "--channels" && hasValue && parseNumber(argv[i + 1], 1, 99, n)) {
            options.channels = static_cast<int>(n);
            ++i;
        } else if (arg == "--audio-channels" && hasValue && parseNumber(argv[i + 1], 1, 99, n)) {
            options.audioChannels = static_cast<int>(n);
            ++i;
        } else {
            std::fprintf(stderr, "dravik-streams: bad argument '%s'\n", argv[i]);
            usage();
            return 2;
        }
    }
    if (!isLoopback(options.address)) {
        std::fprintf(stderr, "dravik-streams: only loopback addresses are served\n");
        return 2;
    }
    // 8554 gives 8555. 65535 wraps to 65535 % 65535 + 1 = 1, never 0, which the server would take
    // as any free port.
    options.httpPort = static_cast<std::uint16_t>(httpPort > 0 ? httpPort : (options.rtspPort % 65535) + 1);

    // Blocked before any thread starts, so every thread inherits the mask and
    // the signals wait for sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    teststreams::StreamServer server(options);
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "dravik-streams: %s\n", error.c_str());
        return 1;
    }
    std::printf("dravik-streams: %d live channels at %s .. %s (also -240 and -320 forms, any query)\n",
                options.channels, server.channelUrl(1).c_str(), server.channelUrl(options.channels).c_str());
    std::printf("dravik-streams: %d audio-only channels at %s .. %s\n", options.audioChannels,
                server.audioChannelUrl(1).c_str(), server.audioChannelUrl(options.audioChannels).c_str());
    std::printf("dravik-streams: clips at %s (any path ending in .3gp)\n", server.clipUrl("welcome").c_str());
    // Output to a pipe or file is held in a buffer, and the process now waits; without the flush a
    // reader would not see the URLs.
    std::fflush(stdout);

    int received = 0;
    // A signal that came during start is still pending and ends this wait at once. The stop then
    // runs as ordinary code on the thread that called start.
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
