/*
 * Checks the base control: what renderControl answers, clipping, z order, hit bounds, animation
 * limits and the creation factory. Most tests use a rig that joins a small surface, a drawing
 * context and a screen with a selected layout, and they add controls that fill themselves with one
 * colour. Return values carry the meaning: -1 is an error, 0 asks for nothing more, and a positive
 * number is a delay.
 */
#include "UiFixture.h"

#include "Framework/ui/Animation.h"

#include <gtest/gtest.h>

namespace {

// Answers a fixed number from render, so the way renderControl combines it with the control's own
// answer can be predicted.
class FixedAnimation : public Animation {
public:
    explicit FixedAnimation(long answer) : Animation(AnimationType::Move), answer(answer)
    {
        duration = 1000;
        rate = 10;
    }
    long render() override { return answer; }
    long answer;
};

struct ControlRig {
    ControlRig()
    {
        screen.selectLayout(OrientationType::Portrait);
    }
    // Names the control before adding it, because a screen refuses a control with an empty name.
    // The screen owns the result; callers must not delete it.
    FillControl* add(const std::string& n, plat::Color c, long answer = 0)
    {
        auto* f = new FillControl(c, answer);
        f->setName(n);
        EXPECT_TRUE(screen.addControl(f));
        return f;
    }
    // Declared before the context, which is built on it; members are initialised in this order and
    // destroyed in reverse.
    plat::Surface surface{16, 16};
    plat::DrawContext dc{surface};
    TestScreen screen;
};

TEST(ControlTest, RenderControlResults)
{
    // A missing context, a missing screen or a failing animation gives -1, and an invisible
    // control gives 0. Otherwise the larger delay wins: 150 from the animation against 100 from
    // render gives 150. A render error counts as no delay, so 66 and -1 give 66.
    struct Case {
        const char* title;
        bool withContext;
        bool visible;
        bool onScreen;
        long animation; // 0: none; queued and running
        long render;
        long expected;
    } cases[] = {
        {"no context", false, true, true, 0, 5, -1},
        {"invisible", true, false, true, 0, 5, 0},
        {"not on a screen", true, true, false, 0, 5, -1},
        {"animation error", true, true, true, -1, 5, -1},
        {"render error gives 0", true, true, true, 0, -1, 0},
        {"render delay", true, true, true, 0, 40, 40},
        {"largest of animation and render", true, true, true, 150, 100, 150},
        {"render error keeps animation delay", true, true, true, 66, -1, 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ControlRig rig;
        FillControl loose(0, c.render);
        // The loose control is never added to a screen, which is the whole point of its row.
        FillControl* ctl = c.onScreen ? rig.add("c", 0xFF, c.render) : &loose;
        ctl->setVisibility(c.visible);
        // Adding an animation does not start it; it is also queued by type so that it runs during
        // the render below.
        if (c.animation != 0) {
            ctl->addAnimation(new FixedAnimation(c.animation));
            ctl->queueAnimation(AnimationType::Move);
        }
        EXPECT_EQ(ctl->renderControl(c.withContext ? &rig.dc : nullptr, 0), c.expected);
    }
}

TEST(ControlTest, ClippedControlWritesOnlyItsClip)
{
    ControlRig rig;
    auto* ctl = rig.add("c", plat::rgb(255, 0, 0));
    ctl->setDimensions(8, 8);
    ctl->setPosition(4, 4, false);
    // The clip is relative to the control, so its left edge is 4 + 2 = 6 on the surface.
    ctl->setClip(2, 2, 3, 3); // absolute 6..8
    // Sets a known outer clip so that the last check can tell whether it was restored.
    rig.dc.selectClip({0, 0, 16, 16});
    ctl->renderControl(&rig.dc, 0);
    for (int yy = 0; yy < 16; ++yy)
        for (int xx = 0; xx < 16; ++xx) {
            const bool inside = xx >= 6 && xx < 9 && yy >= 6 && yy < 9;
            // Checks both directions over all 256 pixels: painted inside the clip, still zero
            // outside it.
            EXPECT_EQ(rig.surface.pixel(xx, yy) != 0, inside) << xx << "," << yy;
        }
    // The outer clip is back afterwards.
    EXPECT_EQ(rig.dc.clipBox(), (plat::Rect{0, 0, 16, 16}));
}

TEST(ControlTest, ZFollowsDrawingOrder)
{
    ControlRig rig;
    auto* a = rig.add("a", 1);
    auto* b = rig.add("b", 2);
    a->renderControl(&rig.dc, 0);
    b->renderControl(&rig.dc, 0);
    EXPECT_EQ(a->getZ(), 0u); // the first draw keeps its initial z
    EXPECT_EQ(b->getZ(), 1u);
    // Drawing again moves a control to the top: a goes from 0 to 2 and passes b at 1. The event
    // registry offers events to higher z first, so this order also decides who is asked first.
    a->renderControl(&rig.dc, 0);
    EXPECT_EQ(a->getZ(), 2u);
}

TEST(ControlTest, ClipPercentAndBounds)
{
    Control c(240, 180);
    // One percentage above 100 refuses the whole call, and no partial clip is left behind.
    EXPECT_FALSE(c.setClipPercent(0, 0, 100, 101));
    EXPECT_FALSE(c.isClipSet());
    EXPECT_TRUE(c.setClipPercent(0, 0, 100, 100));
    EXPECT_EQ(c.getClipRect(), (plat::Rect{0, 0, 240, 180}));
    Control b(20, 5);
    b.setPosition(10, 0, false);
    EXPECT_TRUE(b.isInBounds(10, 0));
    // Bounds include the far edge: a width of 20 at x = 10 accepts 10 to 30, and 31 is outside.
    EXPECT_TRUE(b.isInBounds(30, 5));
    EXPECT_FALSE(b.isInBounds(9, 0));
    EXPECT_FALSE(b.isInBounds(31, 0));
    // A control takes three animations. The accepted ones are handed over to it; the refused
    // fourth remains the caller's, so it can live on the stack.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(b.addAnimation(new FixedAnimation(1)));
    FixedAnimation extra(1);
    EXPECT_FALSE(b.addAnimation(&extra));
}

TEST(ControlTest, FactoryFailures)
{
    ControlRig rig;
    Container unattached;
    std::vector<std::string> log;
    // Each row breaks one condition: a kind the factory does not make, an empty name, or a
    // container that has no screen.
    struct Case {
        const char* title;
        KivoControlType kind;
        const char* name;
        Container* container;
    } cases[] = {
        {"layout kind", KivoControlType::Layout, "x", &rig.screen},
        {"player kind", KivoControlType::Player, "x", &rig.screen},
        {"unknown kind", static_cast<KivoControlType>(99), "x", &rig.screen},
        {"empty name", KivoControlType::Control, "", &rig.screen},
        {"container not on a screen", KivoControlType::Control, "x", &unattached},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The handler is freed on failure (checked by ASan).
        auto* handler = new ProbeHandler({KivoEvent::Tap}, true, &log, "h");
        EXPECT_EQ(Control::createControl(c.kind, c.name, 0, 0, 1, 1, c.container, handler, -1), nullptr);
    }
    Control* made = Control::createControl(KivoControlType::Control, "ok", 3, 4, 5, 6, &rig.screen,
                                           new ProbeHandler({KivoEvent::Tap}, true), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(rig.screen.getControl("ok"), made);
    EXPECT_TRUE(made->isCreated());
    EXPECT_EQ(made->getRelativeX(), 3);
    // Nothing else in the test sets focus or registers the handler, so both this and the Tap entry
    // below come from the creation itself.
    EXPECT_EQ(rig.screen.getFocus(), made);
    EXPECT_EQ(rig.screen.getCurrentRegistry()->entry(KivoEvent::Tap)->list().size(), 1u);
    // A null container is allowed, unlike one without a screen. Nobody else owns the result then,
    // so the caller must delete it.
    std::unique_ptr<Control> loose(
        Control::createControl(KivoControlType::Container, "loose", 0, 0, 1, 1, nullptr, nullptr, 0));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getScreenField(), nullptr);
}

} // namespace
