/*
 * Derives the screen's size and fixed areas from the natural size and the current rotation on each
 * call, so a rotation needs no stored rectangles updated.
 */
#include "platform/window/Display.h"

namespace plat {

Display::Display(DisplayConfig config)
    : m_config(config)
{
}

Size Display::size() const
{
    const Size n = m_config.naturalSize;
    if (m_rotation == rotation::By90 || m_rotation == rotation::By270)
        return {n.height, n.width};
    return n;
}

bool Display::setRotation(unsigned value)
{
    // Combined bits are refused even when each is supported: 3 is By90 and By180 together.
    const bool single = value == rotation::By90 || value == rotation::By180 || value == rotation::By270;
    if (value != rotation::None && (!single || (m_config.supportedRotations & value) == 0))
        return false;
    if (value == m_rotation)
        return true;
    // Taken before the change, because size() depends on m_rotation.
    const Size before = size();
    m_rotation = value;
    if (m_observer)
        m_observer(before);
    return true;
}

Rect Display::softKeyStripRect() const
{
    const Size s = size();
    return {0, s.height - kSoftKeyBarHeight, s.width, s.height};
}

Rect Display::workArea() const
{
    const Size s = size();
    return {0, kTaskBarHeight, s.width, s.height - kSoftKeyBarHeight};
}

} // namespace plat
