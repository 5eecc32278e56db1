#pragma once

#include "platform/device/ConnectionAttempt.h"
#include "platform/device/ConnectionDestination.h"
#include "platform/device/ConnectionStep.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// What the simulated data connection does. The defaults are a phone with the
// carrier's network (behind its proxy) and an ISP network, that connects at once.
//
// File form (UTF-8 lines, "#" starts a comment line, unknown keys rejected):
//   destination = Linkora, {GUID}, proxy.example:8080   one line per network, in
//   destination = My ISP, {GUID}                          enumeration order; the first
//                                                         such line replaces the defaults,
//                                                         an empty value leaves none
//   attempts = timeout, connected   outcome of each establish call in turn (connected,
//                                   timeout, unavailable); the last one repeats
//   delay = 250                     milliseconds a connection takes to come up
//   fail = enumerate, establish, release   steps that fail (ConnectionStep names)
struct ConnectionProfile {
    static constexpr std::string_view kFileName = "connection.profile";
    static constexpr std::string_view kCarrierGuid = "{5D3A2C10-7B41-4E8E-9C1F-2A6B0D4E8F01}";
    static constexpr std::string_view kIspGuid = "{9E0B4F27-1C65-4A3D-B8E2-6F7C1D0A3B52}";

    std::vector<ConnectionDestination> destinations{
        {"Linkora", std::string(kCarrierGuid), "proxy.linkora.example:8080"},
        {"My ISP", std::string(kIspGuid), ""},
    };
    std::vector<ConnectionAttempt> attempts{ConnectionAttempt::Connected};
    std::uint32_t delayMs = 0;
    std::set<ConnectionStep> failing;

    // False, with `why` naming the line, for a malformed text; `out` is then unchanged.
    static bool parse(std::string_view text, ConnectionProfile& out, std::string& why);
    // None when the file is missing; false in `ok` when it cannot be read or parsed.
    static std::optional<ConnectionProfile> load(const std::filesystem::path& path, bool& ok, std::string& why);
};

} // namespace plat
