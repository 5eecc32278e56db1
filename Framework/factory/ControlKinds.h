#pragma once

#include "Framework/ui/KivoControlType.h"

#include <memory>

class Control;

// The control kinds whose classes live above the widget toolkit: the guide
// view, the two overlays, the purchase guide view and the service control.
// install() hands them to Control::createControl; it is called once at start-up
// (UI thread), before any of them is asked for. An explicit call, because a
// static registrar in a static library is dropped when nothing references it.
class ControlKinds {
public:
    static void install();
    // A new control of `kind`; null for a kind not made here.
    static std::unique_ptr<Control> make(KivoControlType kind);
};
