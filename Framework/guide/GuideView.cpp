/*
 * Draws a channel grid with half-hour columns and moves a highlight through it by key, typed
 * number or pointer position. Each render() has two passes: syncWithGuide() fits the grid and the
 * view record to the shared Guide state and lays rows out as pieces, then draw() paints those
 * pieces, the frame, icons and texts. Layout also records which cell holds the selected time, and
 * left(), right(), select() and the description work from that record, so they reflect the last
 * layout. Navigation changes the grid start, selected time or view record, and the next render
 * shows the result. create() makes the text controls and has to come before the calls that size
 * them.
 */
#include "Framework/guide/GuideView.h"

#include "Framework/base/ScreenType.h"
#include "Framework/base/SystemTime.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/GridCell.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideDividers.h"
#include "Framework/guide/IconManager.h"
#include "Framework/service/Logging.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Font.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/TextBox.h"
#include "skins/ImageType.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Indexes into dividers, so GuideDividers::make() has to fill the array in this order. The light
// image of each pair draws an opening edge, the dark one a closing edge.
constexpr int kDarkBlue = 0, kLightBlue = 1, kDarkGrey = 2, kLightGrey = 3, kDarkPurple = 4, kLightPurple = 5;

// The result is null when no control could be made or it is not a TextBox, and create() tests for
// that. The fixed position is provisional: draw() places the header texts before rendering them.
TextBox* makeText(const char* name, int w, int h, Container* parent)
{
    return dynamic_cast<TextBox*>(
        Control::createControl(KivoControlType::TextBox, Utils::uniqueName(name), 20, 210, w, h, parent, nullptr, -1));
}

// Rounds down to 1800 s steps, for negative times too: 5000 gives 3600, and -1 gives -1800 because
// the second modulo turns the remainder -1 into 1799.
std::int64_t halfHourFloor(std::int64_t t) { return t - ((t % 1800) + 1800) % 1800; }

// Grid times are summed in 64 bits but stored as int. Saturating keeps a sum beyond the int range
// at the limit instead of letting it wrap to a distant time.
int clampInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// "7:05pm"
std::string clockText(std::int64_t epoch)
{
    SystemTime st;
    Utils::getSystemTimeFromEpoch(epoch, st);
    // Hours 0 and 12 both leave remainder 0 and have to read 12; hour 13 gives 1.
    const int h = st.hour % 12 == 0 ? 12 : st.hour % 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d%s", h, st.minute, st.hour >= 12 ? "pm" : "am");
    return buf;
}

} // namespace

GuideView::GuideView() { kind = KivoControlType::GuideView; }

// Stops at the first control that cannot be made and returns false, leaving those already made in
// their members. Sizes given here are starting values that the dimension setters and draw()
// replace.
bool GuideView::create()
{
    Container* parent = getParent();
    if (!parent)
        return false;
    channelNumber = dynamic_cast<TextBox*>(
        Control::createControl(KivoControlType::TextBox, Utils::uniqueName("channelNumber"), 0, 0, 16, 26, parent,
                               nullptr, -1));
    if (!channelNumber)
        return false;
    channelNumber->setFont("Verdana", 10, Font::kBold);
    channelNumber->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    channelNumber->setTextColor(0, 0, 0);

    if (!(breadcrumbs = makeText("breadcrumbs", 79, 8, parent)))
        return false;
    breadcrumbs->setFont("Verdana", 12, Font::kBold);
    breadcrumbs->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    breadcrumbs->setTextColor(255, 255, 255);

    // Parts get unique names: several guide views (the mini guides of the
    // streaming layouts) share one screen's name table.
    for (TextBox** box : {&timeSlot, &amPm}) {
        if (!(*box = makeText("timeSlot", 79, 8, parent)))
            return false;
        (*box)->setFont("Verdana", 10, Font::kBold);
        (*box)->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Left);
        (*box)->setTextColor(0, 0, 0);
    }

    for (TextBox** box : {&cellText, &cellHlText}) {
        if (!(*box = makeText(box == &cellText ? "cellText" : "cellHlText", 79, 18, parent)))
            return false;
        (*box)->setMargins(10, 5, 0, 0);
        (*box)->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Left);
    }
    // Of the two cell boxes only this one gets a marquee, so long text in cellText does not
    // scroll.
    cellHlText->useMarquee(true, 5000);

    description = dynamic_cast<TextBox*>(Control::createControl(
        KivoControlType::TextBox, Utils::uniqueName("description"), getRelativeX(), getRelativeY(), 240, 48, parent,
        nullptr, -1));
    if (!description)
        return false;
    description->useMultipleLines(true);
    description->setAutoAdjust(true, false);
    description->setMargins(5, 5, 0, 0);
    description->useMarquee(true, 1400);

    return GuideDividers::make(parent, dividers);
}

// ---- Geometry

bool GuideView::setChannelWidth(int w)
{
    // The width is kept even when there is no control yet, but it is not applied later by
    // create(). The box also takes rowHeight as it is now, so the row height has to be set before
    // this call.
    channelWidth = w;
    if (channelNumber) {
        channelNumber->setDimensions(w, rowHeight);
        channelNumber->setClipPercent(0, 0, 100, 100);
    }
    return true;
}

bool GuideView::setDescriptionDimensions(int w, int h, int yOffset)
{
    // The position is computed from the view's place at this moment; moving the view afterwards
    // does not move the description until this is called again.
    if (!description)
        return false;
    description->setDimensions(w, h);
    description->setPosition(getRelativeX(), getRelativeY() + yOffset, false);
    description->setClipPercent(0, 0, 100, 100);
    return true;
}

