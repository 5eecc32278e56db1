/*
 * Drives a GuideView through a recording draw context and checks what it paints, where the cursor
 * goes and which events it posts. The fixture puts one view on a test screen with a 240 by 268
 * portrait layout and a settable clock, and the tests store lineups in the static Guide, which
 * holds the cursor, the current lineup and a scroll position for each lineup. A typical test
 * stores a lineup, draws, sends a key, tap or digit, and reads Guide or the record. Drawing comes
 * before a selection, since select() acts on the entry that the last drawing highlighted.
 */
#include "tests/Framework/guide/GuideFixture.h"
#include "tests/Framework/ui/UiFixture.h"

#include "Framework/base/SystemTime.h"
#include "Framework/guide/GuideView.h"
#include "Framework/ui/FontManager.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "skins/ImageType.h"

#include <algorithm>
#include <limits>

namespace {

// 20:00 local time (the clock below reads epoch seconds as local time).
constexpr int kEight = 11574 * 86400 + 20 * 3600;

// One row of a test lineup, turned into a GuideChannel by lineup(). The defaults give a plain
// channel without a schedule, so a test spells out only the leading fields it needs.
struct Entry {
    int id;
    int number;
    std::string name;
    bool premium = false;
    bool audio = false;
    bool folder = false;
    bool back = false;
    int target = -1;
    std::vector<std::pair<int, int>> programs = {}; // start offset from 20:00 and duration, seconds
};

// The record tags images with ImageType numbers, so a cell type has to go through its skin source
// before it can be compared with a tag.
int cellTag(CellType t) { return static_cast<int>(ImageManager::cellSource(t)); }

// Members are constructed in the order they are declared, so the font provider and the surface
// stand before the objects built on them.
class GuideViewTest : public GuideFixture {
protected:
    void SetUp() override
    {
        GuideFixture::SetUp();
        // The hook reads the member at each call, so a test can move the time by assigning to
        // clock. It captures the fixture, which is why TearDown takes it out again.
        Utils::setEpoch([this] { return clock; });
        Utils::setSystime([](std::int64_t s, SystemTime& out) {
            // The second modulo keeps the result within 0 to 86399 for negative seconds too: -1
            // gives 86399, which reads as 23:59.
            const std::int64_t d = ((s % 86400) + 86400) % 86400;
            out.hour = static_cast<int>(d / 3600);
            out.minute = static_cast<int>(d / 60 % 60);
        });
        FontManager::cleanup();
        ASSERT_TRUE(FontManager::init(1));
        ImageManager::setDC(&drawDC);
        // From here on, whatever is painted through drawDC is noted in record, which is what the
        // checks read instead of pixels.
        drawDC.setRecord(&record);
        Utils::setDrawDC(&drawDC);
        screen.selectLayout(OrientationType::Portrait);
        // Made as the factory does, so that these tests need only the view.
        auto made = std::make_unique<GuideView>();
        made->setName("guideViewPortrait");
        made->setDimensions(240, 268);
        ASSERT_TRUE(screen.addControl(made.get()));
        // Ownership passes only after addControl has succeeded. If the assertion above fails, the
        // unique_ptr still frees the view.
        view = made.release(); // the screen's now
        view->setPosition(0, 0, false);
        ASSERT_TRUE(view->create());
        // The portrait guide screen's geometry.
        view->setGridSize(2, 6);
        // Cells start at x 57 and y 101, a full row is 172 px wide and rows follow each other
        // every 26 px. The positions expected below are worked out from these four numbers.
        view->setRowDimensions(57, 101, 172, 26);
        view->setHeaderDimensions(98, 8);
        view->setBreadcrumbDimensions(82, 15);
        view->setChannelWidth(18);
        view->setIconDimensions(33, 21);
        view->setIconOffsets(26, 23, 20, 20, 23, 26);
        view->setDescriptionDimensions(240, 48, 28);
        view->setFrame(ImageType::frameLeft, ImageType::frameLeftAlpha, ImageType::frameRight,
                       ImageType::frameRightAlpha, ImageType::frameTop, ImageType::frameTopAlpha,
                       ImageType::frameBottom, ImageType::frameBottomAlpha);
        view->setLeftArrowDimensions(0, 258, 120, 10);
        view->setRightArrowDimensions(120, 258, 120, 10);
        view->setUpArrowDimensions(229, 105, 11, 74);
        view->setDownArrowDimensions(229, 179, 11, 74);
        // A static flag that outlives the view, so it is set for each test instead of keeping the
        // value an earlier test left.
        Guide::firstRender = true;
    }
    void TearDown() override
    {
        // The draw context and the clock belong to this fixture, so the static pointers and hooks
        // to them are dropped before the members are destroyed.
        Utils::setDrawDC(nullptr);
        FontManager::cleanup();
        Utils::setEpoch({});
        Utils::setSystime({});
        GuideFixture::TearDown();
    }

