#pragma once

#include "Framework/ui/Layout.h"
#include "skins/ImageType.h"

class CheckBox;
class SettingsScreen;

// The settings in one orientation: title, footer and one or two check
// boxes. The leaves give their geometry; a leaf without the full-screen
// option leaves that box null.
class SettingsScreenLayout : public Layout {
public:
    struct Box {
        const char* name; // null: no such box
        int x, y, width, height, tabIndex;
    };
    struct Parts {
        const char* titleName;
        ImageType title;
        const char* footerName;
        ImageType footer;
        int footerY;
        Box fullScreen;
        Box streaming;
    };

    SettingsScreenLayout(int width, int height) : Layout(width, height) {}

    // Focus on the box of the screen's focused option.
    void updateCheckBoxFocus();
    CheckBox* getFullScreenBox() const { return fullScreenBox; }
    CheckBox* getStreamingBox() const { return streamingBox; }
    int getOptionCount() const { return (fullScreenBox ? 1 : 0) + (streamingBox ? 1 : 0); }

protected:
    bool build(const Parts& parts);
    long draw(const Parts& parts, DrawContext* dc, unsigned long bits);
    void activate(bool on);
    SettingsScreen* settingsScreen();

    CheckBox* fullScreenBox = nullptr; // the owner's
    CheckBox* streamingBox = nullptr;  // the owner's
};
