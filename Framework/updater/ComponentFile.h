#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

// A component library as the update server names it: component, "_v_",
// major, "_", minor, "_", build, extension (Screens_v_1_5_20.dll). The
// registry name is the part before the first "_" followed by the extension
// without its dot (Screensdll).
struct ComponentFile {
    std::string component;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;

    // None for a name of another form, or whose component name would not be
    // letters and digits only.
    static std::optional<ComponentFile> parse(std::string_view fileName);
    // Letters and digits only, not empty.
    static bool isValidComponentName(std::string_view name);
    // (major, minor, build) as one version.
    static bool isNewer(std::uint32_t major, std::uint32_t minor, std::uint32_t build, std::uint32_t thanMajor,
                        std::uint32_t thanMinor, std::uint32_t thanBuild)
    {
        return std::tie(major, minor, build) > std::tie(thanMajor, thanMinor, thanBuild);
    }
};
