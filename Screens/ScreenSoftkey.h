#pragma once

class Screen;
class Softkey;

// The soft-key control every screen makes for itself: named "softkey", in
// the screen, outside the tab order, with a SoftkeyHandler; it becomes the
// screen's bar with an empty menu. Null when it cannot be made.
namespace ScreenSoftkey {
Softkey* make(Screen& screen);
} // namespace ScreenSoftkey
