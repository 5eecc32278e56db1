/*
 * Draws the strip into an offscreen surface, copies that into the strip's own window and decides
 * whether the window is up. create() builds the parts in the parent container and must succeed
 * before there is anything to draw. The setters mostly change a part or a flag, and the next
 * render() makes it visible. The mini guide closes through a timer that compares activity stamps.
 * Window messages arrive in a static procedure, which finds the strip through the shared `current`
 * pointer.
 */
#include "Framework/overlay/ActivityZone.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Font.h"
#include "Framework/ui/HorizontalPlacement.h"
#include "Framework/ui/Image.h"
#include "Framework/ui/ProgressBar.h"
#include "Framework/ui/Screen.h"
#include "Framework/ui/TextBox.h"
#include "Framework/ui/VerticalPlacement.h"
#include "skins/ImageType.h"

#include <algorithm>

// The window procedure has no instance argument, so it paints through this pointer; the last
// create() or markCurrent() wins.
ActivityZone* ActivityZone::current = nullptr;

namespace {

constexpr int kIconX = 22, kIconY = 3;
constexpr int kWideLayout = 320;

// Null when the control cannot be made or is not a TextBox, so callers must test the result.
TextBox* makeTextBox(const std::string& name, int x, int y, int w, int h, Container* container)
{
    return dynamic_cast<TextBox*>(
        Control::createControl(KivoControlType::TextBox, Utils::uniqueName(name), x, y, w, h, container, nullptr, -1));
}

std::uint32_t now32() { return static_cast<std::uint32_t>(Utils::getTime()); }

} // namespace

// The kind stays 0: handlers that look for a zone find it by name.
ActivityZone::ActivityZone() = default;

ActivityZone::~ActivityZone()
{
    // The timer holds a raw pointer to this strip and would otherwise fire on a destroyed object.
    Callback::cancelCallback(&ActivityZone::miniguideCallback, this);
    overlay.destroy();
    // Another strip may have become current since; its pointer must stay.
    if (current == this)
        current = nullptr;
}

bool ActivityZone::create()
{
    Container* container = getParent();
    if (!container)
        return false;
    // Only a width of exactly 320 picks the landscape images and the 240 wide name box; any other
    // width gets portrait and 160.
    const bool wide = container->getWidth() == kWideLayout;
    background = Control::createImage(wide ? ImageType::activityLandscape : ImageType::activityPortrait,
                                      Utils::uniqueName("ActivityZoneBg"), container, nullptr);
    noLogoBackground =
        Control::createImage(wide ? ImageType::activityAreaNoLogoLandscape : ImageType::activityAreaNoLogoPortrait,
                             Utils::uniqueName("ActivityZoneBgNoLogo"), container, nullptr);
    if (!background || !noLogoBackground)
        return false;

    description = makeTextBox("description", 60, 0, wide ? 240 : 160, 25, container);
    number = makeTextBox("num", 0, 0, 16, 26, container);
    progressBar = dynamic_cast<ProgressBar*>(Control::createControl(
        KivoControlType::ProgressBar, Utils::uniqueName("progress bar"), 0, 0, width, 0, container, nullptr, -1));
    if (!description || !number || !progressBar)
        return false;

    for (Image* bg : {background, noLogoBackground}) {
        bg->setScreenField(getScreen());
        bg->setPosition(0, 0, false);
    }
    // The bar was created with height 0, so the bottom edge is worked out from the height it
    // reports itself.
    progressBar->setPosition(0, height - progressBar->getHeight(), false);
    progressBar->setPercent(0);
    description->setAutoAdjust(true, false);
    description->setMargins(2, 5, 5, 0);
    number->setFont("Verdana", 10, Font::kBold);
    number->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);

    overlay.create(kWindowTitle, &ActivityZone::wndProc, x, y, width, height);
    // Starts with the window down and the progress at 0; the first render() decides whether to
    // show it.
    hide(false);
    current = this;

    zoneTextBox = makeTextBox("ActivityZoneTextBox", 0, 30, width, 50, container);
    if (!zoneTextBox)
        return false;
    zoneTextBox->setFont("Verdana", 15, 0);
    zoneTextBox->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    zoneTextBox->setTextColor(255, 255, 255);
    zoneTextBox->useMultipleLines(true);
    zoneTextBox->setScrollable(false, false);
    // Applies a text that setZoneText() stored before the box existed.
    zoneTextBox->setText(zoneText);
    return true;
}

