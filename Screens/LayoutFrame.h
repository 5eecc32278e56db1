#pragma once

#include "skins/ImageType.h"

class Container;

// The title and footer pictures a layout shows at the top and bottom of its
// screen; the leaves give their names, pictures and the footer's place.
struct LayoutFrame {
    const char* titleName;
    ImageType title;
    const char* footerName;
    ImageType footer;
    int footerY;

    // Black background, the title at (0, 0) and the footer at `footerY`; all
    // belong to `owner`.
    bool makeFrame(Container* owner) const;
};
