/*
 * Exercises the purchase guide's list view: moving the highlight, switching between an artist's
 * items and the artist list, hit-testing taps, and drawing. The data comes from InteractionGuide,
 * which addArtist fills by making a song request and answering it at once through the recorded
 * callback. Position and highlight live in the guide's current view, not in the control, so the
 * tests set and read them there, as a first visible entry plus a row below it. InteractionGuide
 * therefore has to be initialized before the view is used.
 */
#include "tests/Framework/offers/OffersFixture.h"

#include "Framework/events/Events.h"
#include "Framework/offers/InteractionGuide.h"
#include "Framework/offers/PurchaseGuideView.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/ImageManager.h"
#include "bindings/KivoTalk/InteractionResponseType.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "platform/gfx/Surface.h"
#include "skins/ImageType.h"

#include <algorithm>

#include <string>
#include <vector>

using namespace KivoTalk;

namespace {

// Success callback and requester data of the accepted song requests, newest last; addArtist
// answers the last one.
std::vector<std::pair<ServiceCallback, void*>> g_asked;

// Accepts whatever it is given and ignores the song's fields and the failure callback, so these
// tests cover successful answers alone.
bool queueSong(int, const char*, const char*, const char*, const char*, const char*, ServiceCallback ok, void* data,
               ServiceCallback, void*)
{
    g_asked.emplace_back(ok, data);
    return true;
}

// The view over InteractionGuide holding artists with the given item counts.
class PurchaseGuideViewTest : public OffersFixture {
protected:
    void SetUp() override
    {
        OffersFixture::SetUp();
        g_asked.clear();
        InteractionGuide::setInteractionQueue(queueSong);
        // Both limits are above what the tests add, at most 2 artists and 10 items, so nothing is
        // cut off by them.
        InteractionGuide::setArtistMax(20);
        InteractionGuide::setItemsPerArtistMax(20);
        ASSERT_TRUE(InteractionGuide::init());
        view.setPosition(10, 20, false);
        // With the view at (10, 20), the first row starts at x = 10 + 4 = 14 and y = 20 + 30 = 50,
        // and five rows of 20 end at y = 150.
        view.setRowDimensions(4, 30, 200, 20);
        view.setGridSize(2, 5);
    }
    void TearDown() override
    {
        InteractionGuide::cleanup();
        InteractionGuide::setInteractionQueue(nullptr);
        OffersFixture::TearDown();
    }
    void addArtist(const std::string& name, int items)
    {
        ASSERT_TRUE(InteractionGuide::requestInteraction(1, name, "Album", name + " song", "mp3", "128", nullptr,
                                                         nullptr));
        auto response = std::make_unique<SimpleResponseType>();
        auto& answer = response->interaction.emplace();
        answer.offers.emplace();
        auto offer = std::make_unique<MerchandiseOfferType>();
        offer->offerType = "ringtone";
        offer->text = "Ringtones";
        // Engaged even when `items` is 0, so an artist without tones has an empty list instead of
        // an absent one.
        offer->items.emplace();
        for (int i = 0; i < items; ++i) {
            auto item = std::make_unique<MerchandiseItemType>();
            item->key = name + std::to_string(i);
            item->title = "Tone " + std::to_string(i);
            Object::arrayAddDataObject(offer->items, std::move(item));
        }
        Object::arrayAddDataObject(answer.offers, std::move(offer));
        // `this->` is needed because the local variable `answer` hides the fixture's function of
        // that name.
        g_asked.back().first(this->answer(g_asked.back().second, std::move(response)));
    }
    // Dereferences the current view unchecked, so it may be used only between the guide's init and
    // cleanup.
    InteractionView& state() { return *InteractionGuide::getCurrentView(); }
    // Places the highlight directly, without going through the view; the highlighted entry is
    // number top + row, counted from 0.
    void at(int top, int row)
    {
        state().itemTop = top;
        state().itemRow = row;
    }

