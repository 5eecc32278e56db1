/*
 * Keeps the state of one message box without drawing anything. The constructor picks the buttons,
 * layout() places them, and handleInput() turns taps and keys into a new selection or an answer.
 * Button rects and buttons share their index, so a hit on rect i answers with button i; before
 * layout() there are no rects and taps hit nothing. Once answered, the box ignores further input.
 */
#include "platform/shell/MessageBoxModel.h"

#include "platform/core/KeyState.h"

#include <algorithm>

namespace plat {

MessageBoxModel::MessageBoxModel(MessageBoxRequest request)
    : m_request(std::move(request))
{
    if (m_request.buttons == MessageBoxButtons::YesNo)
        m_buttons = {MessageBoxResult::Yes, MessageBoxResult::No};
    else
        m_buttons = {MessageBoxResult::Ok};
}

void MessageBoxModel::answer(MessageBoxResult result)
{
    // The first answer stands; later ones are dropped.
    if (!answered())
        m_result = result;
}

MessageBoxResult MessageBoxModel::cancelAnswer() const
{
    return m_request.buttons == MessageBoxButtons::YesNo ? MessageBoxResult::No : MessageBoxResult::Ok;
}

int MessageBoxModel::textWidthFor(const Rect& area) const
{
    // Must agree with the text rect of layout(): an area 240 wide leaves 240 - 24 - 16 = 200, or
    // 176 beside an icon.
    int width = area.width() - 2 * kMargin - 2 * kPadding;
    if (m_request.icon != MessageBoxIcon::None)
        width -= kIconSize + kPadding;
    return std::max(0, width);
}

void MessageBoxModel::layout(const Rect& area, int titleHeight, int bodyHeight)
{
    titleHeight = std::max(0, titleHeight);
    // The body is at least as tall as the icon, so a short text does not let the buttons overlap
    // it.
    const int body = std::max(std::max(0, bodyHeight), m_request.icon != MessageBoxIcon::None ? kIconSize : 0);
    const int width = std::max(0, area.width() - 2 * kMargin);
    // For an area of 240 x 320, a title of 20, a body of 40 and no icon, the height is 20 + 24 +
    // 40 + 24 = 108 and the top is 106. The text then runs from 134 to 174 and the buttons start
    // at 182.
    const int height = std::min(area.height(), titleHeight + kPadding * 3 + body + kButtonHeight);
    const int left = area.left + (area.width() - width) / 2;
    const int top = area.top + (area.height() - height) / 2;
    m_box = Rect::fromSize(left, top, width, height);
    m_title = Rect{left, top, left + width, top + titleHeight};

    const int bodyTop = m_title.bottom + kPadding;
    const int buttonTop = m_box.bottom - kPadding - kButtonHeight;
    int textLeft = left + kPadding;
    m_icon = Rect{};
    if (m_request.icon != MessageBoxIcon::None) {
        m_icon = Rect::fromSize(textLeft, bodyTop, kIconSize, kIconSize);
        textLeft += kIconSize + kPadding;
    }
    // When the area's height caps the box, the text gets less room; the max keeps its bottom from
    // rising above its top.
    m_text = Rect{textLeft, bodyTop, left + width - kPadding, std::max(bodyTop, buttonTop - kPadding)};

    m_buttonRects.clear();
    const int count = static_cast<int>(m_buttons.size());
    const int rowWidth = count * kButtonWidth + (count - 1) * kPadding;
    // Two buttons take 2 * 64 + 8 = 136, so in a box 216 wide at left 12 they start at 52 and 124.
    int x = left + (width - rowWidth) / 2;
    for (int i = 0; i < count; ++i, x += kButtonWidth + kPadding)
        m_buttonRects.push_back(Rect::fromSize(x, buttonTop, kButtonWidth, kButtonHeight));
}

void MessageBoxModel::setInputWindow(WindowId window, Point origin)
{
    m_inputWindow = window;
    m_inputOrigin = origin;
}

bool MessageBoxModel::isInput(MsgId id)
{
    switch (id) {
    case msg::KeyDown:
    case msg::KeyUp:
    case msg::Char:
    case msg::SysKeyDown:
    case msg::SysKeyUp:
    case msg::MouseMove:
    case msg::LButtonDown:
    case msg::LButtonUp:
        return true;
    default:
        return false;
    }
}

void MessageBoxModel::select(int index)
{
    // The selection stops at either end instead of wrapping round.
    m_selected = std::clamp(index, 0, static_cast<int>(m_buttons.size()) - 1);
}

bool MessageBoxModel::handleInput(const Message& m)
{
    if (answered())
        return false;
    if (m.id == msg::LButtonDown) {
        if (m_inputWindow != 0 && m.window != m_inputWindow)
            return false;
        // Each half of lParam is a signed 16-bit coordinate: 0xFFFB is read as -5, not 65531.
        const int x = m_inputOrigin.x + static_cast<std::int16_t>(loWord(static_cast<std::uintptr_t>(m.lParam)));
        const int y = m_inputOrigin.y + static_cast<std::int16_t>(hiWord(static_cast<std::uintptr_t>(m.lParam)));
        for (std::size_t i = 0; i < m_buttonRects.size(); ++i) {
            if (m_buttonRects[i].contains(x, y)) {
                select(static_cast<int>(i));
                answer(m_buttons[i]);
                return true;
            }
        }
        return false;
    }
    // Other input, such as key-up and character messages, has no effect on the box.
    if (m.id != msg::KeyDown)
        return false;

    const int before = m_selected;
    switch (static_cast<int>(m.wParam)) {
    case vk::Left:
    case vk::Up:
        select(m_selected - 1);
        // False at the end of the row, so the caller reports no change when nothing moved.
        return m_selected != before;
    case vk::Right:
    case vk::Down:
        select(m_selected + 1);
        return m_selected != before;
    case vk::Return:
    case vk::Select:
        answer(m_buttons[static_cast<std::size_t>(m_selected)]);
        return true;
    case vk::F1:
        // With a single button, first and last are the same, so both soft keys give OK.
        answer(m_buttons.front());
        return true;
    case vk::F2:
        answer(m_buttons.back());
        return true;
    case vk::Escape:
    case vk::Back:
        answer(cancelAnswer());
        return true;
    default:
        return false;
    }
}

} // namespace plat
