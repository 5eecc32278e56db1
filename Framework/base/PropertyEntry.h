#pragma once

#include <cstdint>
#include <string>

// One setting: its text and where it came from. The flags only decide whether
// the override key may replace the entry; updating the value keeps them.
struct PropertyEntry {
    static constexpr std::int32_t kPhoneNumber = 0;
    static constexpr std::int32_t kDynamic = 1;  // read from the settings key or added at run time
    static constexpr std::int32_t kOverride = 2; // taken from the override key
    static constexpr std::int32_t kDefault = 0x10000;

    std::string value;
    std::int32_t flags = kDynamic;

    bool operator==(const PropertyEntry&) const = default;
};
