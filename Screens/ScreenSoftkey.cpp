/*
 * Creates a screen's soft-key bar and adds items that post events when selected. make comes first,
 * because the item helpers need the bar it returns.
 */
#include "Screens/ScreenSoftkey.h"

#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/Softkey.h"
#include "Screens/SoftkeyHandler.h"

#include <cstdint>

namespace {
constexpr std::uint32_t kPost = 0x1 | MenuItemFlag::PostEvent;
} // namespace

Softkey* ScreenSoftkey::make(Screen& screen, const std::string& name)
{
    Control* made =
        Control::createControl(KivoControlType::Softkey, name, 0, 0, 0, 0, &screen, new SoftkeyHandler, -1);
    // Also null when createControl gave null, so one test covers both failures.
    auto* bar = dynamic_cast<Softkey*>(made);
    if (!bar)
        return nullptr;
    screen.setSoftkey(bar);
    bar->resetMenu();
    return bar;
}

bool ScreenSoftkey::addEventItem(Softkey& bar, const std::string& label, int side, KivoEvent event)
{
    return bar.addMenuItem(label, kPost, side, event, nullptr, nullptr);
}

bool ScreenSoftkey::addScreenItem(Softkey& bar, const std::string& label, ScreenType target)
{
    // The screen type's number travels inside the pointer itself: nothing is allocated, and the
    // receiver must cast it back, not dereference it.
    void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(target));
    return bar.addMenuItem(label, kPost, Softkey::kRight, KivoEvent::SetScreen, nullptr, data);
}
