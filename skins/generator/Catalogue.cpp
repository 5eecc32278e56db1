/*
 * Builds the table that ties each picture's resource number, size and pixel format to a function
 * that draws it. Small helpers wrap the drawing calls in one common signature, from a font set to
 * a canvas, so that rows which need fonts and rows which don't can share a vector. Building the
 * table draws nothing: a canvas comes into being only when a caller invokes a row's draw with
 * loaded fonts. The size in a row and the size used by its drawing code are written separately, so
 * a change to one has to be carried to the other by hand.
 */
#include "skins/generator/Catalogue.h"

#include "skins/generator/Artwork.h"

#include <algorithm>

namespace art {

namespace {

// Short names that keep each table row on one line. The format is chosen row by row and can't be
// worked out from the kind of picture: the translucent frame edges are all RGBA, yet so are some
// side and bottom pieces, such as 116 and 120, while their counterparts 174 and 180 are RGB.
// Likewise 113 is the one guide slice stored as PAL.
constexpr PixelFormat RGB = PixelFormat::rgb;
constexpr PixelFormat RGBA = PixelFormat::rgba;
constexpr PixelFormat PAL = PixelFormat::palette;

using Draw = std::function<Canvas(const Fonts&)>;

// Adapts a drawing function without parameters to the Draw signature, so pictures without text fit
// the same field as those with it. F can be any callable whose result converts to Canvas, but it
// has to be copyable, because std::function requires that of what it holds.
template<class F>
Draw plain(F f)
{
    // Captured by value, because the parameter f is gone by the time the picture is drawn. The
    // lambda isn't mutable, so f is called as const.
    return [f](const Fonts&) { return f(); };
}

// Defers one frame piece. No size is passed on: framePiece takes it from its own geometry table,
// so the width and height in the row must equal those numbers, for example 57 by 153 for the left
// piece in portrait. Combining a mini layout with top or topAlpha makes framePiece throw
// std::logic_error, and that shows up at drawing, not while the table is built.
Draw frame(FrameLayout layout, FramePiece piece)
{
    return [=](const Fonts& fonts) { return framePiece(fonts, layout, piece); };
}

// Defers a title bar. The text is kept as a bare pointer, so it must outlive every copy of the
// returned function. The string literals in the table last for the whole run; the c_str() of a
// temporary string would dangle by the time the bar is drawn.
Draw title(int w, int h, const char* text, TitleIcon icon)
{
    return [=](const Fonts& fonts) { return titleBar(fonts, w, h, text, icon); };
}

} // namespace

// Makes a fresh vector on each call, so the caller owns the result and may change it. Fonts aren't
// needed here; each row receives them by reference when it is drawn.
std::vector<Picture> catalogue()
{
    using FL = FrameLayout;
    using FP = FramePiece;
    // The braces fill Picture's fields by position, so their order matters. Where a drawing call
    // takes a size, it repeats the row's: 159 states 240 by 31 for itself and again for title.
    // Calls without a size, such as divider, checkBox and frame, depend on the drawing code
    // producing the stated one. The numbers have gaps, for instance 108 to 111 and 138, so a row's
    // index can't be computed from its id; look pictures up by resourceId.
    std::vector<Picture> p = {
        { 102, "dividerDarkBlue", 1, 26, RGB, plain([] { return divider(Tone::blue, false); }) },
        { 103, "dividerLightBlue", 1, 26, RGB, plain([] { return divider(Tone::blue, true); }) },
        { 104, "dividerDarkGrey", 1, 26, RGB, plain([] { return divider(Tone::grey, false); }) },
        { 105, "dividerLightGrey", 1, 26, RGB, plain([] { return divider(Tone::grey, true); }) },
        { 106, "dividerDarkPurple", 1, 26, RGB, plain([] { return divider(Tone::purple, false); }) },
        { 107, "dividerLightPurple", 1, 26, RGB, plain([] { return divider(Tone::purple, true); }) },
        { 112, "guideSlice", 1, 26, RGB, plain([] { return guideSlice(Cell::normal); }) },
        { 113, "guideSlicePremium", 1, 26, PAL, plain([] { return guideSlice(Cell::premium); }) },
        { 114, "guideSliceHl", 1, 26, RGB, plain([] { return guideSlice(Cell::highlight); }) },
        { 115, "guideSlicePremiumHl", 1, 26, RGB, plain([] { return guideSlice(Cell::premiumHighlight); }) },
        { 116, "frameBottom", 240, 11, RGBA, frame(FL::portrait, FP::bottom) },
        { 117, "frameBottomAlpha", 222, 10, RGBA, frame(FL::portrait, FP::bottomAlpha) },
        { 118, "frameLeft", 57, 153, RGB, frame(FL::portrait, FP::left) },
        { 119, "frameLeftAlpha", 14, 153, RGBA, frame(FL::portrait, FP::leftAlpha) },
        { 120, "frameRight", 12, 153, RGBA, frame(FL::portrait, FP::right) },
        { 121, "frameRightAlpha", 6, 153, RGBA, frame(FL::portrait, FP::rightAlpha) },
        { 122, "frameTop", 240, 104, RGB, frame(FL::portrait, FP::top) },
        { 123, "frameTopAlpha", 222, 8, RGBA, frame(FL::portrait, FP::topAlpha) },
        { 124, "progressBg", 320, 10, RGB, plain([] { return progressTrack(320, 10); }) },
        { 125, "progressFg", 320, 10, RGB, plain([] { return progressFill(320, 10); }) },
        { 126, "cylonLeft", 16, 10, RGB, plain([] { return cylonHead(16, 10, true); }) },
        { 127, "cylonRight", 16, 10, RGB, plain([] { return cylonHead(16, 10, false); }) },
        { 128, "cylonBg", 320, 10, RGB, plain([] { return progressTrack(320, 10); }) },
        { 129, "iconFolder", 25, 20, RGB, plain([] { return listIcon(ListIcon::folder, 25, 20); }) },
        { 130, "iconClip", 23, 18, RGB, plain([] { return listIcon(ListIcon::clip, 23, 18); }) },
        { 131, "iconGeneric", 23, 20, RGB, plain([] { return listIcon(ListIcon::generic, 23, 20); }) },
        { 132, "iconBack", 12, 19, RGB, plain([] { return listIcon(ListIcon::back, 12, 19); }) },
        { 133, "splashPortrait", 240, 268, RGB, [](const Fonts& f) { return splash(f, 240, 268); } },
        { 134, "splahsLandscape", 320, 188, RGB, [](const Fonts& f) { return splash(f, 320, 188); } },
        { 135, "splashSquare", 240, 188, RGB, [](const Fonts& f) { return splash(f, 240, 188); } },
        { 136, "activityLandscape", 320, 90, RGB, [](const Fonts& f) { return activityBackground(f, 320, 90, true); } },
        { 137, "activityPortrait", 240, 89, RGB, [](const Fonts& f) { return activityBackground(f, 240, 89, true); } },
        { 139, "frameBottomLand", 320, 13, RGB, frame(FL::landscape, FP::bottom) },
        { 140, "frameBottomAlphaLand", 305, 9, RGBA, frame(FL::landscape, FP::bottomAlpha) },
        { 141, "frameLeftLand", 58, 106, RGB, frame(FL::landscape, FP::left) },
        { 142, "frameLeftAlphaLand", 9, 106, RGBA, frame(FL::landscape, FP::leftAlpha) },
        { 143, "frameRightLand", 12, 107, RGBA, frame(FL::landscape, FP::right) },
        { 144, "frameRightAlphaLand", 3, 107, RGBA, frame(FL::landscape, FP::rightAlpha) },
        { 145, "frameTopLand", 320, 68, RGB, frame(FL::landscape, FP::top) },
        { 146, "frameTopAlphaLand", 305, 10, RGBA, frame(FL::landscape, FP::topAlpha) },
        { 147, "frameBottomMini", 240, 11, RGBA, frame(FL::miniPortrait, FP::bottom) },
        { 148, "frameBottomMiniAlpha", 222, 10, RGBA, frame(FL::miniPortrait, FP::bottomAlpha) },
        { 149, "frameLeftMini", 57, 77, RGB, frame(FL::miniPortrait, FP::left) },
        { 150, "frameLeftMiniAlpha", 14, 77, RGBA, frame(FL::miniPortrait, FP::leftAlpha) },
        { 151, "frameRightMini", 12, 77, RGB, frame(FL::miniPortrait, FP::right) },
        { 152, "frameRightMiniAlpha", 6, 77, RGBA, frame(FL::miniPortrait, FP::rightAlpha) },
        { 153, "frameBottomMiniLand", 320, 13, RGB, frame(FL::miniLandscape, FP::bottom) },
        { 154, "frameBottomMiniAlphaLand", 305, 9, RGBA, frame(FL::miniLandscape, FP::bottomAlpha) },
        { 155, "frameLeftMiniLand", 58, 77, RGB, frame(FL::miniLandscape, FP::left) },
        { 156, "frameLeftMiniAlphaLand", 6, 77, RGBA, frame(FL::miniLandscape, FP::leftAlpha) },
        { 157, "frameRightMiniLand", 12, 75, RGB, frame(FL::miniLandscape, FP::right) },
        { 158, "frameRightMiniAlphaLand", 3, 75, RGBA, frame(FL::miniLandscape, FP::rightAlpha) },
        { 159, "helpTitleBarPortrait", 240, 31, RGB, title(240, 31, "Help", TitleIcon::help) },
        { 160, "helpButtonFocusPortrait", 193, 26, RGB, plain([] { return wideButton(193, 26); }) },
        { 161, "helpFooterPortrait", 240, 16, RGB, [](const Fonts& f) { return footer(f, 240, 16); } },
        { 162, "helpTitleBarLandscape", 320, 34, RGB, title(320, 34, "Help", TitleIcon::help) },
        { 163, "helpButtonFocusLandscape", 263, 26, RGB, plain([] { return wideButton(263, 26); }) },
        { 164, "helpFooterLandscape", 320, 20, RGB, [](const Fonts& f) { return footer(f, 320, 20); } },
        { 165, "mainMenuBackgroundLand", 320, 188, RGB, [](const Fonts& f) { return menuBackground(f, 320, 188); } },
        { 166, "mainMenuBackgroundPort", 240, 268, RGB, [](const Fonts& f) { return menuBackground(f, 240, 268); } },
        { 167, "mainMenuBackgroundSquare", 240, 188, RGB, [](const Fonts& f) { return menuBackground(f, 240, 188); } },
        { 168, "mainMenuFocusLandscape", 320, 26, RGB, plain([] { return menuFocus(320, 26); }) },
        { 169, "mainMenuFocusPortrait", 240, 26, RGB, plain([] { return menuFocus(240, 26); }) },
        { 170, "premiumTitleBarPortrait", 240, 31, RGB, title(240, 31, "Premium Channels", TitleIcon::premium) },
        { 171, "premiumTitleBarLandscape", 320, 34, RGB, title(320, 34, "Premium Channels", TitleIcon::premium) },
        { 172, "splashSquare320", 320, 250, RGB, [](const Fonts& f) { return splash(f, 320, 250); } },
        { 173, "mainMenuBackgroundSq320", 320, 250, RGB, [](const Fonts& f) { return menuBackground(f, 320, 250); } },
        { 174, "frameBottom320", 320, 13, RGB, frame(FL::square320, FP::bottom) },
        { 176, "frameBottomAlpha320", 304, 9, RGBA, frame(FL::square320, FP::bottomAlpha) },
        { 177, "frameLeft320", 58, 137, RGB, frame(FL::square320, FP::left) },
        { 179, "frameLeftAlpha320", 13, 137, RGBA, frame(FL::square320, FP::leftAlpha) },
        { 180, "frameRight320", 12, 137, RGB, frame(FL::square320, FP::right) },
        { 181, "frameRightAlpha320", 4, 137, RGBA, frame(FL::square320, FP::rightAlpha) },
        { 182, "frameTop320", 320, 100, RGB, frame(FL::square320, FP::top) },
        { 183, "frameTopAlpha320", 304, 10, RGBA, frame(FL::square320, FP::topAlpha) },
        // The purchase buttons; the glyph sits left of where each label is centred.
        { 184, "interactiveRightFocus", 113, 26, RGB, plain([] { return actionButton(113, 26, true, true, 12); }) },
        { 185, "interactiveLeft", 113, 26, RGB, plain([] { return actionButton(113, 26, false, false, 14); }) },
        { 186, "interactiveLeftFocus", 113, 26, RGB, plain([] { return actionButton(113, 26, false, true, 14); }) },
        { 187, "interactiveRight", 113, 26, RGB, plain([] { return actionButton(113, 26, true, false, 12, 0, true); }) },
        { 188, "interactiveRightLand", 153, 26, RGB, plain([] { return actionButton(153, 26, true, false, 26, 152); }) },
        { 189, "interactiveLeftLand", 153, 26, RGB, plain([] { return actionButton(153, 26, false, false, 32); }) },
        { 190, "interactiveLeftFocusLand", 153, 26, RGB, plain([] { return actionButton(153, 26, false, true, 32); }) },
        { 191, "interactiveRightFocusLand", 153, 26, RGB, plain([] { return actionButton(153, 26, true, true, 26, 152); }) },
        { 192, "genericTitleLand", 320, 34, RGB, title(320, 34, "DravikTV", TitleIcon::brand) },
        { 193, "genericTitlePort", 240, 31, RGB, title(240, 31, "DravikTV", TitleIcon::brand) },
        { 194, "activityAreaNoLogoLandscape", 320, 90, RGB, [](const Fonts& f) { return activityBackground(f, 320, 90, false); } },
        { 195, "activityAreaNoLogoPortrait", 240, 88, RGB, [](const Fonts& f) { return activityBackground(f, 240, 88, false); } },
        { 196, "settingsTitleBarLandscape", 320, 34, RGB, title(320, 34, "Settings", TitleIcon::settings) },
        { 197, "settingsTitleBarPortrait", 240, 31, RGB, title(240, 31, "Settings", TitleIcon::settings) },
        { 198, "checkBoxChecked", 22, 22, PAL, plain([] { return checkBox(true); }) },
        { 199, "checkBoxUnchecked", 22, 22, PAL, plain([] { return checkBox(false); }) },
        { 200, "arrowUp", 13, 7, PAL, plain([] { return scrollArrow(true); }) },
        { 202, "arrowDown", 13, 7, PAL, plain([] { return scrollArrow(false); }) },
        { 207, "frameBottom240", 240, 12, RGBA, frame(FL::square240, FP::bottom) },
        { 208, "frameBottomAlpha240", 224, 9, RGBA, frame(FL::square240, FP::bottomAlpha) },
        { 209, "frameLeft240", 58, 101, RGB, frame(FL::square240, FP::left) },
        { 210, "frameLeftAlpha240", 9, 101, RGBA, frame(FL::square240, FP::leftAlpha) },
        { 211, "frameRight240", 12, 101, RGBA, frame(FL::square240, FP::right) },
        { 212, "frameRightAlpha240", 4, 101, RGBA, frame(FL::square240, FP::rightAlpha) },
        { 213, "frameTop240", 240, 75, RGB, frame(FL::square240, FP::top) },
        { 214, "frameTopAlpha240", 224, 8, RGBA, frame(FL::square240, FP::topAlpha) },
    };
    // The rows above already stand in ascending order, so this changes nothing as they are, but it
    // keeps the order promised to callers when a row is added out of place. Duplicate ids would
    // not be detected, and their relative order would be unspecified.
    std::sort(p.begin(), p.end(), [](const Picture& a, const Picture& b) { return a.resourceId < b.resourceId; });
    return p;
}

} // namespace art
