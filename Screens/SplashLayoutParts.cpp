/*
 * Creates and draws a splash picture and its progress bar through the layout's owner container.
 * The names given at creation are the ones used to find both controls when drawing.
 */
#include "Screens/SplashLayoutParts.h"

#include "Framework/ui/Container.h"
#include "Framework/ui/Layout.h"

bool SplashLayoutParts::create(Layout& layout) const
{
    Container* owner = layout.getOwner();
    if (!owner)
        return false;
    if (!Control::createImage(image, imageName, owner, nullptr))
        return false;
    return Control::createControl(KivoControlType::CylonProgressBar, progressName, progressX, progressY, progressWidth,
                                  progressHeight, owner, nullptr, -1) != nullptr;
}

long SplashLayoutParts::render(Layout& layout, plat::DrawContext* dc, unsigned long bits) const
{
    Container* owner = layout.getOwner();
    if (!dc || !owner)
        return -1;
    // The picture goes first so that the bar lands on top; its result feeds the bar's call.
    long result = owner->renderControl(imageName, dc, bits, 0);
    if (result < 0)
        return -1;
    result = owner->renderControl(progressName, progressX, progressY, dc, bits, result);
    return result < 0 ? -1 : result;
}
