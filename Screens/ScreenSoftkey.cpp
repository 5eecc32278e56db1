#include "Screens/ScreenSoftkey.h"

#include "Framework/ui/Screen.h"
#include "Framework/ui/Softkey.h"
#include "Screens/SoftkeyHandler.h"

Softkey* ScreenSoftkey::make(Screen& screen, const std::string& name)
{
    Control* made =
        Control::createControl(KivoControlType::Softkey, name, 0, 0, 0, 0, &screen, new SoftkeyHandler, -1);
    auto* bar = dynamic_cast<Softkey*>(made);
    if (!bar)
        return nullptr;
    screen.setSoftkey(bar);
    bar->resetMenu();
    return bar;
}
