/*
 * Turns single facts about a stream into labelled lines and paints them in a window of its own.
 * The setters build a line and pass it to record(), which stores it by slot; setDiagnosticInfo()
 * then joins the lines and hands the text to the list of the zone in `current`. render() refreshes
 * the identifiers, draws the parts into the offscreen surface and copies that into the window, and
 * a paint message copies the same surface again. create() has to come before drawing, because it
 * makes the parts and the surface.
 */
#include "Framework/overlay/DiagnosticZone.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Font.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/ScrollText.h"
#include "Framework/ui/TextBox.h"

#include <algorithm>
#include <cstdio>

std::array<std::string, DiagnosticZone::kSlots> DiagnosticZone::diagnosticInfo;
std::array<bool, DiagnosticZone::kSlots> DiagnosticZone::diagnosticInfoRecoder{};
std::string DiagnosticZone::diagnosticContent;
std::unique_ptr<std::array<ImageType, 10>> DiagnosticZone::imageType;
// The zone that receives new text and answers paint messages: the one created last, unless
// markCurrent() picked another.
DiagnosticZone* DiagnosticZone::current = nullptr;
bool DiagnosticZone::diagnosticActive = false;

namespace {

constexpr std::intptr_t kTapSource = 512;
// The lists below are 55 pixels high, so at most three whole lines of 14 pixels fit (42) and a
// fourth would need 56.
constexpr int kLineStep = 14; // pixels per scroll step: one line of the list's font
// Slot numbers are also the display order, because setDiagnosticInfo() joins the lines from slot 0
// upwards. They index arrays of kSlots entries, so a new slot needs a larger kSlots as well.
constexpr int kUrl = 0, kSelected = 1, kAvailable = 2, kNetwork = 3, kBandwidth = 4, kCalculated = 5,
              kSession = 6, kUser = 7, kVendor = 8;

struct Placement {
    plat::Rect title;
    plat::Rect list;
};

// Title and list rectangles relative to the overlay. The square 320 layout
// and the rest follow the landscape one, whose width they share.
Placement placementFor(OrientationType o)
{
    switch (o) {
    case OrientationType::Portrait:
        return {plat::Rect::fromSize(85, 0, 200, 25), plat::Rect::fromSize(15, 30, 220, 55)};
    case OrientationType::Square:
        return {plat::Rect::fromSize(85, 0, 200, 25), plat::Rect::fromSize(15, 25, 220, 55)};
    default:
        return {plat::Rect::fromSize(120, 0, 200, 25), plat::Rect::fromSize(15, 20, 280, 55)};
    }
}

// A text of 31 characters stays as it is; one of 32 becomes 33, as 25 characters, a blank and the
// remaining 7.
std::string breakLong(std::string text)
{
    if (text.size() >= 32)
        text.insert(25, " ");
    return text;
}

} // namespace

DiagnosticZone::DiagnosticZone()
{
    kind = KivoControlType::DiagnosticZone;
    diagnosticInfoRecoder.fill(false);
}

DiagnosticZone::~DiagnosticZone()
{
    // The window goes first, while `current` and the members that its procedure reaches are still
    // in place.
    overlay.destroy();
    // The pictures are class-wide, so a zone created after this gets no scroll bar until
    // setScrollBarImage() is called again.
    imageType.reset();
    // Another zone may have become current since; its pointer must survive the end of this one.
    if (current == this)
        current = nullptr;
}

bool DiagnosticZone::create()
{
    Container* container = getParent();
    if (!container)
        return false;
    const Placement place = placementFor(Utils::getOrientation());

    Control* made = Control::createControl(KivoControlType::TextBox, Utils::uniqueName("diagnosticZoneTitle"),
                                           place.title.left, place.title.top, place.title.width(),
                                           place.title.height(), container, nullptr, -1);
    // The cast gives null when no control was made or it is of another kind. Drawing and text
    // updates test the pointer, so a missing part is simply left out.
    title = dynamic_cast<TextBox*>(made);
    if (title) {
        title->setFont("Verdana", 14, Font::kBold);
        title->setTextColor(255, 255, 255);
        title->setText("Diagnostics");
    }
    made = Control::createControl(KivoControlType::ScrollText, Utils::uniqueName("diagnosticZone"), place.list.left,
                                  place.list.top, place.list.width(), place.list.height(), container, nullptr, -1);
    scrollText = dynamic_cast<ScrollText*>(made);
    if (scrollText) {
        scrollText->setFont("Verdana", 14, Font::kBold);
        scrollText->setTextColor(255, 255, 255);
        scrollText->setVStep(kLineStep);
        // Without its pictures the bar cannot be drawn; the list still scrolls.
        scrollText->setScrollBarFlag(imageType != nullptr);
        if (imageType)
            scrollText->setScrollBarImage(imageType->data());
    }

    overlay.create(kWindowTitle, &DiagnosticZone::wndProc, getX(), getY(), getWidth(), getHeight());
    // Passing false hides just the window and leaves the control's own visibility as it was.
    hide(false);
    // Lines recorded earlier are not copied into the new list here. They arrive with the next
    // recorded line, at the latest when render() records the identifiers.
    current = this;
    return true;
}

