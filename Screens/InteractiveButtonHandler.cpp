/*
 * Answers the select key while its button has the focus, and a tap that lands inside the button;
 * other events are reported as unhandled.
 */
#include "Screens/InteractiveButtonHandler.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Event.h"
#include "Framework/ui/Screen.h"

bool InteractiveButtonHandler::registerEvents()
{
    registerEvent(KivoEvent::Tap, false);
    registerEvent(KivoEvent::SelectKeyDown, false);
    return true;
}

bool InteractiveButtonHandler::handleEvent(Event* event)
{
    if (!event || !control || control->getKind() != KivoControlType::Button)
        return false;
    Screen* screen = control->getScreen();
    if (!screen)
        return false;
    if (event->getType() == KivoEvent::SelectKeyDown && screen->getFocus() == control) {
        Utils::KivoAlert(control->getName(), "Interactive Button Select", "ERROR");
        return true;
    }
    // The two parameters are the tap's x and y, cut to whole numbers before the bounds test.
    if (event->getType() == KivoEvent::Tap &&
        control->isInBounds(static_cast<int>(event->getParam(0)), static_cast<int>(event->getParam(1)))) {
        // The focus moves first, so a following select key acts on this button.
        screen->setFocus(control);
        Utils::KivoAlert(control->getName(), "Interactive Button Tap", "ERROR");
        return true;
    }
    return false;
}
