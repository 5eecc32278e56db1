/*
 * Gives each message box its own window: opened() measures the text, has the model lay itself out,
 * creates the window and records it in m_windows; changed() repaints it and closed() destroys it.
 * Painting goes through draw(), which calls paint() and then presents the screen. The map is keyed
 * by the model's address, so a box must not move between opened() and closed(). When opened()
 * returns early nothing is recorded, and later calls for that box do nothing.
 */
#include "platform/shell/WindowMessageBoxPresenter.h"

#include "platform/gfx/DrawContext.h"
#include "platform/gfx/TextFlags.h"
#include "platform/shell/MessageBoxModel.h"
#include "platform/window/WindowSystem.h"

namespace plat {

namespace {

constexpr Color kFrame = rgb(0x40, 0x40, 0x40);
constexpr Color kTitleBack = rgb(0x00, 0x33, 0x66);
constexpr Color kWhite = rgb(0xFF, 0xFF, 0xFF);
constexpr Color kBlack = rgb(0x00, 0x00, 0x00);
constexpr Color kButtonBack = rgb(0xDD, 0xDD, 0xDD);

const char* labelOf(MessageBoxResult r)
{
    switch (r) {
    case MessageBoxResult::Yes:
        return "Yes";
    case MessageBoxResult::No:
        return "No";
    default:
        return "OK";
    }
}

struct IconLook {
    Color color;
    const char* mark;
};

IconLook iconLook(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Error:
        return {rgb(0xCC, 0x00, 0x00), "x"};
    case MessageBoxIcon::Warning:
        return {rgb(0xE0, 0xA0, 0x00), "!"};
    case MessageBoxIcon::Question:
        return {rgb(0x00, 0x55, 0xAA), "?"};
    default:
        return {rgb(0x00, 0x55, 0xAA), "i"};
    }
}

// The strips are one pixel thick and lie inside r, whose right and bottom are exclusive: with
// right at 100 the last column filled is 99.
void frame(DrawContext& dc, const Rect& r, Color color)
{
    dc.fillRect({r.left, r.top, r.right, r.top + 1}, color);
    dc.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, color);
    dc.fillRect({r.left, r.top, r.left + 1, r.bottom}, color);
    dc.fillRect({r.right - 1, r.top, r.right, r.bottom}, color);
}

TextFont openFont(int size, int weight)
{
    FontDescription spec;
    spec.size = size;
    spec.weight = weight;
    return TextFont::open(spec);
}

} // namespace

void WindowMessageBoxPresenter::paint(DrawContext& dc, const MessageBoxModel& box, const TextFont& title,
                                      const TextFont& text)
{
    // The model's rectangles are relative to the area given to layout(), while the surface starts
    // at (0, 0). A box at left 40, top 100 gives the offset (-40, -100), so a button at (60, 180)
    // is drawn at (20, 80).
    const Point o{-box.boxRect().left, -box.boxRect().top};
    const Rect all = box.boxRect().translated(o.x, o.y);
    dc.fillRect(all, kWhite);
    dc.setBackgroundMode(BackgroundMode::Transparent);

    const Rect titleRect = box.titleRect().translated(o.x, o.y);
    dc.fillRect(titleRect, kTitleBack);
    if (title) {
        Rect r{titleRect.left + MessageBoxModel::kPadding, titleRect.top, titleRect.right - MessageBoxModel::kPadding,
               titleRect.bottom};
        dc.setFont(title);
        dc.setTextColor(kWhite);
        dc.drawText(box.request().title, r, TextFlag::SingleLine | TextFlag::VCenter | TextFlag::EndEllipsis |
                                                TextFlag::NoPrefix);
    }
    if (!box.iconRect().isEmpty()) {
        const IconLook look = iconLook(box.request().icon);
        Rect r = box.iconRect().translated(o.x, o.y);
        dc.fillRect(r, look.color);
        if (text) {
            dc.setFont(text);
            dc.setTextColor(kWhite);
            dc.drawText(look.mark, r, TextFlag::SingleLine | TextFlag::Center | TextFlag::VCenter);
        }
    }
    if (text) {
        Rect r = box.textRect().translated(o.x, o.y);
        dc.setFont(text);
        dc.setTextColor(kBlack);
        dc.drawText(box.request().text, r, TextFlag::WordBreak | TextFlag::NoPrefix);
    }
    for (std::size_t i = 0; i < box.buttons().size(); ++i) {
        Rect r = box.buttonRects()[i].translated(o.x, o.y);
        const bool selected = static_cast<int>(i) == box.selected();
        dc.fillRect(r, selected ? kTitleBack : kButtonBack);
        frame(dc, r, kFrame);
        if (text) {
            dc.setFont(text);
            dc.setTextColor(selected ? kWhite : kBlack);
            dc.drawText(labelOf(box.buttons()[i]), r, TextFlag::SingleLine | TextFlag::Center | TextFlag::VCenter);
        }
    }
    // Drawn last so that the border lies over the title strip and anything else reaching the edge.
    frame(dc, all, kFrame);
}

