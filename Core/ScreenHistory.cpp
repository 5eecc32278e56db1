/*
 * Takes screens off the back of the deque, answering NoScreen on an empty one so that callers need
 * no size check.
 */
#include "Core/ScreenHistory.h"

ScreenType ScreenHistory::pop()
{
    if (entries.empty())
        return ScreenType::NoScreen;
    const ScreenType top = entries.back();
    entries.pop_back();
    return top;
}

ScreenType ScreenHistory::popPrevious()
{
    if (entries.empty())
        return ScreenType::NoScreen;
    entries.pop_back();
    return pop();
}
