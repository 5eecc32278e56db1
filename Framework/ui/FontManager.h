#pragma once

#include "Framework/ui/Font.h"

#include <memory>
#include <string>

// Makes fonts for the widgets and keeps the one default font ("Verdana", 16,
// plain), which belongs to the manager until cleanup: widgets that fall back
// to it hold it without owning it. UI thread only.
class FontManager {
public:
    // True when the manager was made and the window is not 0.
    static bool init(plat::WindowId window);
    static void cleanup();

    // A new font the caller owns; null without manager or when it cannot be made.
    static Font* getFont(const std::string& face, int size, int flags);
    // The manager's default font, made on first use (tried again after a failure).
    static Font* getDefaultFont();

    Font* createFont(const std::string& face, int size, int flags);

private:
    explicit FontManager(plat::WindowId window) : window(window) {}

    plat::WindowId window = 0;
    std::unique_ptr<Font> defaultFont;

    static std::unique_ptr<FontManager> manager;
};
