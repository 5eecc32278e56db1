#include "Framework/ui/Button.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/TextBox.h"

bool Button::setImage(ImageType type)
{
    Image* made = Control::createImage(type, Utils::uniqueName("ButtonImage"), parent, nullptr);
    if (!made)
        return false;
    image = made;
    image->setPosition(x, y, false);
    setDimensions(image->getWidth(), image->getHeight());
    return true;
}

bool Button::setFocusedImage(ImageType type)
{
    Image* made = Control::createImage(type, Utils::uniqueName("ButtonFocus"), parent, nullptr);
    if (!made)
        return false;
    focusedImage = made;
    focusedImage->setPosition(x, y, false);
    return true;
}

bool Button::setLabel(const std::string& text)
{
    if (!label) {
        Control* made = Control::createControl(KivoControlType::TextBox, Utils::uniqueName("label"), x, y, width,
                                               height, parent, nullptr, -1);
        if (!made)
            return false;
        label = static_cast<TextBox*>(made);
        label->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    }
    label->setText(text);
    return true;
}

long Button::render(DrawContext* dc, unsigned long bits)
{
    if (!screen)
        return -1;
    Control* face = screen->getFocus() == this && focusedImage ? focusedImage : image;
    if (!face)
        return 0;
    const long result = face->renderControl(dc, bits);
    if (label)
        label->renderControl(dc, bits);
    return result;
}

void Button::setPosition(int px, int py, bool)
{
    if (focusedImage)
        focusedImage->setPosition(px, py, false);
    if (image)
        image->setPosition(px, py, false);
    Control::setPosition(px, py, false);
}