    // Builds a lineup from the entries and stores it in Guide, which then owns it. The returned
    // pointer is good until a lineup with the same id is stored, because that one replaces and
    // frees it.
    GuideLineup* lineup(int id, int parent, const std::vector<Entry>& entries, bool schedules = true)
    {
        auto l = std::make_unique<GuideLineup>();
        l->id = id;
        l->parentId = parent;
        l->name = "Lineup " + std::to_string(id);
        l->hasSchedules = schedules;
        for (const Entry& e : entries) {
            auto c = std::make_unique<GuideChannel>();
            c->id = e.id;
            c->number = e.number;
            c->name = e.name;
            c->description = e.name + " about";
            c->premium = e.premium;
            c->audioOnly = e.audio;
            c->folder = e.folder;
            c->backEntry = e.back;
            c->targetLineupId = e.target;
            // A channel has a schedule exactly when the entry lists programs. This is separate
            // from the lineup's own hasSchedules flag, which comes from the last argument.
            c->hasSchedule = !e.programs.empty();
            c->url = "rtsp://streams/" + std::to_string(e.id) + "?q=1";
            for (auto [offset, duration] : e.programs) {
                auto p = std::make_unique<GuideProgram>();
                p->start = kEight + offset;
                p->duration = duration;
                // The title carries the start in minutes from 20:00, so a test can tell programs
                // apart by text: an offset of -1800 for News gives "News@-30".
                p->title = e.name + "@" + std::to_string(offset / 60);
                p->description = "story";
                c->addProgram(std::move(p));
            }
            // The back pointer stays right when the lineup is moved into Guide, as moving a
            // unique_ptr leaves the object where it is.
            c->lineup = l.get();
            l->channels.push_back(std::move(c));
        }
        // Taken before the move below, which leaves l empty.
        GuideLineup* raw = l.get();
        GuideTestAccess::store(std::move(l));
        return raw;
    }
    // Ten plain channels numbered 101...
    void plainLineup(int n)
    {
        // Index i gets id i + 1 and number 101 + i, so index 5 is "Ch6" with id 6 and number 106.
        std::vector<Entry> entries;
        for (int i = 0; i < n; ++i)
            entries.push_back({i + 1, 101 + i, "Ch" + std::to_string(i + 1)});
        lineup(0, -1, entries);
    }
    // Draws once into an emptied record, so that checks see the latest picture alone. The tests
    // take a negative result as a failed drawing.
    long draw()
    {
        record.clear();
        return view->renderControl(&drawDC, 0);
    }
    // Returns copies in the order they were recorded. They stay usable after the next draw()
    // clears the record.
    std::vector<plat::DrawRecord::Image> imagesTagged(int tag) const
    {
        std::vector<plat::DrawRecord::Image> out;
        for (const auto& i : record.images())
            if (i.tag == tag)
                out.push_back(i);
        return out;
    }
    bool drewText(const std::string& t) const { return record.findText(t) != nullptr; }
    // Events are posted to the pump, so it has to run dry before they can be counted. Tests clear
    // received first when earlier events would spoil the count.
    std::vector<std::uintptr_t> postedOf(KivoEvent e)
    {
        pump->runUntilIdle();
        return argsOf(e);
    }