// Tries all eight images even after one fails and keeps those that worked. draw() skips a null
// image and counts its width or height as 0.
bool GuideView::setFrame(ImageType left, ImageType leftAlpha, ImageType right, ImageType rightAlpha, ImageType top,
                         ImageType topAlpha, ImageType bottom, ImageType bottomAlpha)
{
    Container* parent = getParent();
    auto make = [parent](ImageType t, const char* name) {
        return Control::createImage(t, Utils::uniqueName(name), parent, nullptr);
    };
    frameTop = make(top, "frameTop");
    frameBottom = make(bottom, "frameBottom");
    frameLeft = make(left, "frameLeft");
    frameRight = make(right, "frameRight");
    frameTopAlpha = make(topAlpha, "frameTopAlpha");
    frameBottomAlpha = make(bottomAlpha, "frameBottomAlpha");
    frameLeftAlpha = make(leftAlpha, "frameLeftAlpha");
    frameRightAlpha = make(rightAlpha, "frameRightAlpha");
    return frameTop && frameBottom && frameLeft && frameRight && frameTopAlpha && frameBottomAlpha && frameLeftAlpha &&
           frameRightAlpha;
}

// The brand position is stored only on success and is absolute; draw() converts it to the parent's
// coordinates.
bool GuideView::setBrand(ImageType type, int bx, int by)
{
    frameBrand = Control::createImage(type, Utils::uniqueName("frameBrand"), getParent(), nullptr);
    if (!frameBrand)
        return false;
    brandX = bx;
    brandY = by;
    return true;
}

bool GuideView::setLineup(int lineupId)
{
    // The id lives in Guide and not in this view, so another view that reads it sees the change as
    // well.
    Guide::setLineupId(lineupId);
    return true;
}

// ---- Drawing

void GuideView::place(Control* child, int ax, int ay)
{
    GridCell::place(*this, child, ax, ay);
}

// Converts a time span to a width, given that programWidth covers all columns of 30 minutes. With
// 3 columns and a width of 450, 1800 s gives 30 * 450 / 90 = 150 pixels. Without columns it gives
// 0, which also avoids a division by zero.
int GuideView::pixels(long long seconds) const
{
    const int minutes = columns * 30;
    if (minutes <= 0)
        return 0;
    return Utils::round(static_cast<float>(static_cast<double>(seconds) / 60.0 * programWidth / minutes));
}

GuideLineup* GuideView::currentLineup() { return Guide::getLineup(Guide::getLineupId(), Guide::getParentLineupId()); }

GuideLineupView* GuideView::currentView() { return Guide::getLineupView(Guide::getLineupId()); }

// Returns -1 on failure, otherwise a wait in milliseconds until another frame is wanted, with 0
// for none.
long GuideView::render(DrawContext* dc, unsigned long)
{
    const Frame frame = syncWithGuide();
    long result = draw(dc, frame);
    if (result < 0)
        return -1;
    // Reached only after a successful draw, so a failed first frame leaves the flag set and
    // syncWithGuide() still holds back its program data check next time.
    Guide::firstRender = false;
    // A pending retry may shorten the wait but not lengthen it: a result of 5000 with a retry in
    // 800 gives 800, and a result of 0 also gives 800.
    if (frame.retryIn > 0)
        result = result > 0 ? std::min(result, frame.retryIn) : frame.retryIn;
    return result;
}

// Brings the selected time, grid start and view record back into range before laying out any row,
// since layout looks for the highlight by row and time. The returned frame holds pointers to
// entries and their strings, so it has to be drawn before the guide's data changes.
GuideView::Frame GuideView::syncWithGuide()
{
    Frame frame;
    hasSchedules = false;
    std::int64_t sel = Guide::getSelectedTime();
    const int L = Guide::getLineupId();
    const int P = Guide::getParentLineupId();
    frame.lineupId = L;
    view = Guide::getLineupView(L);
    GuideLineup* lineup = Guide::getLineup(L, P);
    frame.lineup = lineup;
    lineupPresent = lineup != nullptr;
    if (!lineup)
        wantRetryFrame(frame, Guide::lineupRetryIn(L));

    const int jl = Guide::getJumpLineupId();
    const int jc = Guide::getJumpChannelId();
    // A jump is cleared only once its channel has been found. While the lineup is missing or lacks
    // the channel, the ids stay set and each later frame tries again.
    if (jl >= 0 && jc >= 0 && jl == L && lineup) {
        int k = -1;
        if (lineup->getChannelById(jc, k) && k >= 0) {
            if (view) {
                view->top = k;
                view->highlight = 0;
            }
            Guide::setJumpLineupId(-1);
            Guide::setJumpChannelId(-1);
        }
    }

    now = clampInt(halfHourFloor(Utils::getEpochTime()));
    // The grid does not begin before the current half hour. This also moves it along as time
    // passes and undoes a left() or pageLeft() that went too far back.
    if (gridStart < now)
        gridStart = now;
    // The bounds -1, -1 mark the selected cell as not yet known; getCellType() fills them in
    // during layout.
    if (sel < gridStart) {
        Guide::setSelectedTime(gridStart, -1, -1);
        sel = gridStart;
    }
    const std::int64_t len = gridLength();
    // Moves the grid by just enough half hours to show the selection. With a start of 0, a length
    // of 5400 and a selection at 5400, it moves one step to 1800 and covers 1800 to 7200.
    if (len > 0 && sel >= gridStart + len)
        gridStart = clampInt(gridStart + ((sel - gridStart - len) / kHalfHour + 1) * kHalfHour);

    int count = rows;
    if (lineup) {
        hasSchedules = lineup->hasSchedules;
        count = lineup->getChannelCount();
        // The check waits until a first frame has been drawn, then runs when changedSinceCheck is
        // set, as up(), down() and a waiting detail do. Clearing the flag keeps plain redraws from
        // repeating it.
        if (!Guide::firstRender && changedSinceCheck) {
            lineup->checkProgramData(gridStart, gridLength(), view ? view->top : 0, rows, view ? view->highlight : 0);
            changedSinceCheck = false;
        }
    }

    // A view record can come with a highlight below the last row here. Scrolling by the excess
    // keeps the same channel highlighted: row 5 with 3 rows becomes row 2 and top grows by 3,
    // wrapping at the channel count.
    if (view && rows > 0 && view->highlight > rows - 1) {
        const int shift = view->highlight - (rows - 1);
        if (count > 0)
            view->top = (view->top + shift) % count;
        view->highlight = rows - 1;
    }
    // The lineup can shrink under a kept view record.
    if (view && lineup) {
        if (count <= 0) {
            view->top = 0;
            view->highlight = 0;
        } else {
            // With top below count and r below count, top + r stays under 2 * count, so the row
            // loop can wrap with a single subtraction.
            view->top = std::clamp(view->top, 0, count - 1);
            view->highlight = std::clamp(view->highlight, 0, std::max(0, std::min(rows, count) - 1));
        }
    }
    const int top = view ? view->top : 0;

    const long tick = Utils::getTime();
    bool detailWaits = false;
    for (int r = 0; r < rows; ++r) {
        Row& row = frame.rows.emplace_back();
        if (lineup && r < count) {
            const int i = top + r;
            row.entry = lineup->getChannel(i >= count ? i - count : i);
            if (!row.entry) {
                // A failed row ends the frame. renderRow() returns -1 when it reaches this row,
                // which makes the whole render fail, so icons and description are not needed.
                row.failed = true;
                return frame;
            }
            if (const long wait = row.entry->detailRetryIn(tick); wait > 0) {
                detailWaits = true;
                wantRetryFrame(frame, wait);
            }
            // The vector ends with this iteration, but the row's pieces keep pointers to titles
            // inside the listed programs, so those programs have to live until draw() is done.
            const std::vector<GuideProgram*> programs = row.entry->getPrograms(gridStart, gridLength());
            row.failed = !layoutRow(row.entry, &programs, x + rowX, r, row);
        } else {
            // Rows past the last channel, or all rows while the lineup is missing, still get one
            // cell so that the grid area is filled.
            row.failed = !layoutRow(nullptr, nullptr, x + rowX, r, row);
        }
        if (row.failed)
            return frame;
    }
    // A shown entry whose detail failed is checked again once its wait is over.
    if (detailWaits)
        changedSinceCheck = true;

    for (Row& row : frame.rows)
        if (row.entry)
            row.icon = resolveIcon(row.entry, frame);

    // Has to follow the row loop: the description is built from the highlight that getCellType()
    // records during layout.
    if (!mini && lineup && description)
        frame.description = getDescription();
    return frame;
}

