#pragma once

#include "Framework/overlay/ActiveStyle.h"
#include "Framework/overlay/OverlayWindow.h"
#include "Framework/ui/Control.h"
#include "platform/core/Message.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Image;
class ProgressBar;
class TextBox;
enum class ImageType : std::int32_t;

// The now-playing strip over the lower part of the video: channel number,
// icon and name, the buffering bar, a message on a plain background, and on
// demand the mini guide. The video window lies over the application's
// drawing surface, so the strip owns a top-most child window of the main
// window, painted from an offscreen surface of its own. Its parts live in the
// parent container under unique names, placed relative to the strip's
// top-left corner, and are drawn only by the strip. UI thread only.
class ActivityZone : public Control {
public:
    static constexpr std::intptr_t kTapSource = 512;
    static constexpr const char* kWindowTitle = "ActivityZone";
    static constexpr long kDefaultMiniguideTimeoutMs = 15000;

    ActivityZone();
    ~ActivityZone() override;

    // False without a parent container or when a part cannot be made; no
    // window or offscreen leaves the strip created without a picture.
    bool create() override;
    // Draws into the offscreen surface, copies it into the window unless that
    // failed, then shows or hides the window by style. Draws nothing into `dc`.
    long render(DrawContext* dc, unsigned long bits) override;
    // Moves the window; the control keeps its own position.
    void setPosition(int x, int y, bool animated) override;

    void show();
    void hide(bool invisible);
    void markCurrent() { current = this; }
    void setStyle(ActiveStyle s) { style = s; }
    ActiveStyle getStyle() const { return style; }
    // The mini guide, drawn last over the rest while shown; the container owns
    // it. `highlight` moves its highlight to the current channel.
    void setGuideView(Control* view, std::function<void()> highlight = {});
    Control* getGuideView() const { return guideView; }
    void setMiniguideTimeout(long ms) { miniguideTimeout = ms; }
    long getMiniguideTimeout() const { return miniguideTimeout; }

    void setChannelNum(int n);
    // Null shows the generic icon, made once.
    void setChannelIcon(Image* icon);
    void setChannelDesc(const std::string& text);
    void setChannelDescOffset(int x);
    void setZoneText(const std::string& text);
    const std::string& getZoneText() const { return zoneText; }
    void setNoLogoBackground(bool on) { messageMode = on; }
    bool getNoLogoBackground() const { return messageMode; }
    bool getMessageActive() const { return messageShown; }
    void setMessageActive(bool on) { messageShown = on; }
    // Negative values are ignored.
    void setProgress(int percent);
    int getProgress() const { return progress; }
    bool getProgressActive() const;
    bool getMiniguideActive() const { return miniguideShown; }
    bool getActivityZoneActive() const;
    void setMiniguideActive(bool on);
    long setActivityTime();
    void setCurrentChannelActive();
    void setOnlyMiniGuideFlag(bool on) { onlyMiniGuide = on; }
    void setZoneTextCenterFlag(bool centred);
    void setIsRadio(bool on);
    // Song c, artist a, album b; only once radio mode made the rows.
    void setMetadata(const std::string& a, const std::string& b, const std::string& c);
    void showInteractions(const std::string& first, const std::string& second);
    void hideInteractions();
    bool setBackgroundImage(ImageType normal, ImageType noLogo);
    void renderOffscreen();

    // The mini guide's inactivity timer (a screen-local timer); `zone` is the strip.
    static void miniguideCallback(void* zone);
    static ActivityZone* getCurrent() { return current; }

    plat::WindowId getWindow() const { return overlay.id(); }
    plat::DrawContext* getOffscreenDC() const { return overlay.offscreenDC(); }
    Image* getChannelIcon() const { return channelIcon; }
    TextBox* getDescription() const { return description; }
    TextBox* getNumber() const { return number; }
    TextBox* getZoneTextBox() const { return zoneTextBox; }
    ProgressBar* getProgressBar() const { return progressBar; }
    Image* getBackground() const { return background; }
    Image* getNoLogoBackgroundImage() const { return noLogoBackground; }

private:
    static plat::LResult wndProc(plat::WindowId window, plat::MsgId message, plat::WParam wParam,
                                 plat::LParam lParam);
    long renderSelfWindow();
    void placeMetadata();

    static ActivityZone* current; // not owned

    // Parts: the container's.
    Image* background = nullptr;
    Image* noLogoBackground = nullptr;
    TextBox* zoneTextBox = nullptr;
    Image* channelIcon = nullptr;
    Image* genericIcon = nullptr;
    ProgressBar* progressBar = nullptr;
    TextBox* description = nullptr;
    TextBox* number = nullptr;
    Control* guideView = nullptr;
    std::function<void()> highlightCurrent;
    ActiveStyle style = ActiveStyle::WhileActive;
    long miniguideTimeout = kDefaultMiniguideTimeoutMs;
    bool messageMode = false;
    std::string zoneText;
    bool zoneTextCentred = false;
    bool previousCentred = false;
    std::array<Control*, 2> interactionButtons{};
    bool radio = false;
    std::array<TextBox*, 3> metadataLabels{};
    std::array<TextBox*, 3> metadataTexts{};
    OverlayWindow overlay;
    int progress = 0;
    bool miniguideShown = false;
    bool messageShown = false;
    std::uint32_t lastActivity = 0;
    std::uint32_t activityAtCheck = 0;
    bool onlyMiniGuide = false;
};
