/*
 * Passes parameter 0 of a progress event to the attached ProgressBar as a whole number. Other
 * events and other control kinds return false, which also guards the static_cast.
 */
#include "Screens/ProgressBarHandler.h"

#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/ui/ProgressBar.h"

bool ProgressBarHandler::registerEvents()
{
    registerEvent(KivoEvent::Progress, false);
    return true;
}

bool ProgressBarHandler::handleEvent(Event* event)
{
    if (!event || !control || control->getKind() != KivoControlType::ProgressBar ||
        event->getType() != KivoEvent::Progress)
        return false;
    static_cast<ProgressBar*>(control)->setPercent(static_cast<int>(event->getParam(0)));
    // Requests the redraw by event instead of drawing here.
    Events::postEvent(KivoEvent::Render);
    return true;
}