long GuideView::draw(DrawContext* dc, const Frame& frame)
{
    long result = 0;
    // Rows are painted first, so the frame images, numbers and header texts painted later lie on
    // top where they overlap.
    int ry = y + rowY;
    for (const Row& row : frame.rows) {
        const long rr = renderRow(dc, row, ry);
        if (rr < 0)
            return -1;
        result = std::max(result, rr);
        ry += rowHeight;
    }

    Screen* s = getScreen();
    auto drawImage = [&](Image* image, int ax, int ay) {
        if (!image)
            return true;
        image->setScreenField(s);
        place(image, ax, ay);
        return image->renderControl(dc, 0) >= 0;
    };
    const int topHeight = frameTop ? frameTop->getHeight() : 0;
    // Side images begin below the top image. A mini view does not draw the top image, so there
    // they begin at y.
    const int fy = mini ? y : y + topHeight;
    if (!drawImage(frameLeft, x, fy))
        return -1;
    if (!drawImage(frameLeftAlpha, x + (frameLeft ? frameLeft->getWidth() : 0), fy))
        return -1;

    GuideLineup* lineup = frame.lineup;
    if (lineup) {
        ry = y + rowY;
        // Entries fill the rows from the top without gaps, so the first row without one ends the
        // list.
        for (std::size_t r = 0; r < frame.rows.size() && frame.rows[r].entry; ++r) {
            const GuideChannel* entry = frame.rows[r].entry;
            if (channelNumber) {
                // Entries numbered below 1 show an empty number box.
                channelNumber->setText(entry->number >= 1 ? std::to_string(entry->number) : "");
                place(channelNumber, x, ry);
                if (channelNumber->renderControl(dc, 0) < 0)
                    return -1;
            }
            if (drawIcon(dc, frame.rows[r].icon, x, ry, static_cast<int>(r)) < 0)
                return -1;
            ry += rowHeight;
        }
    }

    if (!mini && !drawImage(frameTop, x, y))
        return -1;
    const int rightX = x + width - (frameRight ? frameRight->getWidth() : 0);
    if (!drawImage(frameRight, rightX, fy))
        return -1;
    if (!drawImage(frameRightAlpha, rightX - (frameRightAlpha ? frameRightAlpha->getWidth() : 0), fy))
        return -1;
    if (!mini && !drawImage(frameTopAlpha, x, y + topHeight))
        return -1;
    // The frame is anchored at the view's outer edges. The alpha image sits directly above the
    // bottom image, as the right alpha image sits directly left of the right one.
    const int bottomY = y + height - (frameBottom ? frameBottom->getHeight() : 0);
    if (!drawImage(frameBottom, x, bottomY))
        return -1;
    if (!drawImage(frameBottomAlpha, x, bottomY - (frameBottomAlpha ? frameBottomAlpha->getHeight() : 0)))
        return -1;

    if (!mini && lineup) {
        // Besides needing schedules for a time header, this test keeps columns from being 0 in the
        // division by columns below.
        if (hasSchedules && columns > 0 && timeSlot && amPm) {
            int hx = x + rowX + 10;
            for (int j = 0; j < columns; ++j) {
                SystemTime st;
                Utils::getSystemTimeFromEpoch(std::int64_t{gridStart} + std::int64_t{j} * kHalfHour, st);
                char buf[16];
                std::snprintf(buf, sizeof buf, "%d:%02d", st.hour % 12 == 0 ? 12 : st.hour % 12, st.minute);
                timeSlot->setText(buf);
                place(timeSlot, hx, y + headerY);
                // The width is measured after the new text is set, because AM or PM is placed one
                // pixel behind it and 10:30 is wider than 7:30.
                const int w = timeSlot->textWidth(dc);
                if (timeSlot->renderControl(dc, 0) < 0)
                    return -1;
                amPm->setText(st.hour < 12 ? "AM" : "PM");
                place(amPm, hx + w + 1, y + headerY);
                if (amPm->renderControl(dc, 0) < 0)
                    return -1;
                hx += programWidth / columns;
            }
        }
        const long t = Utils::getTime();
        // A typed number takes the place of the brand or the lineup name until kDigitMs have
        // passed since the last digit.
        if (typedNumber < 0 || t - lastDigitTime > kDigitMs - 1) {
            if (frameBrand) {
                frameBrand->setScreenField(s);
                // brandX and brandY are absolute while the control is positioned within its
                // parent: 120 in a parent at 100 becomes 20.
                frameBrand->setPosition(brandX - (frameBrand->getParent() ? frameBrand->getParent()->getX() : 0),
                                        brandY - (frameBrand->getParent() ? frameBrand->getParent()->getY() : 0),
                                        false);
                if (frameBrand->renderControl(dc, 0) < 0)
                    return -1;
            } else if (frame.lineupId != 0 && breadcrumbs) {
                breadcrumbs->setDimensions(width, breadcrumbHeight);
                breadcrumbs->setClipPercent(0, 0, 100, 100);
                place(breadcrumbs, x, y + breadcrumbY);
                breadcrumbs->setText(lineup->name);
                if (breadcrumbs->renderControl(dc, 0) < 0)
                    return -1;
            }
        } else if (breadcrumbs) {
            breadcrumbs->setDimensions(width, breadcrumbHeight);
            breadcrumbs->setClipPercent(0, 0, 100, 100);
            place(breadcrumbs, x, y + breadcrumbY);
            breadcrumbs->setText(std::to_string(typedNumber));
            if (breadcrumbs->renderControl(dc, 0) < 0)
                return -1;
            // Asks for a frame when the typed number expires. This branch runs only while fewer
            // than kDigitMs have passed, so the wait is at least 1.
            result = std::max(result, lastDigitTime + kDigitMs - t);
        }
        if (description) {
            if (description->getText() != frame.description)
                description->setText(frame.description);
            const long d = description->renderControl(dc, 0);
            if (d < 0)
                return -1;
            result = std::max(result, d);
        }
    } else if (!mini && description) {
        // Without a lineup there is no entry to describe, so the description box shows the
        // placeholder until one arrives.
        description->setText("loading...");
        if (description->renderControl(dc, 0) < 0)
            return -1;
    }
    return result;
}

