#pragma once

#include "Framework/base/OrientationType.h"
#include "Framework/overlay/OverlayWindow.h"
#include "Framework/ui/Control.h"
#include "platform/core/Message.h"

#include <array>
#include <memory>
#include <string>

class ScrollText;
class TextBox;
enum class ImageType : std::int32_t;

// An overlay for field diagnostics of streaming: a titled, scrollable list of
// up to nine recorded lines (stream address, bit rates, network type,
// bandwidth limitation, identifiers). The lines are class-wide, so any part
// of the system can record one whether or not an overlay exists. Because the
// video window lies over the application's drawing surface, the overlay owns
// a top-most child window of the main window, painted from an offscreen
// surface of its own; its parts live in the parent container, placed
// relative to the overlay's top-left corner, and are drawn only by it. UI
// thread only.
class DiagnosticZone : public Control {
public:
    static constexpr int kSlots = 9;
    static constexpr const char* kWindowTitle = "KivoTVDiagnosticZone";

    DiagnosticZone();
    ~DiagnosticZone() override;

    // False only without a parent container; missing parts or no window
    // leave the overlay created without them.
    bool create() override;
    // Draws into the offscreen surface and copies it into the window; the
    // window is shown only while diagnosticActive. Draws nothing into `dc`.
    long render(DrawContext* dc, unsigned long bits) override;
    // Moves the window; the control keeps its own position.
    void setPosition(int x, int y, bool animated) override;

    void show();
    void hide(bool invisible);
    void markCurrent();
    void renderOffscreen();
    ScrollText* getScrollText() const { return scrollText; }
    TextBox* getTitle() const { return title; }
    bool setBackgroundImg(ImageType type);
    plat::WindowId getWindow() const { return overlay.id(); }
    // The offscreen surface's context (tests record what it draws).
    plat::DrawContext* getOffscreenDC() const { return overlay.offscreenDC(); }

    static DiagnosticZone* getCurrent() { return current; }
    static void setScrollBarImage(const ImageType* types);
    static void setDiagnosticActive(bool on) { diagnosticActive = on; }
    static bool getDiagnosticActive() { return diagnosticActive; }
    // True when all nine lines were recorded since the last clear.
    static bool getSetDiagnosticInfoFlag();
    static void clearDiagnosticInfoRecoder() { diagnosticInfoRecoder.fill(false); }
    // Rebuilds the content from the lines and gives it to the current overlay's list.
    static void setDiagnosticInfo();
    static std::string getDiagnosticInfo() { return diagnosticContent; }
    // Records the identifiers (settings UID and VUID, the session), with a
    // blank after the 25th character of long ones in the narrow orientations.
    static void formatDiagnostics(OrientationType o);

    static void setCurrentURL(const std::string& url);
    static void setSelectBitRate(long rate);
    static void setAvailableBitrates(const int* values, int count);
    static void setNetworkType(const std::string& type);
    static void setBandwidthLimitation(int limit);
    static void setCalculatedBitrate(long rate);
    static void setSessionID(const std::string& id);
    static void setUserID(const std::string& id);
    static void setVuid(const std::string& id);

    // Forgets every line (tests; the lines otherwise live for the process).
    static void resetDiagnostics();

    static bool diagnosticActive;

private:
    static void record(int slot, std::string line);
    static plat::LResult wndProc(plat::WindowId window, plat::MsgId message, plat::WParam wParam,
                                 plat::LParam lParam);
    long renderSelf();

    static std::array<std::string, kSlots> diagnosticInfo;
    static std::array<bool, kSlots> diagnosticInfoRecoder;
    static std::string diagnosticContent;
    static std::unique_ptr<std::array<ImageType, 10>> imageType;
    static DiagnosticZone* current; // not owned

    OverlayWindow overlay;
    Image* background = nullptr;   // the container's
    TextBox* title = nullptr;      // the container's
    ScrollText* scrollText = nullptr; // the container's
};
