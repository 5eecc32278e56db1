/*
 * Tests a bar with two soft keys on a headless window system. A plain key posts its command to the
 * owner window, while a popup key opens a menu whose chosen entry is posted in the same way. Bars
 * are built from an in-memory resource table, input enters through the window system, and the
 * owner's procedure logs what reaches it in `seen`. Commands are posted, so a test must drain the
 * pump, through take() or commands(), before it looks at the log.
 */
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"
#include "platform/shell/SoftkeyBar.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "platform/shell/SoftkeyBarHost.h"
#include "platform/shell/SoftkeyBarPainter.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace plat;

namespace {

constexpr int kPopupBar = 1;  // a popup key on the left, a plain key on the right
constexpr int kPlainBar = 2;  // two plain keys
// Command ids, which arrive in the WParam of msg::Command.
constexpr std::uint16_t kLeftMenu = 509, kRightKey = 508, kLeftKey = 507;

// Builds the table the bars are made from. A bar names menu 102, a key's popupIndex picks a popup
// within that menu, and its stringId picks the label from the strings.
MenuResources resources()
{
    MenuResources r;
    MenuBarKeyTemplate popup;
    popup.command = kLeftMenu;
    popup.style = MenuBarKeyTemplate::kStyleDropDown | MenuBarKeyTemplate::kStyleAutoSize;
    popup.stringId = 4;
    popup.popupIndex = 0;
    MenuBarKeyTemplate right;
    right.command = kRightKey;
    right.stringId = 3;
    // Copies the right key's string id too, so both plain keys read "Button" and differ only in
    // their command.
    MenuBarKeyTemplate left = right;
    left.command = kLeftKey;
    // The first key in the list goes to the left, the second to the right.
    r.bars[kPopupBar] = {102, {popup, right}};
    r.bars[kPlainBar] = {102, {left, right}};
    // The tests rely on these positions: 0 is enabled, 1 is a separator, 2 is grayed and 3 is
    // enabled, though checked.
    r.menus[102] = {{{"Left",
                      {{"One", 510, 0},
                       {"", 0, menuentry::Separator},
                       {"Two", 511, menuentry::Grayed},
                       {"Three", 512, menuentry::Checked}}}}};
    r.strings[3] = "Button";
    r.strings[4] = "Menu";
    return r;
}

struct Seen {
    MsgId id;
    WParam w;
    LParam l;
};

class SoftkeyBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loop and the key state outlive a test, so both are cleared before anything is built
        // on them.
        EventLoop::instance().reset();
        KeyState::clear();
        pump = std::make_unique<HeadlessPump>();
        windows = std::make_unique<WindowSystem>(std::make_unique<HeadlessBackend>());
        ASSERT_TRUE(windows->open());
        windows->registerClass({"Main", 0xFFFFFFFF});
        WindowParams spec;
        spec.kind = WindowKind::Main;
        spec.className = "Main";
        spec.proc = [this](WindowId, MsgId id, WParam w, LParam l) -> LResult {
            seen.push_back({id, w, l});
            // Runs inside the owner's procedure, so a test can look at the bar, or replace it, in
            // the middle of an operation.
            if (onMessage)
                onMessage(id);
            return 0;
        };
        main = windows->createWindow(std::move(spec));
        ASSERT_NE(main, 0u);
    }
    void TearDown() override
    {
        // The bar goes before the window system that holds its window, and the count then shows
        // that no test left a bar behind.
        bar.reset();
        EXPECT_EQ(SoftkeyBarHost::liveBars(), 0);
        windows.reset();
        pump.reset();
        EventLoop::instance().reset();
    }
    void key(int virtualKey)
    {
        windows->keyPress(virtualKey);
        pump->runUntilIdle();
    }
    // Drains the pump, then hands over the log and leaves it empty, so each call returns only what
    // arrived since the last one.
    std::vector<Seen> take()
    {
        pump->runUntilIdle();
        std::vector<Seen> out;
        out.swap(seen);
        return out;
    }
    // Keeps only the command ids. Other messages are dropped from the log too, since take()
    // empties it.
    std::vector<WParam> commands()
    {
        std::vector<WParam> out;
        for (const auto& s : take())
            if (s.id == msg::Command)
                out.push_back(s.w);
        return out;
    }

    MenuResources table = resources();
    std::unique_ptr<HeadlessPump> pump;
    std::unique_ptr<WindowSystem> windows;
    WindowId main = 0;
    std::vector<Seen> seen;
    std::function<void(MsgId)> onMessage;
    // Declared last, so it is destroyed before the window system even if TearDown did not reset
    // it.
    std::unique_ptr<SoftkeyBar> bar;
};

