/*
 * Checks how a screen switches layouts between orientations, keeps a registry of event handlers
 * for each, walks its tab order and passes an event along its handlers. Layouts and handlers are
 * probes that append to a shared log, so the order of calls is compared as one list of strings. A
 * layout is built the first time its orientation is selected and reused afterwards, together with
 * the handlers registered during that build.
 */
#include "UiFixture.h"

#include "Framework/ui/GlobalEventRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenTest, RotatingReusesLayoutsAndRegistries)
{
    std::vector<std::string> log;
    std::vector<Control*> bound;
    auto maker = [&](OrientationType o) -> Layout* {
        const std::string tag = o == OrientationType::Portrait ? "P" : "L";
        // The tag is captured by copy because it is a local of the maker, and the build function
        // may run after the maker has returned. The log and the list of bound controls live in the
        // test body, so references to them stay valid.
        return new RecordingLayout(tag, log, [&, tag](RecordingLayout& l) {
            // A handler bound while the layout builds registers in its orientation's registry.
            Control* c = Control::createControl(KivoControlType::Control, "btn " + tag, 0, 0, 10, 10, l.getOwner(),
                                                new ProbeHandler({KivoEvent::SelectKeyDown}, true), -1);
            bound.push_back(c);
            return c != nullptr;
        });
    };
    TestScreen screen(maker);
    ASSERT_TRUE(screen.selectLayout(OrientationType::Portrait));
    ASSERT_TRUE(screen.selectLayout(OrientationType::Landscape));
    ASSERT_TRUE(screen.selectLayout(OrientationType::Portrait));
    // Selecting the orientation that is already current repeats switch(1,0) without a switch(0,0)
    // before it, which accounts for the two equal entries in a row.
    ASSERT_TRUE(screen.selectLayout(OrientationType::Portrait));
    screen.layoutExit();
    // The outgoing layout hears switch(0,0) before the incoming one is created or switched in.
    // Only the exit sends switch(0,1). A single create for each tag shows that the return to
    // portrait built nothing new.
    EXPECT_EQ(log, (std::vector<std::string>{"P.create", "P.switch(1,0)", "P.switch(0,0)", "L.create",
                                             "L.switch(1,0)", "L.switch(0,0)", "P.switch(1,0)", "P.switch(1,0)",
                                             "P.switch(0,1)"}));
    // Two builds for four selections; a rebuild would have bound a second control in the same
    // registry.
    ASSERT_EQ(bound.size(), 2u);
    auto listed = [&](OrientationType o) {
        return screen.getRegistry(o)->entry(KivoEvent::SelectKeyDown)->list().front().control;
    };
    EXPECT_EQ(listed(OrientationType::Portrait), bound[0]);
    EXPECT_EQ(listed(OrientationType::Landscape), bound[1]);
    EXPECT_EQ(screen.getCurrentRegistry(), screen.getRegistry(OrientationType::Portrait));
    EXPECT_EQ(screen.getWidth(), 240);
}

TEST(ScreenTest, FailedLayoutKeepsTheOldRegistry)
{
    TestScreen screen([](OrientationType o) -> Layout* {
        return o == OrientationType::Portrait ? new Layout(240, 268) : nullptr;
    });
    ASSERT_TRUE(screen.selectLayout(OrientationType::Portrait));
    EventRegistry* portrait = screen.getCurrentRegistry();
    // The maker returns null for this orientation. The selection fails as a whole, so registry and
    // orientation must both still be the portrait ones, or events would go to a screen half
    // switched.
    EXPECT_FALSE(screen.selectLayout(OrientationType::Square));
    EXPECT_EQ(screen.getCurrentRegistry(), portrait);
    EXPECT_EQ(screen.getOrientation(), OrientationType::Portrait);
    EXPECT_FALSE(screen.selectLayout(OrientationType::NoOrientation));
}

TEST(ScreenTest, TabOrder)
{
    TestScreen screen;
    Control a, b, c, loose;
    // Added out of order on purpose: the position argument decides the order, not the time of
    // adding. The focus goes to position 0 once that is filled, and adding position 1 later does
    // not take it away.
    screen.addControlToTabOrder(&c, 2);
    screen.addControlToTabOrder(&a, 0);
    EXPECT_EQ(screen.getFocus(), &a);
    screen.addControlToTabOrder(&b, 1);
    EXPECT_EQ(screen.getFocus(), &a);
    EXPECT_EQ(screen.tabForward(), &b);
    EXPECT_EQ(screen.tabForward(), &c);
    // Tabbing stops at either end and returns the same control again instead of wrapping round.
    EXPECT_EQ(screen.tabForward(), &c);
    EXPECT_EQ(screen.tabBack(), &b);
    EXPECT_EQ(screen.tabBack(), &a);
    EXPECT_EQ(screen.tabBack(), &a);
    // setFocus returns the control that had the focus before. A control outside the tab order sets
    // the position to -1, so the next step forward lands on position 0.
    EXPECT_EQ(screen.setFocus(&loose), &a);
    EXPECT_EQ(screen.getTabPosition(), -1);
    EXPECT_EQ(screen.tabForward(), &a);
    EXPECT_FALSE(screen.addControlToTabOrder(&a, -1));
    TestScreen empty;
    EXPECT_EQ(empty.tabForward(), nullptr);
}

TEST(ScreenTest, DispatchOrder)
{
    std::vector<std::string> log;
    TestScreen screen;
    Event e(KivoEvent::UpKeyDown);
    EXPECT_TRUE(screen.handleEvent(&e)); // no layout selected: counts as handled

    ASSERT_TRUE(screen.selectLayout(OrientationType::Portrait));
    // The screen's own handler, then the soft-key bar, then the registry.
    auto* own = new ProbeHandler({}, false, &log, "screen");
    // The probe's control is set by hand here because the handler is attached directly and not
    // passed to createControl.
    own->control = &screen;
    screen.setEventHandler(own);
    auto* bar = new Control();
    bar->setName("bar");
    screen.addControl(bar);
    auto* barHandler = new ProbeHandler({}, false, &log, "softkey");
    barHandler->control = bar;
    bar->setEventHandler(barHandler);
    screen.setSoftkey(bar);
    // The last argument puts this control at tab position 0, which gives it the focus; the one
    // below passes -1 and stays out of the tab order.
    Control::createControl(KivoControlType::Control, "focus", 0, 0, 1, 1, &screen,
                           new ProbeHandler({KivoEvent::UpKeyDown}, false, &log, "focused"), 0);
    Control::createControl(KivoControlType::Control, "other", 0, 0, 1, 1, &screen,
                           new ProbeHandler({KivoEvent::UpKeyDown}, true, &log, "other"), -1);
    // The first three probes answer false, so the event travels on until the last one handles it
    // and makes the result true.
    EXPECT_TRUE(screen.handleEvent(&e));
    EXPECT_EQ(log, (std::vector<std::string>{"screen", "softkey", "focused", "other"}));

    // The global registry gets the screen's result as its starting flag.
    Control global;
    auto* gh = new ProbeHandler({KivoEvent::UpKeyDown}, true, &log, "global");
    gh->control = &global;
    global.setEventHandler(gh);
    log.clear();
    bool handled = screen.handleEvent(&e);
    // The flag comes in as true, so the global probe stays out of the log although it lists this
    // event.
    GlobalEventRegistry::handleRegisteredEvent(&e, handled, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"screen", "softkey", "focused", "other"}));
}

TEST(ScreenTest, NextZNeverRestarts)
{
    TestScreen screen;
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(screen.getNextZ(), i);
}

} // namespace
