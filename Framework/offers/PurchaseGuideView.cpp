/*
 * Draws a grid of either the artists or the highlighted artist's items, and moves the highlight
 * through it. The position is kept as a top entry plus a row for each list in the view that
 * InteractionGuide shares, or in a local fallback without a guide. The itemList flag decides which
 * pair the movement, hit-test and drawing methods use. The item list has one extra entry after the
 * last item, which leads back to the artists. Movement only changes these numbers, and render
 * reads them on the next draw, using the text boxes that create makes.
 */
#include "Framework/offers/PurchaseGuideView.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/GridCell.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideDividers.h"
#include "Framework/offers/Artist.h"
#include "Framework/offers/InteractionGuide.h"
#include "Framework/offers/OfferItem.h"
#include "Framework/offers/OfferTypeID.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/TextBox.h"

#include <algorithm>

namespace {

TextBox* makeBox(const char* name, int x, int y, int w, int h, Container* parent)
{
    return static_cast<TextBox*>(Control::createControl(KivoControlType::TextBox, name, x, y, w, h, parent, nullptr, -1));
}

Artist* highlightedArtist(const InteractionView& v)
{
    // Top 3 and row 2 name artist 5. An unpositioned -1 counts as 0, so a fresh view points at the
    // first artist.
    return InteractionGuide::getArtist(std::max(0, v.artistTop) + std::max(0, v.artistRow));
}

} // namespace

bool PurchaseGuideView::create()
{
    Container* parent = getParent();
    // Size and place are only a start here, because render sets both again on each draw.
    if (!(breadcrumbs = makeBox("breadcrumbs", 20, 210, 79, 8, parent)))
        return false;
    breadcrumbs->setFont("Verdana", 12, 1);
    breadcrumbs->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    breadcrumbs->setTextColor(255, 255, 255);
    if (!(cellText = makeBox("cellText", 20, 210, 79, 18, parent)))
        return false;
    cellText->setMargins(5, 5, 0, 0);
    cellText->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Left);
    // Highlighted cells have their own box because only their text is to scroll; renderCell passes
    // both boxes on and the cell type goes with them.
    if (!(cellHlText = makeBox("cellHlText", 20, 210, 79, 18, parent)))
        return false;
    cellHlText->setMargins(5, 5, 0, 0);
    cellHlText->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Left);
    cellHlText->useMarquee(true, 5000);
    if (!(description = makeBox("description", x, y, 240, 48, parent)))
        return false;
    description->useMultipleLines(true);
    description->setAutoAdjust(true, false);
    description->setMargins(5, 5, 0, 0);
    description->useMarquee(true, 1500);
    return GuideDividers::make(parent, dividers);
}

bool PurchaseGuideView::setGridSize(int c, int r)
{
    // Only six rows have an offset.
    return GridGeometry::setGridSize(c, std::min(r, kMaxRows));
}

bool PurchaseGuideView::setDescriptionDimensions(int w, int h, int yOffset)
{
    // The box exists only after create has succeeded.
    if (!description)
        return false;
    place(description, x, y + yOffset);
    description->setDimensions(w, h);
    description->setClipPercent(0, 0, 100, 100);
    return true;
}

bool PurchaseGuideView::setFrame(ImageType left, ImageType leftAlpha, ImageType right, ImageType rightAlpha,
                                 ImageType top, ImageType topAlpha, ImageType bottom, ImageType bottomAlpha)
{
    Container* parent = getParent();
    auto make = [parent](ImageType t, const char* name) {
        return Control::createImage(t, Utils::uniqueName(name), parent, nullptr);
    };
    frameTop = make(top, "frameTop");
    frameTopAlpha = make(topAlpha, "frameTopAlpha");
    frameBottom = make(bottom, "frameBottom");
    frameBottomAlpha = make(bottomAlpha, "frameBottomAlpha");
    frameLeft = make(left, "frameLeft");
    frameLeftAlpha = make(leftAlpha, "frameLeftAlpha");
    frameRight = make(right, "frameRight");
    frameRightAlpha = make(rightAlpha, "frameRightAlpha");
    // All eight images are attempted before the result is formed, so false can leave some of them
    // set. render tests each piece and leaves out the null ones.
    return frameTop && frameTopAlpha && frameBottom && frameBottomAlpha && frameLeft && frameLeftAlpha && frameRight &&
           frameRightAlpha;
}

