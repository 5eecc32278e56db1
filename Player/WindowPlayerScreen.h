#pragma once

#include "Player/PlayerScreen.h"

// The screen as the window system composes it. The window layer has no cursor
// yet, so the wait cursor is only remembered.
class WindowPlayerScreen final : public PlayerScreen {
public:
    bool readable() override;
    std::optional<std::uint32_t> pixel(int x, int y) override;
    std::optional<plat::Rect> drawingWindowRect() override;
    void setWaitCursor(bool on) override { waitCursor = on; }

    bool waitCursor = false;
};
