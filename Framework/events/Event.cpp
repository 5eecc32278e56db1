/*
 * Keeps an event's arguments in the order they were added, making room for five more whenever the
 * list is full; a missing argument reads the same as a stored -1.
 */
#include "Framework/events/Event.h"

bool Event::addParam(std::intptr_t value)
{
    if (params.size() == params.capacity())
        params.reserve(params.capacity() + kGrowth);
    params.push_back(value);
    return true;
}

std::intptr_t Event::getParam(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= params.size())
        return -1;
    return params[static_cast<std::size_t>(index)];
}
