#include "Framework/base/Utils.h"
#include "Framework/ui/HTMLView.h"
#include "Framework/ui/HTMLViewer.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/shell/HtmlPane.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::HtmlPane;
using plat::Rect;

class HTMLViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::EventLoop::instance().reset();
        pump = std::make_unique<plat::HeadlessPump>();
        windows = std::make_unique<plat::WindowSystem>(std::make_unique<plat::HeadlessBackend>());
        ASSERT_TRUE(windows->open());
        windows->registerClass({"DravikTV", 0xFFFFFFFF});
        plat::WindowSpec spec;
        spec.kind = plat::WindowKind::Main;
        spec.className = "DravikTV";
        spec.title = "DravikTV";
        main = windows->createWindow(std::move(spec));
        ASSERT_NE(main, 0u);
        Utils::init(main, nullptr);
        HTMLViewer::cleanup();
    }
    void TearDown() override
    {
        HTMLViewer::cleanup();
        windows.reset();
        pump.reset();
        plat::EventLoop::instance().reset();
    }
    static std::unique_ptr<HTMLView> view(int w, int h)
    {
        auto v = std::make_unique<HTMLView>();
        v->setDimensions(w, h);
        return v;
    }
    HtmlPane* pane() const { return HTMLViewer::existing() ? HTMLViewer::existing()->getWindow() : nullptr; }

    std::unique_ptr<plat::HeadlessPump> pump;
    std::unique_ptr<plat::WindowSystem> windows;
    plat::WindowId main = 0;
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
    b->toggle();
    b->toggle();
    EXPECT_FALSE(b->isShown());
}

TEST_F(HTMLViewTest, WithoutAWindowSystemTheViewDoesNothing)
{
    windows.reset();
    auto v = view(240, 268);
    ASSERT_NE(v->getViewer(), nullptr);
    EXPECT_EQ(v->getViewer()->getWindow(), nullptr);
    v->show();
    v->toggle();
    v->hide();
    EXPECT_FALSE(v->isShown());
}

} // namespace