long ActivityZone::render(DrawContext*, unsigned long)
{
    // Drawing comes before the style check because it updates messageShown, which
    // getActivityZoneActive() reads below. On failure the copy is skipped, but the window is still
    // shown or hidden.
    const long result = renderSelfWindow();
    if (result >= 0)
        renderOffscreen();
    switch (style) {
    case ActiveStyle::Always:
        show();
        break;
    // hide() also resets the progress. After setProgress(100), with no guide or message up, the
    // next render takes the window down and sets the progress back to 0.
    case ActiveStyle::WhileActive:
        if (getActivityZoneActive())
            show();
        else
            hide(false);
        break;
    }
    return result;
}

// Returns -1 without a surface or when a required part fails, which also leaves the later parts
// undrawn; otherwise the highest result of the parts drawn through `draw`.
long ActivityZone::renderSelfWindow()
{
    plat::DrawContext* dc = overlay.offscreenDC();
    if (!dc)
        return -1;
    long result = 0;
    // A missing part counts as drawn, so optional parts need no test at the call.
    auto draw = [&](Control* part) {
        if (!part)
            return true;
        const long r = part->renderControl(dc, 0);
        if (r < 0)
            return false;
        result = std::max(result, r);
        return true;
    };
    // With only the mini guide wanted, everything else is skipped and messageShown keeps its last
    // value.
    if (!onlyMiniGuide) {
        if (messageMode) {
            if (!draw(noLogoBackground) || !draw(zoneTextBox))
                return -1;
            messageShown = true;
        } else {
            if (!draw(background))
                return -1;
            messageShown = false;
        }
        if (channelIcon) {
            // Repeated at each render because setChannelIcon() puts the icon back at its normal
            // offset.
            if (radio)
                channelIcon->setPosition(0, 0, false);
            channelIcon->setScreenField(getScreen());
            if (!draw(channelIcon))
                return -1;
        }
        if (!draw(description))
            return -1;
        if (radio) {
            placeMetadata();
            for (std::size_t i = 0; i < metadataLabels.size(); ++i) {
                // A row that cannot be drawn does not cost the rest of the strip.
                if (metadataLabels[i])
                    metadataLabels[i]->renderControl(dc, 0);
                if (metadataTexts[i])
                    metadataTexts[i]->renderControl(dc, 0);
            }
        } else if (!draw(number)) {
            return -1;
        }
        for (Control* button : interactionButtons)
            if (!draw(button))
                return -1;
        if (progress > 0 && progress < 100)
            if (!draw(progressBar))
                return -1;
    }
    if (guideView && miniguideShown && !draw(guideView))
        return -1;
    return result;
}

// Spreads the rows evenly between the description and the bottom, or the first button if that is
// visible. Height 120, a description of 20 and three labels of 20 leave 40 free; divided by 4 that
// is a gap of 10, so the rows start at 30, 60 and 90.
void ActivityZone::placeMetadata()
{
    int freeHeight = height - (description ? description->getHeight() : 0);
    if (interactionButtons[0] && interactionButtons[0]->getVisibility())
        freeHeight -= interactionButtons[0]->getHeight();
    int rows = 0;
    for (TextBox* label : metadataLabels)
        if (label) {
            freeHeight -= label->getHeight();
            ++rows;
        }
    // One gap more than there are rows leaves space below the last one, and keeps the divisor
    // above zero without rows.
    const int gap = freeHeight / (1 + rows);
    int rowY = description ? description->getHeight() : 0;
    for (std::size_t i = 0; i < metadataLabels.size(); ++i) {
        if (!metadataLabels[i])
            continue;
        metadataLabels[i]->setPosition(10, rowY + gap, false);
        if (metadataTexts[i])
            metadataTexts[i]->setPosition(55, rowY + gap, false);
        rowY += gap + metadataLabels[i]->getHeight();
    }
}

// The window also takes the current width and height here; the third argument has no effect.
void ActivityZone::setPosition(int px, int py, bool)
{
    overlay.move(px, py, width, height);
}

void ActivityZone::show()
{
    setVisibility(true);
    overlay.show(true);
}

// Ends the mini guide and the progress too, so a later show() does not bring them back.
// `invisible` decides only whether the control's own visibility flag is cleared as well.
void ActivityZone::hide(bool invisible)
{
    progress = 0;
    if (progressBar)
        progressBar->setPercent(0);
    setMiniguideActive(false);
    if (invisible)
        setVisibility(false);
    overlay.show(false);
}

