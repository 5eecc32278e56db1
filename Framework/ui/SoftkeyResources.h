#pragma once

#include "platform/shell/MenuResources.h"

// The executable's soft-key resources: the bar definitions 300 to 303, the
// menu 102 with the two placeholder popups they open, and the default key
// texts 3 ("Button") and 4 ("Menu").
class SoftkeyResources {
public:
    static constexpr int kMenuId = 102;
    static constexpr int kButtonText = 3;
    static constexpr int kMenuText = 4;

    static const plat::MenuResources& table();
};
