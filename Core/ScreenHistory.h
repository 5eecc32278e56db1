#pragma once

#include "Framework/base/ScreenType.h"

#include <deque>

// The screens switched to since the last main-menu switch, used as a stack.
class ScreenHistory {
public:
    void push(ScreenType type) { entries.push_back(type); }
    // The top, removed; NoScreen when empty.
    ScreenType pop();
    // Removes the top (the screen shown now), then removes and answers the one
    // below it; NoScreen when there was none.
    ScreenType popPrevious();
    void clear() { entries.clear(); }
    std::size_t size() const { return entries.size(); }
    const std::deque<ScreenType>& list() const { return entries; }

private:
    std::deque<ScreenType> entries;
};
