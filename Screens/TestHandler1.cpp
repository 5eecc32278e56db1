/*
 * Listens for taps and shows the stored text in an alert when one falls inside its control; other
 * events return false.
 */
#include "Screens/TestHandler1.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Event.h"
#include "Framework/ui/Control.h"

bool TestHandler1::registerEvents()
{
    registerEvent(KivoEvent::Tap, false);
    return true;
}

bool TestHandler1::handleEvent(Event* event)
{
    // The type is tested before the parameters are read, because only a tap is known to carry a
    // position.
    if (!event || !control || event->getType() != KivoEvent::Tap ||
        !control->isInBounds(static_cast<int>(event->getParam(0)), static_cast<int>(event->getParam(1))))
        return false;
    Utils::KivoAlert(text, title, "ERROR");
    return true;
}