// Keeps the shortest positive wait of all callers: 800 followed by 300 leaves 300. Zero or a
// negative value means no retry is wanted and changes nothing.
void GuideView::wantRetryFrame(Frame& frame, long ms)
{
    if (ms > 0)
        frame.retryIn = frame.retryIn > 0 ? std::min(frame.retryIn, ms) : ms;
}

// Makes the image on first use and keeps it in the member passed as slot. A failed attempt leaves
// the slot null, so the next call tries again.
Image* GuideView::skinImage(Image*& slot, ImageType type, const char* name)
{
    if (!slot)
        slot = Control::createImage(type, Utils::uniqueName(name), getParent(), nullptr);
    return slot;
}

// Back entries and clips have fixed pictures; others use their own icon, then the folder picture,
// then the generic one. The result may still be null, which drawIcon() accepts.
Image* GuideView::resolveIcon(GuideChannel* entry, Frame& frame)
{
    Image* icon = nullptr;
    if (entry->backEntry)
        icon = skinImage(iconBack, ImageType::iconBack, "iconBack");
    else if (entry->clip)
        icon = skinImage(iconClip, ImageType::iconClip, "iconClip");
    else {
        icon = IconManager::getIcon(entry->iconId, true);
        // The retry is requested even when a folder or generic picture stands in, so that a later
        // frame can show the real icon.
        if (!icon)
            wantRetryFrame(frame, IconManager::retryIn(entry->iconId));
        if (!icon && entry->folder)
            icon = skinImage(iconFolder, ImageType::iconFolder, "iconFolder");
    }
    // Without any of these, the generic picture (none when even that cannot be made).
    return icon ? icon : skinImage(iconGeneric, ImageType::iconGeneric, "iconGeneric");
}

// Returns a negative value only if drawing fails, and a failure ends the whole draw. A null icon
// counts as success.
long GuideView::drawIcon(DrawContext* dc, Image* icon, int ax, int ay, int r)
{
    if (!icon)
        return 0;
    // Rows beyond the offset table use no offset. Images narrower than iconWidth are centred, 40
    // in 60 moving right by 10; wider ones start at the left and are clipped.
    const int offset = r >= 0 && r < kIconRows ? iconOffsets[static_cast<std::size_t>(r)] : 0;
    auto draw = [&](Image* image) {
        image->setScreenField(getScreen());
        // Icons of the image manager have no container; skin images do.
        place(image, ax + offset + std::max(0, iconWidth - image->getWidth()) / 2, ay + 2);
        image->setClip(0, 0, iconWidth, iconHeight);
        return image->renderControl(dc, 0);
    };
    const long d = draw(icon);
    // The generic icon is not tried a second time when it is the one that failed.
    if (d >= 0 || icon == iconGeneric)
        return d;
    // An icon that cannot be drawn is replaced by the generic one.
    Image* generic = skinImage(iconGeneric, ImageType::iconGeneric, "iconGeneric");
    if (!generic)
        return -1;
    return draw(generic);
}

