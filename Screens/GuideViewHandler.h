#pragma once

#include "Framework/ui/EventHandler.h"

// Binds a GuideView to digits, arrows, select, taps and the guide-back
// event, redrawing after each move; drops stale auto-repeats of the arrows
// and runs the guide's idle work one second after the last arrow release.
class GuideViewHandler : public EventHandler {
public:
    static constexpr unsigned kIdleMs = 1000;

    bool registerEvents() override;
    bool handleEvent(Event* event) override;
    // False for an auto-repeat queued after the key went up.
    static bool valid(long virtualKey, long keyFlags);
    static void guideIdleCallback(void* data);
};
