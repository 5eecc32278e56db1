/*
 * Defines a global integer starting at 0 and a function returning 42.
 */
#include "Core/CCore.h"

int nCore = 0;

int fnCore()
{
    return 42;
}