// Walks the programs from left to right and adds cells and dividers to the row, filling gaps with
// cells that show the entry's name. t is the time covered so far and px the matching x. Cells
// store the address of their text, which is why the fallback strings are static. Returns false
// only for a null program.
bool GuideView::layoutRow(GuideChannel* entry, const std::vector<GuideProgram*>* programs, int x0, int r, Row& row)
{
    static const std::string kNoText;
    static const std::string kLoading = "loading...";
    const std::int64_t len = gridLength();
    const std::int64_t gs = gridStart;
    const std::int64_t gridEnd = gs + len;
    const int areaEnd = x0 + programWidth;
    // Cleared for each row, so the first cell has no predecessor and left() scrolls the grid
    // instead of moving to a cell of another row.
    lastCellStart = -1;
    // A cell without width is not drawn, but its getCellType() call has already been made, so a
    // program too narrow to see can still hold the highlight.
    auto cell = [&](int cx, int w, const std::string& text, CellType type) {
        if (w > 0)
            row.pieces.push_back({Piece::Kind::Cell, cx, w, &text, type});
    };
    auto divider = [&](CellType type, int dx, bool closing) {
        row.pieces.push_back({closing ? Piece::Kind::ClosingDivider : Piece::Kind::OpeningDivider, dx, 0, nullptr, type});
    };
    const std::string& entryName = entry ? entry->name : kNoText;

    if (!programs || programs->empty()) {
        if (entry) {
            const CellType type = getCellType(entry, nullptr, r, gridStart, clampInt(gridEnd));
            cell(x0, programWidth, entry->name, type);
        } else {
            // An empty row reads as loading only while the lineup is missing; below the last
            // channel of a present lineup it stays blank.
            cell(x0, programWidth, lineupPresent ? kNoText : kLoading, CellType::Normal);
        }
        return true;
    }

    std::int64_t t = gs;
    int px = x0;
    for (std::size_t k = 0; k < programs->size(); ++k) {
        GuideProgram* p = (*programs)[k];
        if (!p)
            return false;
        std::int64_t start = p->start;
        std::int64_t duration = p->duration;
        // A program with both values negative has no times of its own and is stretched over the
        // whole grid.
        if (start < 0 && duration < 0) {
            start = gs;
            duration = len;
        }
        const std::int64_t ps = std::max(start, gs);
        std::int64_t pe = std::min(start + duration, gridEnd);
        // The end is cut at the next program's start so that neighbours do not overlap: 0 to 4000
        // followed by a start at 3600 ends at 3600.
        if (k + 1 < programs->size() && (*programs)[k + 1])
            pe = std::min<std::int64_t>(pe, (*programs)[k + 1]->start);
        // Drops programs wholly outside the grid and those the cut above left without length.
        if (ps >= pe)
            continue;
        // A gap before this program becomes a cell with the entry's name. One pixel is taken off
        // for the closing divider and another for the opening one unless the gap starts the grid:
        // 150 pixels at the left edge give 149 plus a divider.
        if (t < ps) {
            const CellType type = getCellType(entry, nullptr, r, clampInt(t), clampInt(ps));
            int g = pixels(ps - t) - 1;
            if (t > gs) {
                divider(type, px, false);
                px += 1;
                g -= 1;
            }
            cell(px, g, entryName, type);
            px += std::max(g, 0);
            divider(type, px, true);
            px += 1;
            t = ps;
        }
        // Applies when a program starts before the time already covered, which sorted starts do
        // not produce. The x is then taken from its own start time instead of following the
        // previous cell.
        if (t > ps && len > 0)
            px = x0 + static_cast<int>(static_cast<double>(ps - gs) / static_cast<double>(len) * programWidth);
        // Rounding can add up across cells, so the width is also limited by the right edge of the
        // program area.
        int w = std::min(pixels(pe - ps), areaEnd - px);
        if (pe < gridEnd)
            w -= 1;
        const CellType type = getCellType(entry, p, r, clampInt(ps), clampInt(pe));
        // Dividers stand only at edges inside the grid, and each takes its pixel from the cell. At
        // 150 pixels per half hour, a program from 1800 to 3600 in a grid of 0 to 5400 gets 148
        // plus two dividers.
        if (ps > gs) {
            divider(type, px, false);
            px += 1;
            w -= 1;
        }
        cell(px, w, p->title, type);
        t = pe;
        px += std::max(w, 0);
        if (pe < gridEnd) {
            divider(type, px, true);
            px += 1;
        }
    }
    // Time after the last program is filled with the entry's name up to the grid end. There is no
    // closing divider at that edge, and the limit by areaEnd absorbs the pixel used by the opening
    // one.
    if (t < gridEnd) {
        const CellType type = getCellType(entry, nullptr, r, clampInt(t), clampInt(gridEnd));
        if (t > gs) {
            divider(type, px, false);
            px += 1;
        }
        const int w = std::min(pixels(gridEnd - t), areaEnd - px);
        cell(px, w, entryName, type);
    }
    return true;
}

// Pieces before a failure are still painted. A divider that cannot be drawn is ignored, while a
// failing cell ends the row with -1.
long GuideView::renderRow(DrawContext* dc, const Row& row, int y0)
{
    long result = 0;
    for (const Piece& piece : row.pieces) {
        if (piece.kind != Piece::Kind::Cell) {
            renderDivider(dc, piece.type, piece.x, y0, piece.kind == Piece::Kind::ClosingDivider);
            continue;
        }
        const long c = renderCell(dc, piece.x, y0, piece.width, *piece.text, piece.type);
        if (c < 0)
            return -1;
        result = std::max(result, c);
    }
    return row.failed ? -1 : result;
}

