/*
 * Describes the 320-pixel square guide and leaves building and drawing to the shared functions.
 */
#include "Screens/GuideScreen320x320Layout.h"

#include "Screens/GuideScreenLayoutParts.h"

namespace {
// Five rows of 26 from 108 end at 238, just above the bottom arrows at 239, which reach the view's
// height of 250. One icon offset is left over as -1.
const GuideScreenLayoutParts kParts{"guideViewSquare320", 320, 250, 3, 5, 59, 108, 252, 26, 99, 8, 85, 15, 18, 33, 21,
                                   {25, 22, 19, 22, 25, -1}, 320, 47, 27,
                                   {ImageType::frameLeft320, ImageType::frameLeftAlpha320, ImageType::frameRight320, ImageType::frameRightAlpha320, ImageType::frameTop320, ImageType::frameTopAlpha320, ImageType::frameBottom320, ImageType::frameBottomAlpha320},
                                   {0, 239, 160, 11}, {160, 239, 160, 11}, {309, 105, 11, 65}, {309, 171, 11, 60}};
}

bool GuideScreen320x320Layout::create() { return GuideScreenLayoutBuild::build(*this, kParts); }

long GuideScreen320x320Layout::render(DrawContext* dc, unsigned long bits) { return GuideScreenLayoutBuild::draw(*this, kParts, dc, bits); }
