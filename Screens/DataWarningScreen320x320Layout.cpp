/*
 * Gives the shared warning layout its 320-pixel square geometry, with the footer at 230 of 250
 * rows.
 */
#include "Screens/DataWarningScreen320x320Layout.h"

namespace {
// The landscape title and footer pictures serve here too; only the positions differ.
const DataWarningScreenLayout::Parts kParts{" S320", ImageType::genericTitleLand, ImageType::helpFooterLandscape, 230, 10, 50, 310, 150, 55, 185};
}

bool DataWarningScreen320x320Layout::create() { return build(kParts); }

long DataWarningScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void DataWarningScreen320x320Layout::layoutSwitch(bool on, bool) { activate(on); }