TEST_F(SoftkeyBarTest, BarLiesOverTheStripWithTheDefinitionsKeys)
{
    bar = SoftkeyBar::create(main, table, kPopupBar);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isShown());
    EXPECT_EQ(bar->rect(), windows->display().softKeyStripRect());
    EXPECT_EQ(bar->rect().height(), 26);
    EXPECT_EQ(bar->key(SoftkeyBar::kLeft)->label, "Menu");
    EXPECT_TRUE(bar->key(SoftkeyBar::kLeft)->opensPopup());
    EXPECT_EQ(bar->key(SoftkeyBar::kRight)->label, "Button");
    EXPECT_FALSE(bar->key(SoftkeyBar::kRight)->opensPopup());
    // Popups are looked up by the command of their key; a plain key has none and gives null.
    ASSERT_NE(bar->popupFor(kLeftMenu), nullptr);
    // The separator counts as an entry.
    EXPECT_EQ(bar->popupFor(kLeftMenu)->count(), 4);
    EXPECT_EQ(bar->popupFor(kRightKey), nullptr);

    // An unknown bar id and a missing owner window both give null.
    EXPECT_EQ(SoftkeyBar::create(main, table, 999), nullptr);
    EXPECT_EQ(SoftkeyBar::create(0, table, kPopupBar), nullptr);
}

TEST_F(SoftkeyBarTest, PlainKeyPostsItsCommandAndAHiddenKeyPassesTheSoftKeyOn)
{
    bar = SoftkeyBar::create(main, table, kPlainBar);
    ASSERT_TRUE(bar);
    windows->keyPress(vk::F2);
    EXPECT_EQ(commands(), std::vector<WParam>{kRightKey});

    // An empty label takes the key off the bar, so its soft key goes to the owner as an ordinary
    // key.
    bar->setKeyLabel(kRightKey, "");
    windows->keyPress(vk::F2);
    const auto passed = take();
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_EQ(passed[0].id, msg::KeyDown);
    EXPECT_EQ(passed[0].w, WParam{vk::F2});
    EXPECT_EQ(passed[1].id, msg::KeyUp);

    // A hidden bar takes no key at all; other keys always pass.
    windows->showWindow(bar->window(), false);
    windows->keyPress(vk::F1);
    windows->keyPress(vk::Down);
    // Two keys, each with a key-down and a key-up.
    EXPECT_EQ(take().size(), 4u);
}

