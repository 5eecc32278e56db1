/*
 * Wraps one top-most window and draws a framed placeholder into its surface. initialize() has to
 * register the window class before create() can succeed. The requests first check alive(), and
 * those that are recorded enter the log only after that check, so a refused request leaves no
 * trace. Painting happens both on the window's paint message and directly after a move, a
 * navigation or a show.
 */
#include "platform/shell/HtmlPane.h"

#include "platform/gfx/DrawContext.h"
#include "platform/gfx/TextFlags.h"
#include "platform/gfx/TextFont.h"
#include "platform/window/WindowSystem.h"

namespace plat {

namespace {
constexpr Color kPaper = rgb(0xFF, 0xFF, 0xFF);
constexpr Color kBorder = rgb(0x80, 0x80, 0x80);
constexpr Color kText = rgb(0x40, 0x40, 0x40);
constexpr int kFontSize = 12;
constexpr int kMargin = 4;
} // namespace

bool HtmlPane::initialize()
{
    WindowSystem* windows = WindowSystem::current();
    if (!windows)
        return false;
    if (!windows->isClassRegistered(kClassName))
        windows->registerClass({kClassName, 0xFFFFFFFF});
    return windows->isClassRegistered(kClassName);
}

std::unique_ptr<HtmlPane> HtmlPane::create(WindowId parent)
{
    WindowSystem* windows = WindowSystem::current();
    if (!windows || parent == 0 || !windows->window(parent) || !windows->isClassRegistered(kClassName))
        return nullptr;
    WindowParams spec;
    spec.kind = WindowKind::TopMost;
    spec.className = kClassName;
    spec.rect = Rect{0, 0, 0, 0};
    spec.visible = false;
    const WindowId id = windows->createWindow(std::move(spec));
    if (id == 0)
        return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<HtmlPane> pane(new HtmlPane(*windows, id));
    HtmlPane* self = pane.get();
    // The window procedure keeps a plain pointer to the pane. The pane can be neither copied nor
    // moved, and its destructor destroys the window, so the pointer must not be used beyond that.
    windows->setProc(id, [self](WindowId, MsgId m, WParam, LParam) -> LResult {
        if (m == msg::Paint)
            self->paint();
        return 0;
    });
    return pane;
}

HtmlPane::~HtmlPane()
{
    // Only in the system that made the window: ids may be reused by a later one.
    if (alive())
        m_windows->destroyWindow(m_window);
}

bool HtmlPane::alive() const
{
    // Compares pointers only: m_windows must not be followed unless it is still the system in
    // force.
    if (WindowSystem::current() != m_windows)
        return false;
    const Window* w = m_windows->window(m_window);
    // The kind is checked too, so an id that now names another kind of window does not count as
    // this pane.
    return w && w->kind() == WindowKind::TopMost;
}

bool HtmlPane::move(const Rect& r)
{
    if (!alive())
        return false;
    m_windows->moveWindow(m_window, r);
    paint();
    return true;
}

bool HtmlPane::navigate(const std::string& address)
{
    if (!alive())
        return false;
    m_address = address;
    m_calls.push_back({Call::Navigate, address});
    paint();
    return true;
}

bool HtmlPane::show()
{
    if (!alive())
        return false;
    m_calls.push_back({Call::Show, {}});
    // Made visible before paint(), which presents only a visible window.
    m_windows->showWindow(m_window, true);
    m_windows->raiseWindow(m_window);
    paint();
    return true;
}

bool HtmlPane::hide()
{
    if (!alive())
        return false;
    m_calls.push_back({Call::Hide, {}});
    m_windows->showWindow(m_window, false);
    // paint() would present nothing for a hidden window, so the change is presented here.
    m_windows->present();
    return true;
}

bool HtmlPane::focus()
{
    if (!alive())
        return false;
    m_calls.push_back({Call::Focus, {}});
    m_windows->setFocus(m_window);
    return true;
}

bool HtmlPane::isShown() const
{
    return alive() && m_windows->window(m_window)->visible();
}

Rect HtmlPane::rect() const
{
    return alive() ? m_windows->window(m_window)->rect() : Rect{};
}

void HtmlPane::paint()
{
    if (!alive())
        return;
    Window* w = m_windows->window(m_window);
    Surface& surface = w->surface();
    // A pane without area, such as one just created at 0 x 0, has nothing to draw on.
    if (surface.empty())
        return;
    DrawContext dc(surface);
    const int width = surface.width(), height = surface.height();
    dc.fillRect(Rect::fromSize(0, 0, width, height), kBorder);
    // Leaves one pixel of border on each side: on a 100 x 50 surface the paper runs from (1, 1) to
    // (99, 49).
    dc.fillRect(Rect{1, 1, width - 1, height - 1}, kPaper);
    // If the font cannot be opened, the frame is still drawn, without text.
    if (TextFont font = TextFont::open(FontDescription{"Verdana", kFontSize, 400, false, false})) {
        dc.setFont(font);
        dc.setTextColor(kText);
        dc.setBackgroundMode(BackgroundMode::Transparent);
        Rect text{kMargin, kMargin, width - kMargin, height - kMargin};
        dc.drawText(m_address.empty() ? "(no page)" : m_address, text,
                    TextFlag::WordBreak | TextFlag::NoPrefix | TextFlag::Center);
    }
    if (w->visible())
        m_windows->present();
}

} // namespace plat
