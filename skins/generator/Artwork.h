#pragma once

#include "skins/generator/Canvas.h"
#include "skins/generator/Font.h"

#include <string_view>

// Every picture of the skin, drawn at its exact size. Pictures that are
// drawn opaque are fully opaque; colour-keyed ones use the list-icon key.
namespace art {

// Guide grid pieces.
enum class Tone { blue, grey, purple };
Canvas divider(Tone tone, bool light); // 1 x 26
enum class Cell { normal, premium, highlight, premiumHighlight };
Canvas guideSlice(Cell cell); // 1 x 26

enum class ListIcon { folder, clip, generic, back };
Canvas listIcon(ListIcon kind, int width, int height);

Canvas scrollArrow(bool up);     // 13 x 7
Canvas checkBox(bool checked);   // 22 x 22
Canvas progressTrack(int width, int height);
Canvas progressFill(int width, int height);
Canvas cylonHead(int width, int height, bool headLeft);

// Screens.
enum class TitleIcon { help, settings, premium, brand };
Canvas titleBar(const Fonts& fonts, int width, int height, std::string_view text, TitleIcon icon);
Canvas footer(const Fonts& fonts, int width, int height);
Canvas wideButton(int width, int height);
// The purchase screen's pair: Preview on the left, Subscribe on the right.
// iconCentre is where the small glyph sits left of the label.
// `faceWidth` (0: the whole picture) leaves black columns at the right of a
// face that a layout places one pixel past the screen's edge; `sliceColumn`
// keeps the first column a full-height slice of the face.
Canvas actionButton(int width, int height, bool subscribe, bool focused, float iconCentre, int faceWidth = 0,
                    bool sliceColumn = false);
Canvas menuBackground(const Fonts& fonts, int width, int height);
Canvas menuFocus(int width, int height);
Canvas splash(const Fonts& fonts, int width, int height);
Canvas activityBackground(const Fonts& fonts, int width, int height, bool logo);

// The guide view's frame: eight pieces per layout (the mini layouts have no
// top pieces). Drawn in the view's coordinates so that pieces meet cleanly.
enum class FrameLayout { portrait, landscape, square240, square320, miniPortrait, miniLandscape };
enum class FramePiece { top, topAlpha, left, leftAlpha, right, rightAlpha, bottom, bottomAlpha };
Canvas framePiece(const Fonts& fonts, FrameLayout layout, FramePiece piece);

// The key colour of list icons, red 255, green 0, blue 252.
inline const Color listIconKey = hex(0xFF00FC);

} // namespace art
