/*
 * Holds the expected facts about the skin's pictures, against which the tests compare the real
 * skin. Each row ties an image type to a resource id, a name, a size, a stored pixel format and a
 * way of drawing. The table test compares type, id, name and drawing mode with the skin's own
 * records, while the picture test decodes each resource and compares size, format and
 * transparency. Nothing here reads the skin, so a change to a picture or a record has to be
 * entered here by hand as well.
 */
#pragma once

#include <array>
#include <cstdint>
#include <ostream>

// The skin's pictures as they are listed for the product: one row per
// ImageType, in order.
namespace skintest {

// The pixel format a picture has in its PNG file. The picture test works it out from the format
// flags before it converts the pixels to RGBA, as all formats look alike afterwards. Grey pictures
// and palettes with transparency are both reported as none, which only the row without a resource
// lists, so either one fails for a real picture.
enum class Pixels { none, rgb, rgba, palette };
// Selects the checks for a picture. With alpha, at least one pixel must have an alpha other than
// 255; with opaque or keyed, no pixel may. A keyed picture must also have the colour key set in
// its record. This is separate from the pixel format: frameBottom is stored as RGBA yet drawn
// opaque, so its alpha channel must be 255 throughout.
enum class Drawn { opaque, alpha, keyed };

// Lets GoogleTest print a format by name when a comparison fails. It has to stay in the namespace
// of Pixels, where argument-dependent lookup finds it.
inline std::ostream& operator<<(std::ostream& out, Pixels p)
{
    // Indexed by the enumerator's value, so the names must keep the order of Pixels: palette is 3
    // and picks the fourth. A new enumerator needs its name at the same place.
    constexpr const char* names[] = { "none", "RGB", "RGBA", "palette" };
    return out << names[static_cast<int>(p)];
}

// One row of the table. The rows are written as plain braced lists, so the order of these fields
// is part of the table's format: swapping width and height here would silently swap them in each
// row.
struct Listed {
    // The ImageType as a number, used directly as the index into the skin's map, so it must equal
    // the row's own place in the table.
    int type;
    // The id under which the picture is looked up in the skin library. 0 means there is no
    // resource, and the picture test passes over such a row. Ids rise with gaps and need not be
    // unique: types 79 and 84 both use 187.
    std::int32_t resourceId;
    // The name expected in the skin's record, letter for letter, including odd spellings and the
    // ".png" ending that some carry. It does not identify a row: types 53 and 64 share a name but
    // have different resources.
    const char* name;
    // Size in pixels as decoded from the PNG, so a picture that is redrawn at another size fails
    // until its row is changed.
    int width;
    int height;
    Pixels pixels;
    // Compared with both the record's flags and the decoded pixels, so the record and the picture
    // have to agree with each other.
    Drawn drawn;
};

// The rows cover types 0 to 102 without a gap. The count is part of the type: a row too many does
// not compile, but a row too few would leave a zeroed row at the end, which would then be compared
// with record 0. The outer braces are for std::array and the inner ones for the plain array inside
// it. Being inline, the table is one object however many test files include it.
inline constexpr std::array<Listed, 103> listed = { {
    { 0, 0, "icon", 0, 0, Pixels::none, Drawn::opaque },
    { 1, 102, "dividerDarkBlue", 1, 26, Pixels::rgb, Drawn::opaque },
    { 2, 103, "dividerLightBlue", 1, 26, Pixels::rgb, Drawn::opaque },
    { 3, 104, "dividerDarkGrey", 1, 26, Pixels::rgb, Drawn::opaque },
    { 4, 105, "dividerLightGrey", 1, 26, Pixels::rgb, Drawn::opaque },
    { 5, 106, "dividerDarkPurple", 1, 26, Pixels::rgb, Drawn::opaque },
    { 6, 107, "dividerLightPurple", 1, 26, Pixels::rgb, Drawn::opaque },
    { 7, 129, "iconFolder", 25, 20, Pixels::rgb, Drawn::keyed },
    { 8, 130, "iconClip", 23, 18, Pixels::rgb, Drawn::keyed },
    { 9, 131, "iconGeneric", 23, 20, Pixels::rgb, Drawn::keyed },
    { 10, 132, "iconBack", 12, 19, Pixels::rgb, Drawn::keyed },
    { 11, 112, "guideSlice", 1, 26, Pixels::rgb, Drawn::opaque },
    { 12, 113, "guideSlicePremium", 1, 26, Pixels::palette, Drawn::opaque },
    { 13, 114, "guideSliceHl", 1, 26, Pixels::rgb, Drawn::opaque },
    { 14, 115, "guideSlicePremiumHl", 1, 26, Pixels::rgb, Drawn::opaque },
    { 15, 116, "frameBottom", 240, 11, Pixels::rgba, Drawn::opaque },
    { 16, 117, "frameBottomAlpha", 222, 10, Pixels::rgba, Drawn::alpha },
    { 17, 118, "frameLeft", 57, 153, Pixels::rgb, Drawn::opaque },
    { 18, 119, "frameLeftAlpha", 14, 153, Pixels::rgba, Drawn::alpha },
    { 19, 120, "frameRight", 12, 153, Pixels::rgba, Drawn::opaque },
    { 20, 121, "frameRightAlpha", 6, 153, Pixels::rgba, Drawn::alpha },
    { 21, 122, "frameTop", 240, 104, Pixels::rgb, Drawn::opaque },
    { 22, 123, "frameTopAlpha", 222, 8, Pixels::rgba, Drawn::alpha },
    { 23, 124, "progressBg", 320, 10, Pixels::rgb, Drawn::opaque },
    { 24, 125, "progressFg", 320, 10, Pixels::rgb, Drawn::opaque },
    { 25, 126, "cylonLeft", 16, 10, Pixels::rgb, Drawn::opaque },
    { 26, 127, "cylonRight", 16, 10, Pixels::rgb, Drawn::opaque },
    { 27, 128, "cylonBg", 320, 10, Pixels::rgb, Drawn::opaque },
    { 28, 133, "splashPortrait", 240, 268, Pixels::rgb, Drawn::opaque },
    { 29, 134, "splahsLandscape", 320, 188, Pixels::rgb, Drawn::opaque },
    { 30, 135, "splashSquare", 240, 188, Pixels::rgb, Drawn::opaque },
    { 31, 136, "activityLandscape", 320, 90, Pixels::rgb, Drawn::opaque },
    { 32, 137, "activityPortrait", 240, 89, Pixels::rgb, Drawn::opaque },
    { 33, 139, "frameBottomLand", 320, 13, Pixels::rgb, Drawn::opaque },
    { 34, 140, "frameBottomAlphaLand", 305, 9, Pixels::rgba, Drawn::alpha },
    { 35, 141, "frameLeftLand", 58, 106, Pixels::rgb, Drawn::opaque },
    { 36, 142, "frameLeftAlphaLand", 9, 106, Pixels::rgba, Drawn::alpha },
    { 37, 143, "frameRightLand", 12, 107, Pixels::rgba, Drawn::opaque },
    { 38, 144, "frameRightAlphaLand", 3, 107, Pixels::rgba, Drawn::alpha },
    { 39, 145, "frameTopLand", 320, 68, Pixels::rgb, Drawn::opaque },
    { 40, 146, "frameTopAlphaLand", 305, 10, Pixels::rgba, Drawn::alpha },
    { 41, 147, "frameBottomMini", 240, 11, Pixels::rgba, Drawn::opaque },
    { 42, 148, "frameBottomMiniAlpha", 222, 10, Pixels::rgba, Drawn::alpha },
    { 43, 149, "frameLeftMini", 57, 77, Pixels::rgb, Drawn::opaque },
    { 44, 150, "frameLeftMiniAlpha", 14, 77, Pixels::rgba, Drawn::alpha },
    { 45, 151, "frameRightMini", 12, 77, Pixels::rgb, Drawn::opaque },
    { 46, 152, "frameRightMiniAlpha", 6, 77, Pixels::rgba, Drawn::alpha },
    { 47, 153, "frameBottomMiniLand", 320, 13, Pixels::rgb, Drawn::opaque },
    { 48, 154, "frameBottomMiniAlphaLand", 305, 9, Pixels::rgba, Drawn::alpha },
    { 49, 155, "frameLeftMiniLand", 58, 77, Pixels::rgb, Drawn::opaque },
    { 50, 156, "frameLeftMiniAlphaLand", 6, 77, Pixels::rgba, Drawn::alpha },
    { 51, 157, "frameRightMiniLand", 12, 75, Pixels::rgb, Drawn::opaque },
    { 52, 158, "frameRightMiniAlphaLand", 3, 75, Pixels::rgba, Drawn::alpha },
    { 53, 159, "helpTitleBarPortrait", 240, 31, Pixels::rgb, Drawn::opaque },
    { 54, 160, "helpButtonFocusPortrait", 193, 26, Pixels::rgb, Drawn::opaque },
    { 55, 161, "helpFooterPortrait", 240, 16, Pixels::rgb, Drawn::opaque },
    { 56, 162, "helpTitleBarLandscape", 320, 34, Pixels::rgb, Drawn::opaque },
    { 57, 163, "helpButtonFocusLandscape", 263, 26, Pixels::rgb, Drawn::opaque },
    { 58, 164, "helpFooterLandscape", 320, 20, Pixels::rgb, Drawn::opaque },
    { 59, 165, "mainMenuBackgroundLand", 320, 188, Pixels::rgb, Drawn::opaque },
    { 60, 166, "mainMenuBackgroundPort", 240, 268, Pixels::rgb, Drawn::opaque },
    { 61, 167, "mainMenuBackgroundSquare", 240, 188, Pixels::rgb, Drawn::opaque },
    { 62, 168, "mainMenuFocusLandscape", 320, 26, Pixels::rgb, Drawn::opaque },
    { 63, 169, "mainMenuFocusPortrait", 240, 26, Pixels::rgb, Drawn::opaque },
    { 64, 170, "helpTitleBarPortrait", 240, 31, Pixels::rgb, Drawn::opaque },
    { 65, 171, "helpTitleBarLandscape", 320, 34, Pixels::rgb, Drawn::opaque },
    { 66, 172, "splashSquare320", 320, 250, Pixels::rgb, Drawn::opaque },
    { 67, 173, "mainMenuBackgroundSq320", 320, 250, Pixels::rgb, Drawn::opaque },
    { 68, 174, "frameBottom320", 320, 13, Pixels::rgb, Drawn::opaque },
    { 69, 176, "frameBottomAlpha320", 304, 9, Pixels::rgba, Drawn::alpha },
    { 70, 177, "frameLeft320", 58, 137, Pixels::rgb, Drawn::opaque },
    { 71, 179, "frameLeftAlpha320", 13, 137, Pixels::rgba, Drawn::alpha },
    { 72, 180, "frameRight320", 12, 137, Pixels::rgb, Drawn::opaque },
    { 73, 181, "frameRightAlpha320", 4, 137, Pixels::rgba, Drawn::alpha },
    { 74, 182, "frameTop320", 320, 100, Pixels::rgb, Drawn::opaque },
    { 75, 183, "frameTopAlpha320", 304, 10, Pixels::rgba, Drawn::alpha },
    { 76, 184, "interactiveRightFocus.png", 113, 26, Pixels::rgb, Drawn::opaque },
    { 77, 185, "interactiveLeft.png", 113, 26, Pixels::rgb, Drawn::opaque },
    { 78, 186, "interactiveLeftFocus.png", 113, 26, Pixels::rgb, Drawn::opaque },
    { 79, 187, "interactiveRight.png", 113, 26, Pixels::rgb, Drawn::opaque },
    { 80, 188, "interactiveRightLand.png", 153, 26, Pixels::rgb, Drawn::opaque },
    { 81, 189, "interactiveLeftLand.png", 153, 26, Pixels::rgb, Drawn::opaque },
    { 82, 190, "interactiveLeftFocusLand.png", 153, 26, Pixels::rgb, Drawn::opaque },
    { 83, 191, "interactiveRightFocusLand.png", 153, 26, Pixels::rgb, Drawn::opaque },
    { 84, 187, "interactiveRight.png", 113, 26, Pixels::rgb, Drawn::opaque },
    { 85, 192, "genericTitleLand", 320, 34, Pixels::rgb, Drawn::opaque },
    { 86, 193, "genericTitlePort", 240, 31, Pixels::rgb, Drawn::opaque },
    { 87, 194, "activityAreaNoLogoLandscape", 320, 90, Pixels::rgb, Drawn::opaque },
    { 88, 195, "activityAreaNoLogoPortrait", 240, 88, Pixels::rgb, Drawn::opaque },
    { 89, 196, "settingsTitleBarLandscape", 320, 34, Pixels::rgb, Drawn::opaque },
    { 90, 197, "settingsTitleBarPortrait", 240, 31, Pixels::rgb, Drawn::opaque },
    { 91, 198, "checkBoxChecked", 22, 22, Pixels::palette, Drawn::opaque },
    { 92, 199, "checkBoxUnchecked", 22, 22, Pixels::palette, Drawn::opaque },
    { 93, 200, "arrowUp", 13, 7, Pixels::palette, Drawn::opaque },
    { 94, 202, "arrowDown", 13, 7, Pixels::palette, Drawn::opaque },
    { 95, 207, "frameBottom240", 240, 12, Pixels::rgba, Drawn::opaque },
    { 96, 208, "frameBottomAlpha240", 224, 9, Pixels::rgba, Drawn::alpha },
    { 97, 209, "frameLeft240", 58, 101, Pixels::rgb, Drawn::opaque },
    { 98, 210, "frameLeftAlpha240", 9, 101, Pixels::rgba, Drawn::alpha },
    { 99, 211, "frameRight240", 12, 101, Pixels::rgba, Drawn::opaque },
    { 100, 212, "frameRightAlpha240", 4, 101, Pixels::rgba, Drawn::alpha },
    { 101, 213, "frameTop240", 240, 75, Pixels::rgb, Drawn::opaque },
    { 102, 214, "frameTopAlpha240", 224, 8, Pixels::rgba, Drawn::alpha },
} };

} // namespace skintest
