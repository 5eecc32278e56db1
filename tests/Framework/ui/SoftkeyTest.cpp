/*
 * Checks the soft-key menu from its item lists to the bar window and the commands that come back.
 * Items are added to the left or right side, and showMenu() then builds a bar whose layout depends
 * on how many each side holds. A key press travels through the window system and arrives as a
 * Command message; the test passes its number to handleItemSelected(), which posts the item's
 * event or schedules its callback. The later tests cover bar lifetime: replacing a bar, and the
 * shared blank bar used by screens without one of their own.
 */
#include "UiFixture.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"
#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Framework/ui/SoftkeyCommand.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"
#include "platform/shell/SoftkeyBar.h"
#include "platform/shell/SoftkeyBarHost.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/RigFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using plat::SoftkeyBar;

// The two kinds of item action: kPost makes an item post its event, kCall makes it run its
// callback.
constexpr std::uint32_t kPost = 0x1 | MenuItemFlag::PostEvent;
constexpr std::uint32_t kCall = 0x1 | MenuItemFlag::Callback;

int g_calls = 0;
// The data pointer carries a plain number that is added to the counter, so the count also shows
// that the item's data reached the callback.
void countCall(void* data)
{
    g_calls += static_cast<int>(reinterpret_cast<std::intptr_t>(data));
}

class SoftkeyTest : public rig::RigFixture {
protected:
    rig::HeadlessRig::Options rigOptions() const override { return {.events = true, .timers = true, .utils = true}; }
    void SetUp() override
    {
        // The counter is global, so it is reset here to keep one test's calls out of the next.
        g_calls = 0;
        ASSERT_NO_FATAL_FAILURE(RigFixture::SetUp());
        screen.selectLayout(OrientationType::Portrait);
    }
    void TearDown() override
    {
        // The shared blank bar and the test's own menu must go before the bars are counted, and
        // the rig must outlive them because their windows belong to it. The screen is a member and
        // lives longer than this function, so a test that gives it a bar has to free that bar
        // itself.
        Softkey::cleanup();
        keys.reset();
        EXPECT_EQ(plat::SoftkeyBarHost::liveBars(), 0);
        RigFixture::TearDown();
    }
    Softkey* makeBar()
    {
        auto* s = static_cast<Softkey*>(Control::createControl(KivoControlType::Softkey, "softkey", 0, 0, 0, 0,
                                                               &screen, nullptr, -1));
        EXPECT_NE(s, nullptr);
        screen.setSoftkey(s);
        return s;
    }
    std::vector<plat::Message> take()
    {
        // Lets pending work finish first, then swaps the messages out, so each call returns only
        // what arrived since the one before.
        pump->runUntilIdle();
        std::vector<plat::Message> out;
        out.swap(rig.messages());
        return out;
    }
    std::vector<plat::WParam> taken(plat::MsgId id)
    {
        std::vector<plat::WParam> out;
        // All waiting messages are taken, and those with another id are dropped; a later call
        // cannot find them.
        for (const auto& m : take())
            if (m.id == id)
                out.push_back(m.wParam);
        return out;
    }
    void key(int virtualKey)
    {
        // A press is only queued until the pump runs, so the helper waits for its effects before
        // returning.
        windows->keyPress(virtualKey);
        pump->runUntilIdle();
    }

    TestScreen screen;
    std::unique_ptr<Softkey> keys;
};

TEST_F(SoftkeyTest, BarFollowsTheItemCounts)
{
    struct Case {
        int left, right;
        SoftkeyBarId bar;
        const char* leftLabel;
        const char* rightLabel;
    } cases[] = {
        {0, 0, SoftkeyBarId::TwoKeys, "", ""},
        {1, 1, SoftkeyBarId::TwoKeys, "L", "R"},
        {1, 3, SoftkeyBarId::RightMenu, "L", "R"},
        {0, 2, SoftkeyBarId::RightMenu, "", "R"},
        {3, 0, SoftkeyBarId::LeftMenu, "L", ""},
        {2, 1, SoftkeyBarId::LeftMenu, "L", "R"},
        {2, 2, SoftkeyBarId::TwoMenus, "L", "R"},
    };
    // A side without items hides its key and ignores the label given to showMenu(). One item makes
    // a plain key, and two or more make a key that opens a popup. In the row 1/3 the left key acts
    // directly while the right one opens its menu.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "/" + std::to_string(c.right));
        keys = std::make_unique<Softkey>();
        for (int i = 0; i < c.left; ++i)
            keys->addMenuItem("left" + std::to_string(i), kPost, 0, KivoEvent::Back, nullptr, nullptr);
        // The side argument is 7 here and 1 in other tests: any of these nonzero values means the
        // right side, 0 the left.
        for (int i = 0; i < c.right; ++i)
            keys->addMenuItem("right" + std::to_string(i), kPost, 7, KivoEvent::Exit, nullptr, nullptr);
        EXPECT_EQ(Softkey::chooseBar(c.left, c.right), c.bar);
        ASSERT_TRUE(keys->showMenu("L", "R"));
        SoftkeyBar* bar = keys->getBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->barId(), static_cast<int>(c.bar));
        EXPECT_EQ(keys->getMenuBar(), bar->window());
        EXPECT_EQ(bar->key(SoftkeyBar::kLeft)->label, c.leftLabel);
        EXPECT_EQ(bar->key(SoftkeyBar::kRight)->label, c.rightLabel);
        EXPECT_EQ(bar->key(SoftkeyBar::kLeft)->visible(), c.left > 0);
        EXPECT_EQ(bar->key(SoftkeyBar::kLeft)->opensPopup(), c.left >= 2);
        EXPECT_EQ(bar->key(SoftkeyBar::kRight)->opensPopup(), c.right >= 2);
    }
}