bool GuideView::renderDivider(DrawContext* dc, CellType type, int dx, int dy, bool closing)
{
    int index;
    switch (type) {
    case CellType::Normal:
    case CellType::Highlight:
        index = closing ? kDarkBlue : kLightBlue;
        break;
    case CellType::Premium:
        index = closing ? kDarkGrey : kLightGrey;
        break;
    case CellType::PremiumHighlight:
        index = closing ? kDarkPurple : kLightPurple;
        break;
    // Interactive cells end up here and get no divider, though layoutRow() has still reserved its
    // pixel.
    default:
        return false;
    }
    Image* d = dividers[static_cast<std::size_t>(index)];
    if (!d || !dc)
        return false;
    d->setScreenField(getScreen());
    place(d, dx, dy);
    return d->renderControl(dc, 0) >= 0;
}

long GuideView::renderCell(DrawContext* dc, int cx, int cy, int w, const std::string& text, CellType type)
{
    return GridCell::render(*this, dc, cellText, cellHlText, cx, cy, w, rowHeight, text, type);
}

// Besides choosing the look, this records the highlight, so layout has to call it once for each
// cell in left-to-right order. A second call for the same cell would make that cell its own
// predecessor.
CellType GuideView::getCellType(GuideChannel* entry, GuideProgram* program, int r, int cellStart, int cellEnd)
{
    if (!view)
        return CellType::Normal;
    CellType type = CellType::Normal;
    if (entry && entry->premium)
        type = CellType::Premium;
    else if (entry && entry->audioOnly)
        type = CellType::Interactive;
    const int sel = Guide::getSelectedTime();
    // The end is exclusive: time 3600 belongs to the cell starting there, not to one from 1800 to
    // 3600, so adjoining cells never both match.
    if (r == view->highlight && cellStart <= sel && sel < cellEnd) {
        previousCellStart = lastCellStart;
        selectedCellEnd = cellEnd;
        // The highlight is stored as ids, an index and a start time instead of pointers, so it can
        // be looked up again after the lineup has changed. A cell without an entry clears it.
        highlightSet = entry != nullptr;
        highlightedLineupId = Guide::getLineupId();
        highlightedEntryId = entry ? entry->id : -1;
        highlightedEntryIndex = -1;
        if (entry && entry->lineup)
            for (int i = 0; i < entry->lineup->getChannelCount(); ++i)
                if (entry->lineup->getChannel(i) == entry) {
                    highlightedEntryIndex = i;
                    break;
                }
        // A start of -1 marks a gap or a row without programs; findHighlightedProgram() then finds
        // nothing and the channel itself is described.
        highlightedProgramStart = program ? program->start : -1;
        // The time stays the same; this call replaces unknown bounds with those of the matching
        // cell, which checkCells() compares against.
        Guide::setSelectedTime(sel, cellStart, cellEnd);
        type = entry && entry->premium ? CellType::PremiumHighlight : CellType::Highlight;
    }
    lastCellStart = cellStart;
    return type;
}

// ---- The highlight, found again at each use

GuideChannel* GuideView::findHighlightedEntry()
{
    // A highlight recorded in another lineup is ignored, as its index could point at an unrelated
    // entry here.
    if (!highlightSet || highlightedLineupId != Guide::getLineupId())
        return nullptr;
    GuideLineup* lineup = currentLineup();
    if (!lineup)
        return nullptr;
    // The stored index is a shortcut that counts only if the id still matches; if entries have
    // moved, the search by id finds the new place.
    GuideChannel* e = lineup->getChannel(highlightedEntryIndex);
    if (e && e->id == highlightedEntryId)
        return e;
    return lineup->getChannelById(highlightedEntryId);
}

GuideProgram* GuideView::findHighlightedProgram(GuideChannel* entry)
{
    if (!entry || highlightedProgramStart < 0)
        return nullptr;
    const int i = entry->findProgramIndex(highlightedProgramStart);
    if (i < 0 || i >= static_cast<int>(entry->programs.size()))
        return nullptr;
    return entry->programs[static_cast<std::size_t>(i)].get();
}

std::string GuideView::getDescription()
{
    GuideChannel* entry = findHighlightedEntry();
    if (!entry)
        return "";
    if (entry->backEntry)
        return "";
    if (GuideProgram* p = findHighlightedProgram(entry)) {
        std::string text = p->title;
        // Times are added only for a program with a real start and a duration, giving for example
        // "News (7:05pm - 7:30pm)" and a line break before the description.
        if (p->start > 0 && p->duration != 0)
            text += " (" + clockText(p->start) + " - " + clockText(std::int64_t{p->start} + p->duration) + ")\n";
        return text + p->description;
    }
    // No answer describes a folder: its description would stay the
    // placeholder for ever, so an undescribed folder shows its name alone.
    if (entry->folder && !entry->detailSeen)
        return entry->name;
    return entry->name + "\n" + entry->description;
}

// ---- Navigation

int GuideView::startMove()
{
    // Shared start of up() and down(): refreshes view and returns the channel count, or a negative
    // code. Callers report failure for a missing lineup, but success for a grid without rows.
    changedSinceCheck = true;
    GuideLineup* lineup = currentLineup();
    view = currentView();
    if (!lineup || !view)
        return kNoLineup;
    if (rows <= 0)
        return kNoGrid;
    return lineup->getChannelCount();
}

bool GuideView::down(int k)
{
    const int n = startMove();
    if (n < 0)
        return n == kNoGrid;
    view->highlight += k;
    // When the list is longer than the grid, the highlight stops at the last row and the list
    // scrolls round. With 10 channels, 4 rows, top 8 and highlight 3, one step gives top 9,
    // showing 9, 0, 1, 2.
    if (rows < n) {
        if (view->highlight >= rows) {
            view->highlight = rows - 1;
            view->top = n > 0 ? (view->top + k) % n : 0;
        }
    } else {
        // When all channels fit there is nothing to scroll, so the highlight itself wraps to the
        // first row.
        if (view->highlight >= n)
            view->highlight = 0;
        view->top = 0;
    }
    return true;
}

