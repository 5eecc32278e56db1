#include "Framework/service/ServiceRequestKind.h"

#include <array>

namespace {

// Indexed by kind. The service reads these names, spelling included.
constexpr std::array<const char*, 30> kNames = {
    "icon",                     // 0
    "lineup",                   // 1
    "lineup detail",            // 2
    "list subs",                // 3
    "new account",              // 4
    "update subs",              // 5
    "start session",            // 6
    "SMS service config",       // 7
    "SMS registration",         // 8
    "location service config",  // 9
    "upgrade service",          // 10
    "find resource",            // 11
    "location check agreement", // 12
    "",                         // 13
    "licence acceptance",       // 14
    "break timer",              // 15
    "end session",              // 16
    "network bitrate",          // 17
    "authorization",            // 18
    "proxy config",             // 19
    "",                         // 20
    "interaction schedule",     // 21
    "WEB purchase model",       // 22
    "emum subscription",        // 23
    "subscribe",                // 24
    "unsubscribe",              // 25
    "upgrade",                  // 26
    "media",                    // 27
    "graphics",                 // 28
    "interaction",              // 29
};

} // namespace

std::string serviceRequestKindName(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kNames.size()))
        return {};
    return kNames[static_cast<std::size_t>(kind)];
}