TEST_F(SoftkeyTest, PopupEntriesCarryTheirFlagsAndCommands)
{
    keys = std::make_unique<Softkey>();
    keys->addMenuItem("Guide", kPost, 0, KivoEvent::SetScreen, nullptr, nullptr);
    keys->addMenuItem("Muted", kPost | MenuItemFlag::Checked, 0, KivoEvent::Back, nullptr, nullptr);
    keys->addMenuItem("", kPost | MenuItemFlag::Separator, 0, KivoEvent::Back, nullptr, nullptr);
    // The extra bit 0x100 has no counterpart in a popup entry and must not show up there; only the
    // grayed flag is carried over.
    keys->addMenuItem("Later", kPost | MenuItemFlag::Grayed | 0x100, 0, KivoEvent::Back, nullptr, nullptr);
    keys->addMenuItem("Exit", kPost, 1, KivoEvent::Exit, nullptr, nullptr);
    ASSERT_TRUE(keys->showMenu("Menu", "Exit"));
    plat::Menu* popup = keys->getBar()->popupFor(SoftkeyCommand::LeftMenu);
    ASSERT_NE(popup, nullptr);
    using plat::MenuEntry;
    namespace me = plat::menuentry;
    // Left items are numbered from 510 in the order they were added, and the separator uses up a
    // number too. Exit is missing because it is alone on the right side and so has no popup.
    EXPECT_EQ(popup->entries(), (std::vector<MenuEntry>{{"Guide", 510, 0},
                                                         {"Muted", 511, me::Checked},
                                                         {"", 512, me::Separator},
                                                         {"Later", 513, me::Grayed}}));

    // The popup entry is rewritten; the item keeps its own label and flags.
    EXPECT_TRUE(keys->modifyMenuItem("Muted", "Sound", 0x1));
    // The new flags replace the old ones entirely, so the check mark is gone. The command number
    // stays, and so the entry still runs the same item.
    EXPECT_EQ(*popup->entry(1), (MenuEntry{"Sound", 511, 0}));
    EXPECT_EQ(keys->getMenuItemLabel(511), "Muted");
    EXPECT_FALSE(keys->modifyMenuItem("Exit", "Quit", 0)); // a plain key has no popup
    EXPECT_FALSE(keys->modifyMenuItem("Nothing", "x", 0));

    // After a reset the positions start again.
    keys->resetMenu();
    keys->addMenuItem("A", kPost, 0, KivoEvent::Back, nullptr, nullptr);
    keys->addMenuItem("B", kPost, 0, KivoEvent::Back, nullptr, nullptr);
    // Numbering starts again at 510 and not at 514, and the right side is emptied as well.
    EXPECT_EQ(keys->getLeftItems()[0]->commandId, 510);
    EXPECT_EQ(keys->getLeftItems()[1]->commandId, 511);
    EXPECT_EQ(keys->getRightCount(), 0);
}

