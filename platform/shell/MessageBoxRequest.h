#pragma once

#include "platform/core/Message.h"

#include <string>

namespace plat {

enum class MessageBoxIcon : unsigned {
    None = 0,
    Error = 0x10,
    Question = 0x20,
    Warning = 0x30,
    Information = 0x40,
};

enum class MessageBoxButtons { Ok, YesNo };

enum class MessageBoxResult : int {
    None = 0,
    Ok = 1,
    Cancel = 2, // closed without a choice (the loop was told to quit)
    Yes = 6,
    No = 7,
};

struct MessageBoxRequest {
    std::string text;  // UTF-8
    std::string title; // UTF-8
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    WindowId owner = 0; // 0: none
};

} // namespace plat
