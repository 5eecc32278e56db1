#pragma once

// What a check box's handler does after toggling the box; the values are those of ButtonAction.
enum class CheckBoxAction : int {
    None = 0,
    Stream = 1,
    PostEvent = 4,
    Callback = 5,
};
