#include "Framework/ui/Container.h"
#include "Framework/ui/Control.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ImageManager.h"

Image* Control::createImage(ImageType type, const std::string& name, Container* container, EventHandler* handler)
{
    // The handler is ours from here on, so no failure path leaks it.
    std::unique_ptr<EventHandler> ownedHandler(handler);
    if (!container)
        return nullptr;
    std::unique_ptr<Image> image = ImageManager::getImage(type);
    if (!image)
        return nullptr;
    image->setName(name);
    if (!container->addControl(image.get()))
        return nullptr;
    Image* made = image.release(); // the container owns it now
    if (ownedHandler) {
        ownedHandler->control = made;
        made->setEventHandler(std::move(ownedHandler));
    }
    return made;
}
