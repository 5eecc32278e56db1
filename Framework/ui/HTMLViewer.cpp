/*
 * Creates the HTML pane window once, hidden, and later sizes, loads, shows and hides it. The shown
 * flag is kept apart from the window, so it follows show and hide even when no window could be
 * made.
 */
#include "Framework/ui/HTMLViewer.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "platform/shell/HtmlPane.h"
#include "platform/shell/UrlOpener.h"

#include <new>

std::unique_ptr<HTMLViewer> HTMLViewer::sharedViewer;

HTMLViewer::HTMLViewer(void* instance, plat::WindowId parent)
{
    init(instance, parent); // a failed init leaves the viewer without a window
}

// Defined here, where HtmlPane is a complete type: the unique_ptr member needs that to delete the
// window.
HTMLViewer::~HTMLViewer() = default;

bool HTMLViewer::init(void*, plat::WindowId parent)
{
    if (!plat::HtmlPane::initialize())
        return false;
    window = plat::HtmlPane::create(parent);
    if (!window)
        return false;
    window->hide();
    return true;
}

HTMLViewer* HTMLViewer::shared()
{
    if (!sharedViewer)
        sharedViewer.reset(new (std::nothrow) HTMLViewer(Utils::getInstance(), Utils::getMainWindow()));
    return sharedViewer.get();
}

void HTMLViewer::cleanup()
{
    sharedViewer.reset();
}

std::string HTMLViewer::startPage()
{
    const std::string configured = PropertyManager::getProperty(kStartPageSetting);
    // A setting that isAllowed refuses falls back to the built-in page, so navigate gets either an
    // accepted address or the constant.
    return plat::UrlOpener::isAllowed(configured) ? configured : std::string(kDefaultStartPage);
}

void HTMLViewer::show(int w, int h)
{
    shown = true;
    if (!window)
        return;
    // The corner of the main window's client area, whatever the view's own position.
    window->move(plat::Rect::fromSize(0, 0, w, h));
    window->navigate(startPage());
    window->show();
    window->focus();
}

void HTMLViewer::hide()
{
    shown = false;
    if (window)
        window->hide();
}
