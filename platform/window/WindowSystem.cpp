#include "platform/window/WindowSystem.h"

#include "platform/core/KeyState.h"
#include "platform/gfx/PngEncoder.h"
#include "platform/window/KeyData.h"
#include "platform/window/Compositor.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <fstream>

namespace plat {

namespace {
std::atomic<WindowSystem*> g_current{nullptr};

int band(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Main:
        return 0;
    case WindowKind::Child:
        return 1;
    case WindowKind::TopMost:
        return 2;
    case WindowKind::Bar:
        return 3;
    }
    return 0;
}

} // namespace

WindowSystem::WindowSystem(std::unique_ptr<WindowBackend> backend, DisplayConfig display)
    : m_backend(std::move(backend))
    , m_display(display)
{
    [[maybe_unused]] WindowSystem* previous = g_current.exchange(this);
    assert(previous == nullptr && "one window system at a time");
    m_display.setObserver([this](Size before) { onRotated(before); });
}

WindowSystem::~WindowSystem()
{
    auto& loop = EventLoop::instance();
    for (auto& [id, w] : m_windows)
        loop.destroyWindow(id);
    m_windows.clear();
    if (m_opened && m_backend->waiter())
        loop.setWaiter(nullptr);
    m_backend.reset();
    g_current.store(nullptr);
}

WindowSystem* WindowSystem::current()
{
    return g_current.load();
}

bool WindowSystem::open()
{
    if (m_opened)
        return true;
    if (!m_backend->open(*this, m_display.size()))
        return false;
    m_opened = true;
    if (Waiter* w = m_backend->waiter())
        EventLoop::instance().setWaiter(w);
    return true;
}

std::uint16_t WindowSystem::registerClass(const WindowClass& windowClass)
{
    if (windowClass.name.empty() || m_classes.count(windowClass.name) != 0 || m_nextAtom == 0)
        return 0;
    m_classes.emplace(windowClass.name, windowClass);
    return m_nextAtom++;
}

bool WindowSystem::isClassRegistered(const std::string& name) const
{
    return m_classes.count(name) != 0;
}

WindowId WindowSystem::createWindow(WindowSpec spec)
{
    std::uint32_t background = 0xFFFFFFFF;
    if (!spec.className.empty()) {
        auto cls = m_classes.find(spec.className);
        if (cls == m_classes.end())
            return 0;
        background = cls->second.background;
    }
    if (spec.kind == WindowKind::Main && m_main != 0)
        return 0;
    if (spec.kind == WindowKind::Main && spec.rect.isEmpty())
        spec.rect = m_display.workArea();

    auto& loop = EventLoop::instance();
    WindowId id = loop.createWindow(nullptr);
    loop.setWindowProc(id, [this, id](WindowId w, MsgId m, WParam wp, LParam lp) -> LResult {
        (void)w;
        return route(id, m, wp, lp);
    });
    auto window = std::make_unique<Window>(id, spec.kind, spec.className, spec.title, background);
    window->setRect(spec.rect);
    window->m_visible = spec.visible;
    window->m_z = m_nextZ++;
    if (spec.proc)
        window->setProc(std::move(spec.proc));
    m_windows.emplace(id, std::move(window));
    notePictureSize(id, spec.rect);
    if (spec.kind == WindowKind::Main) {
        m_main = id;
        m_backend->setTitle(spec.title);
        trace("main-window " + spec.className + " " + spec.title);
    }
    return id;
}

bool WindowSystem::destroyWindow(WindowId id)
{
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return false;
    EventLoop::instance().destroyWindow(id);
    // A procedure of this window may be running: its shared copy keeps it alive.
    m_windows.erase(it);
    {
        std::lock_guard lock(m_frameMutex);
        m_pictureSizes.erase(id);
    }
    if (m_main == id)
        m_main = 0;
    if (m_focus == id)
        m_focus = 0;
    if (m_captured == id)
        m_captured = 0;
    return true;
}

Window* WindowSystem::window(WindowId id)
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

const Window* WindowSystem::window(WindowId id) const
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

WindowId WindowSystem::findWindow(const std::string& className, const std::string& title) const
{
    for (const auto& [id, w] : m_windows) {
        if (w->className() == className && w->title() == title)
            return id;
    }
    return 0;
}

