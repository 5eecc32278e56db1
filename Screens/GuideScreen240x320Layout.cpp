/*
 * Describes the portrait guide and leaves building and drawing to the shared functions.
 */
#include "Screens/GuideScreen240x320Layout.h"

#include "Screens/GuideScreenLayoutParts.h"

namespace {
// Six rows of 26 from 101 end at 257, just above the bottom arrows at 258, which fill the last 10
// of 268 rows. All six icon offsets are used.
const GuideScreenLayoutParts kParts{"guideViewPortrait", 240, 268, 2, 6, 57, 101, 172, 26, 98, 8, 82, 15, 18, 33, 21,
                                   {26, 23, 20, 20, 23, 26}, 240, 48, 28,
                                   {ImageType::frameLeft, ImageType::frameLeftAlpha, ImageType::frameRight, ImageType::frameRightAlpha, ImageType::frameTop, ImageType::frameTopAlpha, ImageType::frameBottom, ImageType::frameBottomAlpha},
                                   {0, 258, 120, 10}, {120, 258, 120, 10}, {229, 105, 11, 74}, {229, 179, 11, 74}};
}

bool GuideScreen240x320Layout::create() { return GuideScreenLayoutBuild::build(*this, kParts); }

long GuideScreen240x320Layout::render(DrawContext* dc, unsigned long bits) { return GuideScreenLayoutBuild::draw(*this, kParts, dc, bits); }
