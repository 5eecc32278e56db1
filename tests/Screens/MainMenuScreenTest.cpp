/*
 * Checks how the main menu turns the guide's bookmarks into a list and a chosen one into a jump to
 * the guide. Tests put bookmarks straight into Guide's own list, then either hand that list to
 * OnGetMenuItems() as the answer or let the screen find it while being created. Items reach the
 * list box when the screen is drawn, so a draw has to come between a change and the checks on it.
 * The highlight is shared by the layouts, although each has its own list box.
 */
#include "tests/Screens/ScreenFixture.h"
#include "tests/Framework/guide/GuideFixture.h"

#include "Framework/guide/Guide.h"
#include "Framework/guide/IconManager.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/Softkey.h"
#include "Screens/MainMenuScreen.h"
#include "Screens/MainMenuScreenLayout.h"
#include "skins/ImageType.h"

#include <algorithm>

namespace {

class MainMenuScreenTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ASSERT_TRUE(Guide::init());
        ASSERT_TRUE(IconManager::init());
        Utils::setCurrentScreen(ScreenType::MainMenuScreen);
    }
    void TearDown() override
    {
        IconManager::cleanup();
        Guide::cleanup();
        ScreenFixture::TearDown();
    }
    // Replaces the guide's list rather than adding to it. Each bookmark points to channel 5, the
    // id the jump test expects back.
    static void bookmarks(std::initializer_list<std::pair<std::string, int>> rows)
    {
        BookmarkList& list = GuideTestAccess::bookmarks();
        list.clear();
        for (const auto& [name, lineup] : rows) {
            auto b = std::make_unique<Bookmark>();
            b->name = name;
            b->lineupId = lineup;
            b->channelId = 5;
            list.push_back(std::move(b));
        }
    }
    // Lineup 0 is the root with parent -1; another id becomes its child, so lineup(3) hangs under
    // 0.
    static void lineup(int id)
    {
        auto l = std::make_unique<GuideLineup>();
        l->id = id;
        l->parentId = id == 0 ? -1 : 0;
        GuideTestAccess::store(std::move(l));
    }
    void enter(Screen& s, OrientationType o)
    {
        s.screenSwitch(true, 0);
        ASSERT_TRUE(s.selectLayout(o));
    }
    bool drew(const std::string& t) const
    {
        const auto v = drawnTexts();
        // Matches a whole drawn text, not a part of one.
        return std::find(v.begin(), v.end(), t) != v.end();
    }
};

TEST_F(MainMenuScreenTest, WaitsForTheBookmarksThenListsThemAndJumpsIntoTheGuide)
{
    MainMenuScreen screen;
    // The screen is active from its construction on, before create(). OnGetMenuItems() is static
    // and is given just the list.
    ASSERT_EQ(MainMenuScreen::getActive(), &screen);
    ASSERT_TRUE(screen.create());
    auto* keys = dynamic_cast<Softkey*>(screen.getSoftkey());
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->getLeftItems().empty());
    std::vector<std::string> right;
    for (const auto& i : keys->getRightItems())
        right.push_back(i->label);
    EXPECT_EQ(right, (std::vector<std::string>{"Subscriptions", "Settings", "Help", "Exit"}));

    enter(screen, OrientationType::Portrait);
    EXPECT_EQ(logged("screen.show"), (std::vector<std::string>{"name=Main Menu, description="}));
    ASSERT_GE(draw(screen), 0);
    EXPECT_TRUE(drew(MainMenuScreen::kWaitingText));
    const auto images = drawnImages();
    EXPECT_NE(std::find(images.begin(), images.end(), static_cast<int>(ImageType::mainMenuBackgroundPort)),
              images.end());

    lineup(0);
    // Stored because the "News" bookmark leads to lineup 3.
    lineup(3);
    bookmarks({{"News", 3}, {"Sports", 0}});
    takePosted();
    MainMenuScreen::OnGetMenuItems(&GuideTestAccess::bookmarks());
    EXPECT_TRUE(wasPosted(KivoEvent::Render));
    ASSERT_GE(draw(screen), 0);
    // The second draw shows that repeated drawing adds no usage records: each bookmark is still
    // counted once below.
    ASSERT_GE(draw(screen), 0);
    EXPECT_TRUE(drew("News"));
    EXPECT_TRUE(drew("Sports"));
    EXPECT_FALSE(drew(MainMenuScreen::kWaitingText));
    const auto shows = logged("screen.show");
    EXPECT_EQ(std::count(shows.begin(), shows.end(), "name=Guide, description=[bookmark=News]"), 1);
    EXPECT_EQ(std::count(shows.begin(), shows.end(), "name=Guide, description=[bookmark=Sports]"), 1);

    EXPECT_TRUE(deliver(screen, KivoEvent::SelectKeyDown));
    // The jump is looked for after 60 on the virtual clock, not straight after the key. The first
    // item, "News", was highlighted, hence lineup 3 and channel 5.
    pump->advance(60);
    EXPECT_TRUE(wasPosted(KivoEvent::SetScreen, 0));
    EXPECT_EQ(Guide::getLineupId(), 3);
    EXPECT_EQ(Guide::getJumpChannelId(), 5);
}

TEST_F(MainMenuScreenTest, AListAtHandFillsEveryLayoutAndTheHighlightCrossesOrientations)
{
    // Set before the screen exists, so create() finds a list: menuChanged is true, while
    // menuPresent stays false because no answer has come.
    bookmarks({{"One", 0}, {"Two", 0}, {"Three", 0}});
    MainMenuScreen screen;
    ASSERT_TRUE(screen.create());
    EXPECT_TRUE(screen.menuChanged);
    EXPECT_FALSE(screen.menuPresent);
    enter(screen, OrientationType::Portrait);
    ASSERT_GE(draw(screen), 0);
    auto* portrait = dynamic_cast<ListBox*>(screen.getControl("MenuListBoxPortrait"));
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->getItems(), 3);
    // Moves portrait off the first item, to a value that differs from the one landscape sets
    // later.
    portrait->setHighlightIndex(1);

    // A layout used for the first time fills its list from the same bookmarks.
    ASSERT_TRUE(screen.selectLayout(OrientationType::Landscape));
    ASSERT_GE(draw(screen), 0);
    auto* landscape = dynamic_cast<ListBox*>(screen.getControl("MenuListBoxLandscape"));
    ASSERT_NE(landscape, nullptr);
    EXPECT_EQ(landscape->getItems(), 3);
    ASSERT_GE(draw(screen), 0);
    EXPECT_TRUE(drew(MainMenuScreen::kWaitingText)); // beneath the list until the answer
    EXPECT_TRUE(drew("Two"));

    landscape->setHighlightIndex(2);
    ASSERT_TRUE(screen.selectLayout(OrientationType::Portrait));
    // Portrait was left at 1, so 2 can only have come from the landscape list during the layout
    // change.
    EXPECT_EQ(portrait->getHighlightIndex(), 2);
    EXPECT_EQ(screen.getHighlightIndex(), 2);
}

} // namespace
