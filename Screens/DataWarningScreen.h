#pragma once

#include "Framework/ui/Screen.h"

// Tells the subscriber that the data network is about to be used, with a
// check box that skips the warning at later starts.
class DataWarningScreen : public Screen {
public:
    DataWarningScreen() : Screen("DataWarningScreen") {}

    bool create() override;
    void screenSwitch(bool entering, long parameter) override;

    void getRegistryCheckedStates();
    void setRegistryCheckedStates();
    // The right soft key's callback; `screen` is the screen.
    static void onDataWarningContinue(void* screen);

    bool isChecked() const { return checked; }
    void setChecked(bool on) { checked = on; }

private:
    Layout* createLayout(OrientationType orientation) override;

    bool checked = false; // the box as last drawn
};
