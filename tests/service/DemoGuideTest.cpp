#include "testing/service/DemoGuide.h"
#include "testing/streams/StreamServer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using testservice::DemoGuide;

// Every demo channel plays a stream the stream server, as the demo starts it,
// serves: audio-only channels an audio-only one, the others one with video.
TEST(DemoGuideTest, EveryChannelPointsAtAStreamOfItsKindThatTheServerServes)
{
    const teststreams::StreamServerOptions server; // as the demo's stream server runs
    const DemoGuide guide;
    const std::string base = "rtsp://127.0.0.1:8554/";
    std::set<std::string> audioAddresses;
    for (const DemoGuide::Channel& c : DemoGuide::channels()) {
        const std::string url = guide.streamAddress(c.id);
        ASSERT_EQ(url.rfind(base, 0), 0u) << c.name << ": " << url;
        const std::string path = url.substr(base.size());
        const std::string prefix = c.audioOnly ? "audio" : "ch";
        ASSERT_EQ(path.rfind(prefix, 0), 0u) << c.name << ": " << url;
        const std::string number = path.substr(prefix.size());
        ASSERT_FALSE(number.empty()) << url;
        ASSERT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << url;
        const int n = std::stoi(number);
        EXPECT_GE(n, 1) << url;
        EXPECT_LE(n, c.audioOnly ? server.audioChannels : server.channels) << c.name << ": " << url;
        if (c.audioOnly)
            audioAddresses.insert(url);
    }
    // The radio channels are not all one stream.
    EXPECT_GT(audioAddresses.size(), 1u);
}

} // namespace
