/*
 * Pairs a top-most window with an offscreen surface: callers draw through offscreenDC(), and
 * present() copies the result into the window. The two are made independently in create(), so
 * either can exist without the other, and the methods check for what they need.
 */
#include "Framework/overlay/OverlayWindow.h"

#include "Framework/base/Utils.h"
#include "platform/window/WindowSystem.h"

void OverlayWindow::create(const char* title, plat::WindowProc proc, int x, int y, int width, int height)
{
    destroy();
    if (plat::WindowSystem* ws = plat::WindowSystem::current()) {
        plat::WindowParams spec;
        spec.kind = plat::WindowKind::TopMost;
        // The main window's class is named only if it is registered with the window system.
        spec.className = ws->isClassRegistered(Utils::kMainWindowTitle) ? Utils::kMainWindowTitle : "";
        spec.title = title;
        spec.rect = plat::Rect::fromSize(x, y, width, height);
        spec.visible = false;
        spec.proc = std::move(proc);
        window = ws->createWindow(std::move(spec));
    }
    // With an empty size nothing is replaced, so a surface from an earlier create() stays.
    if (width > 0 && height > 0) {
        offscreen = std::make_unique<plat::Surface>(width, height);
        dc = std::make_unique<plat::DrawContext>(*offscreen);
        dc->setBackgroundMode(plat::BackgroundMode::Transparent);
    }
}

void OverlayWindow::destroy()
{
    if (window != 0)
        if (plat::WindowSystem* ws = plat::WindowSystem::current())
            ws->destroyWindow(window);
    // Cleared even without a window system, so a second destroy() does nothing. The offscreen
    // surface is kept.
    window = 0;
}

void OverlayWindow::move(int x, int y, int width, int height)
{
    if (plat::WindowSystem* ws = plat::WindowSystem::current(); ws && window != 0)
        ws->moveWindow(window, plat::Rect::fromSize(x, y, width, height));
}

void OverlayWindow::show(bool on)
{
    if (plat::WindowSystem* ws = plat::WindowSystem::current(); ws && window != 0) {
        ws->showWindow(window, on);
        if (on)
            ws->raiseWindow(window);
    }
}

void OverlayWindow::present()
{
    plat::WindowSystem* ws = plat::WindowSystem::current();
    // The id is looked up at each call, and a window that is not found ends the copy quietly.
    plat::Window* target = ws && window != 0 ? ws->window(window) : nullptr;
    if (!target || !offscreen)
        return;
    plat::DrawContext windowDC(target->surface());
    windowDC.copy(*offscreen, 0, 0);
}
