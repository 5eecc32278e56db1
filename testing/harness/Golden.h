#pragma once

#include "platform/gfx/Surface.h"

#include <filesystem>
#include <string>

namespace harness {

// Screenshots compared with the references committed under tests/golden/
// (of the source folder named by DRAVIK_SOURCE_DIR). A missing reference is a
// failure: references are written only on purpose, by scripts/update-goldens,
// which sets DRAVIK_UPDATE_GOLDENS=1. A mismatch leaves the screenshot beside
// the reference as <name>.actual.png for a person to look at.
class Golden {
public:
    struct Tolerance {
        int channel = 12;     // a pixel differs when a colour channel is off by more
        int perMille = 1;     // of all pixels, how many per thousand may differ
    };
    struct Outcome {
        bool ok = false;
        std::string message;
    };

    static Outcome check(const plat::Surface& shot, const std::string& name, Tolerance tolerance);
    static Outcome check(const plat::Surface& shot, const std::string& name) { return check(shot, name, {}); }
    static std::filesystem::path directory();
    static bool updating();
};

} // namespace harness
