#pragma once

// Horizontal alignment of a text button's caption.
enum class TextAlignType : int {
    Left = 0,
    Center = 1,
    Right = 2,
};
