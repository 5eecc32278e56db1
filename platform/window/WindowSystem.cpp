/*
 * Keeps each window under one id in two places, the event loop and the registry, so creating and
 * destroying must touch both. Loop messages come in through route(), which takes out the two
 * internal requests and hands the rest to the window's current procedure. Pictures go from the
 * window surfaces, in stacking order, through the presenter's composition to the backend;
 * submitted frames take a shorter path that recomposes only the area they cover. A rotation of the
 * display comes back through the observer set in the constructor and places the windows again.
 */
#include "platform/window/WindowSystem.h"

#include "platform/gfx/PngEncoder.h"
#include "platform/window/Compositor.h"
#include "platform/window/RotationPlacement.h"
#include "platform/window/WindowStacking.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace plat {

namespace {
std::atomic<WindowSystem*> g_current{nullptr};
} // namespace

WindowSystem::WindowSystem(std::unique_ptr<WindowBackend> backend, DisplayConfig display)
    : m_backend(std::move(backend))
    , m_display(display)
{
    [[maybe_unused]] WindowSystem* previous = g_current.exchange(this);
    assert(previous == nullptr && "one window system at a time");
    m_display.setObserver([this](Size before) { onRotated(before); });
}

// Teardown order matters. The loop's window procedures capture this object, so they go first; the
// loop's pointer to the backend's waiter is cleared before the backend is destroyed. current()
// keeps answering this object until the backend is gone.
WindowSystem::~WindowSystem()
{
    auto& loop = EventLoop::instance();
    m_registry.forEach([&loop](const Window& w) { loop.destroyWindow(w.id()); });
    m_registry.clear();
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

WindowId WindowSystem::createWindow(WindowParams spec)
{
    // Opaque white, used for a window that names no class; a named class must be registered and
    // supplies its own colour.
    std::uint32_t background = 0xFFFFFFFF;
    if (!spec.className.empty()) {
        const WindowClass* cls = m_registry.findClass(spec.className);
        if (!cls)
            return 0;
        background = cls->background;
    }
    if (spec.kind == WindowKind::Main && m_registry.mainWindow() != 0)
        return 0;
    if (spec.kind == WindowKind::Main && spec.rect.isEmpty())
        spec.rect = m_display.workArea();

    auto& loop = EventLoop::instance();
    // Created without a procedure because the lambda below needs the id this call returns. The
    // loop keeps that lambda for the window's life, and setProc() changes only what route() looks
    // up.
    WindowId id = loop.createWindow(nullptr);
    loop.setWindowProc(id, [this, id](WindowId w, MsgId m, WParam wp, LParam lp) -> LResult {
        (void)w;
        return route(id, m, wp, lp);
    });
    // The spec has been moved from after this call, so the lines below read the kind, title and
    // rect from the registered window.
    const Window& w = m_registry.add(id, std::move(spec), background);
    // Tells the mailbox the size that pictureSize() answers on other threads; moveWindow() must
    // repeat this on every resize.
    m_frames.noteSize(id, w.rect());
    if (w.kind() == WindowKind::Main) {
        m_registry.setMainWindow(id);
        m_backend->setTitle(w.title());
        trace("main-window " + w.className() + " " + w.title());
    }
    return id;
}

bool WindowSystem::destroyWindow(WindowId id)
{
    if (!m_registry.find(id))
        return false;
    EventLoop::instance().destroyWindow(id);
    m_registry.remove(id);
    m_frames.forget(id);
    m_input.forget(id);
    return true;
}

bool WindowSystem::moveWindow(WindowId id, const Rect& rect)
{
    Window* w = window(id);
    if (!w)
        return false;
    // A pure move keeps the painted surface: 100x50 going from (0, 0) to (10, 10) needs no Paint,
    // while a change to 100x60 does.
    const bool resized = rect.width() != w->rect().width() || rect.height() != w->rect().height();
    WindowRegistry::place(*w, rect);
    if (resized) {
        m_frames.noteSize(id, rect);
        invalidate(id);
    }
    return true;
}

bool WindowSystem::showWindow(WindowId id, bool visible)
{
    Window* w = window(id);
    if (!w)
        return false;
    WindowRegistry::show(*w, visible);
    return true;
}

bool WindowSystem::raiseWindow(WindowId id)
{
    Window* w = window(id);
    if (!w)
        return false;
    m_registry.raise(*w);
    return true;
}

bool WindowSystem::setTitle(WindowId id, std::string title)
{
    Window* w = window(id);
    if (!w)
        return false;
    WindowRegistry::setTitle(*w, std::move(title));
    if (id == m_registry.mainWindow())
        m_backend->setTitle(w->title());
    return true;
}

std::shared_ptr<WindowProc> WindowSystem::setProc(WindowId id, WindowProc proc)
{
    Window* w = window(id);
    if (!w)
        return nullptr;
    // Fetched before the replacement, so a new procedure can pass messages on to the old one.
    auto previous = w->proc();
    WindowRegistry::setProc(*w, std::move(proc));
    return previous;
}

void WindowSystem::updateWindow(WindowId id)
{
    if (!window(id))
        return;
    // Validated before Paint is sent, so an invalidate made while painting stays pending instead
    // of being dropped.
    EventLoop::instance().validate(id);
    EventLoop::instance().send(id, msg::Paint);
}

std::optional<Point> WindowSystem::clientToScreen(WindowId id, Point p) const
{
    return WindowStacking::clientToScreen(m_registry, id, p);
}

std::vector<const Window*> WindowSystem::stackingOrder() const
{
    return WindowStacking::order(m_registry);
}

WindowId WindowSystem::hitTest(Point p) const
{
    return WindowStacking::hitTest(m_registry, m_display, p);
}

const Surface& WindowSystem::screen()
{
    return m_presenter.compose(Compositor::layers(m_display, stackingOrder()), m_display.size());
}

std::optional<std::uint32_t> WindowSystem::screenPixel(Point p) const
{
    // Works from the layers alone and leaves the presenter's last composition untouched.
    return Compositor::pixelAt(Compositor::layers(m_display, stackingOrder()), m_display.size(), p);
}

bool WindowSystem::screenshot(const std::filesystem::path& path)
{
    return writePngFile(path, screen(), PngFormat::Rgb);
}

void WindowSystem::present(bool force)
{
    const Surface& composed = screen();
    // Offers the whole screen as the region to present, since any window may have changed since
    // the last composition.
    m_presenter.present(*m_backend, force, Rect::fromSize(0, 0, composed.width(), composed.height()));
}

void WindowSystem::keyPress(int virtualKey)
{
    keyDown(virtualKey);
    keyUp(virtualKey);
}

WindowId WindowSystem::tap(Point screenPoint)
{
    WindowId hit = pointerDown(screenPoint);
    pointerUp(screenPoint);
    // The answer is the window hit on the way down, even if handling the release changes what lies
    // there.
    return hit;
}

bool WindowSystem::requestClose()
{
    return EventLoop::instance().post(m_registry.mainWindow(), msg::Close);
}

bool WindowSystem::requestActivate()
{
    // The main window's id is only read here; a stale id makes the post fail harmlessly.
    return EventLoop::instance().post(m_registry.mainWindow(), kActivateRequest);
}

// Runs on the UI thread, reached through route(). Dropping the foreground override makes
// foreground() answer the main window again, and Activate is posted rather than sent, so the
// window's procedure sees it in a later turn of the loop.
void WindowSystem::onActivateRequest()
{
    m_backend->raise();
    m_foreground.reset();
    trace("raise");
    EventLoop::instance().post(m_registry.mainWindow(), msg::Activate, activate::Active, 0);
}

ForegroundWindow WindowSystem::foreground() const
{
    // An override wins even when the main window is hidden or does not exist.
    if (m_foreground)
        return *m_foreground;
    const Window* main = window(m_registry.mainWindow());
    if (!main || !main->visible())
        return {};
    return {main->rect(), main->title()};
}

// The display already has its new size here and `before` is the old one: turning 240x320 gives
// before 240x320 and m_display.size() 320x240. Moving windows inside forEach() is allowed because
// none is added or removed.
void WindowSystem::onRotated(Size before)
{
    m_registry.forEach([&](const Window& w) {
        const Rect target = RotationPlacement::placeAfter(w, before, m_display);
        if (target != w.rect())
            moveWindow(w.id(), target);
    });
    // A backend not opened yet gets the current size from open().
    if (m_opened)
        m_backend->screenResized(m_display.size());
    trace("rotate " + std::to_string(m_display.rotation()));
    if (m_registry.mainWindow() != 0)
        EventLoop::instance().post(m_registry.mainWindow(), msg::SettingChange, kSettingDisplayRotated, 0);
}

void WindowSystem::surfaceChanged(WindowId id)
{
    const Window* w = window(id);
    // A hidden window's new picture waits in its surface until a later composition shows the
    // window.
    if (w && w->visible())
        present();
}

bool WindowSystem::submitFrame(WindowId id, Surface frame)
{
    return m_frames.submit(id, std::move(frame), m_registry.mainWindow(), kFramesReady);
}

void WindowSystem::onFramesReady()
{
    std::map<WindowId, Surface> frames = m_frames.take();
    std::vector<const Surface*> changed;
    for (auto& [id, frame] : frames) {
        // The window may have been destroyed between the submission and this message; its frame is
        // then discarded.
        Window* w = window(id);
        if (!w)
            continue;
        // A frame of matching size is moved in without copying pixels. Otherwise it is scaled into
        // the existing surface, so the surface keeps the window's size whatever the sender
        // delivers.
        if (frame.width() == w->surface().width() && frame.height() == w->surface().height())
            w->surface() = std::move(frame);
        else
            FrameMailbox::scaleInto(frame, w->surface());
        if (w->visible())
            changed.push_back(&w->surface());
    }
    if (changed.empty())
        return;
    // Only where the new pictures show is composed again; the rest of the
    // screen is as the last composition left it.
    const auto layers = Compositor::layers(m_display, stackingOrder());
    // Grows to one rectangle around the visible parts of all changed layers. A 200x100 surface at
    // (10, 40) covers y 40 to 140; a clip ending at y 120 leaves 80 rows of it.
    Rect region;
    for (const auto& layer : layers) {
        if (layer.surface && std::find(changed.begin(), changed.end(), layer.surface) != changed.end())
            region = region.united(layer.clip.intersected(Rect::fromSize(
                layer.origin.x, layer.origin.y, layer.surface->width(), layer.surface->height())));
    }
    if (region.isEmpty())
        return;
    m_presenter.compose(layers, m_display.size(), region);
    m_presenter.present(*m_backend, false, region);
}

LResult WindowSystem::route(WindowId id, MsgId message, WParam wParam, LParam lParam)
{
    const WindowId main = m_registry.mainWindow();
    // Both internal messages are recognised only on the main window; the same numbers sent to
    // another window reach its procedure.
    if (id == main && message == kActivateRequest) {
        onActivateRequest();
        return 0;
    }
    if (id == main && message == kFramesReady) {
        onFramesReady();
        return 0;
    }
    Window* w = window(id);
    if (!w)
        return 0;
    // This shared pointer keeps the procedure alive during the call, even if it destroys its own
    // window.
    auto proc = w->proc();
    if (!proc || !*proc)
        return defaultProc(id, message, wParam, lParam);
    return (*proc)(id, message, wParam, lParam);
}

LResult WindowSystem::defaultProc(WindowId, MsgId, WParam, LParam)
{
    return 0;
}

} // namespace plat
