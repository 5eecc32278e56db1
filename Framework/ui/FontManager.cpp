#include "Framework/ui/FontManager.h"

std::unique_ptr<FontManager> FontManager::manager;

bool FontManager::init(plat::WindowId window)
{
    // A second call keeps the first manager: its default font may be held by widgets.
    if (manager)
        return manager->window != 0;
    manager.reset(new FontManager(window));
    return window != 0;
}

void FontManager::cleanup()
{
    manager.reset();
}

Font* FontManager::getFont(const std::string& face, int size, int flags)
{
    return manager ? manager->createFont(face, size, flags) : nullptr;
}

Font* FontManager::createFont(const std::string& face, int size, int flags)
{
    auto font = std::make_unique<Font>();
    if (!font->create(face, size, flags, window))
        return nullptr;
    return font.release(); // the caller owns it
}

Font* FontManager::getDefaultFont()
{
    if (!manager)
        return nullptr;
    if (!manager->defaultFont)
        manager->defaultFont.reset(getFont("Verdana", 16, 0));
    return manager->defaultFont.get();
}
