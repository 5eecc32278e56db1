#pragma once

// Layout families, and the index of every per-orientation table.
enum class OrientationType : int {
    Portrait = 0,  // 240x320, any screen taller than wide
    Square = 1,    // 240x240
    Landscape = 2, // 320x240, any screen wider than tall
    Square320 = 4, // 320x320
    NoOrientation = 5,
};
