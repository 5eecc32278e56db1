/*
 * Builds the controls of the offer from a leaf's Parts table and later draws them by the names in
 * that table. build must succeed first: it hangs the controls on owner and binds the event handler
 * and the button callbacks. draw takes the description, the label colour and the request state
 * from the screen each time, so a posted Render is enough to show a change. switchTo prepares
 * focus and visibility when the layout becomes active.
 */
#include "Screens/PremiumPurchaseScreenLayout.h"

#include "Framework/ui/Button.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/TextBox.h"
#include "Screens/PremiumPurchaseScreen.h"
#include "Screens/PremiumPurchaseScreenLayoutHandler.h"

namespace Kit = PremiumLayoutKit;

// Null when there is no screen or it is of another type, so callers check the result.
PremiumPurchaseScreen* PremiumPurchaseScreenLayout::purchaseScreen() const
{
    return dynamic_cast<PremiumPurchaseScreen*>(getScreenField());
}

// The choice is remembered even when there is no screen to pass it on to.
void PremiumPurchaseScreenLayout::setFocus(int which)
{
    focus = which;
    if (Screen* s = getScreenField())
        s->setFocus(which != 0 ? static_cast<Control*>(subscribeButton) : static_cast<Control*>(previewButton));
}

// Stops at the first control that cannot be made and returns false.
bool PremiumPurchaseScreenLayout::build(const Parts& p)
{
    if (!owner)
        return false;
    owner->setBackgroundColor(0, 0, 0);
    auto* handler = new PremiumPurchaseScreenLayoutHandler;
    // handleEvent finds the layout through this pointer; without it every event would be dropped.
    handler->control = this;
    if (!setEventHandler(handler))
        return false;
    if (!p.makeFrame(owner))
        return false;
    // A name that is missing or not an Image leaves null here, which does not fail the build.
    titleImage = dynamic_cast<Image*>(owner->getControl(p.titleName));
    footerImage = dynamic_cast<Image*>(owner->getControl(p.footerName));
    if (!(descriptionBox = Kit::makeTextBox(owner, p.descriptionName, p.description, Kit::kNoDescription)))
        return false;
    // Made after the text box, which it is given to scroll, and with the same rectangle.
    if (!(scroller = Kit::makeScroller(owner, p.scrollerName, p.description, descriptionBox)))
        return false;
    // The button callbacks cast this void* straight back to PremiumPurchaseScreen*, so it has to
    // start out as exactly that type and not as a Screen*.
    void* screen = purchaseScreen();
    previewButton = Kit::makeButton(owner, p.previewName, p.previewX, p.previewY,
                                    p.wide ? ImageType::interactiveLeftLand : ImageType::interactiveLeft,
                                    p.wide ? ImageType::interactiveLeftFocusLand : ImageType::interactiveLeftFocus,
                                    &PremiumPurchaseScreen::handlePreview, screen);
    if (!previewButton)
        return false;
    subscribeButton = Kit::makeButton(owner, p.subscribeName, p.subscribeX, p.subscribeY,
                                      p.wide ? ImageType::interactiveRightLand : ImageType::interactiveRight,
                                      p.wide ? ImageType::interactiveRightFocusLand : ImageType::interactiveRightFocus,
                                      &PremiumPurchaseScreen::handleSubscribe, screen);
    if (!subscribeButton)
        return false;
    if (!(previewLabel = Kit::makeLabel(owner, p.previewLabelName, p.previewLabel, "Preview")))
        return false;
    if (!(subscribeLabel = Kit::makeLabel(owner, p.subscribeLabelName, p.subscribeLabel, "Subscribe")))
        return false;
    // The bar is not kept in a member; draw reaches it by name.
    return Kit::makeProgress(owner, p.progressName, p.progress) != nullptr;
}

long PremiumPurchaseScreenLayout::draw(const Parts& p, DrawContext* dc, unsigned long bits)
{
    PremiumPurchaseScreen* screen = purchaseScreen();
    if (!dc || !owner || !screen)
        return -1;
    // Without a description the box must not keep another package's text.
    if (descriptionBox) {
        const std::string text = screen->getPackageDescription();
        descriptionBox->setText(text.empty() ? std::string(Kit::kNoDescription) : text);
    }
    long result = Kit::drawNamed(
        owner, {p.titleName, p.descriptionName, p.scrollerName, p.previewName, p.subscribeName}, dc, bits, 0);
    if (result < 0)
        return -1;
    // Grey marks a preview that cannot be played. handlePreview makes the same hasPreview check,
    // so the colour matches what a press does.
    if (previewLabel) {
        if (screen->hasPreview())
            previewLabel->setTextColor(255, 255, 255);
        else
            previewLabel->setTextColor(128, 128, 128);
    }
    // The labels come in a second call, after the buttons, so that their text lies over the button
    // pictures.
    result = Kit::drawNamed(owner, {p.previewLabelName, p.subscribeLabelName, p.footerName}, dc, bits, result);
    if (result < 0 || !screen->requestInProgress())
        return result;
    return Kit::drawNamed(owner, {p.progressName}, dc, bits, result);
}

void PremiumPurchaseScreenLayout::switchTo(bool activate, bool)
{
    if (!activate) {
        setVisibility(false);
        return;
    }
    PremiumPurchaseScreen* screen = purchaseScreen();
    // Noted once per activation; the handler's left and right keys go by this value.
    previewAvailable = screen && screen->hasPreview();
    // Focus starts on Subscribe, since Preview may have nothing to play.
    setFocus(1);
    setVisibility(true);
}
