#pragma once

#include "platform/core/Message.h"
#include "platform/gfx/Rect.h"
#include "platform/shell/Menu.h"
#include "platform/shell/MenuResources.h"
#include "platform/shell/SoftkeyBarKey.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class WindowSystem;

// A soft-key menu bar of the shell: a Bar window over the soft-key strip at
// the bottom of the screen holding two keys, each plain or opening a popup.
//
// A plain key posts Command (wParam = its command) to the owner window. A
// popup key first sends InitMenuPopup (wParam = the menu's handle, lParam =
// the key's side) and then opens its popup, which never blocks the loop: in
// it up and down move over the entries (skipping separators), return or
// select choose an enabled entry (posting Command with its id), and a soft
// key, Back or Escape close it. Soft keys reach the bar through
// SoftkeyBarHost; taps on the bar or the popup arrive as pointer messages of
// their windows. Headless runs read and press it through the same calls.
// UI thread only.
class SoftkeyBar {
public:
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;

    // Bar `barId` of `resources` for the `owner` window, shown over the
    // soft-key strip. Null without a window system, owner window or definition.
    static std::unique_ptr<SoftkeyBar> create(WindowId owner, const MenuResources& resources, int barId);
    ~SoftkeyBar();
    SoftkeyBar(const SoftkeyBar&) = delete;
    SoftkeyBar& operator=(const SoftkeyBar&) = delete;

    WindowId window() const { return m_window; }
    WindowId owner() const { return m_owner; }
    int barId() const { return m_barId; }
    // Unique among the bars made in this process; identifies a bar that may be gone.
    std::uint64_t serial() const { return m_serial; }
    // Its window is there in the window system in force (a test may have
    // replaced the system the bar was made in).
    bool alive() const;
    bool isShown() const;
    // Shows or hides the bar (hiding closes an open popup).
    void show(bool on);
    bool move(const Rect& rect);
    Rect rect() const;

    // Null for a side other than kLeft and kRight.
    const SoftkeyBarKey* key(int side) const;
    // The popup of the key with `command`; null for a plain key or no such key.
    Menu* popupFor(std::uint16_t command);
    // Sets the label of the key with `command`; an empty label hides the key.
    bool setKeyLabel(std::uint16_t command, std::string label);

    // The soft key of `side` pressed: false when that key is hidden (the press is not taken).
    bool press(int side);
    bool isPopupOpen() const { return m_openSide >= 0; }
    int openSide() const { return m_openSide; }
    int highlighted() const { return m_highlight; }
    WindowId popupWindow() const { return m_popupWindow; }
    // A key while the popup is open; true when the popup used it.
    bool popupKey(int virtualKey);
    // Chooses entry `position` of the open popup: false unless it is enabled.
    bool choose(int position);
    void closePopup();

    // Draws the bar (and an open popup) into their windows; under a
    // PaintHold, once when the outermost hold ends.
    void redraw();

    // While one lives, bars that change draw once, when the outermost hold
    // ends, instead of at each change: a bar made and then given its labels
    // never draws the definition's default texts. Nothing may present the
    // screen meanwhile. UI thread only.
    class PaintHold {
    public:
        PaintHold();
        ~PaintHold();
        PaintHold(const PaintHold&) = delete;
        PaintHold& operator=(const PaintHold&) = delete;
    };

private:
    SoftkeyBar(WindowSystem& windows, WindowId owner, int barId);
    LResult barProc(MsgId message, WParam wParam, LParam lParam);
    LResult popupProc(MsgId message, WParam wParam, LParam lParam);
    void openPopup(int side);
    void paintPopup();
    void moveHighlight(int step);

    WindowSystem* m_windows; // not owned; the system the windows live in
    WindowId m_owner = 0;
    WindowId m_window = 0;
    int m_barId = 0;
    std::uint64_t m_serial = 0;
    std::array<SoftkeyBarKey, 2> m_keys;
    int m_openSide = -1;
    int m_highlight = -1;
    WindowId m_popupWindow = 0;
};

} // namespace plat