bool WindowSystem::moveWindow(WindowId id, const Rect& rect)
{
    Window* w = window(id);
    if (!w)
        return false;
    const bool resized = rect.width() != w->rect().width() || rect.height() != w->rect().height();
    w->setRect(rect);
    if (resized) {
        notePictureSize(id, rect);
        invalidate(id);
    }
    return true;
}

void WindowSystem::notePictureSize(WindowId id, const Rect& rect)
{
    std::lock_guard lock(m_frameMutex);
    m_pictureSizes[id] = Size{std::max(rect.width(), 0), std::max(rect.height(), 0)};
}

Size WindowSystem::pictureSize(WindowId id) const
{
    std::lock_guard lock(m_frameMutex);
    auto it = m_pictureSizes.find(id);
    return it == m_pictureSizes.end() ? Size{} : it->second;
}

bool WindowSystem::showWindow(WindowId id, bool visible)
{
    Window* w = window(id);
    if (!w)
        return false;
    w->m_visible = visible;
    return true;
}

bool WindowSystem::raiseWindow(WindowId id)
{
    Window* w = window(id);
    if (!w)
        return false;
    w->m_z = m_nextZ++;
    return true;
}

bool WindowSystem::setTitle(WindowId id, std::string title)
{
    Window* w = window(id);
    if (!w)
        return false;
    w->m_title = std::move(title);
    if (id == m_main)
        m_backend->setTitle(w->m_title);
    return true;
}

std::shared_ptr<WindowProc> WindowSystem::setProc(WindowId id, WindowProc proc)
{
    Window* w = window(id);
    if (!w)
        return nullptr;
    auto previous = w->proc();
    w->setProc(std::move(proc));
    return previous;
}

void WindowSystem::updateWindow(WindowId id)
{
    if (!window(id))
        return;
    EventLoop::instance().validate(id);
    EventLoop::instance().send(id, msg::Paint);
}

std::optional<Point> WindowSystem::clientToScreen(WindowId id, Point p) const
{
    const Window* w = window(id);
    if (!w)
        return std::nullopt;
    Point origin{w->rect().left, w->rect().top};
    if (w->kind() == WindowKind::Child || w->kind() == WindowKind::TopMost) {
        const Window* main = window(m_main);
        if (!main)
            return std::nullopt;
        origin.x += main->rect().left;
        origin.y += main->rect().top;
    }
    return Point{p.x + origin.x, p.y + origin.y};
}

std::vector<const Window*> WindowSystem::stackingOrder() const
{
    std::vector<const Window*> out;
    for (const auto& [id, w] : m_windows) {
        if (w->visible())
            out.push_back(w.get());
    }
    std::sort(out.begin(), out.end(), [](const Window* a, const Window* b) {
        const int ba = band(a->kind()), bb = band(b->kind());
        return ba != bb ? ba < bb : a->z() < b->z();
    });
    return out;
}

WindowId WindowSystem::hitTest(Point p) const
{
    if (!m_display.bounds().contains(p.x, p.y))
        return 0;
    if (m_display.taskBarVisible() && m_display.taskBarRect().contains(p.x, p.y))
        return 0;
    const auto stacked = stackingOrder();
    const Window* main = nullptr;
    for (const Window* w : stacked) {
        if (w->kind() == WindowKind::Main)
            main = w;
    }
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        const Window* w = *it;
        Rect onScreen = w->rect();
        if (w->kind() == WindowKind::Child || w->kind() == WindowKind::TopMost) {
            if (!main)
                continue;
            onScreen = onScreen.translated(main->rect().left, main->rect().top).intersected(main->rect());
        }
        if (onScreen.contains(p.x, p.y))
            return w->id();
    }
    return 0;
}

const Surface& WindowSystem::screen()
{
    Compositor::compose(Compositor::layers(m_display, stackingOrder()), m_display.size(), m_screen);
    return m_screen;
}

std::optional<std::uint32_t> WindowSystem::screenPixel(Point p) const
{
    return Compositor::pixelAt(Compositor::layers(m_display, stackingOrder()), m_display.size(), p);
}

bool WindowSystem::screenshot(const std::filesystem::path& path)
{
    return writePngFile(path, screen(), PngFormat::Rgb);
}

