/*
 * Scrolls wrapped text by fixed pixel steps, with a bar only when the text is taller than the
 * scroller. create() makes the text box, and setUpControl() measures it and works out the steps,
 * so it has to run again after the text, font or size changes. up() and down() then move the pixel
 * position and step side by side.
 */
#include "Framework/ui/ScrollText.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/TextBox.h"

#include <algorithm>

bool ScrollText::create()
{
    ScrollableEx::create();
    Control* made = Control::createControl(KivoControlType::TextBox, Utils::uniqueName("textbox"), 0, 0,
                                           width - barAreaWidth, height, parent, nullptr, -1);
    if (!made)
        return false;
    textBox = static_cast<TextBox*>(made);
    return setControl(textBox);
}

bool ScrollText::setText(const std::string& text)
{
    if (!textBox)
        return false;
    textBox->setText(text);
    textBox->useMultipleLines(true);
    return true;
}

std::string ScrollText::getText() const
{
    return textBox ? textBox->getText() : std::string();
}

bool ScrollText::setFont(const std::string& face, int size, int flags)
{
    return textBox && textBox->setFont(face, size, flags);
}

bool ScrollText::setTextColor(unsigned char red, unsigned char green, unsigned char blue)
{
    return textBox && textBox->setTextColor(red, green, blue);
}

bool ScrollText::setUpControl()
{
    DrawContext* dc = Utils::getDrawDC();
    auto measure = [&](int w) {
        // The width goes in first because the text height depends on where the lines wrap.
        textBox->setDimensions(w, textBox->getHeight());
        const int h = std::max(0, textBox->textHeight(dc));
        textBox->setDimensions(w, h);
        return h;
    };
    if (textBox)
        measure(width);
    setClipPercent(0, 0, 100, 100);
    if (!scrolled || !textBox)
        return false;

    hasBar = textBox->getHeight() > height;
    if (!hasBar) {
        atTop = atBottom = true;
        return true;
    }
    if (vStep <= 0 || !slicesAndArrowsPresent())
        return false;
    // Narrower lines wrap into more of them: measure again at the width left beside the bar.
    const int innerHeight = measure(width - barAreaWidth);

    // Text 515 high in a scroller of 200 with vStep 20 gives 315 / 20 = 15 steps, and tapStep 10 -
    // 2 = 8. The 15 pixels left over are reached by one more down(), which moves vPosition to its
    // limit while step stays at 15.
    lastStep = std::max(1, (innerHeight - height) / vStep);
    // At least one step per tap, so paging always moves the way it was asked.
    tapStep = std::max(1, height / vStep - 2);
    return placeBar(innerHeight);
}

void ScrollText::up()
{
    Scrollable::up();
    step = std::max(0, step - 1);
    pressedArrow = 1;
}

void ScrollText::down()
{
    Scrollable::down();
    step = std::min(lastStep, step + 1);
    pressedArrow = 2;
}
