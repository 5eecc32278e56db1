/*
 * Builds, once, the in-memory menu resources from which soft-key bars are created: four bar
 * definitions, one menu with two popups, and the default key texts. The commands and bar ids used
 * here are the ones Softkey looks up, so both sides must change together.
 */
#include "Framework/ui/SoftkeyResources.h"

#include "Framework/ui/SoftkeyBarId.h"
#include "Framework/ui/SoftkeyCommand.h"

namespace {

using plat::MenuBarKeyTemplate;

MenuBarKeyTemplate popupKey(std::uint16_t command, std::uint16_t popup)
{
    MenuBarKeyTemplate k;
    k.command = command;
    k.style = MenuBarKeyTemplate::kStyleDropDown | MenuBarKeyTemplate::kStyleAutoSize;
    k.stringId = SoftkeyResources::kMenuText;
    k.popupIndex = popup;
    return k;
}

// Sets no popup index, as a plain key opens nothing.
MenuBarKeyTemplate plainKey(std::uint16_t command)
{
    MenuBarKeyTemplate k;
    k.command = command;
    k.style = MenuBarKeyTemplate::kStyleAutoSize;
    k.stringId = SoftkeyResources::kButtonText;
    return k;
}

plat::MenuResources build()
{
    using namespace SoftkeyCommand;
    plat::MenuResources r;
    auto bar = [&](SoftkeyBarId id, MenuBarKeyTemplate left, MenuBarKeyTemplate right) {
        r.bars[static_cast<int>(id)] = plat::MenuBarTemplate{SoftkeyResources::kMenuId, {left, right}};
    };
    // The last argument picks the popup within the shared menu. Two popup keys need different
    // ones, 0 and 1; a lone popup key takes 0 on either side, which works because both popups
    // start with the same placeholder.
    bar(SoftkeyBarId::TwoMenus, popupKey(LeftMenu, 0), popupKey(RightMenu, 1));
    bar(SoftkeyBarId::RightMenu, plainKey(LeftKey), popupKey(RightMenu, 0));
    bar(SoftkeyBarId::LeftMenu, popupKey(LeftMenu, 0), plainKey(RightKey));
    bar(SoftkeyBarId::TwoKeys, plainKey(LeftKey), plainKey(RightKey));

    const plat::MenuEntry about{"About", Placeholder, 0};
    r.menus[SoftkeyResources::kMenuId] = plat::MenuTemplate{{{"Left", {about}}, {"Right", {about}}}};
    r.strings[SoftkeyResources::kButtonText] = "Button";
    r.strings[SoftkeyResources::kMenuText] = "Menu";
    return r;
}

} // namespace

// The table is built on the first call and the same object is returned from then on, so references
// to it stay valid.
const plat::MenuResources& SoftkeyResources::table()
{
    static const plat::MenuResources resources = build();
    return resources;
}
