#pragma once

#include <optional>
#include <string>

namespace plat {

// One text message as handed to the SMS service.
struct SmsMessage {
    std::string recipient;             // international form, UTF-8
    std::optional<std::string> centre; // none: the default message centre
    std::string text;                  // UTF-8
    bool statusReport = false;
    int messageClass = 1;
};

} // namespace plat
