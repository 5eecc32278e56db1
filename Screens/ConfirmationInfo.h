#pragma once

#include <cstdint>
#include <string>

enum class ConfirmationKind : std::int32_t {
    None = 0, // before the first outcome
    Error = 1,
    Subscribed = 2,
    Unsubscribed = 3,
};

// The outcome of one subscribe or unsubscribe request, shown by the
// confirmation screen. Each sender keeps one for the whole run and
// overwrites it; the confirmation screen only points at it.
struct ConfirmationInfo {
    std::string displayName;
    std::string message; // the whole text for an Error; empty otherwise
    std::int32_t channelId = 0; // the bought channel (subscribe record only)
    ConfirmationKind kind = ConfirmationKind::None;
};
