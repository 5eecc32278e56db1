/*
 * Flips the box first and runs the action afterwards, so the new state stays even when the action
 * fails or has nothing to do. A hit is judged by focus for select and by bounds for a tap.
 */
#include "Screens/CheckBoxHandler.h"

#include "Framework/base/ScreenType.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/ui/CheckBox.h"
#include "Framework/ui/Screen.h"
#include "Screens/HandlerActions.h"

bool CheckBoxHandler::registerEvents()
{
    registerEvent(KivoEvent::Tap, true);
    registerEvent(KivoEvent::SelectKeyDown, true);
    return true;
}

bool CheckBoxHandler::handleEvent(Event* event)
{
    auto* box = dynamic_cast<CheckBox*>(control);
    if (!event || !box)
        return false;
    Screen* screen = box->getScreen();
    bool hit = false;
    // Select needs a screen to ask for the focus; a tap also works on a box without one.
    if (event->getType() == KivoEvent::SelectKeyDown)
        hit = screen && screen->getFocus() == box;
    else if (event->getType() == KivoEvent::Tap)
        hit = box->isInBounds(static_cast<int>(event->getParam(0)), static_cast<int>(event->getParam(1)));
    if (!hit)
        return false;
    if (screen)
        screen->setFocus(box);
    // Any state other than Checked becomes Checked.
    box->setState(box->getState() == CheckBoxState::Checked ? CheckBoxState::Unchecked : CheckBoxState::Checked);
    Events::postEvent(KivoEvent::Render, 0);

    switch (action) {
    case CheckBoxAction::None:
        return true;
    case CheckBoxAction::Stream:
        return Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::StreamingScreen), p1);
    case CheckBoxAction::PostEvent:
        // Both values must be set, unlike in ButtonHandler: with p2 left at 0 the box toggles,
        // nothing is posted and the result is false.
        return p1 != 0 && p2 != 0 && Events::postEvent(static_cast<KivoEvent>(p1), p2);
    case CheckBoxAction::Callback:
        return p1 != 0 && p2 != 0 && HandlerActions::callLater(p1, p2);
    default:
        return false;
    }
}
