/*
 * Turns one table of numbers into a configured guide view, and later draws that view. Both steps
 * reach it through the layout's owning container and the name in the table, so the same parts must
 * be passed to each. The functions keep no state of their own.
 */
#include "Screens/GuideScreenLayoutParts.h"

#include "Framework/guide/GuideView.h"
#include "Framework/ui/Container.h"
#include "Screens/GuideViewHandler.h"

namespace GuideScreenLayoutBuild {

bool build(Layout& layout, const GuideScreenLayoutParts& p)
{
    Container* owner = layout.getOwner();
    if (!owner)
        return false;
    // The view starts at the container's origin; a failed creation and a control of another type
    // both end up null here.
    auto* view = dynamic_cast<GuideView*>(Control::createControl(KivoControlType::GuideView, p.name, 0, 0, p.width,
                                                                 p.height, owner, new GuideViewHandler, -1));
    if (!view)
        return false;
    view->setGridSize(p.columns, p.rows);
    view->setRowDimensions(p.rowX, p.rowY, p.rowWidth, p.rowHeight);
    view->setHeaderDimensions(p.headerY, p.headerHeight);
    view->setBreadcrumbDimensions(p.breadcrumbY, p.breadcrumbHeight);
    view->setChannelWidth(p.channelWidth);
    view->setIconDimensions(p.iconWidth, p.iconHeight);
    // The setter takes six separate values, so unused entries must be filled too; the shorter
    // grids pass -1.
    const auto& o = p.iconOffsets;
    view->setIconOffsets(o[0], o[1], o[2], o[3], o[4], o[5]);
    view->setDescriptionDimensions(p.descriptionWidth, p.descriptionHeight, p.descriptionY);
    const auto& f = p.frame;
    // Pictures go in pairs, each followed by its alpha picture: left, right, top, bottom.
    view->setFrame(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    view->setLeftArrowDimensions(p.leftArrow[0], p.leftArrow[1], p.leftArrow[2], p.leftArrow[3]);
    view->setRightArrowDimensions(p.rightArrow[0], p.rightArrow[1], p.rightArrow[2], p.rightArrow[3]);
    view->setUpArrowDimensions(p.upArrow[0], p.upArrow[1], p.upArrow[2], p.upArrow[3]);
    view->setDownArrowDimensions(p.downArrow[0], p.downArrow[1], p.downArrow[2], p.downArrow[3]);
    return true;
}

long draw(Layout& layout, const GuideScreenLayoutParts& p, DrawContext* dc, unsigned long bits)
{
    Container* owner = layout.getOwner();
    if (!dc || !owner)
        return -1;
    // The view is the only control, so there is no earlier result to pass in and 0 is used.
    const long r = owner->renderControl(p.name, dc, bits, 0);
    return r < 0 ? -1 : r;
}

} // namespace GuideScreenLayoutBuild