bool PurchaseGuideView::setBrand(ImageType type, int bx, int by)
{
    brand = Control::createImage(type, Utils::uniqueName("frameBrand"), getParent(), nullptr);
    brandX = bx;
    brandY = by;
    return brand != nullptr;
}

// Fetched anew on each call because the guide owns the view: a reference kept past
// InteractionGuide::cleanup would dangle.
InteractionView& PurchaseGuideView::view()
{
    InteractionView* v = InteractionGuide::getCurrentView();
    return v ? *v : fallback;
}

int& PurchaseGuideView::topRef()
{
    // The reference is bound to the list that is active now, and callers write through it. It does
    // not follow a later change of itemList.
    int& t = itemList ? view().itemTop : view().artistTop;
    t = std::max(t, 0); // -1 until positioned
    return t;
}

int& PurchaseGuideView::rowRef()
{
    int& r = itemList ? view().itemRow : view().artistRow;
    r = std::max(r, 0);
    return r;
}

int PurchaseGuideView::entryCount() const
{
    if (!itemList)
        return InteractionGuide::getArtistCount();
    const InteractionView* v = InteractionGuide::getCurrentView();
    Artist* artist = highlightedArtist(v ? *v : fallback);
    // The added one is the back entry: 4 items give 5 entries, and an artist without items or no
    // artist at all still gives 1.
    return (artist ? artist->getItemCount() : 0) + 1;
}

bool PurchaseGuideView::down(int n)
{
    if (n <= 0 || n > rows)
        return false;
    const int entries = entryCount();
    int& top = topRef();
    int& row = rowRef();
    const int a = top + row;
    // The highlight moves down inside the window first, and the rest of the step scrolls. With 6
    // rows, 20 entries, top 0, row 2 and a step of 6, the target is entry 8: row becomes 5 and top
    // 3.
    if (a + n < entries) {
        row = row + n < rows ? row + n : rows - 1;
        top = a + n - row;
    } else if (a != entries - 1 && entries > 0) {
        // A step past the end stops on the last entry. With 6 rows, 10 entries give row 5 and top
        // 4, while 3 entries give row 2 and top 0.
        row = std::min(entries, rows) - 1;
        top = entries - 1 - row;
    }
    return true;
}

bool PurchaseGuideView::up(int n)
{
    if (n <= 0 || n > rows)
        return false;
    int& top = topRef();
    int& row = rowRef();
    if (row - n >= 0) {
        row -= n;
    } else {
        // The entry index is taken before row is cleared. From top 5 and row 2, a step of 4 leads
        // from entry 7 to entry 3, shown in the first row; a larger step stops at 0.
        const int a = top + row;
        row = 0;
        top = std::max(0, a - n);
    }
    return true;
}

bool PurchaseGuideView::select()
{
    if (itemList) {
        const InteractionView& v = view();
        Artist* artist = highlightedArtist(v);
        const int count = artist ? artist->getItemCount() : 0;
        // The back entry sits one past the last item, so with 4 items it is index 4. Without an
        // artist the count is 0 and index 0 is the back entry.
        if (std::max(0, v.itemTop) + std::max(0, v.itemRow) == count) {
            itemList = false;
            Events::postEvent(KivoEvent::Render);
        }
        return true;
    }
    itemList = true;
    // Starts each opened list at its first item, since the position left by another artist could
    // lie beyond this one's items.
    view().itemTop = 0;
    view().itemRow = 0;
    Events::postEvent(KivoEvent::Render);
    return true;
}

bool PurchaseGuideView::back()
{
    // In the item list this only closes the list, and the artist position is untouched, so the
    // same artist is highlighted again. In the artist list it asks to leave the view.
    if (itemList)
        itemList = false;
    else
        Events::postEvent(KivoEvent::Back);
    Events::postEvent(KivoEvent::Render);
    return true;
}

bool PurchaseGuideView::checkArrows(int px, int py)
{
    // The arrow areas are relative to the view's origin, so the point is shifted before the test.
    const int rx = px - x;
    const int ry = py - y;
    if (upArrow.hit(rx, ry)) {
        up(rows);
        return true;
    }
    if (downArrow.hit(rx, ry)) {
        down(rows);
        return true;
    }
    return false;
}

