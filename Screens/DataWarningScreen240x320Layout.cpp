/*
 * Gives the shared warning layout its portrait geometry, with the footer at 252 of 268 rows.
 */
#include "Screens/DataWarningScreen240x320Layout.h"

namespace {
// The text runs from x 8 to 232, leaving 8 pixels on either side.
const DataWarningScreenLayout::Parts kParts{" P", ImageType::genericTitlePort, ImageType::helpFooterPortrait, 252, 8, 45, 224, 182, 16, 215};
}

bool DataWarningScreen240x320Layout::create() { return build(kParts); }

long DataWarningScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void DataWarningScreen240x320Layout::layoutSwitch(bool on, bool) { activate(on); }
