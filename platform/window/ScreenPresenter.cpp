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
    backend.present(m_presented, damage);
}

} // namespace plat