bool PurchaseGuideView::checkCells(int px, int py)
{
    // Also keeps the division by rowHeight below from dividing by zero.
    if (rows <= 0 || rowHeight <= 0)
        return false;
    const int left = x + rowX;
    const int top = y + rowY;
    // Half-open, and only rows that show an entry.
    if (px < left || px >= left + programWidth || py < top || py >= top + rowHeight * rows)
        return false;
    // With a row height of 20, a point 45 below the first row's top lies in row 2.
    const int r = (py - top) / rowHeight;
    if (topRef() + r >= entryCount())
        return false;
    int& row = rowRef();
    // A hit on another row only moves the highlight and returns true. A hit on the highlighted row
    // selects it and returns false, so false does not mean that nothing happened.
    if (r != row) {
        row = r;
        return true;
    }
    select();
    return false;
}

CellType PurchaseGuideView::getCellType(OfferItem*, int row) const
{
    // Reads the view without view(), which is not const, and clamps a local copy instead of
    // writing the position back.
    const InteractionView* v = InteractionGuide::getCurrentView();
    const InteractionView& view = v ? *v : fallback;
    const int highlighted = std::max(0, itemList ? view.itemRow : view.artistRow);
    return row == highlighted ? CellType::Highlight : CellType::Normal;
}

void PurchaseGuideView::place(Control* child, int ax, int ay)
{
    GridCell::place(*this, child, ax, ay);
}

long PurchaseGuideView::drawImage(DrawContext* dc, Image* image, int ax, int ay)
{
    if (!image || !dc)
        return -1;
    // Screen and position are set before each draw, as one image can be drawn at several places in
    // a pass, such as the generic icon.
    image->setScreenField(getScreen());
    place(image, ax, ay);
    return image->renderControl(dc, 0);
}

long PurchaseGuideView::renderCell(DrawContext* dc, int cx, int cy, const std::string& text, CellType type)
{
    return GridCell::render(*this, dc, cellText, cellHlText, cx, cy, programWidth, rowHeight, text, type);
}

long PurchaseGuideView::renderRow(DrawContext* dc, int r, int rowTop)
{
    // The offset table is indexed without a check and relies on the row limit in setGridSize.
    const int cx = x + rowX + iconOffsets[static_cast<std::size_t>(r)];
    std::string text;
    CellType type = CellType::Normal;
    const InteractionView& v = view();
    if (itemList) {
        Artist* artist = highlightedArtist(v);
        const int count = artist ? artist->getItemCount() : 0;
        const int entry = std::max(0, v.itemTop) + r;
        // Without an artist the count is 0, so the comparison fails and the null pointer is not
        // used.
        OfferItem* item = entry < count ? artist->getItem(entry) : nullptr;
        if (entry == count)
            text = kBackText;
        else if (item && !item->rowText.empty())
            text = " " + item->rowText;
        // A row without text keeps the normal look even at the highlighted position, but it is
        // still drawn as an empty cell.
        if (!text.empty())
            type = getCellType(item, r);
    } else {
        Artist* artist = InteractionGuide::getArtist(std::max(0, v.artistTop) + r);
        if (artist && !artist->getName().empty()) {
            text = " " + artist->getName();
            type = getCellType(nullptr, r);
        }
    }
    return renderCell(dc, cx, rowTop, text, type);
}

bool PurchaseGuideView::renderDivider(DrawContext* dc, CellType type, int dx, int dy, bool dark)
{
    int pair = 0;
    switch (type) {
    case CellType::Normal:
    case CellType::Highlight:
        pair = 0;
        break;
    case CellType::Premium:
        pair = 2;
        break;
    case CellType::PremiumHighlight:
        pair = 4;
        break;
    default:
        return false;
    }
    // Each look has two images side by side, dark first: a dark premium divider is index 2 and a
    // light one index 3. Highlight shares the pair of Normal.
    Image* d = dividers[static_cast<std::size_t>(pair + (dark ? 0 : 1))];
    return drawImage(dc, d, dx, dy) >= 0;
}

