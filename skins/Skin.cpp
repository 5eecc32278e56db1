/*
 * Holds the skin's fixed picture table and ties it to the embedded pictures. An ImageType indexes
 * the table, the record gives a resource id, and ResourceModule::find turns that id and the type
 * "PNG" into bytes. Everything is set up by static initialisation, which runs from top to bottom
 * within one source file: the table, the resources, the instance, then the entry point that
 * publishes the module handle. A static initialiser elsewhere may run before these, and then gets
 * null from the getters and an empty name.
 */
#include "skins/Skin.h"

#include "skins/SkinResources.h"

#include <array>

namespace {

// How a picture is put on the screen. A record is given exactly one mode, so its alpha and
// colorKeyed flags are never both set; opaque leaves both false.
enum class Draw { opaque, alpha, keyed };

// Fills one table record from its four varying parts. The resource id is passed in because it
// cannot be worked out from the index: the ids have gaps (174 is followed by 176) and repeat
// (interactiveRight and guideSliceInteractive both use 187). Id 0, used by the first record, means
// there is no picture to load.
ImageMap record(ImageType type, std::int32_t resourceId, const char* name, Draw draw)
{
    ImageMap map;
    map.resourceKind = ImageMap::pngResource;
    map.type = type;
    map.resourceId = resourceId;
    map.name = name;
    map.alpha = draw == Draw::alpha;
    map.colorKeyed = draw == Draw::keyed;
    // The key follows from the flag, which keeps the rule that it is 0 unless the record is keyed.
    // For iconFolder, Draw::keyed gives alpha false, colorKeyed true and the key 0x00FC00FF, read
    // as blue 0xFC, green 0, red 0xFF. For frameBottomAlpha, Draw::alpha gives alpha true,
    // colorKeyed false and key 0.
    map.colorKey = map.colorKeyed ? ImageMap::listIconKey : 0;
    return map;
}

// Built in index order when the library is loaded. Names mostly repeat the
// enumerator; the exceptions are the ones the image manager and its callers
// have always seen (two title bars sharing the help bars' names, the
// purchase buttons carrying a file extension).
const std::array<ImageMap, Skin::imageCount> table = {
        record(ImageType::icon, 0, "icon", Draw::opaque),
        record(ImageType::dividerDarkBlue, 102, "dividerDarkBlue", Draw::opaque),
        record(ImageType::dividerLightBlue, 103, "dividerLightBlue", Draw::opaque),
        record(ImageType::dividerDarkGrey, 104, "dividerDarkGrey", Draw::opaque),
        record(ImageType::dividerLightGrey, 105, "dividerLightGrey", Draw::opaque),
        record(ImageType::dividerDarkPurple, 106, "dividerDarkPurple", Draw::opaque),
        record(ImageType::dividerLightPurple, 107, "dividerLightPurple", Draw::opaque),
        record(ImageType::iconFolder, 129, "iconFolder", Draw::keyed),
        record(ImageType::iconClip, 130, "iconClip", Draw::keyed),
        record(ImageType::iconGeneric, 131, "iconGeneric", Draw::keyed),
        record(ImageType::iconBack, 132, "iconBack", Draw::keyed),
        record(ImageType::guideSlice, 112, "guideSlice", Draw::opaque),
        record(ImageType::guideSlicePremium, 113, "guideSlicePremium", Draw::opaque),
        record(ImageType::guideSliceHl, 114, "guideSliceHl", Draw::opaque),
        record(ImageType::guideSlicePremiumHl, 115, "guideSlicePremiumHl", Draw::opaque),
        record(ImageType::frameBottom, 116, "frameBottom", Draw::opaque),
        record(ImageType::frameBottomAlpha, 117, "frameBottomAlpha", Draw::alpha),
        record(ImageType::frameLeft, 118, "frameLeft", Draw::opaque),
        record(ImageType::frameLeftAlpha, 119, "frameLeftAlpha", Draw::alpha),
        record(ImageType::frameRight, 120, "frameRight", Draw::opaque),
        record(ImageType::frameRightAlpha, 121, "frameRightAlpha", Draw::alpha),
        record(ImageType::frameTop, 122, "frameTop", Draw::opaque),
        record(ImageType::frameTopAlpha, 123, "frameTopAlpha", Draw::alpha),
        record(ImageType::progressBg, 124, "progressBg", Draw::opaque),
        record(ImageType::progressFg, 125, "progressFg", Draw::opaque),
        record(ImageType::cylonLeft, 126, "cylonLeft", Draw::opaque),
        record(ImageType::cylonRight, 127, "cylonRight", Draw::opaque),
        record(ImageType::cylonBg, 128, "cylonBg", Draw::opaque),
        record(ImageType::splashPortrait, 133, "splashPortrait", Draw::opaque),
        record(ImageType::splahsLandscape, 134, "splahsLandscape", Draw::opaque),
        record(ImageType::splashSquare, 135, "splashSquare", Draw::opaque),
        record(ImageType::activityLandscape, 136, "activityLandscape", Draw::opaque),
        record(ImageType::activityPortrait, 137, "activityPortrait", Draw::opaque),
        record(ImageType::frameBottomLand, 139, "frameBottomLand", Draw::opaque),
        record(ImageType::frameBottomAlphaLand, 140, "frameBottomAlphaLand", Draw::alpha),
        record(ImageType::frameLeftLand, 141, "frameLeftLand", Draw::opaque),
        record(ImageType::frameLeftAlphaLand, 142, "frameLeftAlphaLand", Draw::alpha),
        record(ImageType::frameRightLand, 143, "frameRightLand", Draw::opaque),
        record(ImageType::frameRightAlphaLand, 144, "frameRightAlphaLand", Draw::alpha),
        record(ImageType::frameTopLand, 145, "frameTopLand", Draw::opaque),
        record(ImageType::frameTopAlphaLand, 146, "frameTopAlphaLand", Draw::alpha),
        record(ImageType::frameBottomMini, 147, "frameBottomMini", Draw::opaque),
        record(ImageType::frameBottomMiniAlpha, 148, "frameBottomMiniAlpha", Draw::alpha),
        record(ImageType::frameLeftMini, 149, "frameLeftMini", Draw::opaque),
        record(ImageType::frameLeftMiniAlpha, 150, "frameLeftMiniAlpha", Draw::alpha),
        record(ImageType::frameRightMini, 151, "frameRightMini", Draw::opaque),
        record(ImageType::frameRightMiniAlpha, 152, "frameRightMiniAlpha", Draw::alpha),
        record(ImageType::frameBottomMiniLand, 153, "frameBottomMiniLand", Draw::opaque),
        record(ImageType::frameBottomMiniAlphaLand, 154, "frameBottomMiniAlphaLand", Draw::alpha),
        record(ImageType::frameLeftMiniLand, 155, "frameLeftMiniLand", Draw::opaque),
        record(ImageType::frameLeftMiniAlphaLand, 156, "frameLeftMiniAlphaLand", Draw::alpha),
        record(ImageType::frameRightMiniLand, 157, "frameRightMiniLand", Draw::opaque),
        record(ImageType::frameRightMiniAlphaLand, 158, "frameRightMiniAlphaLand", Draw::alpha),
        record(ImageType::helpTitleBarPortrait, 159, "helpTitleBarPortrait", Draw::opaque),
        record(ImageType::helpButtonFocusPortrait, 160, "helpButtonFocusPortrait", Draw::opaque),
        record(ImageType::helpFooterPortrait, 161, "helpFooterPortrait", Draw::opaque),
        record(ImageType::helpTitleBarLandscape, 162, "helpTitleBarLandscape", Draw::opaque),
        record(ImageType::helpButtonFocusLandscape, 163, "helpButtonFocusLandscape", Draw::opaque),
        record(ImageType::helpFooterLandscape, 164, "helpFooterLandscape", Draw::opaque),
        record(ImageType::mainMenuBackgroundLand, 165, "mainMenuBackgroundLand", Draw::opaque),
        record(ImageType::mainMenuBackgroundPort, 166, "mainMenuBackgroundPort", Draw::opaque),
        record(ImageType::mainMenuBackgroundSquare, 167, "mainMenuBackgroundSquare", Draw::opaque),
        record(ImageType::mainMenuFocusLandscape, 168, "mainMenuFocusLandscape", Draw::opaque),
        record(ImageType::mainMenuFocusPortrait, 169, "mainMenuFocusPortrait", Draw::opaque),
        record(ImageType::premiumTitleBarPortrait, 170, "helpTitleBarPortrait", Draw::opaque),
        record(ImageType::premiumTitleBarLandscape, 171, "helpTitleBarLandscape", Draw::opaque),
        record(ImageType::splashSquare320, 172, "splashSquare320", Draw::opaque),
        record(ImageType::mainMenuBackgroundSq320, 173, "mainMenuBackgroundSq320", Draw::opaque),
        record(ImageType::frameBottom320, 174, "frameBottom320", Draw::opaque),
        record(ImageType::frameBottomAlpha320, 176, "frameBottomAlpha320", Draw::alpha),
        record(ImageType::frameLeft320, 177, "frameLeft320", Draw::opaque),
        record(ImageType::frameLeftAlpha320, 179, "frameLeftAlpha320", Draw::alpha),
        record(ImageType::frameRight320, 180, "frameRight320", Draw::opaque),
        record(ImageType::frameRightAlpha320, 181, "frameRightAlpha320", Draw::alpha),
        record(ImageType::frameTop320, 182, "frameTop320", Draw::opaque),
        record(ImageType::frameTopAlpha320, 183, "frameTopAlpha320", Draw::alpha),
        record(ImageType::interactiveRightFocus, 184, "interactiveRightFocus.png", Draw::opaque),
        record(ImageType::interactiveLeft, 185, "interactiveLeft.png", Draw::opaque),
        record(ImageType::interactiveLeftFocus, 186, "interactiveLeftFocus.png", Draw::opaque),
        record(ImageType::interactiveRight, 187, "interactiveRight.png", Draw::opaque),
        record(ImageType::interactiveRightLand, 188, "interactiveRightLand.png", Draw::opaque),
        record(ImageType::interactiveLeftLand, 189, "interactiveLeftLand.png", Draw::opaque),
        record(ImageType::interactiveLeftFocusLand, 190, "interactiveLeftFocusLand.png", Draw::opaque),
        record(ImageType::interactiveRightFocusLand, 191, "interactiveRightFocusLand.png", Draw::opaque),
        record(ImageType::guideSliceInteractive, 187, "interactiveRight.png", Draw::opaque),
        record(ImageType::genericTitleLand, 192, "genericTitleLand", Draw::opaque),
        record(ImageType::genericTitlePort, 193, "genericTitlePort", Draw::opaque),
        record(ImageType::activityAreaNoLogoLandscape, 194, "activityAreaNoLogoLandscape", Draw::opaque),
        record(ImageType::activityAreaNoLogoPortrait, 195, "activityAreaNoLogoPortrait", Draw::opaque),
        record(ImageType::settingsTitleBarLandscape, 196, "settingsTitleBarLandscape", Draw::opaque),
        record(ImageType::settingsTitleBarPortrait, 197, "settingsTitleBarPortrait", Draw::opaque),
        record(ImageType::checkBoxChecked, 198, "checkBoxChecked", Draw::opaque),
        record(ImageType::checkBoxUnchecked, 199, "checkBoxUnchecked", Draw::opaque),
        record(ImageType::arrowUp, 200, "arrowUp", Draw::opaque),
        record(ImageType::arrowDown, 202, "arrowDown", Draw::opaque),
        record(ImageType::frameBottom240, 207, "frameBottom240", Draw::opaque),
        record(ImageType::frameBottomAlpha240, 208, "frameBottomAlpha240", Draw::alpha),
        record(ImageType::frameLeft240, 209, "frameLeft240", Draw::opaque),
        record(ImageType::frameLeftAlpha240, 210, "frameLeftAlpha240", Draw::alpha),
        record(ImageType::frameRight240, 211, "frameRight240", Draw::opaque),
        record(ImageType::frameRightAlpha240, 212, "frameRightAlpha240", Draw::alpha),
        record(ImageType::frameTop240, 213, "frameTop240", Draw::opaque),
        record(ImageType::frameTopAlpha240, 214, "frameTopAlpha240", Draw::alpha),
};

// The object the module handle points to. It keeps a view of the generated list and copies no
// picture bytes. It must be defined above the entry point, which hands out its address.
const ResourceModule resources(skinResources());

} // namespace

