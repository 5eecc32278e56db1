#include "Screens/ScreenSoftkey.h"

#include "Framework/ui/Screen.h"
#include "Framework/ui/Softkey.h"
#include "Screens/SoftkeyHandler.h"

Softkey* ScreenSoftkey::make(Screen& screen)
{
    Control* made =
        Control::createControl(KivoControlType::Softkey, "softkey", 0, 0, 0, 0, &screen, new SoftkeyHandler, -1);
    auto* bar = dynamic_cast<Softkey*>(made);
    if (!bar)
        return nullptr;
    screen.setSoftkey(bar);
    bar->resetMenu();
    return bar;
}
