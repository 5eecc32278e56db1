#pragma once

#include "platform/gfx/DrawContext.h"

namespace plat {

// Restores a context's clip, font, colours, background mode, pen and current point
// when the scope ends.
class DrawStateGuard {
public:
    explicit DrawStateGuard(DrawContext& dc)
        : m_dc(dc)
        , m_saved(dc.state())
    {
    }
    ~DrawStateGuard() { m_dc.setState(m_saved); }
    DrawStateGuard(const DrawStateGuard&) = delete;
    DrawStateGuard& operator=(const DrawStateGuard&) = delete;

private:
    DrawContext& m_dc;
    DrawState m_saved;
};

} // namespace plat