void ActivityZone::setGuideView(Control* view, std::function<void()> highlight)
{
    // Until a view is set, setMiniguideActive() does nothing. Leaving out `highlight` clears the
    // earlier one.
    guideView = view;
    highlightCurrent = std::move(highlight);
}

void ActivityZone::setChannelNum(int n)
{
    if (number)
        number->setText(n > 0 ? std::to_string(n) : std::string());
}

void ActivityZone::setChannelIcon(Image* icon)
{
    // If the generic icon cannot be made, channelIcon becomes null and is skipped in drawing; the
    // next null call tries again.
    if (!icon) {
        if (!genericIcon)
            genericIcon = Control::createImage(ImageType::iconGeneric, Utils::uniqueName("iconGeneric"), getParent(),
                                               nullptr);
        icon = genericIcon;
    }
    channelIcon = icon;
    if (channelIcon)
        channelIcon->setPosition(kIconX, kIconY, false);
}

void ActivityZone::setChannelDesc(const std::string& text)
{
    if (description)
        description->setText(text);
}

void ActivityZone::setChannelDescOffset(int px)
{
    if (description)
        description->setPosition(px, 0, false);
}

void ActivityZone::setZoneText(const std::string& text)
{
    // Kept even without a box, so that create() can apply it.
    zoneText = text;
    if (zoneTextBox)
        zoneTextBox->setText(text);
}

void ActivityZone::setProgress(int percent)
{
    if (percent < 0)
        return;
    progress = percent;
    if (progressBar)
        progressBar->setPercent(percent);
}

// Only 1 to 99 count as running, the same range in which the bar is drawn; 0 and 100 both mean
// idle.
bool ActivityZone::getProgressActive() const { return !onlyMiniGuide && progress > 0 && progress < 100; }

bool ActivityZone::getActivityZoneActive() const { return getProgressActive() || miniguideShown || messageShown; }

// Switching on again restarts the full timeout. Switching off leaves a pending timer in place,
// which then finds the guide already hidden.
void ActivityZone::setMiniguideActive(bool on)
{
    if (!guideView)
        return;
    if (on) {
        miniguideShown = true;
        // Equal stamps mean no activity yet; setActivityTime() makes them differ, and the timer
        // looks for that.
        lastActivity = activityAtCheck = now32();
        // Cancelled first so that two timers never run for the same opening.
        Callback::cancelCallback(&ActivityZone::miniguideCallback, this);
        Callback::addCallback(&ActivityZone::miniguideCallback, this,
                              static_cast<unsigned>(std::max(0L, miniguideTimeout)));
        guideView->setVisibility(true);
    } else {
        miniguideShown = false;
        guideView->setVisibility(false);
    }
}

// Leaves the timer alone: miniguideCallback() reads the new stamp when it fires and extends the
// wait then.
long ActivityZone::setActivityTime()
{
    lastActivity = now32();
    return static_cast<long>(lastActivity);
}

void ActivityZone::setCurrentChannelActive()
{
    if (guideView && highlightCurrent)
        highlightCurrent();
}

// Closes the guide, or waits on if there was activity since the last check. With a timeout of
// 15000, opening at 0 and activity at 10000, it fires at 15000, finds 5000 idle and waits 10000
// more; at 25000, without newer activity, it closes.
void ActivityZone::miniguideCallback(void* data)
{
    auto* zone = static_cast<ActivityZone*>(data);
    if (!zone)
        return;
    // Unsigned difference: right across the tick's wrap.
    const std::uint32_t idle = now32() - zone->lastActivity;
    if (zone->lastActivity != zone->activityAtCheck && idle < static_cast<std::uint32_t>(zone->miniguideTimeout)) {
        const auto wait = static_cast<std::uint32_t>(zone->miniguideTimeout) - idle;
        // Marks this activity as counted, so the next run extends the wait only for a newer one.
        zone->activityAtCheck = zone->lastActivity;
        Callback::addCallback(&ActivityZone::miniguideCallback, zone, wait);
        return;
    }
    zone->setMiniguideActive(false);
    // Closing only changes flags; this render redraws the strip without the guide and may take the
    // window down.
    Events::postEvent(KivoEvent::Render);
}

