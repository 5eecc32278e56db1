#pragma once

#include "Framework/base/OrientationType.h"
#include "Framework/ui/Layout.h"

#include <new>

// A screen's four layout leaves, one per layout family, and the one switch
// that makes the leaf of an orientation: null for any other value, and when
// the layout cannot be made. The caller owns what it gets (Screen keeps it).
template <class Portrait, class Square, class Landscape, class Square320>
struct OrientationLayouts {
    static Layout* make(OrientationType orientation)
    {
        switch (orientation) {
        case OrientationType::Portrait:
            return new (std::nothrow) Portrait;
        case OrientationType::Square:
            return new (std::nothrow) Square;
        case OrientationType::Landscape:
            return new (std::nothrow) Landscape;
        case OrientationType::Square320:
            return new (std::nothrow) Square320;
        default:
            return nullptr;
        }
    }
};
