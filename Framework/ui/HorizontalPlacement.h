#pragma once

// Where text sits across its box; multi-line text honours only Center.
enum class HorizontalPlacement : int {
    Left = 0,
    Center = 1,
    Right = 2,
};
