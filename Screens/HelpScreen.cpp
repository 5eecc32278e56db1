/*
 * Composes the help page for the current device and starts the welcome movie. The text is put
 * together once in create(), from fixed paragraphs and two stored properties, and the layouts read
 * it while they are built. The movie button calls a static function that asks the guide for the
 * address, wraps it in a temporary channel and switches to the streaming screen with it.
 */
#include "Screens/HelpScreen.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "Framework/guide/ChannelInfo.h"
#include "Framework/guide/Guide.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/Softkey.h"
#include "Screens/HelpScreen240x240Layout.h"
#include "Screens/HelpScreen240x320Layout.h"
#include "Screens/HelpScreen320x240Layout.h"
#include "Screens/HelpScreen320x320Layout.h"
#include "Screens/OrientationLayouts.h"
#include "Screens/ScreenSoftkey.h"

namespace {
constexpr const char* kSeparator = "\n\n";
constexpr int kWelcomeIconId = 8;

// This variant tells the reader to use the navigation keys and says nothing about typing a channel
// number.
constexpr const char* kIntroVogu =
    "WATCH TV ON YOUR PHONE\nScroll up/down using the navigation keys to see channel options, scroll right to see "
    "what's coming up. Select the channel or clip by pressing the enter key to begin viewing. Video quality and "
    "buffering will vary depending on network coverage.\n\nWhile watching video, press the up/down navigation keys "
    "to browse channel options without interrupting your viewing.  Purchase new channels by selecting channels "
    "shaded in blue.";
constexpr const char* kIntro =
    "WATCH TV ON YOUR PHONE\nScroll up/down for channel options, scroll right to see what's coming up.  Type in a "
    "channel number to jump directly to a channel.  Select the channel or clip to begin viewing.  Video quality and "
    "buffering will vary depending on network coverage.  Purchase new channels by selecting channels shaded in "
    "blue.";
constexpr const char* kFullScreen =
    "FULL SCREEN\nWhile watching video, select \"Full Screen\" from the Options menu. Please wait a few moments for "
    "the channel to tune in when switching into and out of full screen mode.  To exit full screen mode, tap the "
    "screen or hit any button.";
constexpr const char* kVolume =
    "VOLUME CONTROL\nAdjust the volume by using the left/right keys.  Select \"Mute\"/\"Unmute\" from the Options "
    "menu to toggle sound.";
} // namespace

bool HelpScreen::create()
{
    if (Softkey* bar = ScreenSoftkey::make(*this)) {
        ScreenSoftkey::addScreenItem(*bar, "Shortcuts", ScreenType::MainMenuScreen);
        ScreenSoftkey::addScreenItem(*bar, "Subscriptions", ScreenType::PremiumContentSubScreen);
        ScreenSoftkey::addScreenItem(*bar, "Settings", ScreenType::SettingsScreen);
        ScreenSoftkey::addEventItem(*bar, "Exit", Softkey::kRight, KivoEvent::Exit);
        ScreenSoftkey::addEventItem(*bar, "Done", Softkey::kLeft, KivoEvent::Back);
        bar->showMenu("Done", "Options");
    }
    // Runs whether or not a soft-key bar could be made, so the page has its text in either case.
    composeHelpText();
    return true;
}

void HelpScreen::composeHelpText()
{
    // Assignment rather than appending, so composing again starts afresh instead of doubling the
    // text. The device name must match exactly to get the special introduction.
    helpText = Utils::getDeviceName() == "VOGU100" ? kIntroVogu : kIntro;
    helpText += kSeparator;
    // Without full-screen support the paragraph and its separator are both left out, so no double
    // gap appears between the introduction and the volume section.
    if (Utils::doesFullscreen()) {
        helpText += kFullScreen;
        helpText += kSeparator;
    }
    helpText += kVolume;
    helpText += kSeparator;
    // Read at this moment; a property that changes later shows up only after the text is composed
    // again.
    helpText += "Release ID: " + PropertyManager::getProperty("RELEASEID") + kSeparator;
    helpText += "Customer ID: " + PropertyManager::getProperty("CID") + kSeparator;
}

Layout* HelpScreen::createLayout(OrientationType orientation)
{
    using Leaves = OrientationLayouts<HelpScreen240x320Layout, HelpScreen240x240Layout,
                                      HelpScreen320x240Layout, HelpScreen320x320Layout>;
    return Leaves::make(orientation);
}

// Static, because the button's handler calls it through a plain function pointer; the argument is
// not used.
void HelpScreen::handleWelcomeMovie(void*)
{
    std::string url;
    Guide::getWelcomeUrl(url, nullptr);
    if (url.empty())
        return; // the guide has asked for it; a later press plays it
    // Created only after the empty check, so the early return has nothing to release.
    auto* channel = new ChannelInfo; // passes with the switch to the streaming screen
    channel->channelId = 0;
    channel->description = "DravikTV Welcome Movie";
    channel->name = "Welcome Movie";
    channel->number = -1;
    channel->icon = ImageManager::getIcon(kWelcomeIconId);
    // The address is stored in the channel, so the local string may go out of scope while the
    // event is still waiting.
    channel->url = url;
    channel->vod = true;
    // The event carries the channel as a bare pointer, so every field has to be filled in before
    // it is posted, and the object must not be touched or deleted here afterwards.
    Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::StreamingScreen), channel);
}
