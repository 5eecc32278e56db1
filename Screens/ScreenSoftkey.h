#pragma once

#include "Framework/base/ScreenType.h"
#include "Framework/events/KivoEvent.h"

#include <string>

class Screen;
class Softkey;

// The soft-key control every screen makes for itself: named "softkey" unless
// the screen's bar has a name of its own, in the screen, outside the tab
// order, with a SoftkeyHandler; it becomes the screen's bar with an empty
// menu. Null when it cannot be made.
namespace ScreenSoftkey {
Softkey* make(Screen& screen, const std::string& name = "softkey");
// An item on `side` that posts `event` with no data when selected.
bool addEventItem(Softkey& bar, const std::string& label, int side, KivoEvent event);
// A right-side item that posts SetScreen with `target` as its data.
bool addScreenItem(Softkey& bar, const std::string& label, ScreenType target);
} // namespace ScreenSoftkey
