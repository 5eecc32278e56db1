/*
 * Forwards a view's show, hide, toggle and isShown to the shared HTML viewer, looked up again on
 * each call, so a view that outlives the viewer does nothing instead of using a freed pointer.
 */
#include "Framework/ui/HTMLView.h"

#include "Framework/ui/HTMLViewer.h"

HTMLView::HTMLView()
{
    kind = KivoControlType::HTMLView;
    HTMLViewer::shared();
}

HTMLViewer* HTMLView::getViewer() const
{
    return HTMLViewer::existing();
}

void HTMLView::show()
{
    if (HTMLViewer* viewer = getViewer())
        viewer->show(width, height);
}

void HTMLView::hide()
{
    if (HTMLViewer* viewer = getViewer())
        viewer->hide();
}

void HTMLView::toggle()
{
    HTMLViewer* viewer = getViewer();
    if (!viewer)
        return;
    if (viewer->isShown())
        viewer->hide();
    else
        viewer->show(width, height);
}

bool HTMLView::isShown() const
{
    const HTMLViewer* viewer = getViewer();
    return viewer && viewer->isShown();
}