    std::int64_t clock = kEight + 600; // 20:10
    plat::FixedFontProvider fixed{8};
    plat::ScopedFontProvider useFixed{fixed};
    TestScreen screen;
    plat::Surface drawSurface{320, 320};
    plat::DrawContext drawDC{drawSurface};
    plat::DrawRecord record;
    // Not owned here: the screen holds the view once SetUp has added it.
    GuideView* view = nullptr;
};

// With the clock at 20:10 the grid covers 20:00 to 21:00. The first News program began at 19:30,
// so only its second half is in view, and it is the one highlighted because it is on now.
TEST_F(GuideViewTest, DrawsCellsByKindWithDividersHeaderNumbersAndDescription)
{
    lineup(0, -1,
           {{1, 100, "News", false, false, false, false, -1, {{-1800, 3600}, {1800, 1800}}},
            {2, 120, "Movies", true},
            {3, 0, "Radio", false, true}});
    ASSERT_GE(draw(), 0);

    // 172 px over 60 minutes: the first program ends at 20:30 (86 px, one
    // for its closing divider), the next opens with a divider.
    const auto hl = imagesTagged(cellTag(CellType::Highlight));
    ASSERT_EQ(hl.size(), 1u);
    EXPECT_EQ(hl[0].rect, plat::Rect::fromSize(57, 101, 85, hl[0].rect.height()));
    const auto normal = imagesTagged(cellTag(CellType::Normal));
    ASSERT_FALSE(normal.empty());
    // The row adds up without a gap: highlight at 57 to 141, dark divider at 142, light divider at
    // 143, then 85 px from 144 up to the right edge at 229.
    EXPECT_EQ(normal[0].rect.left, 57 + 85 + 2);
    EXPECT_EQ(normal[0].rect.width(), 85);
    const auto dark = imagesTagged(static_cast<int>(ImageType::dividerDarkBlue));
    const auto light = imagesTagged(static_cast<int>(ImageType::dividerLightBlue));
    ASSERT_EQ(dark.size(), 1u);
    ASSERT_EQ(light.size(), 1u);
    EXPECT_EQ(dark[0].rect.left, 142);
    EXPECT_EQ(light[0].rect.left, 143);

    const auto premium = imagesTagged(cellTag(CellType::Premium));
    ASSERT_EQ(premium.size(), 1u);
    // The second row starts at 101 + 26 = 127. Without a schedule the channel fills all 172 px
    // with a single cell.
    EXPECT_EQ(premium[0].rect, plat::Rect::fromSize(57, 127, 172, premium[0].rect.height()));
    const auto radio = imagesTagged(cellTag(CellType::Interactive));
    ASSERT_EQ(radio.size(), 1u);
    // Third row: 101 + 2 * 26 = 153. An audio-only channel is painted with the Interactive cell.
    EXPECT_EQ(radio[0].rect.top, 153);
    // Three rows without entry: empty normal cells over the whole width.
    EXPECT_EQ(std::count_if(normal.begin(), normal.end(), [](const auto& i) { return i.rect.width() == 172; }), 3);

    for (const char* t : {"News@-30", "News@30", "Movies", "Radio", "8:00", "8:30", "PM", "100", "120"})
        EXPECT_TRUE(drewText(t)) << t;
    EXPECT_FALSE(drewText("0")); // a number below 1 shows no text
    // The description gives the program's real start and end, not the part that fits in the grid.
    EXPECT_TRUE(drewText("News@-30 (7:30pm - 8:30pm)\nstory"));
    for (ImageType f : {ImageType::frameTop, ImageType::frameBottom, ImageType::frameLeft, ImageType::frameRight})
        EXPECT_NE(record.findImage(static_cast<int>(f)), nullptr);
    EXPECT_EQ(view->getGridStart(), kEight);
    // Drawing also sets the end of the selected cell, here 20:30, where the highlighted program
    // stops.
    EXPECT_EQ(Guide::getSelectedEndTime(), kEight + 1800);
}

// The program runs from 19:00 to 23:00, so neither of its ends falls inside the grid.
TEST_F(GuideViewTest, GridFollowsTheCursorAndOneLongProgramIsOneCell)
{
    lineup(0, -1, {{1, 1, "Long", false, false, false, false, -1, {{-3600, 4 * 3600}}}});
    Guide::setSelectedTime(kEight + 3900, -1, -1); // 21:05
    ASSERT_GE(draw(), 0);
    // 21:05 belongs to the 21:00 half hour. The two-column grid moves just far enough to make that
    // its last column, so it starts at 20:30 and not at 21:00.
    EXPECT_EQ(view->getGridStart(), kEight + 1800);
    EXPECT_TRUE(drewText("8:30"));
    EXPECT_TRUE(drewText("9:00"));
    EXPECT_FALSE(drewText("8:00"));
    const auto cells = imagesTagged(cellTag(CellType::Highlight));
    ASSERT_EQ(cells.size(), 1u);
    // A cell that reaches over both edges of the grid gives up no pixels to dividers, so it keeps
    // the full 172.
    EXPECT_EQ(cells[0].rect.width(), 172);
    EXPECT_TRUE(imagesTagged(static_cast<int>(ImageType::dividerDarkBlue)).empty());
    EXPECT_TRUE(imagesTagged(static_cast<int>(ImageType::dividerLightBlue)).empty());
}

TEST_F(GuideViewTest, AThirtyMinuteProgramInsideTheGridHasTwoDividers)
{
    view->setRowDimensions(59, 77, 168, 26); // 2.8 px a minute
    lineup(0, -1, {{1, 1, "A", false, false, false, false, -1, {{0, 900}, {900, 1800}, {2700, 1800}}}});
    // 1000 seconds after 20:00 is 20:16:40, inside the middle program, which runs from 20:15 to
    // 20:45.
    Guide::setSelectedTime(kEight + 1000, -1, -1);
    ASSERT_GE(draw(), 0);
    const auto hl = imagesTagged(cellTag(CellType::Highlight));
    ASSERT_EQ(hl.size(), 1u);
    // 30 minutes at 2.8 px are 84 px. The program both starts and ends inside the grid, so a
    // divider is taken off at each side and 82 remain.
    EXPECT_EQ(hl[0].rect.width(), 82);
    const int left = hl[0].rect.left;
    // The neighbouring programs have dividers of their own, so the check looks for one at the
    // exact x instead of counting them.
    auto at = [&](ImageType t, int x) {
        const auto d = imagesTagged(static_cast<int>(t));
        return std::any_of(d.begin(), d.end(), [x](const auto& i) { return i.rect.left == x; });
    };
    EXPECT_TRUE(at(ImageType::dividerLightBlue, left - 1));
    EXPECT_TRUE(at(ImageType::dividerDarkBlue, left + 82));
}

TEST_F(GuideViewTest, EmptyOrMissingLineupAndShrunkenViewDrawWithoutError)
{
    // No lineup at all: six "loading..." rows and a loading description.
    EXPECT_GE(draw(), 0);
    EXPECT_TRUE(drewText("loading..."));

    // An empty lineup draws empty.
    lineup(0, -1, {});
    GuideLineupView* v = Guide::getLineupView(0);
    // Both values lie outside an empty lineup. Drawing has to put them back to 0 and still fill
    // the six rows with empty cells.
    v->top = 7;
    v->highlight = 4;
    EXPECT_GE(draw(), 0);
    EXPECT_EQ(imagesTagged(cellTag(CellType::Normal)).size(), 6u);
    EXPECT_EQ(v->top, 0);
    EXPECT_EQ(v->highlight, 0);

    // A kept view past the end of a shorter lineup is clamped.
    plainLineup(3);
    // The test goes on using v after lineup 0 has been replaced, because the scroll position is
    // kept by lineup id and not inside the lineup.
    v->top = 9;
    v->highlight = 2;
    EXPECT_GE(draw(), 0);
    // Three entries end at index 2, so a top of 9 comes down to 2. The highlight of 2 is a row
    // that exists and is left alone.
    EXPECT_EQ(v->top, 2);
    EXPECT_EQ(v->highlight, 2);
}

TEST_F(GuideViewTest, HighlightBeyondTheRowsKeepsTheSameEntryInTheLastRow)
{
    plainLineup(10);
    view->setGridSize(2, 3);
    GuideLineupView* v = Guide::getLineupView(0);
    // Row 5 does not exist in a grid of three. The entry meant is 0 + 5 = 5, so the highlight
    // drops to the last row, 2, and top rises to 5 - 2 = 3.
    v->highlight = 5;
    ASSERT_GE(draw(), 0);
    EXPECT_EQ(v->top, 3);
    EXPECT_EQ(v->highlight, 2);
    EXPECT_TRUE(drewText("Ch6\nCh6 about"));
}

TEST_F(GuideViewTest, IconsFallBackToSkinPictures)
{
    // The back entry points to lineup 5, which is not stored here, so its picture has to follow
    // from the entry itself.
    lineup(0, -1,
           {{1, 1, "Back", false, false, false, true, 5},
            {2, 2, "Folder", false, false, true},
            {3, 3, "Plain"}});
    ASSERT_GE(draw(), 0);
    const auto back = imagesTagged(static_cast<int>(ImageType::iconBack));
    ASSERT_EQ(back.size(), 1u);
    // Two pixels below the top of the row, which agrees with centring a 21 px icon in a 26 px row:
    // (26 - 21) / 2 = 2.
    EXPECT_EQ(back[0].rect.top, 101 + 2);
    EXPECT_EQ(imagesTagged(static_cast<int>(ImageType::iconFolder)).size(), 1u);
    // A channel whose icon is not at hand gets the generic one.
    EXPECT_EQ(imagesTagged(static_cast<int>(ImageType::iconGeneric)).size(), 1u);
}

TEST_F(GuideViewTest, TypedNumberShowsInTheBreadcrumbAndPicksTheNearestEntry)
{
    lineup(0, -1, {{1, 100, "A"}, {2, 120, "B"}, {3, 130, "C"}, {4, 7, "D"}, {5, 140, "E"}, {6, 150, "F"},
                   {7, 160, "G"}});
    lineup(4, 0, {{1, 1, "x"}});
    // The digits come close enough together to be joined: 1, then 12, then 125.
    for (int d : {1, 2, 5}) {
        pump->clock().advance(500);
        EXPECT_TRUE(view->addChannelInput(d));
    }
    EXPECT_EQ(view->getTypedNumber(), 125);
    // 120 and 130 are both 5 away from 125. The test fixes that the lower number is taken, which
    // is index 1.
    EXPECT_EQ(Guide::getLineupView(0)->top, 1); // 120 wins the tie with 130
    const long again = draw();
    EXPECT_TRUE(drewText("125"));
    EXPECT_GT(again, 0);
    // While a typed number is on show, drawing returns a positive value of at most 2000. The clock
    // is then moved by 2500, past that limit, and the number is gone.
    EXPECT_LE(again, 2000);

    pump->clock().advance(2500);
    ASSERT_GE(draw(), 0);
    EXPECT_FALSE(drewText("125"));
    EXPECT_FALSE(drewText("Lineup 0")); // the top lineup has no breadcrumb
    EXPECT_TRUE(view->addChannelInput(7));
    // The earlier number has run out, so the digit starts a new one and does not give 1257. It
    // matches number 7 at index 3.
    EXPECT_EQ(view->getTypedNumber(), 7);
    EXPECT_EQ(Guide::getLineupView(0)->top, 3);

    Guide::setLineupId(4);
    // The typed 7 stands in the breadcrumb's place, so it must run out before the name of the
    // lineup can show there.
    pump->clock().advance(2500);
    ASSERT_GE(draw(), 0);
    EXPECT_TRUE(drewText("Lineup 4"));
}

TEST_F(GuideViewTest, UpAndDownWrapOrStayWithinTheLineup)
{
    // top is the index of the entry in the first row and highlight is a row below it. k is the
    // number of steps, with 6 being a whole page in these cases.
    struct Case {
        int entries, rows, top, highlight;
        bool down;
        int k;
        int wantTop, wantHighlight;
    };
    // With 20 entries the list scrolls under a highlight at the edge and top wraps: 19 down one
    // gives 0, and 2 up six gives 2 - 6 + 20 = 16. With 4 entries in 6 rows there is nothing to
    // scroll, so top stays 0 and the highlight wraps between 0 and 3. Paging down from the first
    // row also puts the highlight in the last row.
    const Case cases[] = {
        {20, 6, 17, 5, true, 1, 18, 5}, {20, 6, 19, 5, true, 1, 0, 5},  {4, 6, 0, 0, false, 1, 0, 3},
        {4, 6, 0, 3, true, 1, 0, 0},    {20, 6, 0, 0, false, 1, 19, 0}, {20, 6, 0, 0, true, 6, 6, 5},
        {20, 6, 2, 0, false, 6, 16, 0},
    };
    for (const Case& c : cases) {
        // Each case stores lineup 0 anew and sets both view values, so no case depends on the one
        // before it.
        plainLineup(c.entries);
        view->setGridSize(2, c.rows);
        GuideLineupView* v = Guide::getLineupView(0);
        v->top = c.top;
        v->highlight = c.highlight;
        EXPECT_TRUE(c.down ? view->down(c.k) : view->up(c.k));
        EXPECT_EQ(v->top, c.wantTop) << c.entries << " " << c.top << " " << c.highlight;
        EXPECT_EQ(v->highlight, c.wantHighlight) << c.entries << " " << c.top << " " << c.highlight;
    }
    Guide::setLineupId(42); // not at hand
    EXPECT_FALSE(view->down(1));
}

TEST_F(GuideViewTest, LeftAndRightMoveByCellsWithinTheGridAndADay)
{
    lineup(0, -1, {{1, 1, "A", false, false, false, false, -1, {{0, 1800}, {1800, 1800}, {3600, 1800}}}});
    ASSERT_GE(draw(), 0);
    EXPECT_TRUE(view->right());
    // The cursor goes to the start of the next cell, 20:30, and not half an hour on from 20:10.
    EXPECT_EQ(Guide::getSelectedTime(), kEight + 1800);
    ASSERT_GE(draw(), 0);
    EXPECT_TRUE(view->right()); // the cell ends at the right edge: the grid moves
    EXPECT_EQ(view->getGridStart(), kEight + 1800);
    // Only the grid moved. The cursor stays at 20:30, which is now the left edge.
    EXPECT_EQ(Guide::getSelectedTime(), kEight + 1800);
    ASSERT_GE(draw(), 0);
    EXPECT_TRUE(view->left());
    EXPECT_EQ(view->getGridStart(), kEight);
    ASSERT_GE(draw(), 0);
    EXPECT_TRUE(view->left()); // the first cell of the row: the grid cannot go into the past
    ASSERT_GE(draw(), 0);
    EXPECT_EQ(view->getGridStart(), kEight);

    EXPECT_TRUE(view->pageRight());
    EXPECT_EQ(view->getGridStart(), kEight + 3600);
    EXPECT_EQ(Guide::getSelectedTime(), kEight + 3600);
    EXPECT_TRUE(view->pageLeft());
    // Paging left puts the cursor on the last second of the page before: the grid started at
    // 21:00, so it becomes 20:59:59.
    EXPECT_EQ(Guide::getSelectedTime(), kEight + 3599);

    // Beyond 24 hours nothing moves.
    Guide::setSelectedTime(kEight + 26 * 3600, -1, -1);
    ASSERT_GE(draw(), 0);
    // The cursor is at 22:00 on the next day. The values are taken after the drawing, so that only
    // the key press can change them.
    const int before = Guide::getSelectedTime();
    const int start = view->getGridStart();
    EXPECT_TRUE(view->right());
    EXPECT_EQ(Guide::getSelectedTime(), before);
    EXPECT_EQ(view->getGridStart(), start);

    // Without schedules nothing moves, but the view is marked for a check.
    lineup(0, -1, {{1, 1, "A"}}, false);
    ASSERT_GE(draw(), 0);
    const int sel = Guide::getSelectedTime();
    EXPECT_TRUE(view->right());
    EXPECT_EQ(Guide::getSelectedTime(), sel);
    // With no schedule in the lineup there are no cells to step through, so the key press asks for
    // programs instead.
    EXPECT_TRUE(view->needsProgramCheck());
}

TEST_F(GuideViewTest, PagingRightStopsADayAheadAndAtTheEndOfTheSecondsRange)
{
    lineup(0, -1, {{1, 1, "A", false, false, false, false, -1, {{0, 1800}}}});
    const struct {
        const char* what;
        std::int64_t clock;
    } cases[] = {
        {"20:10", kEight + 600},
        {"the last half hour of the seconds range", std::int64_t{std::numeric_limits<int>::max()} - 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cursor is not reset between the cases. The second clock lies decades after the
        // first, so the drawing that follows must bring the grid up to the present before paging
        // starts.
        clock = c.clock;
        ASSERT_GE(draw(), 0);
        // Rounds down to the half hour: 20:10 becomes 20:00, and 2147482647 becomes 2147481000. It
        // is kept in 64 bits because adding a day to the second value passes the largest int.
        const std::int64_t now = c.clock - ((c.clock % 1800) + 1800) % 1800;
        // A page is one hour, so 100 rounds try to go far beyond a day and the limit has to hold
        // them back.
        for (int i = 0; i < 100; ++i) {
            EXPECT_TRUE(view->pageRight());
            EXPECT_TRUE(view->right());
            ASSERT_GE(draw(), 0);
        }
        EXPECT_GE(view->getGridStart(), std::min<std::int64_t>(now, std::numeric_limits<int>::max()));
        EXPECT_LE(view->getGridStart(), now + GuideView::kDay);
        // The cursor may stand anywhere in the visible hour, hence 3600 seconds more than the grid
        // start is allowed.
        EXPECT_LE(Guide::getSelectedTime(), now + GuideView::kDay + 3600);
        EXPECT_TRUE(view->left());
        ASSERT_GE(draw(), 0);
    }
}

TEST_F(GuideViewTest, BackClimbsToTheParentOrOpensTheMainMenu)
{
    lineup(0, -1, {{4, 1, "Folder", false, false, true}});
    lineup(4, 0, {{1, 1, "x"}});
    EXPECT_TRUE(view->back());
    // At the top lineup there is no parent to climb to, so the main menu is requested and the
    // lineup stays as it was.
    EXPECT_EQ(postedOf(KivoEvent::SetScreen), (std::vector<std::uintptr_t>{7}));
    EXPECT_EQ(Guide::getLineupId(), 0);
    EXPECT_EQ(Guide::getParentLineupId(), -1);

    Guide::setLineupId(4);
    Guide::setParentLineupId(0);
    received.clear();
    EXPECT_TRUE(view->back());
    EXPECT_EQ(Guide::getLineupId(), 0);
    // The new parent is that of lineup 0, which is -1, so another back() would open the menu.
    EXPECT_EQ(Guide::getParentLineupId(), -1);
    EXPECT_FALSE(postedOf(KivoEvent::Render).empty());
}

TEST_F(GuideViewTest, SelectEntersFoldersFollowsBackEntriesAndTunesChannels)
{
    lineup(0, -1, {{4, 1, "Sports", false, false, true}, {2, 2, "Two"}});
    lineup(4, 0, {{900, -1, "Back to Guide", false, false, false, true, 0}, {3, 3, "Three"}});
    // A scroll position left over from an earlier visit. Entering the folder has to reset it, so
    // that the list opens at its first entry.
    Guide::getLineupView(4)->top = 1;
    EXPECT_FALSE(view->select()); // nothing highlighted before the first drawing

    ASSERT_GE(draw(), 0);
    EXPECT_TRUE(view->select());
    EXPECT_EQ(Guide::getLineupId(), 4);
    EXPECT_EQ(Guide::getParentLineupId(), 0);
    EXPECT_EQ(Guide::getLineupView(4)->top, 0);

    ASSERT_GE(draw(), 0);
    // The entry is followed by its target lineup, 0, and the parent goes back to -1 with it.
    EXPECT_TRUE(view->select()); // "Back to Guide"
    EXPECT_EQ(Guide::getLineupId(), 0);
    EXPECT_EQ(Guide::getParentLineupId(), -1);

    ASSERT_GE(draw(), 0);
    EXPECT_TRUE(view->down(1));
    // down() changes only the stored position. The drawing makes "Two" the highlighted entry that
    // select() then tunes.
    ASSERT_GE(draw(), 0);
    Utils::setCurrentScreen(ScreenType::GuideScreen);
    received.clear();
    EXPECT_TRUE(view->select());
    EXPECT_EQ(Guide::getCurrentChannel(false)->channelId, 2);
    EXPECT_EQ(postedOf(KivoEvent::SetScreen), (std::vector<std::uintptr_t>{4}));
    EXPECT_EQ(postedOf(KivoEvent::ChannelChanged).size(), 1u);

    // The same channel again on the streaming screen: a redraw, no channel change.
    Utils::setCurrentScreen(ScreenType::StreamingScreen);
    received.clear();
    EXPECT_TRUE(view->select());
    EXPECT_TRUE(postedOf(KivoEvent::SetScreen).empty());
    EXPECT_TRUE(postedOf(KivoEvent::ChannelChanged).empty());
    EXPECT_FALSE(postedOf(KivoEvent::Render).empty());
}

TEST_F(GuideViewTest, PremiumChannelsOpenThePurchaseScreenOrExplain)
{
    GuideLineup* l = lineup(0, -1, {{7, 7, "Gold", true}, {8, 8, "Silver", true}});
    ASSERT_GE(draw(), 0);
    EXPECT_TRUE(view->select());
    // With no package map in the lineup the view cannot tell which package holds the channel, so
    // it shows a message and leaves the screen alone.
    ASSERT_EQ(answerer->records().size(), 1u);
    EXPECT_EQ(answerer->records()[0].text, "Loading subscription information. Please try again in a few seconds.");
    EXPECT_EQ(answerer->records()[0].title, "Subscription");

    auto map = std::make_unique<ChannelPackageMap>();
    map->name = "Movies";
    // The map lists channel 7 but not 8, which separates the two outcomes below: a purchase screen
    // for Gold and an apology for Silver.
    map->channelIds = "7";
    l->addChannelPkgMap(std::move(map));
    received.clear();
    EXPECT_TRUE(view->select());
    EXPECT_EQ(postedOf(KivoEvent::SetScreen), (std::vector<std::uintptr_t>{2}));
    EXPECT_EQ(Guide::getCurrentChannel(true)->channelId, 7);
    EXPECT_EQ(Guide::getLineupId(), 0);

    view->down(1);
    ASSERT_GE(draw(), 0);
    EXPECT_TRUE(view->select());
    EXPECT_EQ(answerer->records().back().text, "Sorry. There is no subscription information for this channel");
}

TEST_F(GuideViewTest, TheHighlightIsFoundAgainAfterTheGuideChanges)
{
    plainLineup(3);
    ASSERT_GE(draw(), 0);
    // A new answer replaces the lineup (and frees its entries) before the next drawing.
    lineup(0, -1, {{9, 9, "Nine"}, {1, 1, "One again"}});
    // The drawing highlighted id 1 at index 0. In the new lineup that index holds "Nine", so the
    // right answer shows that the entry is looked up by id and not by row or by an old pointer.
    EXPECT_EQ(view->getDescription(), "One again\nOne again about");
    Utils::setCurrentScreen(ScreenType::GuideScreen);
    EXPECT_TRUE(view->select());
    EXPECT_EQ(Guide::getCurrentChannel(false)->name, "One again");

    lineup(0, -1, {{9, 9, "Nine"}});
    // Id 1 is gone altogether. The description is then empty and select() refuses, instead of
    // falling back to the entry in the same row.
    EXPECT_EQ(view->getDescription(), "");
    EXPECT_FALSE(view->select());
}

TEST_F(GuideViewTest, AFolderIsDescribedByItsNameUntilAnAnswerDescribesIt)
{
    GuideLineup* l = lineup(0, -1, {{100, -1, "Sports", false, false, true}});
    GuideChannel* folder = l->getChannel(0);
    ASSERT_NE(folder, nullptr);
    folder->description = "loading..."; // as made; no lineup answer carries one
    ASSERT_GE(draw(), 0);
    EXPECT_EQ(view->getDescription(), "Sports");
    folder->description = "All the games";
    // This flag and not the text decides: until it is set, the placeholder description is left out
    // and the name stands alone.
    folder->detailSeen = true;
    EXPECT_EQ(view->getDescription(), "Sports\nAll the games");
}

TEST_F(GuideViewTest, TapsOnArrowsAndCells)
{
    plainLineup(3);
    ASSERT_GE(draw(), 0);
    // The right arrow's rectangle, edges included, pages right.
    EXPECT_TRUE(view->checkArrows(240, 268));
    // The rectangle starts at (120, 258) and measures 120 by 10, so (240, 268) is its far corner.
    // The page moves the grid from 20:00 to 21:00.
    EXPECT_EQ(view->getGridStart(), kEight + 3600);
    EXPECT_FALSE(view->checkArrows(5, 100));
    view->pageLeft();
    ASSERT_GE(draw(), 0);

    // Another row: the cursor moves there, nothing is selected.
    received.clear();
    // y is 132, inside the second row, which covers 127 to 152.
    EXPECT_TRUE(view->checkCells(100, 101 + 26 + 5));
    EXPECT_EQ(Guide::getLineupView(0)->highlight, 1);
    EXPECT_TRUE(postedOf(KivoEvent::SetScreen).empty());
    ASSERT_GE(draw(), 0);
    // The highlighted cell: selected.
    EXPECT_TRUE(view->checkCells(100, 101 + 26 + 5));
    EXPECT_EQ(postedOf(KivoEvent::SetScreen), (std::vector<std::uintptr_t>{4}));
    // Below the last entry, or outside the program area: nothing.
    EXPECT_FALSE(view->checkCells(100, 101 + 26 * 4 + 5));
    EXPECT_EQ(Guide::getLineupView(0)->highlight, 1);
    // x 20 is left of the program area, which starts at 57.
    EXPECT_FALSE(view->checkCells(20, 110));
}

} // namespace
