#pragma once

#include "platform/core/AcceleratorTable.h"
#include "platform/core/Message.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/WindowSystem.h"

#include <cstdint>
#include <string>

// The executable: one copy per application folder, the main window, the
// message loop and the orderly end when the window is closed.

inline constexpr const char* kWindowClassName = "DravikTV";
inline constexpr const char* kWindowTitle = "DravikTV";
inline constexpr std::uint16_t kCommandCtrlA = 503;
inline constexpr std::uint16_t kCommandCtrlQ = 501;

// The process: answers its exit code. Every failure before the loop ends
// with 0, as does a second copy; an environment value the window system
// cannot start with ends it with 2 before anything is made.
int appMain();

// Single-instance check (a second copy activates the first and answers
// false), window class and main window, application start, session check,
// window shown. False: the process ends without a loop.
bool initInstance(plat::WindowSystem& windows, plat::SingleInstance& instance);

// The class atom; 0 on failure.
std::uint16_t registerWindowClass(plat::WindowSystem& windows, const std::string& className);

plat::LResult mainWndProc(plat::WindowId window, plat::MsgId message, plat::WParam wParam, plat::LParam lParam);

// Ctrl+A gives command 503, Ctrl+Q command 501.
plat::AcceleratorTable acceleratorTable();

// Runs until the quit message; answers its code.
int runMessageLoop(const plat::AcceleratorTable& table);

plat::WindowId mainWindow();

// Tests: forget the module state of a previous run.
void resetShell();
