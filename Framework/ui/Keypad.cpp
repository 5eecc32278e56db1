/*
 * Builds and draws a strip of eleven single-character text boxes and tracks which one is selected.
 * create() has to succeed before render() draws, since it fixes the key width and fills the key
 * pointers. Taps, left and right steps and direct index calls change only keyHit;
 * getSelectKeyValue() reads it and raises the pressed flag. render() turns that state into colours
 * and placement, then lowers the flag.
 */
#include "Framework/ui/Keypad.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/TextBox.h"
#include "platform/gfx/DrawContext.h"

#include <string>

TextBox* Keypad::getKey(int i) const
{
    return i >= 0 && i < kKeys ? keys[static_cast<std::size_t>(i)] : nullptr;
}

bool Keypad::create()
{
    // Keys made without a container would belong to no one.
    if (!parent)
        return false;
    // Rounds up so that the keys fill the strip without a remainder: 240 / 11 is 21, so the width
    // becomes 22 * 11 = 242 and each key is 22 wide.
    if (width % kKeys != 0)
        setDimensions((width / kKeys + 1) * kKeys, height);
    keyWidth = width / kKeys;
    for (int i = 0; i < kKeys; ++i) {
        // Unique, so that a second keypad in the container keeps its own keys findable.
        const std::string name = Utils::uniqueName("Keyboard" + std::to_string(i) + "_");
        Control* made = Control::createControl(KivoControlType::TextBox, name, x + i * keyWidth, y, keyWidth, height,
                                               parent, nullptr, -1);
        if (!made)
            return false;
        auto* key = static_cast<TextBox*>(made);
        keys[static_cast<std::size_t>(i)] = key;
        key->setTextColor(0, 0, 0);
        key->setText(std::string(1, kKeyCharacters[static_cast<std::size_t>(i)]));
        key->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    }
    return true;
}

long Keypad::render(DrawContext* dc, unsigned long bits)
{
    if (!screen || !dc)
        return -1;
    // The whole row is checked before the first fill, so a create() that stopped halfway leaves
    // nothing half drawn.
    for (TextBox* key : keys) {
        if (!key)
            return -1;
    }
    dc->fillRect(plat::Rect::fromSize(x, y, width, height), frameBrush);
    dc->fillRect(plat::Rect{x + 1, y + 1, x + width - 1, y + height - 1}, fieldBrush);

    const bool focused = screen->getFocus() == this;
    long last = 0;
    for (int i = 0; i < kKeys; ++i) {
        TextBox* key = keys[static_cast<std::size_t>(i)];
        if (i == keyHit && focused) {
            key->setPlacement(VerticalPlacement::Center, pressed ? HorizontalPlacement::Right : HorizontalPlacement::Center);
            key->setTextColor(255, 0, 0);
        } else {
            key->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
            key->setTextColor(0, 0, 0);
        }
        if (i >= 1) {
            const int lineX = x + i * keyWidth;
            dc->line({lineX, y}, {lineX, y + height});
        }
        last = key->renderControl(dc, bits);
    }
    if (pressed) {
        pressed = false;
        return kPressedMs;
    }
    return last;
}

void Keypad::setKeyHit(int key)
{
    if (key >= 0 && key < kKeys)
        keyHit = key;
}

void Keypad::left()
{
    if (keyHit > 0)
        --keyHit;
}

void Keypad::right()
{
    if (keyHit < kKeys - 1)
        ++keyHit;
}

// Takes a point, where setKeyHit() takes an index. A key owns its left edge but not its right:
// with x at 10 and keys 22 wide, px 32 selects key 1.
void Keypad::setKeyhit(int px, int py)
{
    if (py < y || py > y + height)
        return;
    for (int i = 0; i < kKeys; ++i) {
        if (px >= x + i * keyWidth && px < x + (i + 1) * keyWidth) {
            keyHit = i;
            return;
        }
    }
}

// The index needs no check here, because each writer of keyHit keeps it within 0 to 10.
char Keypad::getSelectKeyValue()
{
    pressed = true;
    return kKeyCharacters[static_cast<std::size_t>(keyHit)];
}
