/*
 * Copies the description of the guide view named by an event into the text box this handler
 * belongs to, then asks for a redraw.
 */
#include "Screens/GuideDescriptionHandler.h"

#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/guide/GuideView.h"
#include "Framework/ui/TextBox.h"

bool GuideDescriptionHandler::registerEvents()
{
    registerEvent(KivoEvent::GuideDescription, false);
    return true;
}

bool GuideDescriptionHandler::handleEvent(Event* event)
{
    // The kind test must come before the cast to TextBox below, which checks nothing itself.
    if (!event || !control || control->getKind() != KivoControlType::TextBox ||
        event->getType() != KivoEvent::GuideDescription)
        return false;
    // The event carries the view, which lives in the same screen.
    auto* view = reinterpret_cast<GuideView*>(event->getParam(0));
    if (!view)
        return false;
    static_cast<TextBox*>(control)->setText(view->getDescription());
    Events::postEvent(KivoEvent::Render);
    return true;
}
