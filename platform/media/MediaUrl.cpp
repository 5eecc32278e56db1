/*
 * Judges an address by its characters and scheme prefix alone; the host part is not parsed.
 */
#include "platform/media/MediaUrl.h"

#include <array>
#include <cctype>

namespace plat {

namespace {

bool schemeIs(std::string_view url, std::string_view scheme)
{
    if (url.size() <= scheme.size() + 3)
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        // Only the address is lowered, so `scheme` must be passed in lower case.
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return false;
    }
    return url.substr(scheme.size(), 3) == "://";
}

} // namespace

bool MediaUrl::isPlayable(std::string_view url)
{
    static constexpr std::array<std::string_view, 6> kSchemes{"rtsp", "rtspt", "rtspu", "http", "https", "mms"};
    for (char c : url) {
        // Control characters and blanks never belong in an address we hand on.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    }
    for (std::string_view s : kSchemes) {
        if (schemeIs(url, s))
            return true;
    }
    return false;
}

bool MediaUrl::isRtsp(std::string_view url)
{
    return schemeIs(url, "rtsp") || schemeIs(url, "rtspt") || schemeIs(url, "rtspu");
}

} // namespace plat
