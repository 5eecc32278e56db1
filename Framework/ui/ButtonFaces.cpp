/*
 * Creates and places the two pictures for a button. Each setter stores its pointer only after
 * creation succeeds, so a failure leaves the earlier picture in use.
 */
#include "Framework/ui/ButtonFaces.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Control.h"
#include "Framework/ui/Image.h"

namespace {

// A new picture in the button's container, at the button; null when it cannot be made.
Control* makeAt(ImageType type, const std::string& baseName, Control& button)
{
    // The button must already have its parent, since the picture is created in that container.
    Image* made = Control::createImage(type, Utils::uniqueName(baseName), button.getParent(), nullptr);
    if (made)
        made->setPosition(button.getX(), button.getY(), false);
    return made;
}

} // namespace

bool ButtonFaces::setImage(ImageType type, const std::string& baseName, Control& button)
{
    Control* made = makeAt(type, baseName, button);
    if (!made)
        return false;
    image = made;
    // Only the normal face sets the size, so focus changes never resize the button.
    button.setDimensions(image->getWidth(), image->getHeight());
    return true;
}

bool ButtonFaces::setFocusedImage(ImageType type, const std::string& baseName, Control& button)
{
    Control* made = makeAt(type, baseName, button);
    if (!made)
        return false;
    focusedImage = made;
    return true;
}

void ButtonFaces::setPosition(int x, int y)
{
    // Either picture may be unset, so each is checked on its own.
    if (focusedImage)
        focusedImage->setPosition(x, y, false);
    if (image)
        image->setPosition(x, y, false);
}
