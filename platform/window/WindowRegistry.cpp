/*
 * Keeps window classes by name and windows by id. Each window is held through a pointer, so what
 * add() and find() hand out stays valid while other windows come and go, until that window itself
 * is removed. An id or atom of 0 stands for none.
 */
#include "platform/window/WindowRegistry.h"

namespace plat {

std::uint16_t WindowRegistry::registerClass(const WindowClass& windowClass)
{
    // 0 is the failure answer, so it can never be given out as an atom; a name already taken is
    // refused, not replaced.
    if (windowClass.name.empty() || m_classes.count(windowClass.name) != 0 || m_nextAtom == 0)
        return 0;
    m_classes.emplace(windowClass.name, windowClass);
    return m_nextAtom++;
}

bool WindowRegistry::isClassRegistered(const std::string& name) const
{
    return m_classes.count(name) != 0;
}

const WindowClass* WindowRegistry::findClass(const std::string& name) const
{
    auto cls = m_classes.find(name);
    return cls == m_classes.end() ? nullptr : &cls->second;
}

Window& WindowRegistry::add(WindowId id, WindowParams spec, std::uint32_t background)
{
    auto window = std::make_unique<Window>(id, spec.kind, spec.className, spec.title, background);
    // Sizes the surface and fills it with the background, so the window has pixels before its
    // procedure first draws.
    window->setRect(spec.rect);
    window->m_visible = spec.visible;
    // A later window takes a later place in the z count.
    window->m_z = m_nextZ++;
    if (spec.proc)
        window->setProc(std::move(spec.proc));
    // The id must be new: for one already present, emplace keeps the old window and that one is
    // returned.
    return *m_windows.emplace(id, std::move(window)).first->second;
}

bool WindowRegistry::remove(WindowId id)
{
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return false;
    // A procedure of this window may be running: its shared copy keeps it alive.
    m_windows.erase(it);
    // Otherwise the main id would name a window that no longer exists.
    if (m_main == id)
        m_main = 0;
    return true;
}

Window* WindowRegistry::find(WindowId id)
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

const Window* WindowRegistry::find(WindowId id) const
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

WindowId WindowRegistry::findWindow(const std::string& className, const std::string& title) const
{
    // Both texts must match exactly; among several matches the first in the map's order is
    // answered.
    for (const auto& [id, w] : m_windows) {
        if (w->className() == className && w->title() == title)
            return id;
    }
    return 0;
}

void WindowRegistry::clear()
{
    m_windows.clear();
}

} // namespace plat