TEST_F(SoftkeyBarTest, PopupOpensAfterInitPopupAndChoosesEnabledEntries)
{
    bar = SoftkeyBar::create(main, table, kPopupBar);
    ASSERT_TRUE(bar);
    // Starts as true, so the check below also fails if the owner is never asked.
    bool openWhenInit = true;
    onMessage = [&](MsgId id) {
        if (id == msg::InitMenuPopup)
            openWhenInit = bar->isPopupOpen();
    };
    windows->keyPress(vk::F1);
    const auto first = take();
    // The soft key itself does not reach the owner, only the request to prepare the popup.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].id, msg::InitMenuPopup);
    EXPECT_EQ(first[0].w, bar->popupFor(kLeftMenu)->handle());
    // The owner is told before the popup opens, which gives it the chance to change entries before
    // they are shown.
    EXPECT_FALSE(openWhenInit);
    ASSERT_TRUE(bar->isPopupOpen());
    EXPECT_EQ(bar->highlighted(), 0);
    const Window* popup = windows->window(bar->popupWindow());
    ASSERT_NE(popup, nullptr);
    const WindowId popupId = popup->id(); // the window goes when the popup closes
    EXPECT_EQ(popup->rect().bottom, bar->rect().top);
    EXPECT_EQ(popup->rect().left, 0);

    // Down skips the separator and lands on the grayed entry, which cannot be chosen.
    key(vk::Down);
    EXPECT_EQ(bar->highlighted(), 2);
    // Return on a grayed entry posts nothing and leaves the popup open.
    key(vk::Return);
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(bar->isPopupOpen());
    key(vk::Down);
    EXPECT_EQ(bar->highlighted(), 3);
    key(vk::Down); // wraps
    EXPECT_EQ(bar->highlighted(), 0);
    // Up wraps as well, from entry 0 back to entry 3, whose command is 512.
    key(vk::Up);
    key(vk::Select);
    EXPECT_EQ(commands(), std::vector<WParam>{512});
    EXPECT_FALSE(bar->isPopupOpen());
    EXPECT_EQ(windows->window(popupId), nullptr);
}

TEST_F(SoftkeyBarTest, PopupClosesOnSoftKeyBackEscapeAndTapsAway)
{
    bar = SoftkeyBar::create(main, table, kPopupBar);
    ASSERT_TRUE(bar);
    // Each of these must close the popup on its own. They are run in turn on the same bar, which
    // also shows that it can be opened again after each.
    const std::function<void()> closers[] = {
        [&] { windows->keyPress(vk::F1); },
        [&] { windows->keyPress(vk::F2); },
        [&] { windows->keyPress(vk::Back); },
        [&] { windows->keyPress(vk::Escape); },
        [&] { windows->tap({120, 100}); },
    };
    for (const auto& close : closers) {
        ASSERT_TRUE(bar->press(SoftkeyBar::kLeft));
        // Drops the InitMenuPopup from opening, so the log below holds only what the closing
        // action caused.
        take();
        ASSERT_TRUE(bar->isPopupOpen());
        // With the popup open, F2 only closes it; the right key's command is not posted.
        close();
        // Nothing the popup took reaches the owner: no key, character, tap or command.
        EXPECT_TRUE(take().empty());
        EXPECT_FALSE(bar->isPopupOpen());
    }
}

TEST_F(SoftkeyBarTest, TapsPressKeysAndChooseEntries)
{
    bar = SoftkeyBar::create(main, table, kPopupBar);
    ASSERT_TRUE(bar);
    const Rect r = bar->rect();
    windows->tap({r.right - 10, r.top + 10});
    EXPECT_EQ(commands(), std::vector<WParam>{kRightKey});

    windows->tap({10, r.top + 10});
    take();
    ASSERT_TRUE(bar->isPopupOpen());
    const Rect popup = windows->window(bar->popupWindow())->rect();
    // 24 pixels below the popup's top is past the first entry. A tap there chooses nothing and
    // does not close the popup, as the next tap shows.
    windows->tap({popup.left + 20, popup.top + 1 + 20 + 3}); // on the separator
    EXPECT_TRUE(commands().empty());
    windows->tap({popup.left + 20, popup.bottom - 5}); // the last entry
    EXPECT_EQ(commands(), std::vector<WParam>{512});
}