TEST_F(SoftkeyTest, PlainKeysAndPopupsRunTheirItems)
{
    // Its address serves as the item's data, so the posted message can be matched to this item
    // exactly.
    int token = 3;
    keys = std::make_unique<Softkey>();
    keys->addMenuItem("Home", kPost, 0, KivoEvent::SetScreen, nullptr, &token);
    for (int i = 0; i < 3; ++i)
        keys->addMenuItem("Item" + std::to_string(i), kPost, 1, KivoEvent::SetScreen, nullptr,
                          reinterpret_cast<void*>(static_cast<std::intptr_t>(10 + i)));
    ASSERT_TRUE(keys->showMenu("Home", "Options"));
    // Right items are numbered from 530, so the third one is 532.
    EXPECT_EQ(keys->getRightItems()[2]->commandId, 532);

    // The left plain key: command 507, which runs the only left item.
    key(plat::vk::F1);
    auto commands = taken(plat::msg::Command);
    // A plain key sends a fixed command for its side, not its item's number from the 510 range.
    // handleItemSelected() then looks up the single item on that side.
    ASSERT_EQ(commands, std::vector<plat::WParam>{507});
    EXPECT_TRUE(keys->handleItemSelected(507));
    auto posted = take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, toNumber(KivoEvent::SetScreen));
    EXPECT_EQ(posted[0].wParam, reinterpret_cast<plat::WParam>(&token));

    // The right key opens its popup; down and select choose the second entry.
    key(plat::vk::F2);
    EXPECT_EQ(taken(plat::msg::InitMenuPopup).size(), 1u);
    EXPECT_TRUE(keys->getBar()->isPopupOpen());
    // The popup opens on its first entry, so one step down reaches the second: 530 + 1 = 531,
    // whose data is 10 + 1 = 11.
    key(plat::vk::Down);
    key(plat::vk::Return);
    commands = taken(plat::msg::Command);
    ASSERT_EQ(commands, std::vector<plat::WParam>{531});
    EXPECT_TRUE(keys->handleItemSelected(531));
    posted = take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, toNumber(KivoEvent::SetScreen));
    EXPECT_EQ(posted[0].wParam, plat::WParam{11});
    EXPECT_EQ(keys->getMenuItemLabel(531), "Item1");

    // 508 is the right side's plain-key command. It is valid only while that side has exactly one
    // item, since otherwise it would not be clear which item to run.
    EXPECT_FALSE(keys->handleItemSelected(508)); // three right items: no plain right key
    // The right items end at 532, so the next number belongs to no item, and a label asked for by
    // an unknown number is empty.
    EXPECT_FALSE(keys->handleItemSelected(533));
    EXPECT_EQ(keys->getMenuItemLabel(600), "");
}

TEST_F(SoftkeyTest, CallbackRunsFiftyMillisecondsLaterUnlessTheScreenSwitches)
{
    keys = std::make_unique<Softkey>();
    // This item carries both action flags. The callback wins, and the event is not posted as well.
    keys->addMenuItem("Call", kCall | MenuItemFlag::PostEvent, 0, KivoEvent::Exit, countCall,
                      reinterpret_cast<void*>(std::intptr_t{1}));
    keys->addMenuItem("None", 0x1, 0, KivoEvent::Exit, countCall, nullptr);
    ASSERT_TRUE(keys->showMenu("Menu", ""));

    EXPECT_TRUE(keys->handleItemSelected(510));
    // At 49 ms the callback must still be waiting; the next millisecond completes the 50.
    pump->advance(49);
    EXPECT_EQ(g_calls, 0);
    pump->advance(1);
    EXPECT_EQ(g_calls, 1);
    EXPECT_TRUE(take().empty()); // only the callback: no Exit

    EXPECT_TRUE(keys->handleItemSelected(510));
    pump->advance(20);
    // Cancelled 20 ms into the wait. The clock then runs well past the 50 ms, and the count stays
    // at 1.
    ASSERT_TRUE(Callback::cancelAllCallbacks()); // what a screen switch does
    pump->advance(100);
    EXPECT_EQ(g_calls, 1);

    // Having a callback function is not enough: without the flag for it, or the one for posting,
    // the item does nothing and the selection counts as not handled.
    EXPECT_FALSE(keys->handleItemSelected(511)); // neither action flag
}

TEST_F(SoftkeyTest, LeftSideHoldsTwentyItems)
{
    keys = std::make_unique<Softkey>();
    for (int i = 0; i < Softkey::kMaxLeftItems; ++i)
        ASSERT_TRUE(keys->addMenuItem("x", kPost, 0, KivoEvent::Back, nullptr, nullptr));
    // The limit keeps the numbers of the two sides apart: 20 left items use 510 to 529, and the
    // right side begins at 530. One more on the left would share a number with the first right
    // item.
    EXPECT_EQ(keys->getLeftItems().back()->commandId, 529);
    EXPECT_FALSE(keys->addMenuItem("x", kPost, 0, KivoEvent::Back, nullptr, nullptr));
    EXPECT_EQ(keys->getLeftCount(), 20);
    // A full left side does not stop the right one from taking items.
    EXPECT_TRUE(keys->addMenuItem("y", kPost, 1, KivoEvent::Back, nullptr, nullptr));
    EXPECT_EQ(keys->getRightItems().back()->commandId, 530);
}

