#pragma once

#include "Framework/ui/EventHandler.h"

#include <string>

// Shows its text in an alert when its control is tapped (a diagnostic aid).
class TestHandler1 : public EventHandler {
public:
    explicit TestHandler1(std::string text) : text(std::move(text)) {}

    bool registerEvents() override;
    bool handleEvent(Event* event) override;

private:
    std::string text;
    std::string title = "TestHandler1";
};
