/*
 * Works in two steps: the first switch decides whether the event activates the button, the second
 * runs the action with p1 and p2. Select needs the focus to be on the button already, while a tap
 * inside it moves the focus there. Once an action runs, its own result is returned.
 */
#include "Screens/ButtonHandler.h"

#include "Framework/base/ScreenType.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/service/Logging.h"
#include "Framework/ui/Screen.h"
#include "Screens/HandlerActions.h"

bool ButtonHandler::registerEvents()
{
    // Registered with false, where CheckBoxHandler passes true to see taps that another control
    // took.
    registerEvent(KivoEvent::Tap, false);
    registerEvent(KivoEvent::SelectKeyDown, false);
    return true;
}

bool ButtonHandler::handleEvent(Event* event)
{
    if (!event || !control || control->getKind() != KivoControlType::Button)
        return false;
    Screen* screen = control->getScreen();
    if (!screen)
        return false;
    switch (event->getType()) {
    case KivoEvent::SelectKeyDown:
        if (screen->getFocus() != control)
            return false;
        break;
    case KivoEvent::Tap:
        if (!control->isInBounds(static_cast<int>(event->getParam(0)), static_cast<int>(event->getParam(1))))
            return false;
        screen->setFocus(control);
        break;
    default:
        return false;
    }
    // A button without an action still takes the focus and reports the event as handled, but is
    // not logged.
    if (action == ButtonAction::None)
        return true;
    Logging::logMsoTVAppCommandFired(control->getName());
    switch (action) {
    case ButtonAction::Stream:
        return Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::StreamingScreen), p1);
    case ButtonAction::PostEvent:
        return Events::postEvent(static_cast<KivoEvent>(p1), p2);
    case ButtonAction::Callback:
        return HandlerActions::callLater(p1, p2);
    default:
        return false;
    }
}