    PurchaseGuideView view;
};

TEST_F(PurchaseGuideViewTest, MovesStayWithinTheEntriesOfTheListShown)
{
    addArtist("Ana", 2); // 2 items and the back entry
    state().artistTop = state().artistRow = 0;
    // With three entries in a grid of five rows, a move by 5 from row 0 stops at row 2. A valid n
    // returns true even when the highlight cannot move, and n outside 1 to 5 returns false and
    // leaves the position alone.
    const struct {
        int top, row;
        bool down;
        int n;
        bool result;
        int wantTop, wantRow;
    } cases[] = {
        {0, 0, true, 5, true, 0, 2},  // to the last entry
        {0, 2, true, 5, true, 0, 2},  // already there
        {0, 0, true, 1, true, 0, 1},
        {0, 1, false, 3, true, 0, 0},
        {0, 0, true, 0, false, 0, 0}, // n out of 1..rows
        {0, 0, true, 6, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + "," + std::to_string(c.row) + (c.down ? " down " : " up ") +
                     std::to_string(c.n));
        at(c.top, c.row);
        EXPECT_EQ(c.down ? view.down(c.n) : view.up(c.n), c.result);
        EXPECT_EQ(state().itemTop, c.wantTop);
        EXPECT_EQ(state().itemRow, c.wantRow);
    }
    addArtist("Bea", 10); // now the highlighted artist (newest first)
    at(4, 1);
    // The highlight is on entry 4 + 1 = 5, and three up is entry 2. That lies above the first
    // visible entry, so the list scrolls until entry 2 is its first row.
    EXPECT_TRUE(view.up(3));
    EXPECT_EQ(state().itemTop, 2);
    EXPECT_EQ(state().itemRow, 0);
}

// Follows the way between the two lists: selecting the back entry opens the artists, selecting an
// artist opens its items, and back() climbs one level at a time.
TEST_F(PurchaseGuideViewTest, SelectAndBackSwitchListsAndBackFromTheArtistsLeaves)
{
    addArtist("Ana", 2);
    addArtist("Bea", 0);
    state().artistTop = 0;
    state().artistRow = 0; // Bea: only the back entry
    at(0, 0);
    EXPECT_EQ(view.entryCount(), 1);
    EXPECT_TRUE(view.select());
    EXPECT_FALSE(view.isItemListShown());
    // The two artists alone; unlike an item list, the artist list has no back entry added to its
    // count.
    EXPECT_EQ(view.entryCount(), 2);
    ASSERT_TRUE(view.down(1));
    EXPECT_TRUE(view.select()); // Ana's items, from the first
    EXPECT_TRUE(view.isItemListShown());
    EXPECT_EQ(view.entryCount(), 3);
    EXPECT_EQ(state().itemRow, 0);
    EXPECT_TRUE(view.select()); // an item: nothing
    EXPECT_TRUE(view.isItemListShown());

    EXPECT_TRUE(view.back());
    EXPECT_FALSE(view.isItemListShown());
    EXPECT_EQ(state().artistRow, 1); // the artist list keeps its place
    pump->runUntilIdle();
    // Selecting and moving may have posted events too; they are drained and dropped so that the
    // two below come from the last back().
    received.clear();
    Events::setRendering(false); // nothing draws here, so the render may be posted again
    EXPECT_TRUE(view.back());
    pump->runUntilIdle();
    ASSERT_EQ(received.size(), 2u);
    // The order matters as well as the count: Back is posted ahead of Render.
    EXPECT_EQ(received[0].id, toNumber(KivoEvent::Back));
    EXPECT_EQ(received[1].id, toNumber(KivoEvent::Render));
}

// checkCells returns true when a tap moves the highlight. It returns false for a miss, and also
// when the tapped row was already highlighted and is selected instead.
TEST_F(PurchaseGuideViewTest, TapsHitOnlyCellsThatShowAnEntry)
{
    addArtist("Ana", 2); // three entries in five rows
    state().artistTop = state().artistRow = 0;
    at(0, 0);
    const int left = 10 + 4;
    const int top = 20 + 30;
    // An offset of 25 in rows 20 high is row 1.
    EXPECT_TRUE(view.checkCells(left + 5, top + 25)); // row 1: moves the highlight
    EXPECT_EQ(state().itemRow, 1);
    // The cell is 200 wide, so its last column is left + 199 and left + 200 is already outside.
    EXPECT_FALSE(view.checkCells(left + 200, top + 5)); // right edge is outside
    EXPECT_FALSE(view.checkCells(left + 5, top + 3 * 20 + 5)); // row 3 shows nothing
    EXPECT_EQ(state().itemRow, 1);
    EXPECT_FALSE(view.checkCells(left + 5, top + 5 * 20)); // below the last row
    EXPECT_TRUE(view.checkCells(left + 5, top + 45)); // row 2: the back entry, moved to
    EXPECT_EQ(state().itemRow, 2);
    EXPECT_FALSE(view.checkCells(left + 5, top + 45)); // tapped again: selected
    // The false result above was not a miss: the back entry was selected, and the view now shows
    // the artists.
    EXPECT_FALSE(view.isItemListShown());

    view.setUpArrowDimensions(0, 0, 10, 10);
    view.setDownArrowDimensions(0, 150, 10, 10);
    view.setLeftArrowDimensions(20, 0, 10, 10);
    // Arrow rectangles are relative to the view. The down arrow spans x 10 to 20 and y 170 to 180,
    // and this is its far corner (20, 180); unlike cells, arrows include that edge.
    EXPECT_TRUE(view.checkArrows(10 + 10, 20 + 160)); // edges included
    EXPECT_FALSE(view.checkArrows(10 + 25, 20 + 5)); // left arrow: nothing

    view.setGridSize(2, 9);
    // A request for 9 rows is cut down to the maximum rather than refused.
    EXPECT_EQ(view.getRows(), PurchaseGuideView::kMaxRows);
}

TEST_F(PurchaseGuideViewTest, DrawsItemsWithTheirIconsTheBackEntryTheBreadcrumbAndTheDescription)
{
    plat::FixedFontProvider fixed{8};
    // Puts the fixed-width font in place before FontManager starts; its destructor runs before
    // `fixed` goes away, since locals are destroyed in reverse order.
    plat::ScopedFontProvider useFixed{fixed};
    ASSERT_TRUE(FontManager::init(1));
    ASSERT_TRUE(ImageManager::init());
    plat::Surface surface{240, 320};
    plat::DrawContext dc{surface};
    plat::DrawRecord record;
    // The record lists texts and images as they are drawn, so the checks need no pixel comparison.
    dc.setRecord(&record);
    ImageManager::setDC(&dc);
    {
        // The inner block ends the screen's life before the image and font managers are cleaned up
        // below.
        Screen parent;
        auto* offers = dynamic_cast<PurchaseGuideView*>(Control::createControl(
            KivoControlType::PurchaseGuideView, "offers", 0, 0, 240, 200, &parent, nullptr, -1));
        ASSERT_NE(offers, nullptr);
        offers->setRowDimensions(20, 30, 200, 20);
        offers->setGridSize(2, 5);
        offers->setIconDimensions(16, 16);
        offers->setBreadcrumbDimensions(5, 12);
        ASSERT_TRUE(offers->setDescriptionDimensions(240, 48, 140));
        addArtist("Ana", 1);
        state().artistTop = state().artistRow = 0;
        // Ana has one item plus the back entry, so row 1 highlights the back entry.
        at(0, 1);
        EXPECT_GE(offers->render(&dc, 0), 0);
        std::vector<std::string> texts;
        for (const auto& t : record.texts())
            texts.push_back(t.text);
        // Whole strings are compared, so the back entry's words with and without the leading space
        // have to come from two separate draws.
        for (const char* want : {" Tone 0", " Browse other artists", "KivoTV", "Browse other artists"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
        std::vector<int> images;
        for (const auto& i : record.images())
            images.push_back(static_cast<int>(i.tag));
        for (ImageType want : {ImageType::iconGeneric, ImageType::iconBack})
            EXPECT_NE(std::find(images.begin(), images.end(), static_cast<int>(want)), images.end())
                << static_cast<int>(want);
    }
    ImageManager::cleanup();
    FontManager::cleanup();
}

} // namespace
