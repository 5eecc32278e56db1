/*
 * Binds one picture and a 320-wide progress bar at y 240 to the shared splash creation and
 * drawing.
 */
#include "Screens/SplashScreen320x320Layout.h"

#include "Screens/SplashLayoutParts.h"

namespace {
const SplashLayoutParts kParts{"Splash S320", ImageType::splashSquare320, "progressSquare320", 0, 240, 320, 10};
}

bool SplashScreen320x320Layout::create() { return kParts.create(*this); }

long SplashScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return kParts.render(*this, dc, bits); }