long DiagnosticZone::render(DrawContext*, unsigned long bits)
{
    // Comes before the drawing so that changed identifiers are already in the list when it is
    // painted. The text goes to the current zone's list, which need not be this zone's.
    formatDiagnostics(Utils::getOrientation());
    const long result = renderSelf();
    // After a failed draw the surface may be half painted, so it is not copied and the window
    // keeps its last picture.
    if (result >= 0)
        renderOffscreen();
    // Showing also raises the window and marks the control visible; the other branch hides the
    // window but leaves the control's visibility alone.
    if (diagnosticActive)
        show();
    else
        overlay.show(false);
    (void)bits;
    return result;
}

long DiagnosticZone::renderSelf()
{
    plat::DrawContext* dc = overlay.offscreenDC();
    // There is no context until create() has run with a width and height above zero.
    if (!dc)
        return -1;
    // Cleared first: the parts draw with transparent backgrounds.
    dc->fillRect(dc->bounds(), 0);
    long result = 0;
    // The order of drawing is the stacking order: background, title, then list. A part that does
    // not exist is skipped, while one that fails ends the pass with -1.
    if (background && background->renderControl(dc, 0) < 0)
        return -1;
    if (title && title->renderControl(dc, 0) < 0)
        return -1;
    if (scrollText) {
        result = scrollText->renderControl(dc, 0);
        if (result < 0)
            return -1;
        // Focus is pulled back to the list on each successful draw, so another control on this
        // screen cannot keep it while the zone is being rendered.
        if (Screen* screen = getScreen(); screen && screen->getFocus() != scrollText)
            screen->setFocus(scrollText);
    }
    return result;
}

void DiagnosticZone::setPosition(int px, int py, bool)
{
    overlay.move(px, py, getWidth(), getHeight());
}

void DiagnosticZone::show()
{
    setVisibility(true);
    overlay.show(true);
}

void DiagnosticZone::hide(bool invisible)
{
    overlay.show(false);
    if (invisible)
        setVisibility(false);
}

void DiagnosticZone::markCurrent() { current = this; }

void DiagnosticZone::renderOffscreen()
{
    overlay.present();
}

bool DiagnosticZone::setBackgroundImg(ImageType type)
{
    Container* container = getParent();
    if (!container)
        return false;
    background = Control::createImage(type, Utils::uniqueName("DiagnosticZoneBg"), container, nullptr);
    if (!background)
        return false;
    // The picture is shifted upwards, so its top 180 rows in portrait, or 100 otherwise, lie above
    // the overlay's top edge.
    background->setPosition(0, Utils::getOrientation() == OrientationType::Portrait ? -180 : -100, false);
    return true;
}

void DiagnosticZone::setScrollBarImage(const ImageType* types)
{
    if (!types)
        return;
    if (!imageType)
        imageType = std::make_unique<std::array<ImageType, 10>>();
    // Ten entries are read whatever the caller has, so `types` must point to at least ten.
    // create() reads the result, so this call belongs before it.
    std::copy(types, types + 10, imageType->begin());
}

bool DiagnosticZone::getSetDiagnosticInfoFlag()
{
    return std::all_of(diagnosticInfoRecoder.begin(), diagnosticInfoRecoder.end(), [](bool b) { return b; });
}

void DiagnosticZone::setDiagnosticInfo()
{
    std::string content;
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string& line = diagnosticInfo[static_cast<std::size_t>(slot)];
        if (line.empty())
            continue;
        content += line;
        // The vendor line is last and gets no line break. Empty slots add neither text nor a
        // break, so slots 0 and 3 alone give two lines, each ending in a break.
        if (slot != kVendor)
            content += "\n";
    }
    // Stored before the zone is looked up, so getDiagnosticInfo() has the text even when no
    // overlay exists.
    diagnosticContent = content;
    DiagnosticZone* zone = current;
    if (!zone || !zone->scrollText || zone->scrollText->getText() == diagnosticContent)
        return;
    diagnosticContent += " ";
    zone->scrollText->setText(diagnosticContent);
    // Laid out at every change, so the list is drawn at its place even
    // before the overlay is first shown.
    zone->scrollText->setUpControl();
    // A redraw is requested only while the zone is switched on and the streaming screen is up;
    // elsewhere the new text waits for the next render.
    if (diagnosticActive && Utils::getCurrentScreen() == ScreenType::StreamingScreen)
        Events::postEvent(KivoEvent::Render);
}

