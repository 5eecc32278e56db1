#pragma once

#include "platform/core/Message.h"
#include "platform/gfx/Rect.h"
#include "platform/shell/MessageBoxRequest.h"

#include <cstdint>
#include <vector>

namespace plat {

// One open box: its request, the buttons in order, the selected one, where
// they lie, and the answer once given. Input arrives as the key and pointer
// messages the box's loop takes from the queue.
//
// Keys: left/up and right/down move the selection; return or select press it;
// the left soft key presses the first button, the right soft key the last;
// Escape or Back give OK, or No on a Yes/No box. A tap on a button presses it.
class MessageBoxModel {
public:
    static constexpr int kMargin = 12;       // between the box and the area's sides
    static constexpr int kButtonHeight = 24;
    static constexpr int kButtonWidth = 64;
    static constexpr int kPadding = 8;
    static constexpr int kIconSize = 16;

    explicit MessageBoxModel(MessageBoxRequest request);

    const MessageBoxRequest& request() const { return m_request; }
    const std::vector<MessageBoxResult>& buttons() const { return m_buttons; }
    int selected() const { return m_selected; }
    bool answered() const { return m_result != MessageBoxResult::None; }
    MessageBoxResult result() const { return m_result; }
    void answer(MessageBoxResult result);
    // The answer the box gives to Escape or Back.
    MessageBoxResult cancelAnswer() const;

    // Lays the box out over `area`: centred, narrower than the area, a title
    // strip of `titleHeight`, then the icon (if any) beside `bodyHeight` pixels
    // of text, then the buttons. All rects are in the area's coordinates.
    void layout(const Rect& area, int titleHeight, int bodyHeight);
    // The width the text gets in a box laid out over `area`.
    int textWidthFor(const Rect& area) const;
    const Rect& boxRect() const { return m_box; }
    const Rect& titleRect() const { return m_title; }
    const Rect& iconRect() const { return m_icon; } // empty without an icon
    const Rect& textRect() const { return m_text; }
    const std::vector<Rect>& buttonRects() const { return m_buttonRects; }

    // Taps count only from `window`, whose client (0, 0) lies at `origin` of
    // the layout's coordinates. Window 0 (the default): taps from any window,
    // taken as layout coordinates.
    void setInputWindow(WindowId window, Point origin);

    // True when the message is input (the box takes all of it, used or not).
    static bool isInput(MsgId id);
    // Handles one input message; true when it changed the selection or answered.
    bool handleInput(const Message& m);

private:
    void select(int index);

    MessageBoxRequest m_request;
    std::vector<MessageBoxResult> m_buttons;
    int m_selected = 0;
    MessageBoxResult m_result = MessageBoxResult::None;
    Rect m_box;
    Rect m_title;
    Rect m_icon;
    Rect m_text;
    WindowId m_inputWindow = 0;
    Point m_inputOrigin;
    std::vector<Rect> m_buttonRects;
};

} // namespace plat
