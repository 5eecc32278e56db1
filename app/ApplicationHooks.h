#pragma once

#include "app/TimeFunctions.h"
#include "platform/core/Message.h"

#include <functional>

// What the executable hands the application when it starts it.
struct StartContext {
    plat::WindowId window = 0;
    EpochFunction epoch = nullptr;         // for the Framework's epoch time
    LocalTimeFunction localTime = nullptr; // for the Framework's local time
};

// Where the application object plugs into the executable's shell. Until it
// is wired in these do nothing and succeed, and every message takes the
// default handling; tests replace them.
struct ApplicationHooks {
    // Makes the application, gives it the window and the time functions and
    // starts it. False ends the process before the loop.
    std::function<bool(const StartContext&)> start = [](const StartContext&) { return true; };
    // After a successful start and the window's first picture: the session
    // check (a run that did not end cleanly clears the guide cache) and the
    // running mark.
    std::function<void()> sessionCheck = [] {};
    // Posts the first screen; runs after the window is shown, before the loop.
    std::function<void()> postFirstScreen = [] {};
    // Every message the window procedure does not handle itself; true when handled.
    std::function<bool(plat::WindowId, plat::MsgId, plat::WParam, plat::LParam)> handleEvent =
        [](plat::WindowId, plat::MsgId, plat::WParam, plat::LParam) { return false; };
    // The orderly end, once, before the loop is told to quit: the first-run
    // flag, the session mark, the application's shut-down and deletion.
    std::function<void()> shutDown = [] {};
};

ApplicationHooks& applicationHooks();
