/*
 * Binds one picture and a 320-wide progress bar at y 178 to the shared splash creation and
 * drawing.
 */
#include "Screens/SplashScreen320x240Layout.h"

#include "Screens/SplashLayoutParts.h"

namespace {
const SplashLayoutParts kParts{"Splash L", ImageType::splahsLandscape, "progressLandscape", 0, 178, 320, 10};
}

bool SplashScreen320x240Layout::create() { return kParts.create(*this); }

long SplashScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return kParts.render(*this, dc, bits); }
