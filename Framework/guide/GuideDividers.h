#pragma once

#include <array>

class Container;
class Image;

// The six cell dividers of the guide grid's look, shared by the guide view
// and the purchase guide view.
class GuideDividers {
public:
    // Dark blue, light blue, dark grey, light grey, dark purple, light purple.
    using Set = std::array<Image*, 6>;

    // Makes them in `parent` under unique names; false when any cannot be made.
    static bool make(Container* parent, Set& out);
};
