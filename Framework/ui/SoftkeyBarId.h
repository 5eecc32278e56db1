#pragma once

// The soft-key bar definitions by number, chosen by the item counts.
enum class SoftkeyBarId : int {
    TwoMenus = 300,  // both sides two or more items
    RightMenu = 301, // a plain left key, a right popup
    LeftMenu = 302,  // a left popup, a plain right key
    TwoKeys = 303,   // two plain keys
};