void WindowSystem::present(bool force)
{
    screen();
    presentChanges(force, Rect::fromSize(0, 0, m_screen.width(), m_screen.height()));
}

void WindowSystem::presentChanges(bool force, const Rect& region)
{
    std::vector<Rect> damage;
    if (force || m_presented.width() != m_screen.width() || m_presented.height() != m_screen.height()) {
        m_presented = m_screen;
        damage.push_back(Rect::fromSize(0, 0, m_screen.width(), m_screen.height()));
    } else {
        damage = Compositor::damage(m_presented, m_screen, region);
        if (damage.empty())
            return;
        Compositor::copyRects(m_screen, damage, m_presented);
    }
    m_backend->present(m_presented, damage);
}

WindowId WindowSystem::focus() const
{
    if (m_focus != 0 && m_windows.count(m_focus) != 0)
        return m_focus;
    return m_main;
}

void WindowSystem::keyDown(int virtualKey, std::uint16_t repeat)
{
    const bool wasDown = KeyState::isDown(virtualKey);
    KeyState::setDown(virtualKey, true);
    if (WindowId target = focus())
        EventLoop::instance().post(target, msg::KeyDown, static_cast<WParam>(virtualKey),
                                   keydata::make(repeat, wasDown, false));
}

void WindowSystem::keyUp(int virtualKey)
{
    KeyState::setDown(virtualKey, false);
    if (WindowId target = focus())
        EventLoop::instance().post(target, msg::KeyUp, static_cast<WParam>(virtualKey), keydata::make(1, true, true));
}

void WindowSystem::keyPress(int virtualKey)
{
    keyDown(virtualKey);
    keyUp(virtualKey);
}

WParam WindowSystem::pointerKeys(bool buttonDown) const
{
    WParam keys = buttonDown ? WParam{mousekey::LeftButton} : WParam{0};
    if (KeyState::isDown(vk::Shift))
        keys |= mousekey::Shift;
    if (KeyState::isDown(vk::Control))
        keys |= mousekey::Control;
    return keys;
}

bool WindowSystem::postPointer(WindowId target, MsgId message, Point screenPoint, bool buttonDown)
{
    auto origin = clientToScreen(target, {0, 0});
    if (!origin)
        return false;
    const Point client{screenPoint.x - origin->x, screenPoint.y - origin->y};
    return EventLoop::instance().post(target, message, pointerKeys(buttonDown), makeLong(client.x, client.y));
}

WindowId WindowSystem::pointerDown(Point screenPoint)
{
    m_captured = hitTest(screenPoint);
    if (m_captured != 0)
        postPointer(m_captured, msg::LButtonDown, screenPoint, true);
    return m_captured;
}

void WindowSystem::pointerMove(Point screenPoint)
{
    if (m_captured != 0)
        postPointer(m_captured, msg::MouseMove, screenPoint, true);
}

void WindowSystem::pointerUp(Point screenPoint)
{
    if (m_captured != 0)
        postPointer(m_captured, msg::LButtonUp, screenPoint, false);
    m_captured = 0;
}

WindowId WindowSystem::tap(Point screenPoint)
{
    WindowId hit = pointerDown(screenPoint);
    pointerUp(screenPoint);
    return hit;
}

bool WindowSystem::requestClose()
{
    return EventLoop::instance().post(m_main.load(), msg::Close);
}

bool WindowSystem::requestActivate()
{
    // m_main is only read here; a stale id makes the post fail harmlessly.
    return EventLoop::instance().post(m_main, kActivateRequest);
}

void WindowSystem::onActivateRequest()
{
    m_backend->raise();
    m_foreground.reset();
    trace("raise");
    EventLoop::instance().post(m_main, msg::Activate, activate::Active, 0);
}

ForegroundWindow WindowSystem::foreground() const
{
    if (m_foreground)
        return *m_foreground;
    const Window* main = window(m_main);
    if (!main || !main->visible())
        return {};
    return {main->rect(), main->title()};
}