void ActivityZone::setZoneTextCenterFlag(bool centred)
{
    zoneTextCentred = centred;
    // Centred text is kept on a single line; the box is touched only when the setting changes.
    if (centred != previousCentred && zoneTextBox)
        zoneTextBox->useMultipleLines(!centred);
    previousCentred = centred;
}

void ActivityZone::setIsRadio(bool on)
{
    // Switching off keeps the rows for later use; they are just no longer drawn.
    radio = on;
    if (!on)
        return;
    Container* container = getParent();
    static constexpr const char* kLabels[] = {"Song", "Artist", "Album"};
    // Rows are made once, so a repeated call fills in only those still missing. Their positions
    // here are provisional, as placeMetadata() moves them before each drawing.
    for (std::size_t i = 0; i < metadataLabels.size(); ++i) {
        if (!metadataLabels[i]) {
            if (TextBox* label = makeTextBox("metadataLabel" + std::to_string(i + 1), 0, 20, 40, 20, container)) {
                label->setText(kLabels[i]);
                label->setTextColor(255, 173, 0);
                label->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Right);
                label->setFont("Verdana", 16, Font::kBold);
                metadataLabels[i] = label;
            }
        }
        if (!metadataTexts[i]) {
            if (TextBox* text = makeTextBox("metadataText" + std::to_string(i + 1), 45, 20, width - 60, 20, container)) {
                text->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Left);
                text->useMarquee(true, 5000);
                metadataTexts[i] = text;
            }
        }
    }
    // placeMetadata() starts the rows below this box, so its height of 20 sets where they begin.
    if (description) {
        description->setPosition(0, 0, false);
        description->setDimensions(width, 20);
        description->setMargins(0, 0, 0, 0);
        description->setPlacement(VerticalPlacement::Center, HorizontalPlacement::Center);
    }
}

void ActivityZone::setMetadata(const std::string& a, const std::string& b, const std::string& c)
{
    // Must follow the order of kLabels in setIsRadio(), since both are matched by index.
    const std::string* values[] = {&c, &a, &b};
    for (std::size_t i = 0; i < metadataTexts.size(); ++i)
        if (metadataTexts[i])
            metadataTexts[i]->setText(*values[i]);
}

void ActivityZone::showInteractions(const std::string& first, const std::string& second)
{
    const std::string* labels[] = {&first, &second};
    for (std::size_t i = 0; i < interactionButtons.size(); ++i) {
        if (!interactionButtons[i])
            continue;
        // A button that is not a TextBox is made visible but gets no new text.
        if (auto* box = dynamic_cast<TextBox*>(interactionButtons[i]))
            box->setText(*labels[i]);
        interactionButtons[i]->setVisibility(true);
    }
}

// Hiding the first button also gives its height back to the metadata rows at the next render.
void ActivityZone::hideInteractions()
{
    for (Control* button : interactionButtons)
        if (button)
            button->setVisibility(false);
}

bool ActivityZone::setBackgroundImage(ImageType normal, ImageType noLogo)
{
    Container* container = getParent();
    if (!container)
        return false;
    // Both images are made before either pointer changes, so a failure leaves the old pair in use.
    Image* bg = Control::createImage(normal, Utils::uniqueName("ActivityZoneBg"), container, nullptr);
    Image* plain = Control::createImage(noLogo, Utils::uniqueName("ActivityZoneBgNoLogo"), container, nullptr);
    if (!bg || !plain)
        return false;
    for (Image* image : {bg, plain}) {
        image->setScreenField(getScreen());
        image->setPosition(0, 0, false);
    }
    background = bg;
    noLogoBackground = plain;
    return true;
}

void ActivityZone::renderOffscreen()
{
    // Copies the last finished picture without redrawing any part, which is enough to answer a
    // paint message.
    overlay.present();
}

plat::LResult ActivityZone::wndProc(plat::WindowId, plat::MsgId message, plat::WParam, plat::LParam lParam)
{
    switch (message) {
    case plat::msg::Paint:
        if (current)
            current->renderOffscreen();
        break;
    case plat::msg::LButtonDown: {
        // The low word is x and the high word y, relative to this window: 0x001E0064 gives x 100
        // and y 30.
        const auto packed = static_cast<std::uintptr_t>(lParam);
        Events::postEvent(KivoEvent::Tap, static_cast<int>(plat::loWord(packed)),
                          static_cast<int>(plat::hiWord(packed)), kTapSource);
        break;
    }
    default:
        break;
    }
    return 0;
}