bool GuideView::up(int k)
{
    const int n = startMove();
    if (n < 0)
        return n == kNoGrid;
    view->highlight -= k;
    if (rows >= n) {
        if (view->highlight < 0)
            view->highlight = std::max(n - 1, 0);
        view->top = 0;
    } else if (view->highlight < 0) {
        view->highlight = 0;
        view->top -= k;
        // The remainder of a negative top is zero or negative, so adding n brings it back: -1 of
        // 10 becomes 9. An exact multiple such as -10 gives 10, which the next test turns into 0.
        if (view->top < 0)
            view->top = n + (view->top % n);
        if (view->top >= n)
            view->top = 0;
    }
    return true;
}

bool GuideView::right()
{
    changedSinceCheck = true;
    if (!hasSchedules)
        return true;
    std::int64_t d = selectedCellEnd;
    // Stops once the selected cell ends more than a day after the current half hour.
    if (std::int64_t{now} + kDay < d)
        return true;
    // If the cell reaches the grid's end, the grid scrolls by half an hour and the selected time
    // stays, unless the new start has passed it. A long program is thus scrolled through before
    // the next one is selected.
    if (d >= std::int64_t{gridStart} + gridLength()) {
        gridStart = clampInt(std::int64_t{gridStart} + kHalfHour);
        d = std::max<std::int64_t>(gridStart, Guide::getSelectedTime());
    }
    Guide::setSelectedTime(clampInt(d), -1, -1);
    return true;
}

bool GuideView::left()
{
    changedSinceCheck = true;
    if (!hasSchedules)
        return true;
    const int sel = Guide::getSelectedTime();
    // On a second press before a new layout, the selection already equals previousCellStart. One
    // second less falls into the cell before it, so 3600 becomes 3599.
    if (sel == previousCellStart)
        previousCellStart -= 1;
    std::int64_t d = previousCellStart;
    // The cell before is off the grid, or is the -1 of a first cell, so the grid scrolls back half
    // an hour. The selected time is kept if still in view, otherwise the grid's last second is
    // used.
    if (d < gridStart) {
        gridStart = clampInt(std::int64_t{gridStart} - kHalfHour);
        const std::int64_t end = std::int64_t{gridStart} + gridLength();
        d = sel < end ? sel : end - 1;
    }
    Guide::setSelectedTime(clampInt(d), -1, -1);
    return true;
}

bool GuideView::pageRight()
{
    changedSinceCheck = true;
    // Pages stop at the half hour a day ahead, as the cursor stops within a
    // day; a grid already beyond it stays.
    const std::int64_t last = std::max<std::int64_t>(gridStart, halfHourFloor(std::int64_t{now} + kDay));
    gridStart = clampInt(std::min<std::int64_t>(std::int64_t{gridStart} + gridLength(), last));
    Guide::setSelectedTime(gridStart, -1, -1);
    return true;
}

bool GuideView::pageLeft()
{
    changedSinceCheck = true;
    const int old = gridStart;
    gridStart = clampInt(std::int64_t{gridStart} - gridLength());
    // Selecting the second before the old start puts the highlight in the last cell of the earlier
    // page. If the grid was already at the current half hour, syncWithGuide() moves both back to
    // it.
    Guide::setSelectedTime(old - 1, -1, -1);
    return true;
}

bool GuideView::back()
{
    changedSinceCheck = true;
    const int parent = Guide::getParentLineupId();
    if (parent < 0) {
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::MainMenuScreen), 0);
        return true;
    }
    // The grandparent is read from the parent lineup before the ids change, so that a further
    // back() has somewhere to go. If that lineup is missing, -1 makes the next back() open the
    // main menu.
    GuideLineup* p = Guide::getLineup(parent, -1);
    const int grand = p ? p->parentId : -1;
    selectedCellEnd = -1;
    previousCellStart = -1;
    Events::postEvent(KivoEvent::Render);
    Guide::setLineupId(parent);
    Guide::setParentLineupId(grand);
    return true;
}

// Adds a digit to the number being typed and at once scrolls to the channel with the nearest
// number. Returns false without a lineup, but the digit is kept.
bool GuideView::addChannelInput(int digit)
{
    const long t = Utils::getTime();
    if (t - lastDigitTime > kDigitMs)
        typedNumber = -1;
    lastDigitTime = t;
    typedNumber = typedNumber == -1 ? digit : typedNumber * 10 + digit;
    // Numbers have up to three digits; a fourth starts a new one, so 123 followed by 4 gives 4.
    if (typedNumber > 999)
        typedNumber = digit;
    GuideLineup* lineup = currentLineup();
    if (!lineup)
        return false;
    int best = -1;
    long bestDiff = 0;
    for (int i = 0; i < lineup->getChannelCount(); ++i) {
        const GuideChannel* e = lineup->getChannel(i);
        if (!e)
            continue;
        const long diff = std::labs(static_cast<long>(e->number) - typedNumber);
        // The strict comparison lets the first channel win a tie: typing 7 with channels 5 and 9
        // in that order picks 5.
        if (best < 0 || diff < bestDiff) {
            best = i;
            bestDiff = diff;
        }
    }
    view = currentView();
    if (best >= 0 && view) {
        view->top = best;
        view->highlight = 0;
    }
    return true;
}

// Takes a point in the same coordinates as x and y and makes it relative to the view. Up and down
// move by a full page of rows; false means no arrow was hit or the move failed.
bool GuideView::checkArrows(int px, int py)
{
    const int rx = px - x;
    const int ry = py - y;
    if (upArrow.hit(rx, ry))
        return up(rows);
    if (downArrow.hit(rx, ry))
        return down(rows);
    if (leftArrow.hit(rx, ry))
        return pageLeft();
    if (rightArrow.hit(rx, ry))
        return pageRight();
    return false;
}

