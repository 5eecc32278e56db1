/*
 * Builds the unsubscribe page from a leaf's table and draws it by control name. Build must succeed
 * first, since draw looks up the controls it created in the owner. Each draw refreshes the package
 * text from the screen, and the screen's request state decides whether the progress bar appears.
 */
#include "Screens/PremiumPurchaseUnsubScreenLayout.h"

#include "Framework/ui/Button.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/TextBox.h"
#include "Screens/PremiumPurchaseUnsubScreen.h"

namespace Kit = PremiumLayoutKit;

void PremiumPurchaseUnsubScreenLayout::updatePackageText()
{
    auto* screen = dynamic_cast<PremiumPurchaseUnsubScreen*>(getScreenField());
    // Without an item nothing can be cancelled, so the last text may stay;
    // with one, the box must not keep another package's text: the user would
    // cancel one package reading about another.
    if (!screen || !descriptionBox || !screen->getItem())
        return;
    const std::string text = screen->getPackageDescription();
    descriptionBox->setText(text.empty() ? std::string(Kit::kNoDescription) : text);
}

// Stops at the first control that cannot be made and returns false; those already made stay with
// the owner.
bool PremiumPurchaseUnsubScreenLayout::build(const Parts& p)
{
    if (!p.makeFrame(owner))
        return false;
    const Kit::Box& d = p.description;
    descriptionBox = static_cast<TextBox*>(Control::createControl(KivoControlType::TextBox, p.descriptionName, d.x, d.y,
                                                                  d.width, d.height, owner, nullptr, -1));
    if (!descriptionBox)
        return false;
    descriptionBox->setTextColor(255, 255, 255);
    descriptionBox->setAutoAdjust(false, true);
    // Placeholder until a draw finds a screen with an item.
    descriptionBox->setText(Kit::kNoDescription);
    descriptionBox->useMultipleLines(true);
    descriptionBox->setScrollable(true, false);
    const ImageType picture = p.wide ? ImageType::helpButtonFocusLandscape : ImageType::helpButtonFocusPortrait;
    // The handler is static in use, so the screen is passed along with it.
    unsubscribeButton = Kit::makeButton(owner, p.buttonName, p.buttonX, p.buttonY, picture, picture,
                                        &PremiumPurchaseUnsubScreen::handleUnsubscribe, getScreenField());
    if (!unsubscribeButton)
        return false;
    if (!(unsubscribeLabel = Kit::makeLabel(owner, p.labelName, p.label, "Unsubscribe")))
        return false;
    return Kit::makeProgress(owner, p.progressName, p.progress) != nullptr;
}

// Returns -1 without a context, owner or matching screen; otherwise the result of one drawNamed
// call is carried into the next.
long PremiumPurchaseUnsubScreenLayout::draw(const Parts& p, DrawContext* dc, unsigned long bits)
{
    auto* screen = dynamic_cast<PremiumPurchaseUnsubScreen*>(getScreenField());
    if (!dc || !owner || !screen)
        return -1;
    long result = Kit::drawNamed(owner, {p.titleName, p.footerName}, dc, bits, 0);
    if (result < 0)
        return -1;
    // Must come before the description is drawn, or this frame would still show the previous
    // package's text.
    updatePackageText();
    result = Kit::drawNamed(owner, {p.descriptionName, p.buttonName, p.labelName}, dc, bits, result);
    // The bar exists from build on but is left out of the drawing while no request runs.
    if (result < 0 || !screen->isRequestInProgress())
        return result;
    return Kit::drawNamed(owner, {p.progressName}, dc, bits, result);
}

void PremiumPurchaseUnsubScreenLayout::switchTo(bool activate, bool)
{
    setVisibility(activate);
    // Focus moves only on activation, so a layout being left does not take it from the one coming
    // in.
    if (activate && getScreenField())
        getScreenField()->setFocus(unsubscribeButton);
}