// Definition order matters: the table and the resources exist before the
// instance, and the instance before the entry point.
const ImageMap* Skin::s_map = nullptr;
// Both pointers start as constant nulls, set before any constructor runs, so reading them early is
// well defined and gives null.
const ResourceModule* Skin::s_instance = nullptr;
// Its construction is what fills in the table pointer. Moving this definition above the table
// would run the constructor before the records have been built, and publish them too early.
Skin Skin::s_skin;

// Publishes the table and clears the handle, leaving the entry point to set it. Run a second time,
// after the entry point, it would put the handle back to null with nothing to set it again, which
// is why construction is private and copying is deleted.
Skin::Skin()
{
    s_map = table.data();
    s_instance = nullptr;
}

// Null here means that static initialisation has not yet reached the entry point; once that has
// run, the address stays the same.
const ResourceModule* Skin::getInstance()
{
    return s_instance;
}

// Set one step before the handle, so for a short time during loading the map can be valid while
// getInstance() still returns null. The pointer carries no length: callers must keep their index
// below imageCount.
const ImageMap* Skin::getMap()
{
    return s_map;
}

// Names are labels and not keys: premiumTitleBarPortrait and helpTitleBarPortrait both give
// "helpTitleBarPortrait", so a name cannot be turned back into one type.
std::string Skin::getName(ImageType type)
{
    const auto index = static_cast<std::int32_t>(type);
    // An enum can hold a value cast from any integer, so both ends are checked. With imageCount at
    // 103, index 102 reads the last record, frameTopAlpha240, while 103 and -1 give an empty
    // string. The null test covers a call made before the instance has been constructed.
    if (!s_map || index < 0 || index >= imageCount)
        return {};
    // Correct only while the table is in enumerator order: the record's own type field is not
    // compared with the index. A picture added in the middle must take the same place in both, and
    // imageCount must grow with it. An initialiser too many fails to compile, but one too few
    // leaves a default record with an empty name at the end.
    return s_map[index].name;
}

// The library's entry point: runs once the library is loaded and its
// instance exists, and hands the instance its module handle.
struct SkinEntryPoint {
    // Stores an address and does no loading. Skin names this struct as a friend, which is what
    // lets it write the private handle.
    SkinEntryPoint() { Skin::s_instance = &resources; }
};

namespace {
// Defined last so that its constructor runs after Skin's, which sets the handle to null. Placed
// above s_skin, its assignment would be wiped and getInstance() would stay null.
const SkinEntryPoint entryPoint;
} // namespace
