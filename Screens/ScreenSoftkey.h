#pragma once

#include <string>

class Screen;
class Softkey;

// The soft-key control every screen makes for itself: named "softkey" unless
// the screen's bar has a name of its own, in the screen, outside the tab
// order, with a SoftkeyHandler; it becomes the screen's bar with an empty
// menu. Null when it cannot be made.
namespace ScreenSoftkey {
Softkey* make(Screen& screen, const std::string& name = "softkey");
} // namespace ScreenSoftkey
