/*
 * Checks how containers and screens hold controls and layouts: lookup by name, ownership, drawing
 * through a layout's list and repeated adds. A screen deletes the ordinary controls it accepted
 * when it is destroyed, but not the ones it refused, nor child screens. The tests therefore mix
 * heap objects handed over to the screen with stack objects that must stay the caller's.
 */
#include "UiFixture.h"

#include <gtest/gtest.h>

namespace {

// Live objects of the class below: a leak leaves it above zero, a double delete takes it below.
int g_alive = 0;
class Counted : public Control {
public:
    explicit Counted(std::string n) { setName(std::move(n)); ++g_alive; }
    ~Counted() override { --g_alive; }
};

TEST(ContainerTest, DuplicateNamesDisplaceWithoutLeaking)
{
    g_alive = 0;
    {
        TestScreen screen;
        auto* first = new Counted("same");
        auto* second = new Counted("same");
        EXPECT_TRUE(screen.addControl(first));
        EXPECT_TRUE(screen.addControl(second));
        EXPECT_EQ(screen.getControl("same"), second);
        EXPECT_TRUE(screen.addControl(second)); // entered again: still held once
        EXPECT_EQ(screen.getControl("same"), second);
        // The first control can no longer be found by name but is not deleted yet; it lives until
        // the screen goes.
        EXPECT_EQ(g_alive, 2);
        // On the stack, so a screen that accepted and later deleted it would corrupt memory.
        Counted unnamed("");
        EXPECT_FALSE(screen.addControl(&unnamed)); // refused: still the caller's
        EXPECT_EQ(screen.getControl(""), nullptr);
    }
    EXPECT_EQ(g_alive, 0); // both named ones freed exactly once (ASan checks twice)
}

TEST(ContainerTest, ScreenChildrenAreNeverDeleted)
{
    TestScreen outer;
    TestScreen inner;
    inner.setName("inner");
    ASSERT_TRUE(outer.addControl(&inner));
    // Freeing removes the name, so the second call finds nothing. The inner screen is a local, and
    // a delete here would be an error.
    EXPECT_TRUE(outer.freeControl("inner"));
    EXPECT_FALSE(outer.freeControl("inner"));
    EXPECT_EQ(inner.getName(), "inner"); // still alive
}

TEST(ContainerTest, AddControlNeedsAScreenButSetsParent)
{
    Container c;
    Control child;
    child.setName("x");
    // The add fails for lack of a screen, yet the parent link is already set, so the test undoes
    // it by hand below.
    EXPECT_FALSE(c.addControl(&child));
    EXPECT_EQ(child.getParent(), &c);
    child.setParent(nullptr);
}

TEST(ContainerTest, LayoutDrawListsAndBackground)
{
    plat::Surface s(4, 4);
    plat::DrawContext dc(s);
    std::vector<std::string> log;
    auto* layout = new RecordingLayout("P", log);
    TestScreen screen([&](OrientationType) { return layout; });
    ASSERT_TRUE(screen.selectLayout(OrientationType::Portrait));
    screen.setDimensions(4, 4);
    auto* fill = new FillControl(plat::rgb(0, 0, 255), 30);
    fill->setName("fill");
    fill->setDimensions(2, 2);
    screen.addControl(fill);

    layout->drawList = {"fill"};
    // The control's answer of 30 comes through as the frame's. It covers 2 by 2 of the 4 by 4
    // surface, which leaves (3, 3) to the background.
    EXPECT_EQ(screen.render(&dc, 0), 30);
    EXPECT_EQ(s.pixel(0, 0), 0xFF0000FFu); // blue fill
    EXPECT_EQ(s.pixel(3, 3), 0xFFFFFFFFu); // white background, no colour set

    // A missing name stops the layout (-1) and the screen's frame answers 0.
    layout->drawList = {"missing", "fill"};
    EXPECT_EQ(screen.renderControl("missing", &dc, 0, 50), -1);
    EXPECT_EQ(screen.renderControl(&dc, 0), 0);
    EXPECT_EQ(screen.render(&dc, 0), 0);
}

TEST(ContainerTest, ReAddingALayoutDoesNotCreateAgain)
{
    std::vector<std::string> log;
    TestScreen screen;
    RecordingLayout layout("L", log);
    ASSERT_TRUE(screen.addLayout(&layout));
    ASSERT_TRUE(screen.addLayout(&layout));
    EXPECT_EQ(log, std::vector<std::string>{"L.create"});
    EXPECT_EQ(layout.getIndex(), 1);
    // The local layout is destroyed before the screen, so the screen has to let go of it first.
    screen.clearLayouts();
}

} // namespace
