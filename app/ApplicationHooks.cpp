/*
 * Keeps the process's single set of hooks, built on first use.
 */
#include "app/ApplicationHooks.h"

ApplicationHooks& applicationHooks()
{
    static ApplicationHooks hooks;
    return hooks;
}
