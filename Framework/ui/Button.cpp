/*
 * Builds a button from separate controls and draws them in order, face first and label on top. The
 * label is created at the button's current place and size on the first setLabel; later calls only
 * replace its text.
 */
#include "Framework/ui/Button.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/TextBox.h"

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
    // Without a focused picture the normal face is drawn in both states.
    Control* face = screen->getFocus() == this && faces.getFocusedImage() ? faces.getFocusedImage() : faces.getImage();
    // No face means no label either.
    if (!face)
        return 0;
    const long result = face->renderControl(dc, bits);
    if (label)
        label->renderControl(dc, bits);
    return result;
}

void Button::setPosition(int px, int py, bool)
{
    faces.setPosition(px, py);
    Control::setPosition(px, py, false);
}
