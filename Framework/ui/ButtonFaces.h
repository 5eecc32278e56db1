#pragma once

#include <cstdint>
#include <string>

class Control;
enum class ImageType : std::int32_t;

// A button's two skin pictures, the face and the one drawn while the button
// has its screen's focus: made in the button's parent container, which owns
// them, under names made unique from a base name, and placed at the button.
class ButtonFaces {
public:
    // The face; the button takes the picture's size. False when it cannot be made.
    bool setImage(ImageType type, const std::string& baseName, Control& button);
    // The focused face; the button's size is kept. False when it cannot be made.
    bool setFocusedImage(ImageType type, const std::string& baseName, Control& button);
    // Moves both pictures.
    void setPosition(int x, int y);

    Control* getImage() const { return image; }
    Control* getFocusedImage() const { return focusedImage; }

private:
    Control* focusedImage = nullptr; // the container's
    Control* image = nullptr;        // the container's
};
