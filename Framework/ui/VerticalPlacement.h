#pragma once

// Where single-line text sits in its box.
enum class VerticalPlacement : int {
    Top = 0,
    Center = 1,
    Bottom = 2,
};
