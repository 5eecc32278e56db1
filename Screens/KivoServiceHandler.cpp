/*
 * Passes each transport event to the matching KivoService method, provided the handler's control
 * is a service.
 */
#include "Screens/KivoServiceHandler.h"

#include "Framework/events/Event.h"
#include "Framework/service/KivoService.h"

bool KivoServiceHandler::registerEvents()
{
    // The service control has no screen: both land in the global registry.
    registerEvent(KivoEvent::ServiceResponse, false);
    registerEvent(KivoEvent::NetworkError, false);
    return true;
}

bool KivoServiceHandler::handleEvent(Event* event)
{
    if (!event)
        return false;
    // The cast gives null for a missing control as well as for one of another type, so one test
    // covers both.
    auto* service = dynamic_cast<KivoService*>(control);
    if (!service)
        return false;
    switch (event->getType()) {
    case KivoEvent::ServiceResponse:
        service->handleRequestComplete();
        return true;
    case KivoEvent::NetworkError:
        service->handleNetworkError();
        return true;
    default:
        return false;
    }
}