TEST_F(SoftkeyBarTest, OwnerMayReplaceTheBarWhilePreparingThePopup)
{
    bar = SoftkeyBar::create(main, table, kPopupBar);
    ASSERT_TRUE(bar);
    // Destroys the bar that is just sending this message. The old bar must not go on to open its
    // popup after the send returns, and the new one must not start with a popup open.
    onMessage = [&](MsgId id) {
        if (id == msg::InitMenuPopup)
            bar = SoftkeyBar::create(main, table, kPopupBar);
    };
    windows->keyPress(vk::F1);
    take();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isPopupOpen());
    // Only the replacement is left, so the old bar was really destroyed.
    EXPECT_EQ(SoftkeyBarHost::liveBars(), 1);
}

TEST_F(SoftkeyBarTest, OwnerKeepsItsProcedureAcrossBars)
{
    // Two bars share one owner and the older goes first, the reverse of the usual unwinding. Its
    // removal must not cut off the newer bar, and once both are gone the owner must receive its
    // keys directly again.
    bar = SoftkeyBar::create(main, table, kPlainBar);
    auto second = SoftkeyBar::create(main, table, kPlainBar);
    bar.reset();
    windows->keyPress(vk::F1); // the second bar is still in front
    EXPECT_EQ(commands(), std::vector<WParam>{kLeftKey});
    second.reset();
    windows->keyPress(vk::F1);
    windows->keyPress(vk::Down);
    EXPECT_EQ(take().size(), 4u);
}

// Counts the fonts asked for: the first one costs the font library's start.
class CountingFontProvider final : public FontProvider {
public:
    std::shared_ptr<GlyphSource> open(const FontDescription& spec) override
    {
        // Counts every request, then lets the fixed provider do the work.
        ++opened;
        return fixed.open(spec);
    }
    FixedFontProvider fixed;
    int opened = 0;
};

// Compares the sizes first, because std::equal reads as many pixels from `b` as `a` has. The cast
// makes the product a size_t before it can overflow an int.
bool samePixels(const Surface& a, const Surface& b)
{
    return a.width() == b.width() && a.height() == b.height()
        && std::equal(a.data(), a.data() + static_cast<std::size_t>(a.width()) * a.height(), b.data());
}

// A bar made and relabelled under a hold draws once, when the hold ends, with
// its final labels: never the definition's defaults, and without texts it
// opens no font at all.
TEST_F(SoftkeyBarTest, ABarRelabelledUnderAPaintHoldDrawsOnlyItsFinalLabels)
{
    struct Case {
        std::string left, right;
        int fontsOpened;
    };
    // A label that is empty draws no text, so the bar with two empty labels needs no font and the
    // other two need one each.
    for (const Case& c : {Case{"", "", 0}, Case{"Back", "", 1}, Case{"", "Options", 1}}) {
        SCOPED_TRACE(c.left + "|" + c.right);
        CountingFontProvider fonts;
        // Declared after `fonts`, so it stops using that provider before the provider is
        // destroyed.
        const ScopedFontProvider use(fonts);
        {
            const SoftkeyBar::PaintHold outer;
            {
                const SoftkeyBar::PaintHold inner;
                bar = SoftkeyBar::create(main, table, kPlainBar);
                ASSERT_TRUE(bar);
                bar->setKeyLabel(kLeftKey, c.left);
            }
            // The inner hold has ended here, but the outer one still keeps the bar from drawing.
            bar->setKeyLabel(kRightKey, c.right);
            EXPECT_EQ(fonts.opened, 0); // nothing drawn before the outermost hold ends
        }
        EXPECT_EQ(fonts.opened, c.fontsOpened);
        // The reference is painted only after the font count was checked, since painting it may
        // open a font through the same provider.
        Surface expected(bar->rect().width(), bar->rect().height());
        SoftkeyBarPainter::paintBar(expected, {SoftkeyBarKey{kLeftKey, c.left, nullptr},
                                               SoftkeyBarKey{kRightKey, c.right, nullptr}});
        EXPECT_TRUE(samePixels(windows->window(bar->window())->surface(), expected));
        // Each case starts without a bar, and this one goes while its font provider still exists.
        bar.reset();
    }
}

} // namespace
