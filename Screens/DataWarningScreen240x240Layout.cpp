/*
 * Gives the shared warning layout its square 240-pixel geometry, with the footer at 172 of 188
 * rows.
 */
#include "Screens/DataWarningScreen240x240Layout.h"

namespace {
const DataWarningScreenLayout::Parts kParts{" S", ImageType::genericTitlePort, ImageType::helpFooterPortrait, 172, 8, 40, 224, 105, 16, 130};
}

// Must use the same parts as render(), which finds the controls by suffix.
bool DataWarningScreen240x240Layout::create() { return build(kParts); }

long DataWarningScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return draw(kParts, dc, bits); }

void DataWarningScreen240x240Layout::layoutSwitch(bool on, bool) { activate(on); }
