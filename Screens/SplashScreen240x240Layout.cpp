/*
 * Binds one picture and a 240-wide progress bar at y 178 to the shared splash creation and
 * drawing.
 */
#include "Screens/SplashScreen240x240Layout.h"

#include "Screens/SplashLayoutParts.h"

namespace {
const SplashLayoutParts kParts{"Splash S", ImageType::splashSquare, "progressSquare", 0, 178, 240, 10};
}

bool SplashScreen240x240Layout::create() { return kParts.create(*this); }

long SplashScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return kParts.render(*this, dc, bits); }
