/*
 * Binds one picture and a 240-wide progress bar at y 258 to the shared splash creation and
 * drawing.
 */
#include "Screens/SplashScreen240x320Layout.h"

#include "Screens/SplashLayoutParts.h"

namespace {
const SplashLayoutParts kParts{"Splash P", ImageType::splashPortrait, "progressPortrait", 0, 258, 240, 10};
}

bool SplashScreen240x320Layout::create() { return kParts.create(*this); }

long SplashScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return kParts.render(*this, dc, bits); }
