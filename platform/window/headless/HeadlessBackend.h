#pragma once

#include "platform/window/WindowBackend.h"

#include <cstddef>
#include <vector>

namespace plat {

// No display: the screen exists only as the composited image, read through
// the WindowSystem (screen(), screenPixel(), screenshot()); input is injected
// through the WindowSystem's input calls. Leaves the loop's waiter alone, so
// a HeadlessPump keeps driving virtual time.
class HeadlessBackend final : public WindowBackend {
public:
    bool open(WindowSystem&, Size screen) override
    {
        m_screenSize = screen;
        return true;
    }
    void present(const Surface&, const std::vector<Rect>& damage) override
    {
        ++m_presents;
        m_lastDamage = damage;
    }
    void raise() override { ++m_raises; }
    void screenResized(Size screen) override { m_screenSize = screen; }
    void setTitle(const std::string&) override {}
    Waiter* waiter() override { return nullptr; }
    bool isHeadless() const override { return true; }

    std::size_t presents() const { return m_presents; }
    std::size_t raises() const { return m_raises; }
    // What the last present said had changed.
    const std::vector<Rect>& lastDamage() const { return m_lastDamage; }
    Size screenSize() const { return m_screenSize; }

private:
    std::size_t m_presents = 0;
    std::size_t m_raises = 0;
    std::vector<Rect> m_lastDamage;
    Size m_screenSize;
};

} // namespace plat
