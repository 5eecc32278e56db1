/*
 * Tests the diagnostics overlay in two parts: the static record of named lines, and the control
 * that lists them in its own top-most window. The record and the active flag belong to the class,
 * not to one overlay, so tests and cases reset them or they would leak into the next. A render
 * brings the list up to date and copies the picture to the window, and it is also the point where
 * the window is shown or hidden. Posted messages are translated to events first, so a tap can be
 * compared by type and parameters.
 */
#include "tests/Framework/ui/UiFixture.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/overlay/DiagnosticZone.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/ScrollText.h"
#include "Framework/ui/TextBox.h"
#include "platform/core/HeadlessPump.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/RigFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(DiagnosticLinesTest, OnlyRecordedLinesAppearInSlotOrder)
{
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*record)();
        const char* content;
    };
    // The content is in a fixed order whatever the order of recording: the fourth case records the
    // vendor id first, yet it comes out last. An empty string still counts as recorded and gives a
    // line with its label, and a bandwidth of 0 reads "unknown" while a selected rate of -1 is
    // printed as it is.
    const Case cases[] = {
        {"nothing", [] {}, ""},
        {"bandwidth 0", [] { DiagnosticZone::setBandwidthLimitation(0); }, "Bandwidth Limitation: unknown\n"},
        {"bit rates",
         [] {
             const int rates[] = {64, 128, 256};
             DiagnosticZone::setAvailableBitrates(rates, 3);
             DiagnosticZone::setAvailableBitrates(nullptr, 3); // changes nothing
         },
         "Available Bitrates: 64 128 256\n"},
        {"slot order, last line unterminated",
         [] {
             DiagnosticZone::setVuid("v1");
             DiagnosticZone::setCalculatedBitrate(300);
             DiagnosticZone::setCurrentURL("rtsp://a/b");
             DiagnosticZone::setNetworkType("");
             DiagnosticZone::setSelectBitRate(-1);
         },
         "Current URL: rtsp://a/b\nSelected Bitrate: -1\nNetwork Type: \nCalculated Bitrate: 300\nVender ID: v1"},
        {"empty lines are skipped", [] { DiagnosticZone::setUserID("u"); DiagnosticZone::setBandwidthLimitation(5); },
         "Bandwidth Limitation: 5\nUser ID: u\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The lines are static, so without this a case would also show those recorded by the case
        // before it.
        DiagnosticZone::resetDiagnostics();
        c.record();
        EXPECT_EQ(DiagnosticZone::getDiagnosticInfo(), c.content);
    }

    DiagnosticZone::resetDiagnostics();
    DiagnosticZone::setCurrentURL("x");
    DiagnosticZone::setSelectBitRate(1);
    // A null array records nothing, so this leaves the bit rates as the one line still missing.
    DiagnosticZone::setAvailableBitrates(nullptr, 0);
    DiagnosticZone::setNetworkType("x");
    DiagnosticZone::setBandwidthLimitation(1);
    DiagnosticZone::setCalculatedBitrate(1);
    DiagnosticZone::setSessionID("x");
    DiagnosticZone::setUserID("x");
    EXPECT_FALSE(DiagnosticZone::getSetDiagnosticInfoFlag());
    DiagnosticZone::setVuid("x");
    EXPECT_FALSE(DiagnosticZone::getSetDiagnosticInfoFlag()); // the bit rates were never recorded
    const int one = 1;
    DiagnosticZone::setAvailableBitrates(&one, 1);
    // The flag turns true once the last missing line is recorded, in whatever order they came.
    EXPECT_TRUE(DiagnosticZone::getSetDiagnosticInfoFlag());
    DiagnosticZone::clearDiagnosticInfoRecoder();
    EXPECT_FALSE(DiagnosticZone::getSetDiagnosticInfoFlag());
    DiagnosticZone::resetDiagnostics();
}

