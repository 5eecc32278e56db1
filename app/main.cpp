/*
 * Installs the application first, then runs the shell for the exit code.
 */
#include "app/Application.h"
#include "app/Shell.h"

int main()
{
    installApplication();
    return appMain();
}
