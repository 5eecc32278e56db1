/*
 * Starts from the member defaults, then overrides the CA file and the three timeouts one by one,
 * so a rejected time leaves the other settings in effect.
 */
#include "platform/net/HttpOptions.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

void readMs(const char* variable, std::uint32_t& out)
{
    const char* text = std::getenv(variable);
    if (!text || !*text)
        return;
    std::uint32_t value = 0;
    const char* end = text + std::strlen(text);
    auto [last, error] = std::from_chars(text, end, value);
    // The whole text must be one number: "500ms" stops at 'm', so last differs from end;
    // 4294967296 overflows and sets error. Either way out keeps its value.
    if (error == std::errc() && last == end && value > 0)
        out = value;
}

} // namespace

HttpOptions HttpOptions::fromEnvironment()
{
    HttpOptions options;
    if (const char* ca = std::getenv(kCaFileVariable))
        options.caFile = ca;
    readMs(kConnectTimeoutVariable, options.connectTimeoutMs);
    readMs(kStallTimeoutVariable, options.stallTimeoutMs);
    readMs(kTotalTimeoutVariable, options.totalTimeoutMs);
    return options;
}

} // namespace plat
