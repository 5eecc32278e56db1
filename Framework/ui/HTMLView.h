#pragma once

#include "Framework/ui/Control.h"

class HTMLViewer;

// Lets a screen show the start page in the shared HTML viewer over the
// application's window, at the view's size, and hide it again. It draws
// nothing itself; destroying it leaves the shared viewer's window as it is.
// Whether the page is shown is the shared viewer's, so every view agrees.
class HTMLView : public Control {
public:
    // Makes the shared viewer when there is none yet.
    HTMLView();

    void show();
    void hide();
    // Hides the page when it is shown, shows it otherwise.
    void toggle();
    bool isShown() const;

    // The shared viewer (null once it was freed at shut-down); not owned.
    HTMLViewer* getViewer() const;
};
