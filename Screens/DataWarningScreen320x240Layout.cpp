/*
 * Gives the shared warning layout its landscape geometry, with the footer at 168 of 188 rows.
 */
#include "Screens/DataWarningScreen320x240Layout.h"

namespace {
// The text is 304 wide from x 8, so it ends at 312 of 320.
const DataWarningScreenLayout::Parts kParts{" L", ImageType::genericTitleLand, ImageType::helpFooterLandscape, 168, 8, 44, 304, 94, 55, 130};
}

bool DataWarningScreen320x240Layout::create() { return build(kParts); }

long DataWarningScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void DataWarningScreen320x240Layout::layoutSwitch(bool on, bool) { activate(on); }
