#pragma once

// The two states of a check box; also the index of each state's picture.
enum class CheckBoxState : int {
    Unchecked = 0,
    Checked = 1,
};
