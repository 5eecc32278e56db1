/*
 * Drives the guide screen from the outside: a test stores a lineup in Guide, creates and enters a
 * screen, sends it events, then checks what was drawn, what was posted and where Guide's state
 * ended up. The fixture pins the time at 20:10, so time headings can be compared as plain text.
 * Guide, IconManager, the key table and the clock hooks are global, which is why set-up and
 * tear-down mirror one another. Tests call takePosted() before the step they examine, so that
 * posts from entering or drawing are not mistaken for its result.
 */
#include "tests/Screens/ScreenFixture.h"
#include "tests/Framework/guide/GuideFixture.h"

#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideView.h"
#include "Framework/guide/IconManager.h"
#include "Framework/ui/Softkey.h"
#include "Screens/GuideScreen.h"
#include "Screens/GuideViewHandler.h"
#include "skins/ImageType.h"

#include <algorithm>

namespace {

constexpr std::int64_t kEight = 11574LL * 86400 + 20 * 3600; // 20:00 on the clock below

// The guide on a fixed clock with the screen fixture's skin, fonts and record.
class GuideScreenTest : public ScreenFixture {
protected:
    // The clock hooks go in before Guide::init(), so nothing the guide works out while starting
    // can depend on the real time.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        plat::KeyState::clear();
        // Ten minutes past the hour, while the grid is expected to start at "8:00": the first
        // column begins before the current time.
        Utils::setEpoch([] { return kEight + 600; });
        Utils::setSystime([](std::int64_t s, SystemTime& out) {
            // The second modulo keeps the value within 0 to 86399 even for negative seconds. For
            // kEight + 600 it is 72600, which gives hour 20 and minute 10.
            const std::int64_t d = ((s % 86400) + 86400) % 86400;
            out.hour = static_cast<int>(d / 3600);
            out.minute = static_cast<int>(d / 60 % 60);
        });
        ASSERT_TRUE(Guide::init());
        ASSERT_TRUE(IconManager::init());
        // A static flag, set here so that a test does not inherit the value an earlier one left.
        Guide::firstRender = true;
        Utils::setCurrentScreen(ScreenType::GuideScreen);
    }
    void TearDown() override
    {
        // Runs in the reverse of the set-up order. The clock hooks are emptied after Guide is
        // gone, and must be, since they would otherwise stay in force for later tests.
        IconManager::cleanup();
        Guide::cleanup();
        Utils::setEpoch({});
        Utils::setSystime({});
        plat::KeyState::clear();
        ScreenFixture::TearDown();
    }
    // Lineup 0 of `n` channels; the first `premium` of them premium, channel 1 with a schedule.
    GuideLineup* guideOf(int n, int premium = 0)
    {
        // Ids count from 1 but numbers from 100, so the channel at index 7 has id 8, number 107
        // and the name "Ch8". Tests on digits use the number, those on tuning use the id.
        auto l = std::make_unique<GuideLineup>();
        l->id = 0;
        l->hasSchedules = true;
        for (int i = 0; i < n; ++i) {
            auto c = std::make_unique<GuideChannel>();
            c->id = i + 1;
            c->number = 100 + i;
            c->name = "Ch" + std::to_string(i + 1);
            c->premium = i < premium;
            c->url = "rtsp://streams/" + std::to_string(i + 1);
            c->lineup = l.get();
            l->channels.push_back(std::move(c));
        }
        // Taken before the move, which leaves `l` empty. The guide's store holds the lineup from
        // then on, and tests may still add to it through this pointer.
        GuideLineup* raw = l.get();
        GuideTestAccess::store(std::move(l));
        return raw;
    }
    // The screen is switched in before its layout is chosen. A failed ASSERT here returns from
    // this helper but does not stop the calling test.
    void enter(Screen& s, OrientationType o)
    {
        s.screenSwitch(true, 0);
        ASSERT_TRUE(s.selectLayout(o));
    }
    static bool key(Screen& s, KivoEvent e, long flags = 0) { return deliver(s, e, 0, flags); }
    int countTagged(ImageType t) const
    {
        const auto all = drawnImages();
        return static_cast<int>(std::count(all.begin(), all.end(), static_cast<int>(t)));
    }
    // Returns the parameters of the posts of one type, in posting order. Posts of other types
    // taken by the same call are dropped, so two types cannot be checked by calling this twice.
    std::vector<std::uintptr_t> postedOf(KivoEvent e)
    {
        std::vector<std::uintptr_t> out;
        for (const auto& [id, w] : takePosted())
            if (id == toNumber(e))
                out.push_back(w);
        return out;
    }
};

