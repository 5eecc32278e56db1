#pragma once

// How full-screen video can be shown on this display.
enum class FullscreenSupport : int {
    Rotatable = 0,    // taller than wide, and the display can turn to 270 degrees
    Landscape = 1,    // already wider than tall
    None = 2,         // square, no 270-degree rotation, or the query failed
    Undetermined = 3, // not asked yet
};
