/*
 * Builds and draws the confirmation for every size from the Parts table it is given. The text box
 * starts empty and is filled from the screen before each draw, so a new record shows up without
 * rebuilding.
 */
#include "Screens/PremiumPurchaseConfirmScreenLayout.h"

#include "Framework/ui/Container.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/TextBox.h"
#include "Screens/PremiumPurchaseConfirmScreen.h"

bool PremiumPurchaseConfirmScreenLayout::build(const Parts& p)
{
    if (!p.makeFrame(owner))
        return false;
    titleImage = dynamic_cast<Image*>(owner->getControl(p.titleName));
    footerImage = dynamic_cast<Image*>(owner->getControl(p.footerName));
    textBox = PremiumLayoutKit::makeTextBox(owner, p.textName, p.text, nullptr);
    if (!textBox)
        return false;
    // Takes the text box's own rectangle, so the visible window starts out the same size as the
    // box.
    scroller = PremiumLayoutKit::makeScroller(owner, p.scrollerName, p.text, textBox);
    return scroller != nullptr;
}

long PremiumPurchaseConfirmScreenLayout::draw(const Parts& p, DrawContext* dc, unsigned long bits)
{
    if (!dc || !owner)
        return -1;
    // The record's strings are read every frame; the kind is the entry's copy.
    if (auto* screen = dynamic_cast<PremiumPurchaseConfirmScreen*>(getScreenField()); screen && textBox)
        textBox->setText(screen->getConfirmationText());
    // The footer comes last, after the text and scroller.
    return PremiumLayoutKit::drawNamed(owner, {p.titleName, p.textName, p.scrollerName, p.footerName}, dc, bits, 0);
}
