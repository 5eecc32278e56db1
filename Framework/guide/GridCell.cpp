/*
 * Draws one grid cell as two layers, a background image chosen by width and type and then a text
 * box on top. Positions arrive in screen pixels, while controls are positioned relative to their
 * parent, so the parent's origin is subtracted before a child is moved. Any missing piece or
 * failed background drawing ends the cell with -1 before its text is drawn.
 */
#include "Framework/guide/GridCell.h"

#include "Framework/ui/Container.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/TextBox.h"

void GridCell::place(Control& owner, Control* child, int ax, int ay)
{
    // With a parent at x 100, an ax of 130 becomes a relative 30. A child without a parent takes
    // the values unchanged.
    const Container* p = child->getParent();
    child->setPosition(ax - (p ? p->getX() : 0), ay - (p ? p->getY() : 0), false);
    if (!child->getScreenField())
        child->setScreenField(owner.getScreen());
}

long GridCell::render(Control& owner, DrawContext* dc, TextBox* text, TextBox* hlText, int cx, int cy, int width,
                      int height, const std::string& content, CellType type)
{
    Image* bg = ImageManager::getGuideCell(width, type);
    if (!bg || !dc)
        return -1;
    bg->setScreenField(owner.getScreen());
    bg->setPosition(cx, cy, false);
    if (bg->renderControl(dc, 0) < 0)
        return -1;
    const bool hl = type == CellType::Highlight || type == CellType::PremiumHighlight;
    TextBox* box = hl ? hlText : text;
    if (!box)
        return -1;
    const Container* p = box->getParent();
    // These repeat the subtraction done in place(), so they can be compared with the box's stored
    // position.
    const int rx = cx - (p ? p->getX() : 0);
    const int ry = cy - (p ? p->getY() : 0);
    // The highlighted box is touched only on change so that its marquee runs on.
    if (!hl || box->getText() != content || box->getWidth() != width || box->getRelativeX() != rx ||
        box->getRelativeY() != ry) {
        box->setDimensions(width, height);
        box->setClipPercent(0, 0, 100, 100);
        place(owner, box, cx, cy);
        box->setText(content);
    }
    if (!box->getScreenField())
        box->setScreenField(owner.getScreen());
    return box->renderControl(dc, 0);
}
