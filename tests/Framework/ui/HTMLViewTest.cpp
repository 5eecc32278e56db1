/*
 * Checks that HTML views are handles on one shared viewer and its single pane, by driving views
 * and reading back the pane's window and its log of calls. The first view brings the pane into
 * being, and show, hide and toggle act on that same pane, so a change made through one view is
 * seen through another. As the viewer is static state, the fixture clears it before and after each
 * test.
 */
#include "Framework/base/Utils.h"
#include "Framework/ui/HTMLView.h"
#include "Framework/ui/HTMLViewer.h"
#include "platform/core/HeadlessPump.h"
#include "platform/shell/HtmlPane.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/RigFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::HtmlPane;
using plat::Rect;

class HTMLViewTest : public rig::RigFixture {
protected:
    rig::HeadlessRig::Options rigOptions() const override { return {.utils = true}; }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RigFixture::SetUp());
        HTMLViewer::cleanup();
    }
    void TearDown() override
    {
        // The viewer goes first, while the rig with the window system behind its pane is still up.
        HTMLViewer::cleanup();
        RigFixture::TearDown();
    }
    static std::unique_ptr<HTMLView> view(int w, int h)
    {
        auto v = std::make_unique<HTMLView>();
        v->setDimensions(w, h);
        return v;
    }
    // Null until a view has made the viewer, and also when the viewer has no window, so it needs a
    // check before use.
    HtmlPane* pane() const { return HTMLViewer::existing() ? HTMLViewer::existing()->getWindow() : nullptr; }
};

TEST_F(HTMLViewTest, TheFirstViewMakesOneHiddenPaneForAll)
{
    auto first = view(240, 268);
    EXPECT_EQ(first->getKind(), KivoControlType::HTMLView);
    ASSERT_NE(pane(), nullptr);
    EXPECT_FALSE(pane()->isShown());
    const plat::Window* w = windows->window(pane()->window());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind(), plat::WindowKind::TopMost);
    EXPECT_EQ(w->className(), HtmlPane::kClassName);

    auto second = view(100, 100);
    EXPECT_EQ(second->getViewer(), first->getViewer());
    first.reset(); // the window stays
    EXPECT_NE(windows->window(pane()->window()), nullptr);
}

TEST_F(HTMLViewTest, ShowsTheStartPageAtTheCornerWhateverItsPosition)
{
    auto v = view(240, 268);
    v->setPosition(0, 52, false);
    v->show();
    ASSERT_NE(pane(), nullptr);
    EXPECT_TRUE(pane()->isShown());
    EXPECT_EQ(pane()->rect(), Rect::fromSize(0, 0, 240, 268));
    EXPECT_EQ(pane()->address(), HTMLViewer::kDefaultStartPage);
    EXPECT_EQ(windows->focus(), pane()->window());
    // The leading Hide dates from before show(). A second show() adds the other three again, which
    // makes 4 + 3 = 7.
    const std::vector<HtmlPane::Record> expected{
        {HtmlPane::Call::Hide, {}},
        {HtmlPane::Call::Navigate, HTMLViewer::kDefaultStartPage},
        {HtmlPane::Call::Show, {}},
        {HtmlPane::Call::Focus, {}},
    };
    EXPECT_EQ(pane()->calls(), expected);
    // Every show loads the page again.
    v->show();
    EXPECT_EQ(pane()->calls().size(), 7u);
}

TEST_F(HTMLViewTest, ViewsShareWhetherThePageIsShown)
{
    auto a = view(240, 268);
    auto b = view(240, 268);
    a->toggle();
    EXPECT_TRUE(pane()->isShown());
    EXPECT_TRUE(b->isShown());
    b->hide();
    EXPECT_FALSE(pane()->isShown());
    EXPECT_FALSE(a->isShown());
    a->toggle();
    EXPECT_TRUE(pane()->isShown());

    // A toggle after a show hides.
    b->show();
    b->toggle();
    EXPECT_FALSE(pane()->isShown());
    // The page is hidden at this point, so two toggles show it and hide it again.
    b->toggle();
    b->toggle();
    EXPECT_FALSE(b->isShown());
}

TEST_F(HTMLViewTest, WithoutAWindowSystemTheViewDoesNothing)
{
    rig.closeWindows();
    // The fixture's pointer is cleared as well, because the window system it named is closed.
    windows = nullptr;
    auto v = view(240, 268);
    ASSERT_NE(v->getViewer(), nullptr);
    EXPECT_EQ(v->getViewer()->getWindow(), nullptr);
    v->show();
    v->toggle();
    v->hide();
    EXPECT_FALSE(v->isShown());
}

} // namespace
