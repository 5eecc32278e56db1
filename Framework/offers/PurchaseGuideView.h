#pragma once

#include "Framework/guide/GridGeometry.h"
#include "Framework/offers/InteractionView.h"
#include "Framework/ui/CellType.h"
#include "Framework/ui/Control.h"
#include "skins/ImageType.h"

#include <array>
#include <string>

class Image;
struct OfferItem;
class TextBox;

// The song offers of InteractionGuide in the guide grid's look: one column of
// cells for either the artist list or the highlighted artist's item list
// (ending with a back entry), a breadcrumb, a description box and row icons.
// The scroll and highlight positions are InteractionGuide's view, not the
// control's. No handler drives it: its caller routes keys and taps to the
// navigation operations. The images and boxes belong to the parent container.
// Its geometry is the guide grid's; the column count and header are kept
// but not drawn.
class PurchaseGuideView : public Control, public GridGeometry {
public:
    static constexpr int kMaxRows = kIconRows;
    static constexpr const char* kBackText = " Browse other artists";

    PurchaseGuideView() { kind = KivoControlType::PurchaseGuideView; }

    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;

    // More than kMaxRows rows are clamped to kMaxRows.
    bool setGridSize(int columns, int rows);
    // False before create().
    bool setDescriptionDimensions(int width, int height, int yOffset);
    bool setFrame(ImageType left, ImageType leftAlpha, ImageType right, ImageType rightAlpha, ImageType top,
                  ImageType topAlpha, ImageType bottom, ImageType bottomAlpha);
    bool setBrand(ImageType type, int x, int y);

    bool down(int n);
    bool up(int n);
    bool select();
    bool back();
    // Screen coordinates.
    bool checkArrows(int px, int py);
    bool checkCells(int px, int py);

    bool isItemListShown() const { return itemList; }
    // Entries of the list shown: the artists, or the items plus the back entry.
    int entryCount() const;

private:
    CellType getCellType(OfferItem* item, int row) const;
    long renderRow(DrawContext* dc, int r, int rowTop);
    long renderCell(DrawContext* dc, int cx, int cy, const std::string& text, CellType type);
    bool renderDivider(DrawContext* dc, CellType type, int dx, int dy, bool dark);
    long drawImage(DrawContext* dc, Image* image, int ax, int ay);
    void place(Control* child, int ax, int ay);
    // The shown list's top and row, never negative.
    InteractionView& view();
    int& topRef();
    int& rowRef();

    int brandX = 0, brandY = 0;
    Image* brand = nullptr;        // all of these are the parent's
    Image* genericIcon = nullptr;
    Image* backIcon = nullptr;
    std::array<Image*, 6> dividers{}; // dark blue, light blue, dark grey, light grey, dark purple, light purple
    Image* frameTop = nullptr;
    Image* frameBottom = nullptr;
    Image* frameLeft = nullptr;
    Image* frameRight = nullptr;
    Image* frameTopAlpha = nullptr;
    Image* frameBottomAlpha = nullptr;
    Image* frameLeftAlpha = nullptr;
    Image* frameRightAlpha = nullptr;
    TextBox* cellText = nullptr;
    TextBox* cellHlText = nullptr;
    TextBox* description = nullptr;
    TextBox* breadcrumbs = nullptr;
    bool itemList = true;
    InteractionView fallback; // moved when InteractionGuide has no view
};
