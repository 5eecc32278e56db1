#pragma once

#include "Framework/ui/Control.h"
#include "Framework/ui/TextStyle.h"
#include "platform/gfx/Color.h"

#include <functional>
#include <optional>
#include <string>

class Font;

// A one-line entry field: a framed box holding a text and a cursor, and,
// while the text is at least as long as the box can show, a window of
// visible characters that follows the cursor. The focused field draws a
// blinking caret. Its owner edits it with add, del, left and right; an
// optional validator decides which characters are taken.
// Fonts as in TextBox: an own font from setFont, else the shared default.
class InputBox : public Control {
public:
    using Validator = std::function<bool(char)>;

    static constexpr int kDefaultMaxLength = 50;
    static constexpr int kInitialVisible = 127;
    static constexpr unsigned kTextFlags = 0x804; // vertically centred, no prefix
    // The caret blinks in half-second phases.
    static constexpr long kCaretMs = 500;

    InputBox();
    ~InputBox() override;

    // Clip to the whole box, and the frame and field colours.
    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void setPosition(int x, int y, bool animated) override;

    // The cursor goes after the last character; the window is kept inside the text.
    bool setText(const std::string& newText);
    std::string getText() const { return text; }
    int GetTextLength() const { return static_cast<int>(text.size()); }
    bool setTextColor(unsigned char red, unsigned char green, unsigned char blue)
    {
        return style.setTextColor(red, green, blue);
    }
    bool setTextColor(plat::Color color) { return style.setTextColor(color); }
    bool setBkColor(unsigned char red, unsigned char green, unsigned char blue, bool on)
    {
        return style.setBackground(red, green, blue, on);
    }
    // A size above the box's height or below 10 becomes 16. False keeps the old font.
    bool setFont(const std::string& face, int size, int flags);
    // Clamped to the text; the window is kept at or before the cursor.
    void setCursorPosition(int position);
    int getCursorPosition() const { return cursor; }
    bool isLeftEnd() const { return cursor == 0; }
    bool isRightEnd() const { return cursor == GetTextLength(); }
    void setMaxTextInputLength(int length) { maxLength = length; }
    void setOnlyNumberAllow(bool on) { onlyNumbers = on; }
    void callerInputValid(bool validate, Validator validator);
    // True when not validating; otherwise the validator's answer, false without one.
    bool InputValid(char c) const;

    void add(char c);
    // Removes the character before the cursor.
    void del();
    void left();
    void right();

    // Width of `s` in the box's font; -1 without a context or font.
    int textWidth(DrawContext* dc, const std::string& s);
    // Height of the text laid out in the box; -1 without a context or font.
    int textHeight(DrawContext* dc);

    int getVisibleCharacters() const { return visibleCharacters; }
    int getFirstVisible() const { return firstVisible; }
    bool isOverflowing() const { return overflow; }
    int getMaxTextInputLength() const { return maxLength; }
    bool getOnlyNumberAllow() const { return onlyNumbers; }

protected:
    // Recomputes how many characters the box shows from the width of "2".
    int getMaxLength(DrawContext* dc);
    bool isOverRect();

private:
    void keepWindow();

    TextStyle style{0x000000};
    std::string text;
    std::optional<plat::Color> frameBrush;
    std::optional<plat::Color> fieldBrush;
    int cursor = 0;
    int visibleCharacters = kInitialVisible;
    int firstVisible = 0;
    bool overflow = false;
    bool onlyNumbers = false;
    int maxLength = kDefaultMaxLength;
    Validator validator;
    bool validate = false;
    int digitWidth = 0; // of "2", from the last draw

    // One blink phase for every entry field of the program.
    static bool caretOn;
};
