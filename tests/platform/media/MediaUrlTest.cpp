/*
 * Checks with one table whether an address may be played and whether it counts as RTSP, asking
 * both questions of each row, so a refused address must not pass as RTSP either.
 */
#include "platform/media/MediaUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaUrlTest, OnlyStreamingSchemesArePlayed)
{
    // Accepted forms stand beside near misses: no host, one slash instead of two, httpx, a space
    // or line break in the path.
    const struct {
        const char* url;
        bool playable;
        bool rtsp;
    } cases[] = {
        {"rtsp://127.0.0.1:8554/ch1-240?vid=V", true, true},
        {"RTSP://host/x", true, true},
        {"rtspt://host/x", true, true},
        {"rtspu://host/x", true, true},
        {"http://host/JBVoD/a_encoding-001.3gp?vid=V", true, false},
        {"https://host/a.3gp", true, false},
        {"mms://host/a", true, false},
        {"file:///etc/passwd", false, false},
        {"rtsp://", false, false},
        {"rtsp:/host/x", false, false},
        {"httpx://host/x", false, false},
        {"/local/file.3gp", false, false},
        {"http://host/a b", false, false},
        {"http://host/a\nb", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::MediaUrl::isPlayable(c.url), c.playable) << c.url;
        EXPECT_EQ(plat::MediaUrl::isRtsp(c.url), c.rtsp) << c.url;
    }
}

} // namespace
