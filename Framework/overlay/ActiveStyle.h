#pragma once

// When the now-playing strip's window is shown.
enum class ActiveStyle : int {
    Always = 0,      // at every render
    WhileActive = 1, // only while progress, the mini guide or a message is showing
};
