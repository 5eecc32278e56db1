#pragma once

#include "Framework/ui/Control.h"
#include "platform/core/Message.h"

#include <memory>
#include <string>

namespace plat {
class HtmlPane;
}

// The one wrapper of the HTML pane window, shared by every HTMLView and made
// by the first of them. It shows the start page in a window over the
// top-left corner of the main window's client area, and hides it. It also
// keeps whether the page is shown, for all views at once. Never drawn or
// placed in a container.
class HTMLViewer : public Control {
public:
    // The setting naming the start page; without a usable one the built-in page is shown.
    static constexpr const char* kStartPageSetting = "HTMLStartPage";
    static constexpr const char* kDefaultStartPage = "https://www.draviktv.example/";

    ~HTMLViewer() override;

    // Sizes the window to width x height at the corner, loads the start page
    // again, shows the window and gives it the keyboard focus.
    void show(int width, int height);
    void hide();
    bool isShown() const { return shown; }
    // Null when the window could not be made.
    plat::HtmlPane* getWindow() const { return window.get(); }

    // The shared viewer; made on the first call with the application's
    // instance and main window (null only when it cannot be allocated).
    static HTMLViewer* shared();
    // The shared viewer when there is one, without making it.
    static HTMLViewer* existing() { return sharedViewer.get(); }
    // Frees the shared viewer and its window (shut-down and tests).
    static void cleanup();
    // The start page: the setting when it is an absolute web address, else the built-in one.
    static std::string startPage();

private:
    HTMLViewer(void* instance, plat::WindowId parent);
    bool init(void* instance, plat::WindowId parent);

    std::unique_ptr<plat::HtmlPane> window;
    bool shown = false;

    static std::unique_ptr<HTMLViewer> sharedViewer;
};