long PurchaseGuideView::render(DrawContext* dc, unsigned long)
{
    if (!dc)
        return -1;
    // Becomes the largest value returned by the rows and the description. A negative value from a
    // row, an icon, the breadcrumbs or the description ends the pass with -1, while results of
    // frame pieces are ignored.
    long result = 0;
    for (int r = 0; r < rows; ++r) {
        const long row = renderRow(dc, r, y + rowY + r * rowHeight);
        if (row < 0)
            return -1;
        result = std::max(result, row);
    }
    // The side pieces start below the top piece, or at the view's top edge when there is none.
    const int topHeight = frameTop ? frameTop->getHeight() : 0;
    if (frameLeft) {
        drawImage(dc, frameLeft, x, y + topHeight);
        if (frameLeftAlpha)
            drawImage(dc, frameLeftAlpha, x + frameLeft->getWidth(), y + topHeight);
    }
    if (itemList) {
        const InteractionView& v = view();
        Artist* artist = highlightedArtist(v);
        const int count = artist ? artist->getItemCount() : 0;
        for (int r = 0; r < rows; ++r) {
            const int entry = std::max(0, v.itemTop) + r;
            // The back entry is the last one with an icon; rows below it stay bare.
            if (entry > count)
                break;
            Image* icon = nullptr;
            if (entry == count) {
                // Both icons are created on first need and then reused. If creation fails the
                // pointer stays null, the row goes without an icon and the next draw tries again.
                if (!backIcon)
                    backIcon = Control::createImage(ImageType::iconBack, Utils::uniqueName("iconBack"), getParent(),
                                                    nullptr);
                icon = backIcon;
            } else if (OfferItem* item = artist->getItem(entry);
                       item && (item->type == OfferTypeID::Ringtone || item->type == OfferTypeID::Wallpaper)) {
                if (!genericIcon)
                    genericIcon = Control::createImage(ImageType::iconGeneric, Utils::uniqueName("iconGeneric"),
                                                       getParent(), nullptr);
                icon = genericIcon;
            }
            if (!icon)
                continue;
            // Centres the icon in its column: width 30 in a column of 40 is moved by 5. A wider
            // icon starts at the column's left edge and is clipped.
            const int ix = x + iconOffsets[static_cast<std::size_t>(r)] + std::max(0, iconWidth - icon->getWidth()) / 2;
            const int iy = y + rowY + r * rowHeight + 1;
            icon->setClip(0, 0, iconWidth, iconHeight);
            if (drawImage(dc, icon, ix, iy) < 0)
                return -1;
        }
    }
    if (frameTop)
        drawImage(dc, frameTop, x, y);
    if (frameRight) {
        drawImage(dc, frameRight, x + width - frameRight->getWidth(), y + topHeight);
        // The alpha piece lies just inside the right piece. With view width 300 and pieces 10 and
        // 6 wide, they start at 290 and 284 from the left edge.
        if (frameRightAlpha)
            drawImage(dc, frameRightAlpha, x + width - frameRight->getWidth() - frameRightAlpha->getWidth(), y + topHeight);
    }
    if (frameTopAlpha)
        drawImage(dc, frameTopAlpha, x, y + topHeight);
    if (frameBottom) {
        drawImage(dc, frameBottom, x, y + height - frameBottom->getHeight());
        if (frameBottomAlpha)
            drawImage(dc, frameBottomAlpha, x, y + height - frameBottom->getHeight() - frameBottomAlpha->getHeight());
    }
    if (breadcrumbs) {
        breadcrumbs->setDimensions(width, breadcrumbHeight);
        breadcrumbs->setClipPercent(0, 0, 100, 100);
        place(breadcrumbs, x, y + breadcrumbY);
        breadcrumbs->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
        breadcrumbs->setText("KivoTV");
        if (breadcrumbs->renderControl(dc, 0) < 0)
            return -1;
    }
    if (description) {
        std::string text;
        bool shown = true;
        if (itemList) {
            const InteractionView& v = view();
            Artist* artist = highlightedArtist(v);
            const int count = artist ? artist->getItemCount() : 0;
            const int entry = std::max(0, v.itemTop) + std::max(0, v.itemRow);
            // An index below the count implies that the artist exists, so it is used without a
            // further test. A null item still gives three lines, with "Unknown" and an empty last
            // line.
            if (entry < count) {
                OfferItem* item = artist->getItem(entry);
                text = artist->getName() + "\n" + offerTypeName(item ? item->type : OfferTypeID::Unknown) + "\n" +
                       (item ? item->descriptionText : std::string());
            } else if (entry == count) {
                text = "Browse other artists";
            } else {
                // A position beyond the back entry describes nothing, so the box is not drawn.
                shown = false;
            }
        } else {
            text = "Artists";
        }
        if (shown) {
            // Compared first so that repeated draws of the same entry leave the box's text alone.
            if (description->getText() != text)
                description->setText(text);
            const long d = description->renderControl(dc, 0);
            if (d < 0)
                return -1;
            result = std::max(result, d);
        }
    }
    // Reached only by a complete pass; the returns with -1 above leave this shared flag unchanged.
    Guide::firstRender = false;
    return result;
}