// Overlays in a portrait screen on the headless window system, with 8-pixel glyphs.
class DiagnosticZoneTest : public rig::RigFixture {
protected:
    rig::HeadlessRig::Options rigOptions() const override { return {.events = true, .utils = true}; }
    void SetUp() override
    {
        // The handler stores translated events, so messages translateEvent does not accept leave
        // no entry in `posted`.
        rig.setHandler([this](const plat::Message& m) {
            Event e;
            if (Events::translateEvent(&e, m.window, m.id, m.wParam, m.lParam))
                posted.push_back({e.getType(), e.getParam(0), e.getParam(1), e.getParam(2)});
        });
        ASSERT_NO_FATAL_FAILURE(RigFixture::SetUp());
        Utils::setOrientation(OrientationType::Portrait);
        FontManager::cleanup();
        ASSERT_TRUE(FontManager::init(1));
        ImageManager::cleanup();
        ASSERT_TRUE(ImageManager::init());
        screen.selectLayout(OrientationType::Portrait);
        Utils::setDrawDC(&measure); // the list measures its text with it
        // Static state outlives an overlay, so it is reset here as well as in TearDown.
        DiagnosticZone::resetDiagnostics();
        DiagnosticZone::setDiagnosticActive(false);
    }
    void TearDown() override
    {
        DiagnosticZone::setDiagnosticActive(false);
        DiagnosticZone::resetDiagnostics();
        Utils::setSessionID("");
        Utils::setDrawDC(nullptr);
        ImageManager::cleanup();
        FontManager::cleanup();
        RigFixture::TearDown();
    }

    // Gives null when creation fails or yields another kind of control, so callers check the
    // result before using it. The name is made unique because tests put several overlays into one
    // screen.
    DiagnosticZone* make()
    {
        Control* c = Control::createControl(KivoControlType::DiagnosticZone, Utils::uniqueName("diag"), 0, 100, 240,
                                            90, &screen, nullptr, -1);
        EXPECT_NE(c, nullptr);
        return dynamic_cast<DiagnosticZone*>(c);
    }
    bool windowShown(const DiagnosticZone* zone) const
    {
        const plat::Window* w = windows->window(zone->getWindow());
        return w && w->visible();
    }

    // The defaulted comparison covers the type and all three parameters, which is what lets
    // std::find look for a complete event.
    struct Posted {
        KivoEvent type;
        std::intptr_t a, b, c;
        bool operator==(const Posted&) const = default;
    };

    // The scoped provider refers to `fixed`, so this order has to stay: constructed after it,
    // destroyed before it.
    plat::FixedFontProvider fixed{8};
    plat::ScopedFontProvider useFixed{fixed};
    std::vector<Posted> posted;
    TestScreen screen;
    plat::Surface measureSurface{240, 320};
    plat::DrawContext measure{measureSurface};
};

TEST_F(DiagnosticZoneTest, PartsOfEveryOverlayGetNamesOfTheirOwn)
{
    DiagnosticZone* first = make();
    DiagnosticZone* second = make();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->getTitle() && second->getTitle() && first->getScrollText() && second->getScrollText());
    EXPECT_NE(first->getTitle()->getName(), second->getTitle()->getName());
    EXPECT_NE(first->getScrollText()->getName(), second->getScrollText()->getName());
    // A lookup by name must find the first overlay's own part even though a second overlay was
    // added later.
    EXPECT_EQ(screen.getControl(first->getTitle()->getName()), first->getTitle());
    EXPECT_EQ(screen.getControl(first->getScrollText()->getName()), first->getScrollText());
    EXPECT_EQ(first->getKind(), KivoControlType::DiagnosticZone);
    EXPECT_EQ(DiagnosticZone::getCurrent(), second);
    EXPECT_NE(first->getWindow(), second->getWindow());
}

