#pragma once

#include "platform/core/Message.h"

#include <cstdint>

namespace plat {

class SoftkeyBar;

// Routes the soft keys to the live soft-key bars. The first bar of an owner
// window hooks that window's procedure (handing on everything it does not
// take); the last bar of the owner unhooks it.
//
// A soft key (112 left, 113 right) goes to the bar in front: the visible
// bar of its owner on top. When that bar's key on that side is hidden, or no
// bar is shown, the key reaches the owner as an ordinary key down and up.
// While a popup is open it takes every key (and the characters they make)
// and a tap on the owner closes it. UI thread only.
class SoftkeyBarHost {
public:
    static void add(SoftkeyBar* bar);
    static void remove(SoftkeyBar* bar);
    // The live bar with `serial`, or null once it is gone.
    static SoftkeyBar* find(std::uint64_t serial);
    // The visible bar of `owner` on top, or null.
    static SoftkeyBar* front(WindowId owner);
    // The bar whose popup is open, or null.
    static SoftkeyBar* openPopupBar();
    static int liveBars();

    // One message of an owner window: true when a bar took it.
    static bool filter(WindowId owner, MsgId message, WParam wParam, LParam lParam);
};

} // namespace plat
