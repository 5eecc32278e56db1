/*
 * Restores a function and its argument from integers and queues them as a delayed callback.
 */
#include "Screens/HandlerActions.h"

#include "Framework/events/Callback.h"

bool HandlerActions::callLater(std::intptr_t function, std::intptr_t data)
{
    return Callback::addCallback(reinterpret_cast<CallbackFunction>(function), reinterpret_cast<void*>(data),
                                 kActionDelayMs);
}
