#include "platform/window/ScreenPresenter.h"

namespace plat {

const Surface& ScreenPresenter::compose(const std::vector<Compositor::Layer>& layers, Size size)
{
    Compositor::compose(layers, size, m_screen);
    return m_screen;
}

void ScreenPresenter::compose(const std::vector<Compositor::Layer>& layers, Size size, const Rect& region)
{
    Compositor::compose(layers, size, m_screen, region);
}

void ScreenPresenter::present(WindowBackend& backend, bool force, const Rect& region)
{
    if (force || m_presented.width() != m_screen.width() || m_presented.height() != m_screen.height()) {
        // The picture goes out before its copy is kept: the first time, that
        // copy is a new buffer to allocate and fill.
        backend.present(m_screen, {Rect::fromSize(0, 0, m_screen.width(), m_screen.height())});
        m_presented = m_screen;
        return;
    }
    const std::vector<Rect> damage = Compositor::damage(m_presented, m_screen, region);
    if (damage.empty())
        return;
    Compositor::copyRects(m_screen, damage, m_presented);
    backend.present(m_presented, damage);
}

} // namespace plat
