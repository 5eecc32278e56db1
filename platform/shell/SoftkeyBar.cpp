#include "platform/shell/SoftkeyBar.h"

#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"
#include "platform/shell/SoftkeyBarHost.h"
#include "platform/shell/SoftkeyBarPainter.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {
std::uint64_t g_nextSerial = 1;
// UI thread only.
int g_paintHolds = 0;
std::vector<std::uint64_t> g_heldPaints; // serials of the bars to draw when the last hold ends, each once

// Client coordinates of a pointer message: signed 16-bit halves.
int pointerX(LParam l) { return static_cast<std::int16_t>(loWord(static_cast<std::uintptr_t>(l))); }
int pointerY(LParam l) { return static_cast<std::int16_t>(hiWord(static_cast<std::uintptr_t>(l))); }
} // namespace

SoftkeyBar::SoftkeyBar(WindowSystem& windows, WindowId owner, int barId)
    : m_windows(&windows), m_owner(owner), m_barId(barId), m_serial(g_nextSerial++)
{
}

std::unique_ptr<SoftkeyBar> SoftkeyBar::create(WindowId owner, const MenuResources& resources, int barId)
{
    WindowSystem* windows = WindowSystem::current();
    if (!windows || owner == 0 || !windows->window(owner))
        return nullptr;
    const MenuBarTemplate* definition = resources.bar(barId);
    if (!definition || definition->keys.empty())
        return nullptr;
    const MenuTemplate* menu = resources.menu(definition->menuId);

    std::unique_ptr<SoftkeyBar> bar(new SoftkeyBar(*windows, owner, barId));
    for (std::size_t i = 0; i < bar->m_keys.size() && i < definition->keys.size(); ++i) {
        const MenuBarKeyTemplate& from = definition->keys[i];
        SoftkeyBarKey& key = bar->m_keys[i];
        key.command = from.command;
        key.label = resources.string(from.stringId);
        if (from.opensPopup()) {
            if (!menu || from.popupIndex >= menu->popups.size())
                return nullptr;
            key.popup = std::make_unique<Menu>(menu->popups[from.popupIndex].entries);
            SoftkeyBar* self = bar.get();
            const int side = static_cast<int>(i);
            key.popup->setChangeCallback([self, side] {
                if (self->m_openSide == side)
                    self->paintPopup();
            });
        }
    }

    WindowParams spec;
    spec.kind = WindowKind::Bar;
    spec.title = "SoftkeyBar";
    spec.rect = windows->display().softKeyStripRect();
    spec.visible = true;
    SoftkeyBar* self = bar.get();
    spec.proc = [self](WindowId, MsgId m, WParam w, LParam l) { return self->barProc(m, w, l); };
    bar->m_window = windows->createWindow(std::move(spec));
    if (bar->m_window == 0)
        return nullptr;
    SoftkeyBarHost::add(bar.get());
    bar->redraw();
    return bar;
}

SoftkeyBar::~SoftkeyBar()
{
    // Only in the system that made the windows: ids may be reused by a later one.
    const bool live = alive();
    if (live)
        closePopup();
    SoftkeyBarHost::remove(this);
    if (live)
        m_windows->destroyWindow(m_window);
}

bool SoftkeyBar::alive() const
{
    if (WindowSystem::current() != m_windows)
        return false;
    const Window* w = m_windows->window(m_window);
    return w && w->kind() == WindowKind::Bar;
}

bool SoftkeyBar::isShown() const
{
    return alive() && m_windows->window(m_window)->visible();
}

void SoftkeyBar::show(bool on)
{
    if (!alive())
        return;
    if (!on)
        closePopup();
    m_windows->showWindow(m_window, on);
}

bool SoftkeyBar::move(const Rect& r)
{
    if (!alive())
        return false;
    closePopup();
    m_windows->moveWindow(m_window, r);
    redraw();
    return true;
}

Rect SoftkeyBar::rect() const
{
    return alive() ? m_windows->window(m_window)->rect() : Rect{};
}

const SoftkeyBarKey* SoftkeyBar::key(int side) const
{
    if (side != kLeft && side != kRight)
        return nullptr;
    return &m_keys[static_cast<std::size_t>(side)];
}

Menu* SoftkeyBar::popupFor(std::uint16_t command)
{
    for (auto& k : m_keys) {
        if (k.command == command && k.popup)
            return k.popup.get();
    }
    return nullptr;
}

bool SoftkeyBar::setKeyLabel(std::uint16_t command, std::string label)
{
    for (auto& k : m_keys) {
        if (k.command == command) {
            k.label = std::move(label);
            redraw();
            return true;
        }
    }
    return false;
}

bool SoftkeyBar::press(int side)
{
    if (side != kLeft && side != kRight)
        return false;
    if (isPopupOpen()) {
        closePopup();
        return true;
    }
    SoftkeyBarKey& k = m_keys[static_cast<std::size_t>(side)];
    if (!k.visible())
        return false;
    if (!k.opensPopup()) {
        EventLoop::instance().post(m_owner, msg::Command, k.command, 0);
        return true;
    }
    // The owner may rebuild or destroy this bar while it prepares the popup.
    const std::uint64_t serial = m_serial;
    EventLoop::instance().send(m_owner, msg::InitMenuPopup, k.popup->handle(), side);
    if (SoftkeyBarHost::find(serial) != this)
        return true;
    openPopup(side);
    return true;
}