bool GuideView::checkCells(int px, int py)
{
    view = currentView();
    if (!view || rowHeight <= 0 || programWidth <= 0 || rows <= 0)
        return false;
    const int ax = x + rowX;
    const int ay = y + rowY;
    if (px < ax || px > ax + programWidth || py < ay || py > ay + rowHeight * rows)
        return false;
    // The bottom edge belongs to the last row.
    const int row = std::min((py - ay) / rowHeight, rows - 1);
    GuideLineup* lineup = currentLineup();
    const int shown = lineup ? std::min(rows, lineup->getChannelCount()) : 0;
    // Rows below the last channel do not react.
    if (row >= shown)
        return false;
    // The distance across the program area is turned into a time: 225 of 450 pixels in a grid of
    // 5400 s gives its start plus 2700.
    const int time = clampInt(gridStart + static_cast<std::int64_t>(static_cast<double>(px - ax) / programWidth *
                                                                      gridLength()));
    changedSinceCheck = true;
    // A hit on the cell already highlighted opens it; any other hit only moves the highlight
    // there.
    if (row == view->highlight && Guide::getSelectedBeginTime() <= time && time <= Guide::getSelectedEndTime()) {
        select();
        return true;
    }
    // Zero bounds hold until the next layout sets the real ones, so another hit before that moves
    // the highlight again instead of opening the cell.
    Guide::setSelectedTime(time, 0, 0);
    view->highlight = row;
    return true;
}

bool GuideView::selectFolder(int lineupId)
{
    if (!Guide::exists())
        return false;
    if (GuideLineupView* v = Guide::getLineupView(lineupId)) {
        v->top = 0;
        v->highlight = 0;
    }
    // Time 0 lies before any current grid, so syncWithGuide() raises it to the grid start and the
    // folder opens at its first cell.
    Guide::setSelectedTime(0, 0, 0);
    return true;
}

// Acts on the highlighted entry by kind: back, premium, folder or channel. The branches only
// choose the new lineup ids, which are set at the end so that the code before still sees the old
// lineup. Returns false only when no entry is highlighted.
bool GuideView::select()
{
    GuideChannel* e = findHighlightedEntry();
    if (!e)
        return false;
    const int L = Guide::getLineupId();
    int newLineup = L;
    int newParent = Guide::getParentLineupId();

    if (e->backEntry) {
        if (e->targetLineupId >= 0) {
            newLineup = e->targetLineupId;
            GuideLineup* target = Guide::getLineup(e->targetLineupId, -1);
            newParent = target ? target->parentId : -1;
            // Cell times recorded in the old lineup mean nothing in the new one; -1 clears them
            // until layout records fresh ones.
            selectedCellEnd = -1;
            previousCellStart = -1;
            Guide::setNavigating(true);
        }
    } else if (e->premium) {
        GuideLineup* lineup = Guide::getLineup(L, -1);
        if (lineup && lineup->channelPackageMapAval()) {
            if (!lineup->getPkgNameById(e->id).empty()) {
                Guide::setCurrentChannel(e, true);
                Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::PremiumPurchaseScreen));
            } else {
                Utils::KivoAlert("Sorry. There is no subscription information for this channel", "Subscription",
                                 "ERROR");
            }
        } else {
            Utils::KivoAlert("Loading subscription information. Please try again in a few seconds.", "Subscription",
                             "ERROR");
        }
        Guide::setNavigating(false);
        // The alert may have let the guide change; find the entry again.
        if (GuideChannel* again = findHighlightedEntry())
            Logging::logMsoTVAppGuideSelect(again->folder ? "folder" : "channel", true, again->name, again->id);
    } else if (e->folder) {
        selectedCellEnd = -1;
        previousCellStart = -1;
        newParent = L;
        Guide::getLineupView(e->id);
        changedSinceCheck = true;
        newLineup = e->id;
        // The name is copied and the id taken before selectFolder() runs, so the log call no
        // longer reads the entry.
        const std::string name = e->name;
        selectFolder(e->id);
        Guide::setNavigating(true);
        Logging::logMsoTVAppGuideSelect("folder", false, name, newLineup);
    } else {
        if (e->url.empty()) {
            Guide::startUrlWait(e->id);
            // Its detail may have failed: the address is asked for again.
            Guide::askAddress(e, gridStart, gridLength());
        }
        Logging::logMsoTVAppShowScreen(e->name, Utils::truncateUrl(e->url));
        // Has to come before setCurrentChannel(), since it compares the address being played with
        // the new one. Choosing the channel already playing posts no change.
        if (ChannelInfo* playing = Guide::getCurrentChannel(false); playing && playing->url != e->url)
            Events::postEvent(KivoEvent::ChannelChanged, L, e->id);
        Guide::setCurrentChannel(e, false);
        if (Utils::getCurrentScreen() != ScreenType::StreamingScreen)
            Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::StreamingScreen));
        else
            Events::postEvent(KivoEvent::Render);
        Guide::setNavigating(false);
    }
    Guide::setLineupId(newLineup);
    Guide::setParentLineupId(newParent);
    return true;
}

// Hands the playing channel's ids to the guide and does not move this view itself. Returns false
// when nothing is playing.
bool GuideView::highlightCurrentChannel()
{
    ChannelInfo* playing = Guide::getCurrentChannel(false);
    if (!playing)
        return false;
    return Guide::jump(playing->lineupId, playing->channelId);
}

// False without a highlight and for the entries that select() answers with another lineup or the
// subscription path.
bool GuideView::isSubscribedChannel()
{
    GuideChannel* e = findHighlightedEntry();
    if (!e)
        return false;
    return !(e->backEntry && e->targetLineupId >= 0) && !e->premium && !e->folder;
}
