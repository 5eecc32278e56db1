/*
 * Builds a window and changes its rect, remaking the surface only when its size changes.
 */
#include "platform/window/Window.h"

#include <algorithm>

namespace plat {

Window::Window(WindowId id, WindowKind kind, std::string className, std::string title, std::uint32_t background)
    : m_id(id)
    , m_kind(kind)
    , m_className(std::move(className))
    , m_title(std::move(title))
    , m_background(background)
{
}

void Window::setRect(const Rect& rect)
{
    // Moving from 0,0,10,10 to 5,5,15,15 keeps the pixels; an empty surface is always remade.
    const bool resized = rect.width() != m_rect.width() || rect.height() != m_rect.height() || m_surface.empty();
    m_rect = rect;
    if (resized) {
        // An inverted rect gives a size of 0, not a negative one.
        m_surface.resize(std::max(0, rect.width()), std::max(0, rect.height()));
        m_surface.fill(m_background);
    }
}

} // namespace plat