void SoftkeyBar::openPopup(int side)
{
    Menu& menu = *m_keys[static_cast<std::size_t>(side)].popup;
    if (menu.count() == 0 || !isShown())
        return;
    m_openSide = side;
    m_highlight = -1;
    moveHighlight(1);
    WindowParams spec;
    spec.kind = WindowKind::Bar;
    spec.title = "SoftkeyPopup";
    spec.visible = true;
    spec.rect = Rect::fromSize(0, 0, 1, 1); // placed by paintPopup
    spec.proc = [this](WindowId, MsgId m, WParam w, LParam l) { return popupProc(m, w, l); };
    m_popupWindow = m_windows->createWindow(std::move(spec));
    if (m_popupWindow == 0) {
        m_openSide = -1;
        m_highlight = -1;
        return;
    }
    paintPopup();
}

void SoftkeyBar::paintPopup()
{
    if (!isPopupOpen() || m_popupWindow == 0 || !alive())
        return;
    Menu& menu = *m_keys[static_cast<std::size_t>(m_openSide)].popup;
    if (m_highlight >= menu.count() || (m_highlight >= 0 && !menu.entry(m_highlight)->selectable())) {
        m_highlight = -1;
        moveHighlight(1);
    }
    const Rect bar = rect();
    const Size screen = m_windows->display().size();
    const Size size = SoftkeyBarPainter::popupSize(menu, {screen.width, std::max(bar.top, 1)});
    const int left = m_openSide == kLeft ? 0 : screen.width - size.width;
    m_windows->moveWindow(m_popupWindow, Rect{left, bar.top - size.height, left + size.width, bar.top});
    if (Window* w = m_windows->window(m_popupWindow))
        SoftkeyBarPainter::paintPopup(w->surface(), menu, m_highlight);
}

void SoftkeyBar::moveHighlight(int step)
{
    if (!isPopupOpen())
        return;
    const Menu& menu = *m_keys[static_cast<std::size_t>(m_openSide)].popup;
    const int n = menu.count();
    if (n == 0)
        return;
    const int start = m_highlight >= 0 ? m_highlight : (step > 0 ? -1 : n);
    for (int i = 1; i <= n; ++i) {
        const int p = ((start + step * i) % n + n) % n;
        if (menu.entry(p)->selectable()) {
            m_highlight = p;
            return;
        }
    }
}

bool SoftkeyBar::popupKey(int virtualKey)
{
    if (!isPopupOpen())
        return false;
    switch (virtualKey) {
    case vk::Up:
        moveHighlight(-1);
        paintPopup();
        return true;
    case vk::Down:
        moveHighlight(1);
        paintPopup();
        return true;
    case vk::Return:
    case vk::Select:
        choose(m_highlight);
        return true;
    case vk::Back:
    case vk::Escape:
    case vk::F1:
    case vk::F2:
        closePopup();
        return true;
    default:
        return false;
    }
}

bool SoftkeyBar::choose(int position)
{
    if (!isPopupOpen())
        return false;
    const MenuEntry* e = m_keys[static_cast<std::size_t>(m_openSide)].popup->entry(position);
    if (!e || !e->enabled())
        return false;
    const std::uint16_t id = e->id;
    closePopup();
    EventLoop::instance().post(m_owner, msg::Command, id, 0);
    return true;
}

void SoftkeyBar::closePopup()
{
    if (m_popupWindow != 0 && alive())
        m_windows->destroyWindow(m_popupWindow);
    m_popupWindow = 0;
    m_openSide = -1;
    m_highlight = -1;
}

SoftkeyBar::PaintHold::PaintHold()
{
    ++g_paintHolds;
}

SoftkeyBar::PaintHold::~PaintHold()
{
    if (--g_paintHolds > 0)
        return;
    std::vector<std::uint64_t> held;
    held.swap(g_heldPaints);
    for (const std::uint64_t serial : held) {
        if (SoftkeyBar* bar = SoftkeyBarHost::find(serial))
            bar->redraw();
    }
}

void SoftkeyBar::redraw()
{
    if (!alive())
        return;
    if (g_paintHolds > 0) {
        if (std::find(g_heldPaints.begin(), g_heldPaints.end(), m_serial) == g_heldPaints.end())
            g_heldPaints.push_back(m_serial);
        return;
    }
    if (Window* w = m_windows->window(m_window))
        SoftkeyBarPainter::paintBar(w->surface(), m_keys);
    paintPopup();
}

LResult SoftkeyBar::barProc(MsgId message, WParam, LParam lParam)
{
    switch (message) {
    case msg::Paint:
        redraw();
        return 0;
    case msg::LButtonDown: {
        const int width = rect().width();
        press(pointerX(lParam) < width / 2 ? kLeft : kRight);
        return 0; // `this` may be gone
    }
    default:
        return 0;
    }
}

LResult SoftkeyBar::popupProc(MsgId message, WParam, LParam lParam)
{
    switch (message) {
    case msg::Paint:
        paintPopup();
        return 0;
    case msg::LButtonDown:
        if (isPopupOpen())
            choose(SoftkeyBarPainter::entryAt(*m_keys[static_cast<std::size_t>(m_openSide)].popup, pointerY(lParam)));
        return 0;
    default:
        return 0;
    }
}

} // namespace plat
