#pragma once

#include "Framework/ui/Screen.h"

// The channel guide grid: one GuideView per orientation, everything it shows
// taken from the guide. "Back" climbs a folder level; "Options" leads to the
// other screens or exits.
class GuideScreen : public Screen {
public:
    // Black under the view: on 320x320 the view leaves the layout's last 18
    // rows, which would otherwise show the white of a screen with no colour.
    GuideScreen() : Screen("GuideScreen") { setBackgroundColor(0, 0, 0); }

    bool create() override;
    void screenSwitch(bool entering, long parameter) override;

private:
    Layout* createLayout(OrientationType orientation) override;
};
