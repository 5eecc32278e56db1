#pragma once

#include "Framework/ui/Control.h"
#include "platform/gfx/Color.h"

#include <array>
#include <string_view>

class TextBox;

// An on-screen row of eleven keys, "1" to "9", "0" and "<", drawn as text
// boxes side by side. One key is selected: moved by left and right or picked
// by a tap; the focused keypad shows it in red, right-aligned for one frame
// after it was pressed. The keys live in the parent container; they stay
// where create() put them when the keypad moves.
class Keypad : public Control {
public:
    static constexpr int kKeys = 11;
    static constexpr std::string_view kKeyCharacters = "1234567890<";
    static constexpr plat::Color kFrame = 0x000000;
    static constexpr plat::Color kField = 0xFFFFFF;
    // The pressed look lasts one frame; the next follows this much later.
    static constexpr long kPressedMs = 100;

    Keypad() { kind = KivoControlType::Keypad; }

    // Widens the keypad to a multiple of 11 and makes the keys; false without
    // a parent container or when a key cannot be made.
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;

    // Values outside 0 to 10 are ignored.
    void setKeyHit(int key);
    int getKeyHit() const { return keyHit; }
    void left();
    void right();
    // Tap test: a point on a key selects it; one above, below or beside every key changes nothing.
    void setKeyhit(int px, int py);
    // The selected key's character; the key shows pressed at the next draw.
    char getSelectKeyValue();

    int getKeyWidth() const { return keyWidth; }
    bool isPressed() const { return pressed; }
    TextBox* getKey(int i) const;

private:
    int keyHit = 0;
    int keyWidth = 0;
    bool pressed = false;
    std::array<TextBox*, kKeys> keys{}; // the container's
    plat::Color frameBrush = kFrame;
    plat::Color fieldBrush = kField;
};