// Each of the three setters at the end rebuilds the whole content, so one call here goes through
// setDiagnosticInfo() three times.
void DiagnosticZone::formatDiagnostics(OrientationType o)
{
    std::string uid = PropertyManager::getProperty("UID");
    std::string vuid = PropertyManager::getProperty("VUID");
    std::string session = Utils::getSessionID();
    if (o == OrientationType::Portrait || o == OrientationType::Square) {
        uid = breakLong(std::move(uid));
        vuid = breakLong(std::move(vuid));
        session = breakLong(std::move(session));
    }
    setUserID(uid);
    setVuid(vuid);
    setSessionID(session);
}

// The common end of the setters. `slot` is not checked and must lie between 0 and kSlots - 1. An
// empty value still counts as recorded, since the flag is set whatever the line holds.
void DiagnosticZone::record(int slot, std::string line)
{
    diagnosticInfo[static_cast<std::size_t>(slot)] = std::move(line);
    diagnosticInfoRecoder[static_cast<std::size_t>(slot)] = true;
    setDiagnosticInfo();
}

void DiagnosticZone::setCurrentURL(const std::string& url) { record(kUrl, "Current URL: " + url); }

void DiagnosticZone::setSelectBitRate(long rate) { record(kSelected, "Selected Bitrate: " + std::to_string(rate)); }

// Null leaves the slot and its flag untouched, while a count of zero records the bare label. The
// values 300 and 700 give "Available Bitrates: 300 700".
void DiagnosticZone::setAvailableBitrates(const int* values, int count)
{
    if (!values)
        return;
    std::string line = "Available Bitrates:";
    for (int i = 0; i < count; ++i)
        line += " " + std::to_string(values[i]);
    record(kAvailable, std::move(line));
}

void DiagnosticZone::setNetworkType(const std::string& type) { record(kNetwork, "Network Type: " + type); }

// Zero stands for a limit that is not known and is shown as "unknown"; other values are printed as
// they are.
void DiagnosticZone::setBandwidthLimitation(int limit)
{
    record(kBandwidth, "Bandwidth Limitation: " + (limit == 0 ? std::string("unknown") : std::to_string(limit)));
}

void DiagnosticZone::setCalculatedBitrate(long rate)
{
    record(kCalculated, "Calculated Bitrate: " + std::to_string(rate));
}

void DiagnosticZone::setSessionID(const std::string& id) { record(kSession, "Session ID: " + id); }
void DiagnosticZone::setUserID(const std::string& id) { record(kUser, "User ID: " + id); }
void DiagnosticZone::setVuid(const std::string& id) { record(kVendor, "Vender ID: " + id); }

// Clears the stored lines, flags and joined text, but not the list on screen, which keeps its text
// until the next line is recorded.
void DiagnosticZone::resetDiagnostics()
{
    for (auto& line : diagnosticInfo)
        line.clear();
    diagnosticInfoRecoder.fill(false);
    diagnosticContent.clear();
}

plat::LResult DiagnosticZone::wndProc(plat::WindowId, plat::MsgId message, plat::WParam wParam,
                                      plat::LParam lParam)
{
    switch (message) {
    case plat::msg::Paint:
        // The procedure is static and ignores the window id, so it finds its zone through
        // `current`, which may be null. Painting only copies the finished surface and draws no
        // part anew.
        if (current)
            current->renderOffscreen();
        break;
    case plat::msg::MouseMove:
        Events::postEvent(KivoEvent::StylusMove, wParam, lParam);
        break;
    case plat::msg::LButtonDown: {
        // The position is packed into one value, with x in the low word and y in the high word;
        // both are unpacked for the Tap event.
        const auto packed = static_cast<std::uintptr_t>(lParam);
        Events::postEvent(KivoEvent::Tap, static_cast<int>(plat::loWord(packed)), static_cast<int>(plat::hiWord(packed)),
                          kTapSource);
        break;
    }
    default:
        break;
    }
    return 0;
}
