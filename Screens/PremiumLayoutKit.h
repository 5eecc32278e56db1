#pragma once

#include "Framework/events/CallbackEvent.h"
#include "skins/ImageType.h"

#include <initializer_list>

class Button;
class Container;
class CylonProgressBar;
class Scrollable;
class TextBox;
namespace plat {
class DrawContext;
}

// The controls the premium screens' layouts share, made the same way in every
// orientation. All of them belong to `owner`.
namespace PremiumLayoutKit {

struct Box {
    int x, y, width, height;
};

inline constexpr const char* kNoDescription = "It does not appear that this package has any descriptions.";

// Verdana 15 white on solid black, multi-line, growing to its text.
TextBox* makeTextBox(Container* owner, const char* name, Box box, const char* text);
// Shows `shown` clipped to `box`; the arrow keys scroll it 5 px a step.
Scrollable* makeScroller(Container* owner, const char* name, Box box, TextBox* shown);
// Runs `action(data)` 50 ms after a select or tap; in the tab order.
Button* makeButton(Container* owner, const char* name, int x, int y, ImageType normal, ImageType focused,
                   CallbackFunction action, void* data);
// Verdana 14 bold white, centred both ways.
TextBox* makeLabel(Container* owner, const char* name, Box box, const char* text);
CylonProgressBar* makeProgress(Container* owner, const char* name, Box box);
// Draws by name in order, passing the running result; -1 at the first failure.
long drawNamed(Container* owner, std::initializer_list<const char*> names, plat::DrawContext* dc, unsigned long bits,
               long result);

} // namespace PremiumLayoutKit