void WindowSystem::onRotated(Size before)
{
    const Rect oldBounds = Rect::fromSize(0, 0, before.width, before.height);
    const Rect oldWorkArea{0, Display::kTaskBarHeight, before.width, before.height - Display::kSoftKeyBarHeight};
    const Rect oldStrip{0, before.height - Display::kSoftKeyBarHeight, before.width, before.height};
    // Windows that filled a place the shell manages follow it, as the phone's
    // shell resizes them; the application moves everything else itself.
    for (auto& [id, w] : m_windows) {
        Rect target = w->rect();
        if (w->kind() == WindowKind::Main && w->rect() == oldWorkArea)
            target = m_display.workArea();
        else if (w->kind() == WindowKind::Main && w->rect() == oldBounds)
            target = m_display.bounds();
        else if (w->kind() == WindowKind::Bar && w->rect() == oldStrip)
            target = m_display.softKeyStripRect();
        if (target != w->rect())
            moveWindow(id, target);
    }
    if (m_opened)
        m_backend->screenResized(m_display.size());
    trace("rotate " + std::to_string(m_display.rotation()));
    if (m_main != 0)
        EventLoop::instance().post(m_main, msg::SettingChange, kSettingDisplayRotated, 0);
}

void WindowSystem::surfaceChanged(WindowId id)
{
    const Window* w = window(id);
    if (w && w->visible())
        present();
}

bool WindowSystem::submitFrame(WindowId id, Surface frame)
{
    {
        std::lock_guard lock(m_frameMutex);
        m_frames[id] = std::move(frame);
    }
    if (m_framePosted.exchange(true))
        return true;
    if (EventLoop::instance().post(m_main.load(), kFramesReady))
        return true;
    m_framePosted.store(false);
    return false;
}

namespace {
// Nearest-neighbour copy of `from` over the whole of `to`.
void scaleInto(const Surface& from, Surface& to)
{
    if (from.empty() || to.empty())
        return;
    for (int y = 0; y < to.height(); ++y) {
        const std::uint32_t* src = from.row(static_cast<int>(static_cast<std::int64_t>(y) * from.height() / to.height()));
        std::uint32_t* dst = to.row(y);
        for (int x = 0; x < to.width(); ++x)
            dst[x] = src[static_cast<std::int64_t>(x) * from.width() / to.width()];
    }
}
} // namespace

void WindowSystem::onFramesReady()
{
    std::map<WindowId, Surface> frames;
    {
        std::lock_guard lock(m_frameMutex);
        frames.swap(m_frames);
        m_framePosted.store(false);
    }
    std::vector<const Surface*> changed;
    for (auto& [id, frame] : frames) {
        Window* w = window(id);
        if (!w)
            continue;
        if (frame.width() == w->surface().width() && frame.height() == w->surface().height())
            w->surface() = std::move(frame);
        else
            scaleInto(frame, w->surface());
        if (w->visible())
            changed.push_back(&w->surface());
    }
    if (changed.empty())
        return;
    // Only where the new pictures show is composed again; the rest of the
    // screen is as the last composition left it.
    const auto layers = Compositor::layers(m_display, stackingOrder());
    Rect region;
    for (const auto& layer : layers) {
        if (layer.surface && std::find(changed.begin(), changed.end(), layer.surface) != changed.end())
            region = region.united(layer.clip.intersected(Rect::fromSize(
                layer.origin.x, layer.origin.y, layer.surface->width(), layer.surface->height())));
    }
    if (region.isEmpty())
        return;
    Compositor::compose(layers, m_display.size(), m_screen, region);
    presentChanges(false, region);
}

LResult WindowSystem::route(WindowId id, MsgId message, WParam wParam, LParam lParam)
{
    if (id == m_main && message == kActivateRequest) {
        onActivateRequest();
        return 0;
    }
    if (id == m_main && message == kFramesReady) {
        onFramesReady();
        return 0;
    }
    Window* w = window(id);
    if (!w)
        return 0;
    auto proc = w->proc();
    if (!proc || !*proc)
        return defaultProc(id, message, wParam, lParam);
    return (*proc)(id, message, wParam, lParam);
}

LResult WindowSystem::defaultProc(WindowId, MsgId, WParam, LParam)
{
    return 0;
}

void WindowSystem::trace(const std::string& line)
{
    if (m_tracePath.empty())
        return;
    std::lock_guard lock(m_traceMutex);
    std::ofstream out(m_tracePath, std::ios::app);
    out << line << '\n';
}

} // namespace plat
