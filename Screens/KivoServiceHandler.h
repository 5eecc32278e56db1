#pragma once

#include "Framework/ui/EventHandler.h"

// Brings the transport's events back to the service client on the UI thread:
// a finished exchange (ServiceResponse) and a failed one (NetworkError). The
// service control owns it from KivoService::init on.
class KivoServiceHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;
};
