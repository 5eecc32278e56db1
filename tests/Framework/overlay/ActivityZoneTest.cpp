/*
 * Tests the activity strip, an overlay that draws into an offscreen surface and shows the result
 * in a top-most window of its own. The fixture builds strips in a shared screen, renders them
 * through draw(), and inspects the drawn texts and images, the window's state and the messages
 * posted to the main window. Showing and hiding take effect at a render, so a state change is
 * followed by a draw before the window is checked. Time is the pump's virtual clock, which the
 * mini guide's timeout runs on.
 */
#include "tests/Framework/ui/UiFixture.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/overlay/ActivityZone.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/ProgressBar.h"
#include "Framework/ui/TextBox.h"
#include "platform/core/HeadlessPump.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "platform/window/WindowSystem.h"
#include "skins/ImageType.h"
#include "testing/rig/RigFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Strips in a screen on the headless window system with the timer table and
// a virtual clock; the main window records the events posted to it.
class ActivityZoneTest : public rig::RigFixture {
protected:
    rig::HeadlessRig::Options rigOptions() const override { return {.events = true, .timers = true, .utils = true}; }
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone; this wrapper also
        // stops here, before anything uses a rig that did not start.
        ASSERT_NO_FATAL_FAILURE(RigFixture::SetUp());
        // Both managers are cleared before init, so nothing left by an earlier test carries over.
        FontManager::cleanup();
        ASSERT_TRUE(FontManager::init(1));
        ImageManager::cleanup();
        ASSERT_TRUE(ImageManager::init());
        ImageManager::setDC(&measure);
        screen.selectLayout(OrientationType::Portrait);
        Utils::setDrawDC(&measure);
    }
    void TearDown() override
    {
        // Pending messages are delivered while the managers still exist. The drawing context is
        // then withdrawn, since `measure` is a member and dies with the fixture.
        pump->runUntilIdle();
        Utils::setDrawDC(nullptr);
        ImageManager::cleanup();
        FontManager::cleanup();
        RigFixture::TearDown();
    }

    // Resizes the shared screen before creating the strip, so a second call with another width
    // changes the screen under the first strip too.
    ActivityZone* make(int screenWidth = 240)
    {
        screen.setDimensions(screenWidth, 268);
        // Built as the factory builds a control, so these tests do not depend on its kind table.
        auto* zone = new ActivityZone;
        // The counter gives strips in one screen different names: zone1, zone2 and so on.
        zone->setName("zone" + std::to_string(++made));
        // A refused control stays with the caller and is deleted here; once it is entered, this
        // code no longer deletes it.
        if (!screen.addControl(zone)) {
            delete zone;
            ADD_FAILURE() << "not entered";
            return nullptr;
        }
        zone->setDimensions(screenWidth, 90);
        zone->setPosition(0, 179, false);
        EXPECT_TRUE(zone->create());
        return zone;
    }
    // A handle the window system does not know counts as not shown.
    bool windowShown(const ActivityZone* zone) const
    {
        const plat::Window* w = windows->window(zone->getWindow());
        return w && w->visible();
    }
    // Besides reporting, this empties the recorded messages and clears the rendering flag so
    // another render can be posted. A call that ignores the result is a way to start afresh.
    bool renderPosted()
    {
        pump->runUntilIdle();
        bool seen = false;
        for (const auto& p : posted)
            seen = seen || p.id == toNumber(KivoEvent::Render);
        posted.clear();
        Events::setRendering(false);
        return seen;
    }
    // The record is emptied first, so count() and findText() see the latest draw alone. It is
    // attached to the strip's offscreen context; `given` is merely the argument render() takes.
    long draw(ActivityZone* zone)
    {
        record.clear();
        zone->getOffscreenDC()->setRecord(&record);
        return zone->render(&given, 0);
    }
    int count(ImageType t) const
    {
        int n = 0;
        for (const auto& i : record.images())
            n += i.tag == static_cast<plat::ImageTag>(t) ? 1 : 0;
        return n;
    }

    // Declaration order matters: the scoped provider refers to `fixed`, so it must be constructed
    // after it and destroyed before it.
    plat::FixedFontProvider fixed{8};
    plat::ScopedFontProvider useFixed{fixed};
    TestScreen screen;
    plat::Surface measureSurface{320, 320};
    plat::DrawContext measure{measureSurface};
    plat::Surface givenSurface{320, 320};
    plat::DrawContext given{givenSurface};
    plat::DrawRecord record;
    // A reference to the rig's own list, not a copy: new messages show up here, and clearing it
    // clears the rig's.
    std::vector<plat::Message>& posted = rig.messages();
    int made = 0;
};

