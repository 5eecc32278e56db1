/*
 * Builds a layout's fixed frame inside its owner, stopping with false at the first picture that
 * cannot be made.
 */
#include "Screens/LayoutFrame.h"

#include "Framework/ui/Container.h"
#include "Framework/ui/Image.h"

// What was added before a failure is left in the owner.
bool LayoutFrame::makeFrame(Container* owner) const
{
    if (!owner)
        return false;
    owner->setBackgroundColor(0, 0, 0);
    if (!Control::createImage(title, titleName, owner, nullptr))
        return false;
    Image* foot = Control::createImage(footer, footerName, owner, nullptr);
    if (!foot)
        return false;
    foot->setPosition(0, footerY, false);
    return true;
}