TEST_F(SoftkeyTest, AFailedRebuildKeepsTheOldBar)
{
    keys = std::make_unique<Softkey>();
    keys->addMenuItem("Back", kPost, 0, KivoEvent::Back, nullptr, nullptr);
    ASSERT_TRUE(keys->showMenu("Back", ""));
    SoftkeyBar* first = keys->getBar();
    const plat::WindowId window = keys->getMenuBar();
    // A replacement made while the old one lives is a new window.
    ASSERT_TRUE(keys->showMenu("Back", ""));
    // The new window is made while the old one still exists, which is why the numbers differ; the
    // old window is destroyed only after that.
    EXPECT_NE(keys->getMenuBar(), window);
    EXPECT_EQ(windows->window(window), nullptr);

    first = keys->getBar();
    // With the owner window gone the new bar cannot be made. Because the old one is given up only
    // after a successful build, the menu still has a working bar and window.
    windows->destroyWindow(main); // no owner: no bar can be made
    EXPECT_FALSE(keys->showMenu("Back", ""));
    EXPECT_EQ(keys->getBar(), first);
    EXPECT_NE(windows->window(keys->getMenuBar()), nullptr);
}

TEST_F(SoftkeyTest, ScreensShowTheirOwnBarOrTheSharedBlankOne)
{
    EXPECT_TRUE(Softkey::init());
    Softkey* blank = Softkey::getBlankBar();
    ASSERT_NE(blank, nullptr);
    // A second init() reports false and keeps the existing bar, so pointers to it stay valid.
    EXPECT_FALSE(Softkey::init());
    EXPECT_EQ(Softkey::getBlankBar(), blank);
    EXPECT_FALSE(blank->getBar()->isShown());
    EXPECT_FALSE(blank->getBar()->key(0)->visible());
    EXPECT_FALSE(blank->getBar()->key(1)->visible());

    screen.hideShowSoftkey(5); // no soft-key control: the blank bar
    EXPECT_TRUE(blank->getBar()->isShown());
    // The argument is a show command: 5 shows the bar and 0 hides it.
    screen.hideShowSoftkey(0);
    EXPECT_FALSE(blank->getBar()->isShown());

    Softkey* own = makeBar();
    own->addMenuItem("Done", kPost, 0, KivoEvent::Back, nullptr, nullptr);
    ASSERT_TRUE(own->showMenu("Done", ""));
    // From here on the screen has a soft-key control, so the same calls act on that bar and leave
    // the blank one hidden.
    screen.hideShowSoftkey(0);
    EXPECT_FALSE(own->getBar()->isShown());
    screen.hideShowSoftkey(5);
    EXPECT_TRUE(own->getBar()->isShown());
    EXPECT_FALSE(blank->getBar()->isShown());

    // The blank bar in front takes no soft key: it reaches the application as a key.
    own->hideShowSoftkey(0);
    Softkey::hideShowBlankMenuBar(5);
    key(plat::vk::F1);
    // Neither key of the blank bar is visible, so the press is not turned into a Command.
    EXPECT_EQ(taken(plat::msg::KeyDown), std::vector<plat::WParam>{plat::vk::F1});

    // The screen has to let go of the bar before the control is freed, or it would keep a pointer
    // to a deleted object. Freeing it here also lets TearDown() count no bars left.
    screen.setSoftkey(nullptr);
    EXPECT_TRUE(screen.freeControl("softkey"));
}

TEST_F(SoftkeyTest, FullScreenPlacementOfTheSharedBar)
{
    struct Case {
        bool on;
        OrientationType orientation;
        int top;
        bool shown;
    } cases[] = {
        {true, OrientationType::NoOrientation, 241, true},
        {false, OrientationType::Portrait, 295, false},
        {false, OrientationType::Landscape, 215, false},
        {false, OrientationType::Square, 0, false},
        {true, OrientationType::Portrait, 241, true},
    };
    // The rows run on one shared bar, so the last one also shows that a hidden bar comes back.
    // Switched on, it sits at 241 with or without an orientation; switched off, it is hidden and
    // its place depends on the orientation.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        // There is no init() in this test: the first call makes the shared bar itself.
        Softkey::enableFullScreenSoftkey(c.on, c.orientation);
        SoftkeyBar* bar = Softkey::getBlankBar()->getBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->rect(), plat::Rect::fromSize(0, c.top, 240, 26));
        EXPECT_EQ(bar->isShown(), c.shown);
    }
}

} // namespace
