#pragma once

#include "Framework/base/OrientationType.h"
#include "Framework/events/CallbackEvent.h"
#include "Framework/events/KivoEvent.h"
#include "Framework/ui/Control.h"
#include "Framework/ui/KivoMenuItemType.h"
#include "Framework/ui/SoftkeyBarId.h"
#include "platform/core/Message.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class SoftkeyBar;
}

// A screen's two soft keys: two lists of items, left and right, shown as a
// shell soft-key bar. A side with one item is a plain key running it; a side
// with two or more is a key opening a popup of them. Selecting an item runs
// its callback 50 ms later through the timer table (so a screen switch in
// between cancels it) or posts its event. The bar is rebuilt by showMenu.
//
// There is also one shared blank bar, shown for a screen without soft keys
// and as the placeholder while video plays full screen. UI thread only.
class Softkey : public Control {
public:
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kMaxLeftItems = 20; // their commands stay below the right side's
    static constexpr unsigned kCallbackDelayMs = 50;
    static constexpr int kShow = 5;
    static constexpr int kHide = 0;

    Softkey();
    ~Softkey() override;

    // Side 0 is left, any other value right. False for a 21st left item.
    bool addMenuItem(const std::string& label, std::uint32_t flags, int side, KivoEvent event,
                     CallbackFunction callback, void* data);
    void resetMenu();
    // Builds the bar from the items; false when no bar can be made (the
    // previous bar, if any, then stays).
    bool showMenu(const std::string& leftLabel, const std::string& rightLabel);
    // Runs the item of `command`; false when there is none or it has no action.
    bool handleItemSelected(int command);
    // "" when no item has that command.
    std::string getMenuItemLabel(int command) const;
    // Rewrites the popup entry of the first item labelled `label` (left side
    // first); the item itself keeps its label and flags. False when there is
    // no such item or its side is a plain key.
    bool modifyMenuItem(const std::string& label, const std::string& newLabel, std::uint32_t flags);
    // 5 shows this bar's window, 0 hides it.
    void hideShowSoftkey(int showCommand);

    plat::WindowId getMenuBar() const { return menuBar; }
    // The live bar (the headless model tests read and press), or null.
    plat::SoftkeyBar* getBar() const { return bar.get(); }
    int getLeftCount() const { return leftCount; }
    int getRightCount() const { return rightCount; }
    const std::vector<std::unique_ptr<KivoMenuItemType>>& getLeftItems() const { return leftItems; }
    const std::vector<std::unique_ptr<KivoMenuItemType>>& getRightItems() const { return rightItems; }

    // The bar a pair of item counts shows.
    static SoftkeyBarId chooseBar(int leftCount, int rightCount);

    // The shared blank bar. init is false when it exists already.
    static bool init();
    static void cleanup();
    static Softkey* getBlankBar() { return blankBar.get(); }
    static void hideShowBlankMenuBar(int showCommand);
    // The shared bar in full screen (on: shown at y 241) or back in the
    // orientation's place (off: hidden).
    static void enableFullScreenSoftkey(bool on, OrientationType orientation);
    static void testCallback();

private:
    static bool ensureBlankBar();
    bool createCommandBar(SoftkeyBarId id);
    void setupMenuItems(SoftkeyBarId id);
    void setSoftKeyLabel(SoftkeyBarId id, const std::string& leftLabel, const std::string& rightLabel);
    static unsigned translateFlags(std::uint32_t flags);
    KivoMenuItemType* getMenuItem(int command) const;
    KivoMenuItemType* getMenuItem(const std::string& label, int& side) const;
    bool handleItemFeedback(const KivoMenuItemType& item);
    bool modifyMenu(int side, const KivoMenuItemType& item, const std::string& newLabel, std::uint32_t flags);

    std::vector<std::unique_ptr<KivoMenuItemType>> leftItems;
    std::vector<std::unique_ptr<KivoMenuItemType>> rightItems;
    int leftCount = 0;
    int rightCount = 0;
    plat::WindowId menuBar = 0;
    std::unique_ptr<plat::SoftkeyBar> bar;
    SoftkeyBarId barId = SoftkeyBarId::TwoKeys;

    static std::unique_ptr<Softkey> blankBar;
};
