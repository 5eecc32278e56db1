#pragma once

#include "platform/core/Message.h"
#include "platform/gfx/TextFont.h"
#include "platform/shell/MessageBoxPresenter.h"

#include <map>

namespace plat {

class DrawContext;
class WindowSystem;

// Draws each open box in a top-most window of its own over the main window's
// client area (narrower than the screen, centred), and presents the screen
// after every change. Taps on the box's window reach the box. Without a
// window system or a main window, boxes are answered by keys alone.
// UI thread only.
class WindowMessageBoxPresenter final : public MessageBoxPresenter {
public:
    static constexpr int kTitleFontSize = 12;
    static constexpr int kTextFontSize = 12;

    void opened(MessageBoxModel& box) override;
    void changed(MessageBoxModel& box) override;
    void closed(MessageBoxModel& box) override;

    // Draws `box` into a context whose (0, 0) is the box's top-left corner.
    static void paint(DrawContext& dc, const MessageBoxModel& box, const TextFont& title, const TextFont& text);

    // The box's window, 0 when none was made.
    WindowId windowOf(const MessageBoxModel& box) const;

private:
    void draw(WindowSystem& windows, MessageBoxModel& box, WindowId window);

    std::map<const MessageBoxModel*, WindowId> m_windows;
    TextFont m_titleFont;
    TextFont m_textFont;
};

} // namespace plat
