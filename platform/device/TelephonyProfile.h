#pragma once

#include "platform/device/TelephonyStep.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// What the simulated phone answers. The defaults are a working phone.
//
// File form (UTF-8 lines, "#" starts a comment line, unknown keys rejected):
//   lines = Modem Line, Cellular Line     line device names, in device order
//   apiVersion = 0x20000                  highest API version the devices offer
//   extensionVersion = 0x10000            cellular extension version offered
//   serial = 004401234567890
//   operator = Dravik                     long name
//   operatorNumber = 31099                numeric name
//   number = 15555550100                  the line's address; empty: none
//   systemType = 16                       network system bits (16: GPRS alone)
//   connections = Dravik Network, Other   data connection descriptions
//   fail = currentOperator, addressCaps   steps that fail (TelephonyStep names)
//   status = 0x00000200                   phone status value at start
// Numbers are decimal or 0x-prefixed hexadecimal.
struct TelephonyProfile {
    static constexpr std::string_view kFileName = "telephony.profile";

    std::vector<std::string> lines{"Cellular Line"};
    std::uint32_t apiVersion = 0x20000;
    std::uint32_t extensionVersion = 0x10000;
    std::string serialNumber = "004401234567890";
    std::string operatorName = "Dravik";
    std::string operatorNumber = "31099";
    std::string phoneNumber = "15555550100";
    std::uint32_t systemType = 16;
    std::vector<std::string> connections{"Dravik Network"};
    std::set<TelephonyStep> failing;
    std::uint32_t status = 0;

    // False, with `why` naming the line, for a malformed text; `out` is then unchanged.
    static bool parse(std::string_view text, TelephonyProfile& out, std::string& why);
    // None when the file is missing; false in `ok` when it cannot be read or parsed.
    static std::optional<TelephonyProfile> load(const std::filesystem::path& path, bool& ok, std::string& why);
};

} // namespace plat