TEST_F(GuideScreenTest, EachOrientationDrawsItsGridFrameAndHeader)
{
    using IT = ImageType;
    const struct {
        OrientationType o;
        const char* name;
        int rows, columns;
        IT top, left;
    } cases[] = {
        {OrientationType::Portrait, "guideViewPortrait", 6, 2, IT::frameTop, IT::frameLeft},
        {OrientationType::Square, "GuideViewSquare240", 4, 2, IT::frameTop240, IT::frameLeft240},
        {OrientationType::Landscape, "guideViewLandscape", 4, 3, IT::frameTopLand, IT::frameLeftLand},
        {OrientationType::Square320, "guideViewSquare320", 5, 3, IT::frameTop320, IT::frameLeft320},
    };
    // Eight channels exceed the largest row count, 6, so the grid is full in each orientation and
    // a channel just below the last row exists to be checked as absent.
    guideOf(8, 1);
    for (const auto& c : cases) {
        // A new screen for each orientation, over the one lineup stored above.
        GuideScreen screen;
        ASSERT_TRUE(screen.create());
        enter(screen, c.o);
        Control* view = screen.getControl(c.name);
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(view->getKind(), KivoControlType::GuideView);
        ASSERT_GE(draw(screen), 0) << c.name;
        EXPECT_EQ(countTagged(c.top), 1) << c.name;
        EXPECT_EQ(countTagged(c.left), 1) << c.name;
        // One cell per row: the highlighted premium channel, then plain ones.
        EXPECT_EQ(countTagged(ImageManager::cellSource(CellType::PremiumHighlight)), 1) << c.name;
        // In portrait, 6 rows make one highlighted premium cell and 5 normal ones.
        EXPECT_EQ(countTagged(ImageManager::cellSource(CellType::Normal)), c.rows - 1) << c.name;
        const auto texts = drawnTexts();
        // The "PM" is drawn as a text of its own beside each column's time, so counting it counts
        // the columns.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "PM"), c.columns) << c.name;
        EXPECT_NE(std::find(texts.begin(), texts.end(), "8:00"), texts.end()) << c.name;
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Ch" + std::to_string(c.rows)), texts.end()) << c.name;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "Ch" + std::to_string(c.rows + 1)), texts.end()) << c.name;
    }
}

TEST_F(GuideScreenTest, SoftKeysOfferBackAndTheOptionsMenu)
{
    GuideScreen screen;
    ASSERT_TRUE(screen.create());
    // Creating the screen is enough to fill the bar; no lineup or layout is needed. Back carries
    // GuideBack rather than the general Back event, and the right-hand labels are compared in menu
    // order.
    auto* keys = dynamic_cast<Softkey*>(screen.getSoftkey());
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->getLeftItems().size(), 1u);
    EXPECT_EQ(keys->getLeftItems()[0]->label, "Back");
    EXPECT_EQ(keys->getLeftItems()[0]->event, KivoEvent::GuideBack);
    std::vector<std::string> right;
    for (const auto& i : keys->getRightItems())
        right.push_back(i->label);
    EXPECT_EQ(right, (std::vector<std::string>{"Shortcuts", "Subscriptions", "Settings", "Help", "Exit"}));
}

