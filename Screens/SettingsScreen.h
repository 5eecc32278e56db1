#pragma once

#include "Framework/ui/Screen.h"

// Two options as check boxes: full screen by default and streaming in the
// background. "Done" stores them and goes back, "Cancel" only goes back.
// The full-screen choice is process-wide: read when a screen is made,
// changed by "Done", written at "Done" and again by the destructor.
class SettingsScreen : public Screen {
public:
    SettingsScreen();
    ~SettingsScreen() override;

    bool create() override;
    void screenSwitch(bool entering, long parameter) override;

    void getRegistryCheckedStates();
    void setRegistryCheckedStates();
    // "Done", 50 ms after the key; `screen` is the screen.
    static void onSettingsDone(void* screen);
    static bool getFullScreenChoice() { return fullScreenChoice; }

    int focusedOption = 0; // 0 the full-screen box, 1 the streaming box
    int optionCount = 0;   // check boxes of the layout shown
    bool fullScreenChecked = false;
    bool fullScreenAtEntry = false;
    bool streamingChecked = false;

private:
    Layout* createLayout(OrientationType orientation) override;

    static bool fullScreenChoice;
};