// Two strips share one screen, so parts with equal names would collide in its lookup by name.
TEST_F(ActivityZoneTest, PartsOfEveryStripGetNamesOfTheirOwnAndFollowTheLayoutWidth)
{
    ActivityZone* narrow = make(240);
    ActivityZone* wide = make(320);
    ASSERT_TRUE(narrow && wide);
    EXPECT_EQ(narrow->getKind(), KivoControlType::Control);
    // The strip created last becomes the current one.
    EXPECT_EQ(ActivityZone::getCurrent(), wide);
    for (auto [a, b] : {std::pair<Control*, Control*>{narrow->getDescription(), wide->getDescription()},
                        {narrow->getNumber(), wide->getNumber()},
                        {narrow->getZoneTextBox(), wide->getZoneTextBox()},
                        {narrow->getProgressBar(), wide->getProgressBar()},
                        {narrow->getBackground(), wide->getBackground()},
                        {narrow->getNoLogoBackgroundImage(), wide->getNoLogoBackgroundImage()}}) {
        ASSERT_TRUE(a && b);
        EXPECT_NE(a->getName(), b->getName());
        EXPECT_EQ(screen.getControl(a->getName()), a);
        EXPECT_EQ(screen.getControl(b->getName()), b);
    }
    // The description is 80 narrower than the strip: 240 gives 160 and 320 gives 240. The screen
    // is already 320 wide at this point, so the first strip has kept the width it was created
    // with.
    EXPECT_EQ(narrow->getDescription()->getWidth(), 160);
    EXPECT_EQ(wide->getDescription()->getWidth(), 240);

    draw(narrow);
    // The background follows the strip's width and not the screen's orientation, which is Portrait
    // for both.
    EXPECT_EQ(count(ImageType::activityPortrait), 1);
    draw(wide);
    EXPECT_EQ(count(ImageType::activityLandscape), 1);
    EXPECT_NE(narrow->getWindow(), wide->getWindow());
}

TEST_F(ActivityZoneTest, DrawsChannelAndMessageIntoItsOwnTopMostWindow)
{
    ActivityZone* zone = make();
    ASSERT_NE(zone, nullptr);
    zone->setChannelNum(7);
    zone->setChannelDesc("Channel Seven");
    zone->setChannelIcon(nullptr);
    zone->setChannelIcon(nullptr);
    zone->setStyle(ActiveStyle::Always);
    zone->setPosition(0, 179, false); // moves the window only

    plat::DrawRecord givenRecord;
    given.setRecord(&givenRecord);
    EXPECT_GE(draw(zone), 0);
    // Nothing reaches the context passed to render(); the strip's picture goes through its
    // offscreen surface.
    EXPECT_TRUE(givenRecord.empty());
    EXPECT_NE(record.findText("7"), nullptr);
    EXPECT_NE(record.findText("Channel Seven"), nullptr);
    EXPECT_EQ(count(ImageType::iconGeneric), 1); // one generic icon however often it is set
    EXPECT_FALSE(zone->getMessageActive());
    ASSERT_TRUE(windowShown(zone));
    const plat::Window* w = windows->window(zone->getWindow());
    EXPECT_EQ(w->kind(), plat::WindowKind::TopMost);
    EXPECT_EQ(w->rect(), plat::Rect::fromSize(0, 179, 240, 90));
    const auto* text = record.findText("Channel Seven");
    // Samples the corner pixel of the drawn text in both places, to show that the offscreen
    // picture was copied to the window at the same coordinates.
    EXPECT_EQ(w->surface().pixel(text->visible.left, text->visible.top),
              zone->getOffscreenDC()->surface().pixel(text->visible.left, text->visible.top));

    // Message mode: the channel still shows over the plain background, with the message.
    zone->setZoneText("Are you still there?");
    zone->setNoLogoBackground(true);
    draw(zone);
    EXPECT_TRUE(zone->getMessageActive());
    EXPECT_EQ(count(ImageType::activityAreaNoLogoPortrait), 1);
    // The plain background replaces the usual one instead of being drawn over it.
    EXPECT_EQ(count(ImageType::activityPortrait), 0);
    EXPECT_NE(record.findText("Are you still there?"), nullptr);
    EXPECT_NE(record.findText("Channel Seven"), nullptr);

    // Numbers of 0 and below show nothing.
    for (int n : {0, -3}) {
        zone->setChannelNum(n);
        EXPECT_EQ(zone->getNumber()->getText(), "");
    }
}

