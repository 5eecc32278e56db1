#pragma once

#include "platform/gfx/Surface.h"

#include <filesystem>
#include <string>

namespace harness {

// Screenshots compared with the references committed under tests/golden/
// (of the source folder named by DRAVIK_SOURCE_DIR, else the one built).
//
// A pixel differs when a colour channel is off by more than the tolerance's
// `channel`; a few such pixels pass, for anti-aliased edges that round
// differently elsewhere. A missing reference is a failure. A failed check
// writes the screenshot and a diff (differing pixels red over a dimmed copy)
// to golden-out/ of the build folder, never into the source tree.
//
// With DRAVIK_UPDATE_GOLDENS=1 (scripts/update-goldens) the screenshot
// becomes the reference instead, written only when some pixel differs at
// all, so a run that draws the same pictures leaves every file as it was.
// References are palette PNGs when the screen has at most 256 colours.
class Golden {
public:
    struct Tolerance {
        int channel = 12; // a pixel differs when a colour channel is off by more
        int perMille = 1; // of all pixels, how many per thousand may differ
    };
    struct Outcome {
        bool ok = false;
        bool written = false; // update mode: the reference was (re)written
        std::string message;  // why it failed, or what was written
    };

    static Outcome check(const plat::Surface& shot, const std::string& name, Tolerance tolerance);
    static Outcome check(const plat::Surface& shot, const std::string& name) { return check(shot, name, {}); }
    // The shot as <name>.png in the output folder, for a run that failed on
    // its way; its path, empty when it cannot be written.
    static std::filesystem::path save(const plat::Surface& shot, const std::string& name);

    static std::filesystem::path directory();
    static std::filesystem::path outputDirectory();
    static bool updating();
    // Pixels off by more than `channel`; the area plus one when the sizes differ.
    static long differing(const plat::Surface& expected, const plat::Surface& actual, int channel);
};

} // namespace harness
