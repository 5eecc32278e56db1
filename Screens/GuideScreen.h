#pragma once

#include "Framework/ui/Screen.h"

// The channel guide grid: one GuideView per orientation, everything it shows
// taken from the guide. "Back" climbs a folder level; "Options" leads to the
// other screens or exits.
class GuideScreen : public Screen {
public:
    GuideScreen() : Screen("GuideScreen") {}

    bool create() override;
    void screenSwitch(bool entering, long parameter) override;

private:
    Layout* createLayout(OrientationType orientation) override;
};
