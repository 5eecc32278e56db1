#pragma once

#include "Framework/ui/Screen.h"

#include <string>

// Scrollable help composed once from the device's abilities and the
// subscriber's identifiers, and a button that plays the welcome movie.
class HelpScreen : public Screen {
public:
    HelpScreen() : Screen("HelpScreen") {}

    bool create() override;
    std::string getHelpText() const { return helpText; }
    void composeHelpText();
    // Opens the streaming screen with the welcome movie once its address is
    // known; before that it only asks the guide for it. `data` is unused.
    static void handleWelcomeMovie(void* data);

private:
    Layout* createLayout(OrientationType orientation) override;

    std::string helpText;
};
