#pragma once

#include <string_view>

namespace plat {

// Which addresses a media engine plays.
class MediaUrl {
public:
    // True for rtsp, rtspt, rtspu, http, https and mms addresses with a host
    // part ("scheme://" and at least one more character); the scheme is
    // compared without case. Anything else (files, pipelines, data) is refused.
    static bool isPlayable(std::string_view url);
    // True for the RTSP schemes: live sources that post no buffering.
    static bool isRtsp(std::string_view url);
};

} // namespace plat