// The overlay draws offscreen whether or not it is active; activity decides just whether its
// window is shown.
TEST_F(DiagnosticZoneTest, DrawsTheTitleAndTheRecordedLinesIntoItsOwnWindow)
{
    DiagnosticZone* zone = make();
    ASSERT_NE(zone, nullptr);
    zone->setPosition(0, 100, false); // moves the window only
    // The URL is the one line recorded directly. The session, user and vendor lines expected below
    // appear without their setters being called here, the session id coming from Utils.
    DiagnosticZone::setCurrentURL("rtsp://tv/1");
    const std::string session = "S123456789012345678901234567890123456789"; // 40 characters
    Utils::setSessionID(session);

    plat::DrawRecord record;
    zone->getOffscreenDC()->setRecord(&record);
    plat::Surface ignored(240, 320);
    plat::DrawContext given(ignored);
    plat::DrawRecord givenRecord;
    given.setRecord(&givenRecord);
    EXPECT_GE(zone->render(&given, 0), 0);
    EXPECT_TRUE(givenRecord.empty()); // nothing goes to the application's surface

    const plat::DrawRecord::Text* title = record.findText("Diagnostics");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->color, 0xFFFFFFu);
    // A copy is needed because `title` points into the record, and the later renders add to it and
    // may move its entries.
    const plat::Rect titleAt = title->visible; // the record grows with every draw
    // The long session id gets a space after its 25th character: 40 characters become 25, a space
    // and the remaining 15.
    const std::string expected = "Current URL: rtsp://tv/1\nSession ID: " + session.substr(0, 25) + " " +
                                 session.substr(25) + "\nUser ID: \nVender ID: ";
    EXPECT_EQ(DiagnosticZone::getDiagnosticInfo(), expected + " ");
    bool listed = false;
    // The list is drawn as one string with its line breaks inside, so the whole content has to
    // match a single entry.
    for (const auto& text : record.texts())
        listed = listed || text.text == expected + " ";
    EXPECT_TRUE(listed);
    // The list takes the focus, not the title or the overlay itself.
    EXPECT_EQ(screen.getFocus(), zone->getScrollText());

    // The window shows only while the overlay is active; it carries the picture.
    EXPECT_FALSE(windowShown(zone));
    // Setting the flag does not touch the window; the render that follows does, both here and when
    // the flag is cleared again.
    DiagnosticZone::setDiagnosticActive(true);
    zone->render(&given, 0);
    EXPECT_TRUE(windowShown(zone));
    const plat::Window* w = windows->window(zone->getWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind(), plat::WindowKind::TopMost);
    EXPECT_EQ(w->rect(), plat::Rect::fromSize(0, 100, 240, 90));
    // Compares the pixel at the title's corner in both surfaces, to show that the window carries
    // the offscreen picture unshifted.
    EXPECT_EQ(w->surface().pixel(titleAt.left, titleAt.top),
              zone->getOffscreenDC()->surface().pixel(titleAt.left, titleAt.top));
    DiagnosticZone::setDiagnosticActive(false);
    zone->render(&given, 0);
    EXPECT_FALSE(windowShown(zone));
}

TEST_F(DiagnosticZoneTest, ATapOnTheShownWindowPostsATapFromTheOverlay)
{
    DiagnosticZone* zone = make();
    ASSERT_NE(zone, nullptr);
    zone->setPosition(0, 100, false);
    DiagnosticZone::setDiagnosticActive(true);
    plat::Surface ignored(240, 320);
    plat::DrawContext given(ignored);
    // The window has to be visible to be hit, and it becomes so in this render.
    zone->render(&given, 0);
    posted.clear();
    const auto point = windows->clientToScreen(main, {30, 140});
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(windows->tap(*point), zone->getWindow());
    pump->runUntilIdle();
    // The event carries coordinates relative to the overlay: it sits at (0, 100), so the client
    // point (30, 140) arrives as (30, 40).
    const Posted tap{KivoEvent::Tap, 30, 40, 512};
    EXPECT_NE(std::find(posted.begin(), posted.end(), tap), posted.end());
}

} // namespace