void WindowMessageBoxPresenter::opened(MessageBoxModel& box)
{
    WindowSystem* windows = WindowSystem::current();
    if (!windows)
        return;
    const Window* main = windows->window(windows->mainWindow());
    if (!main)
        return;
    // Fonts are opened on first use and kept for later boxes; one that failed to open tests false
    // and is tried again next time.
    if (!m_titleFont)
        m_titleFont = openFont(kTitleFontSize, 700);
    if (!m_textFont)
        m_textFont = openFont(kTextFontSize, 400);

    const Rect area = Rect::fromSize(0, 0, main->rect().width(), main->rect().height());
    int bodyHeight = 0;
    if (m_textFont) {
        // The box has no window yet, so a throwaway 1x1 surface supplies the context for
        // measuring. The flags match those used for the text in paint(), so that measured and
        // drawn wrapping agree.
        Surface scratch(1, 1);
        DrawContext measure(scratch);
        measure.setFont(m_textFont);
        const Rect r = measure.calcTextRect(box.request().text, Rect::fromSize(0, 0, box.textWidthFor(area), 0),
                                            TextFlag::WordBreak | TextFlag::NoPrefix);
        bodyHeight = r.height();
    }
    // Must run before boxRect() is read for the window. The title strip is the font height plus 6,
    // so 15 gives 21; without a font, title and text get no height.
    box.layout(area, m_titleFont ? m_titleFont.height() + 6 : 0, bodyHeight);

    WindowParams spec;
    spec.kind = WindowKind::TopMost;
    spec.title = box.request().title;
    spec.rect = box.boxRect();
    spec.visible = true;
    const WindowId id = windows->createWindow(std::move(spec));
    if (id == 0)
        return;
    windows->raiseWindow(id);
    m_windows[&box] = id;
    // The box learns its window and that window's origin, the same corner that paint() subtracts.
    box.setInputWindow(id, Point{box.boxRect().left, box.boxRect().top});
    draw(*windows, box, id);
}

void WindowMessageBoxPresenter::changed(MessageBoxModel& box)
{
    WindowSystem* windows = WindowSystem::current();
    const WindowId id = windowOf(box);
    if (windows && id != 0)
        draw(*windows, box, id);
}

void WindowMessageBoxPresenter::closed(MessageBoxModel& box)
{
    auto it = m_windows.find(&box);
    if (it == m_windows.end())
        return;
    const WindowId id = it->second;
    // Erased even when no window system is left, so that a later box at the same address cannot
    // find a stale window.
    m_windows.erase(it);
    if (WindowSystem* windows = WindowSystem::current()) {
        windows->destroyWindow(id);
        windows->present();
    }
}

WindowId WindowMessageBoxPresenter::windowOf(const MessageBoxModel& box) const
{
    auto it = m_windows.find(&box);
    return it == m_windows.end() ? 0 : it->second;
}

void WindowMessageBoxPresenter::draw(WindowSystem& windows, MessageBoxModel& box, WindowId id)
{
    Window* w = windows.window(id);
    if (!w)
        return;
    DrawContext dc(w->surface());
    paint(dc, box, m_titleFont, m_textFont);
    windows.present();
}

} // namespace plat
