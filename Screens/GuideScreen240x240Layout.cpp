/*
 * Describes the square 240-pixel guide and leaves building and drawing to the shared functions.
 */
#include "Screens/GuideScreen240x240Layout.h"

#include "Screens/GuideScreenLayoutParts.h"

namespace {
// The header starts at 69 and is 8 high, so the rows begin right below it at 77. Four icon offsets
// match the four rows, and the last two entries are -1.
const GuideScreenLayoutParts kParts{"GuideViewSquare240", 240, 188, 2, 4, 59, 77, 168, 26, 69, 8, 52, 15, 18, 33, 21,
                                   {24, 21, 21, 24, -1, -1}, 240, 32, 16,
                                   {ImageType::frameLeft240, ImageType::frameLeftAlpha240, ImageType::frameRight240, ImageType::frameRightAlpha240, ImageType::frameTop240, ImageType::frameTopAlpha240, ImageType::frameBottom240, ImageType::frameBottomAlpha240},
                                   {0, 177, 120, 11}, {120, 177, 120, 11}, {229, 71, 11, 49}, {229, 121, 11, 49}};
}

bool GuideScreen240x240Layout::create() { return GuideScreenLayoutBuild::build(*this, kParts); }

long GuideScreen240x240Layout::render(DrawContext* dc, unsigned long bits) { return GuideScreenLayoutBuild::draw(*this, kParts, dc, bits); }
