/*
 * Describes the landscape guide and leaves building and drawing to the shared functions.
 */
#include "Screens/GuideScreen320x240Layout.h"

#include "Screens/GuideScreenLayoutParts.h"

namespace {
// Four rows of 26 from 72 end at 176, just above the bottom arrows at 177. The extra width goes to
// a third column, and the two icon offsets beyond the fourth row are -1.
const GuideScreenLayoutParts kParts{"guideViewLandscape", 320, 188, 3, 4, 59, 72, 252, 26, 67, 8, 52, 15, 18, 33, 21,
                                   {24, 22, 22, 24, -1, -1}, 320, 28, 17,
                                   {ImageType::frameLeftLand, ImageType::frameLeftAlphaLand, ImageType::frameRightLand, ImageType::frameRightAlphaLand, ImageType::frameTopLand, ImageType::frameTopAlphaLand, ImageType::frameBottomLand, ImageType::frameBottomAlphaLand},
                                   {0, 177, 160, 11}, {160, 177, 160, 11}, {309, 71, 11, 49}, {309, 121, 11, 49}};
}

bool GuideScreen320x240Layout::create() { return GuideScreenLayoutBuild::build(*this, kParts); }

long GuideScreen320x240Layout::render(DrawContext* dc, unsigned long bits) { return GuideScreenLayoutBuild::draw(*this, kParts, dc, bits); }