TEST_F(ActivityZoneTest, ProgressCountsAsActiveOnlyBetweenTheEnds)
{
    ActivityZone* zone = make();
    ASSERT_NE(zone, nullptr);
    const struct {
        int percent;
        bool active;
        int progress;
    } cases[] = {{0, false, 0}, {1, true, 1}, {99, true, 99}, {100, false, 100}, {-5, false, 0}};
    // An inactive strip's render hides it, which also clears the progress; -5 leaves that 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        zone->setProgress(c.percent);
        // Read before the draw: for 100 the strip is inactive, and rendering it would already have
        // cleared the value to 0.
        EXPECT_EQ(zone->getProgress(), c.progress);
        EXPECT_EQ(zone->getProgressActive(), c.active);
        draw(zone);
        EXPECT_EQ(count(ImageType::progressFg) > 0, c.active);
        EXPECT_EQ(windowShown(zone), c.active); // shown only while active
    }
    zone->setProgress(50);
    // The flag outranks a running progress: 50 would otherwise count as active.
    zone->setOnlyMiniGuideFlag(true);
    EXPECT_FALSE(zone->getProgressActive());
}

TEST_F(ActivityZoneTest, MiniGuideClosesAfterTheTimeoutCountedFromTheLastActivity)
{
    ActivityZone* zone = make();
    ASSERT_NE(zone, nullptr);
    zone->setMiniguideActive(true); // nothing without a guide view
    EXPECT_FALSE(zone->getMiniguideActive());

    FillControl guide(0x00FF00);
    guide.setDimensions(240, 88);
    // The guide is given its screen directly and is not entered as one of the screen's controls.
    guide.setScreenField(&screen);
    int highlighted = 0;
    zone->setGuideView(&guide, [&] { ++highlighted; });
    zone->setMiniguideTimeout(5000);
    // Reaches the guide through the callback given to setGuideView, so the strip needs to know
    // nothing about the guide's type.
    zone->setCurrentChannelActive();
    EXPECT_EQ(highlighted, 1);

    zone->setMiniguideActive(true);
    EXPECT_TRUE(zone->getMiniguideActive() && guide.getVisibility() && zone->getActivityZoneActive());
    draw(zone);
    EXPECT_TRUE(windowShown(zone));

    pump->advance(3000);
    // Restarts the count at 3 s, so with a timeout of 5 s the guide is due to close at 8 s instead
    // of 5 s.
    zone->setActivityTime();
    pump->advance(4000); // 7 s: the first look finds activity 4 s ago
    EXPECT_TRUE(zone->getMiniguideActive());
    // Throws away earlier render requests, so the one found after closing must come from the
    // closing itself.
    renderPosted();
    // Brings the clock to 7.999 s, just short of the limit; the 2 ms after that pass it, at 8.001
    // s.
    pump->advance(999);
    EXPECT_TRUE(zone->getMiniguideActive());
    pump->advance(2);
    EXPECT_FALSE(zone->getMiniguideActive());
    EXPECT_FALSE(guide.getVisibility());
    EXPECT_TRUE(renderPosted());
    draw(zone);
    EXPECT_FALSE(windowShown(zone)); // the first render after closing hides it

    // hide() closes the mini guide and clears the progress.
    zone->setMiniguideActive(true);
    // 40 would keep the strip active by itself, so hide() has to clear it as well as close the
    // guide.
    zone->setProgress(40);
    zone->hide(false);
    EXPECT_FALSE(zone->getMiniguideActive());
    EXPECT_EQ(zone->getProgress(), 0);
}

TEST_F(ActivityZoneTest, ATapOnTheWindowPostsATapFromTheOverlay)
{
    ActivityZone* zone = make();
    ASSERT_NE(zone, nullptr);
    zone->setStyle(ActiveStyle::Always);
    zone->setPosition(0, 179, false);
    draw(zone);
    posted.clear();
    // The main window's client area starts under the task bar.
    const auto client = windows->clientToScreen(main, {30, 200});
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(windows->tap(*client), zone->getWindow());
    // tap() itself returns the window that was hit; the Tap message reaches the main window once
    // the loop runs.
    pump->runUntilIdle();
    bool tapped = false;
    for (const auto& p : posted)
        if (p.id == toNumber(KivoEvent::Tap))
            tapped = true;
    EXPECT_TRUE(tapped);
}

} // namespace
