/*
 * Checks the HTML pane against a headless window system. A pane can be created only once its
 * window class is registered; from then on it logs the requests made to it and paints a
 * placeholder in a window of its own. The tests compare that log, the painted pixels and the
 * stacking order, and the last one destroys the window system while the pane is still alive.
 */
#include "../window/HeadlessWindows.h"

#include "platform/shell/HtmlPane.h"

namespace {

using plat::HtmlPane;
using plat::Rect;

class HtmlPaneTest : public HeadlessWindows {};

TEST_F(HtmlPaneTest, NeedsItsClassAndTheParentWindow)
{
    // The class is not registered yet, so even a valid parent gives null.
    EXPECT_EQ(HtmlPane::create(main), nullptr);
    ASSERT_TRUE(HtmlPane::initialize());
    // Registering a second time reports success too, so callers need not track whether it was
    // done.
    EXPECT_TRUE(HtmlPane::initialize());
    EXPECT_EQ(HtmlPane::create(0), nullptr);
    EXPECT_EQ(HtmlPane::create(main + 1000), nullptr);
    auto pane = HtmlPane::create(main);
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->isShown());
    EXPECT_EQ(pane->rect(), Rect{});
    EXPECT_TRUE(pane->calls().empty());
}

TEST_F(HtmlPaneTest, RecordsRequestsAndShowsAPlaceholderOnTop)
{
    ASSERT_TRUE(HtmlPane::initialize());
    auto pane = HtmlPane::create(main);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->move(Rect::fromSize(0, 0, 120, 80)));
    ASSERT_TRUE(pane->navigate("https://www.draviktv.example/"));
    ASSERT_TRUE(pane->show());
    ASSERT_TRUE(pane->focus());
    EXPECT_TRUE(pane->isShown());
    EXPECT_EQ(windows->focus(), pane->window());
    EXPECT_EQ(pane->address(), "https://www.draviktv.example/");

    // Bordered white paper with the address written on it, above the main window.
    const plat::Window* w = windows->window(pane->window());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->surface().pixel(0, 0) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(w->surface().pixel(2, 70) & 0xFFFFFF, 0xFFFFFFu);
    bool written = false;
    // Looks for one non-white pixel inside the border, so the check does not depend on glyph
    // shapes.
    for (int y = 4; y < 20 && !written; ++y)
        for (int x = 4; x < 116 && !written; ++x)
            written = (w->surface().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(written);
    EXPECT_EQ(windows->stackingOrder().back()->id(), pane->window());

    ASSERT_TRUE(pane->hide());
    EXPECT_FALSE(pane->isShown());
    // The list follows call order; the earlier move leaves no record.
    const std::vector<HtmlPane::Record> expected{
        {HtmlPane::Call::Navigate, "https://www.draviktv.example/"},
        {HtmlPane::Call::Show, {}},
        {HtmlPane::Call::Focus, {}},
        {HtmlPane::Call::Hide, {}},
    };
    EXPECT_EQ(pane->calls(), expected);

    // Saved first, because the pane cannot be asked after the reset.
    const plat::WindowId id = pane->window();
    pane.reset();
    EXPECT_EQ(windows->window(id), nullptr);
}

TEST_F(HtmlPaneTest, OutlivingItsWindowSystemIsHarmless)
{
    ASSERT_TRUE(HtmlPane::initialize());
    auto pane = HtmlPane::create(main);
    ASSERT_NE(pane, nullptr);
    windows.reset();
    EXPECT_FALSE(pane->alive());
    EXPECT_FALSE(pane->show());
    EXPECT_FALSE(pane->navigate("https://www.draviktv.example/"));
    EXPECT_FALSE(pane->isShown());
    pane.reset();
    EXPECT_FALSE(HtmlPane::initialize());
}

} // namespace
