#pragma once

// Where a tap falls on a scroll bar.
enum class TapZone : int {
    Outside = 0,
    UpArrow = 1,
    Track = 2,
    DownArrow = 3,
    Slider = 4,
};
