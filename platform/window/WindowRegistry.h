#pragma once

#include "platform/core/EventLoop.h"
#include "platform/window/Window.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowParams.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace plat {

// The registered window classes and the windows made of them, with the
// stacking counter that raising draws from. The UI thread owns every field
// except the main window's id, which any thread may read.
class WindowRegistry {
public:
    // Answers the class atom; 0 for an empty name or one already registered.
    std::uint16_t registerClass(const WindowClass& windowClass);
    bool isClassRegistered(const std::string& name) const;
    // Null when the class is not registered.
    const WindowClass* findClass(const std::string& name) const;

    // Takes the window made for `spec` (whose rect is already its place) on
    // top of its band.
    Window& add(WindowId id, WindowParams spec, std::uint32_t background);
    // False when there is no such window.
    bool remove(WindowId id);
    Window* find(WindowId id);
    const Window* find(WindowId id) const;
    WindowId findWindow(const std::string& className, const std::string& title) const;
    // Calls f(const Window&) for every window, in id order; f may move or
    // change windows through the registry, but not add or remove one.
    template<class F>
    void forEach(F&& f) const
    {
        for (const auto& [id, w] : m_windows)
            f(*w);
    }
    // Forgets every window; the main window's id stays.
    void clear();

    WindowId mainWindow() const { return m_main.load(); }
    void setMainWindow(WindowId id) { m_main = id; }

    static void place(Window& w, const Rect& rect) { w.setRect(rect); }
    static void show(Window& w, bool visible) { w.m_visible = visible; }
    static void setTitle(Window& w, std::string title) { w.m_title = std::move(title); }
    static void setProc(Window& w, WindowProc proc) { w.setProc(std::move(proc)); }
    // Top of its band.
    void raise(Window& w) { w.m_z = m_nextZ++; }

private:
    std::map<std::string, WindowClass> m_classes;
    std::uint16_t m_nextAtom = 0xC000;
    std::map<WindowId, std::unique_ptr<Window>> m_windows;
    std::uint64_t m_nextZ = 1;
    std::atomic<WindowId> m_main{0}; // read by WindowSystem::requestActivate() on any thread
};

} // namespace plat