TEST_F(GuideScreenTest, KeysMoveTheGridAndStaleRepeatsAreDropped)
{
    guideOf(10);
    GuideScreen screen;
    ASSERT_TRUE(screen.create());
    enter(screen, OrientationType::Portrait);
    ASSERT_GE(draw(screen), 0);
    takePosted();

    GuideLineupView* v = Guide::getLineupView(0);
    // A first press carries no repeat flag and moves the highlight from 0 to 1 although the key
    // table still shows the key as up.
    key(screen, KivoEvent::DownKeyDown);
    EXPECT_EQ(v->highlight, 1);
    EXPECT_TRUE(Guide::getKeydown());
    EXPECT_FALSE(postedOf(KivoEvent::Render).empty());

    // A repeat while the key is held moves; one queued after release does not.
    plat::KeyState::setDown(40, true);
    // Bit 30 marks the event as a repeat, and then the key table decides: with the key down the
    // highlight goes to 2, with it up the same event leaves it there.
    key(screen, KivoEvent::DownKeyDown, 1L << 30);
    EXPECT_EQ(v->highlight, 2);
    plat::KeyState::setDown(40, false);
    key(screen, KivoEvent::DownKeyUp);
    EXPECT_FALSE(Guide::getKeydown());
    key(screen, KivoEvent::DownKeyDown, 1L << 30);
    EXPECT_EQ(v->highlight, 2);

    key(screen, KivoEvent::UpKeyDown);
    EXPECT_EQ(v->highlight, 1);

    // Digits pick a channel number; other keys are not the grid's.
    deliver(screen, KivoEvent::OtherKeyDown, '1');
    // The digits add up across events to 107, the number of the channel at index 7, which becomes
    // the top row even though fewer than six channels remain from there.
    deliver(screen, KivoEvent::OtherKeyDown, '0');
    deliver(screen, KivoEvent::OtherKeyDown, '7');
    EXPECT_EQ(v->top, 7);
    takePosted();
    deliver(screen, KivoEvent::OtherKeyDown, '*');
    EXPECT_EQ(v->top, 7);
    EXPECT_TRUE(postedOf(KivoEvent::Render).empty());

    // A tap on the video is taken and changes nothing.
    takePosted();
    Event tap(KivoEvent::Tap);
    tap.addParam(239);
    tap.addParam(260);
    tap.addParam(256);
    // Read before the tap so the two positions can be compared. The cast relies on this control
    // being a GuideView.
    const int start = static_cast<GuideView*>(screen.getControl("guideViewPortrait"))->getGridStart();
    EXPECT_TRUE(screen.handleEvent(&tap));
    EXPECT_EQ(static_cast<GuideView*>(screen.getControl("guideViewPortrait"))->getGridStart(), start);
}

TEST_F(GuideScreenTest, SelectTunesAPlayableChannelOrOffersAPremiumOne)
{
    GuideLineup* l = guideOf(3, 1);
    auto map = std::make_unique<ChannelPackageMap>();
    map->name = "Movies";
    // Holds the channel's id, not its number, so "1" puts the first channel, number 100, in the
    // package.
    map->channelIds = "1";
    l->addChannelPkgMap(std::move(map));
    GuideScreen screen;
    ASSERT_TRUE(screen.create());
    enter(screen, OrientationType::Landscape);
    ASSERT_GE(draw(screen), 0);
    takePosted();

    EXPECT_TRUE(key(screen, KivoEvent::SelectKeyDown));
    // Comparing the whole vector also proves that a single screen change was posted. The premium
    // channel leads to screen 2, the plain one below it to screen 4.
    EXPECT_EQ(postedOf(KivoEvent::SetScreen), (std::vector<std::uintptr_t>{2}));
    EXPECT_EQ(Guide::getCurrentChannel(true)->channelId, 1);

    key(screen, KivoEvent::DownKeyDown);
    ASSERT_GE(draw(screen), 0);
    takePosted();
    EXPECT_TRUE(key(screen, KivoEvent::SelectKeyDown));
    EXPECT_EQ(postedOf(KivoEvent::SetScreen), (std::vector<std::uintptr_t>{4}));
    EXPECT_EQ(Guide::getCurrentChannel(false)->channelId, 2);
}

TEST_F(GuideScreenTest, GuideBackAtTheTopOpensTheMainMenu)
{
    guideOf(2);
    GuideScreen screen;
    ASSERT_TRUE(screen.create());
    enter(screen, OrientationType::Square);
    takePosted();
    EXPECT_TRUE(deliver(screen, KivoEvent::GuideBack));
    // Lineup 0 has no parent to go back to, so the event leaves the guide for screen 7 and the
    // lineup stays as it was.
    EXPECT_EQ(postedOf(KivoEvent::SetScreen), (std::vector<std::uintptr_t>{7}));
    EXPECT_EQ(Guide::getLineupId(), 0);
}

TEST_F(GuideScreenTest, ArrowReleaseArmsTheIdleWorkOnceAfterASecond)
{
    guideOf(2);
    GuideScreen screen;
    ASSERT_TRUE(screen.create());
    enter(screen, OrientationType::Portrait);
    GuideTestAccess::find(0)->dirty = true;
    Guide::setCache(true);
    key(screen, KivoEvent::DownKeyDown);
    key(screen, KivoEvent::DownKeyUp);
    // The clock is virtual. The releases fall at 0 and 600, so at 1200 the first one's second has
    // passed but the second one's has not. At 1800 it has, and the work is done.
    pump->advance(600);
    key(screen, KivoEvent::DownKeyDown);
    key(screen, KivoEvent::DownKeyUp);
    pump->advance(600);
    EXPECT_TRUE(GuideTestAccess::cachePending()); // postponed by the second release
    pump->advance(600);
    EXPECT_FALSE(GuideTestAccess::cachePending());
}

} // namespace
