/*
 * Builds the mini guide, strip and player of a streaming layout and keeps them in step with the
 * current channel. Each frame refreshes the channel and its stream address, applies the mute flag,
 * draws the player and then the strip, and finally asks for playback. The screen object holds the
 * muted and paused flags, which pause, resume and volume calls change and the next frame reads.
 * build must succeed before the control pointers are of use, and most methods check them for null.
 */
#include "Screens/StreamingScreenLayout.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/guide/ChannelInfo.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideView.h"
#include "Framework/overlay/ActivityZone.h"
#include "Framework/ui/Container.h"
#include "Player/Player.h"
#include "Screens/ActivityZoneHandler.h"
#include "Screens/GuideViewHandler.h"
#include "Screens/PlayerHandler.h"
#include "Screens/StreamingScreen.h"
#include "Screens/StreamingScreenLayoutHandler.h"
#include "skins/ImageType.h"

#include <algorithm>
#include <memory>

namespace {

// Named, entered in `container`, sized, placed, created and given its handler,
// the steps of the control factory, for the kinds made here by class.
template <typename T>
T* makeControl(const std::string& name, const StreamingScreenLayout::Rect& r, Container* container,
               EventHandler* handler)
{
    // Owned from the first line, so the handler is freed on each early return.
    std::unique_ptr<EventHandler> ownedHandler(handler);
    auto made = std::make_unique<T>();
    made->setName(name);
    T* control = made.get();
    // Until the container accepts the control, the local pointer still owns it and deletes it on
    // failure. Once accepted it belongs to the container, so a failed create() below returns null
    // but leaves the control there.
    if (!container || !container->addControl(control))
        return nullptr;
    made.release(); // the container owns it now
    control->setDimensions(r.w, r.h);
    control->setPosition(r.x, r.y, false);
    if (!control->create())
        return nullptr;
    control->setCreated(true);
    if (ownedHandler) {
        // The back pointer is set before the move, which empties ownedHandler.
        ownedHandler->control = control;
        control->setEventHandler(std::move(ownedHandler));
    }
    return control;
}

// Sets the grid measures to fit the mini guide's rectangle. Variants 1 and 2 differ only in their
// icon offsets.
void configureMiniGuide(GuideView& view, int variant)
{
    using IT = ImageType;
    view.setMini(true);
    if (variant == 0) {
        view.setGridSize(2, 3);
        view.setRowDimensions(57, 0, 172, 26);
        view.setIconDimensions(31, 21);
        view.setIconOffsets(20, 23, 26, -1, -1, -1);
        view.setFrame(IT::frameLeftMini, IT::frameLeftMiniAlpha, IT::frameRightMini, IT::frameRightMiniAlpha,
                      IT::frameTop, IT::frameTopAlpha, IT::frameBottomMini, IT::frameBottomMiniAlpha);
        // The two arrows share the bottom edge: 120 + 120 fills the width of 240, and 78 + 10 ends
        // at the height of 88.
        view.setLeftArrowDimensions(0, 78, 120, 10);
        view.setRightArrowDimensions(120, 78, 120, 10);
        view.setUpArrowDimensions(229, 0, 11, 38);
        view.setDownArrowDimensions(229, 38, 11, 38);
    } else {
        view.setGridSize(3, 3);
        view.setRowDimensions(59, 0, 252, 26);
        view.setIconDimensions(33, 21);
        if (variant == 1)
            view.setIconOffsets(22, 22, 24, -1, -1, -1);
        else
            view.setIconOffsets(19, 22, 25, -1, -1, -1);
        view.setFrame(IT::frameLeftMiniLand, IT::frameLeftMiniAlphaLand, IT::frameRightMiniLand,
                      IT::frameRightMiniAlphaLand, IT::frameTopLand, IT::frameTopAlphaLand, IT::frameBottomMiniLand,
                      IT::frameBottomMiniAlphaLand);
        view.setLeftArrowDimensions(0, 78, 160, 11);
        view.setRightArrowDimensions(160, 78, 160, 11);
        view.setUpArrowDimensions(309, 0, 11, 49);
        view.setDownArrowDimensions(309, 38, 11, 49);
    }
    view.setChannelWidth(18);
}

} // namespace

StreamingScreen* StreamingScreenLayout::getStreamingScreen() const
{
    return dynamic_cast<StreamingScreen*>(getScreenField());
}

// Stops at the first failure and returns false; controls already added stay in the container. The
// same Parts must later go to draw, which finds the player and strip by these names.
bool StreamingScreenLayout::build(const Parts& parts)
{
    Container* container = getOwner();
    if (!container)
        return false;
    container->setBackgroundColor(0, 0, 0);
    auto handler = std::make_unique<StreamingScreenLayoutHandler>();
    handler->control = this;
    if (!setEventHandler(std::move(handler)))
        return false;

    // Made before the strip, because the strip is given a pointer to it.
    miniGuide = makeControl<GuideView>(parts.miniGuide, parts.miniGuideRect, container, new GuideViewHandler);
    if (!miniGuide)
        return false;
    configureMiniGuide(*miniGuide, parts.miniGuideVariant);
    miniGuide->setVisibility(false);

    zone = makeControl<ActivityZone>(parts.zone, parts.zoneRect, container, new ActivityZoneHandler);
    if (!zone)
        return false;
    zone->setChannelDescOffset(60);
    // Copied to a local so that the callback holds the guide pointer itself and not this layout;
    // the guide must therefore outlive the callback's use.
    GuideView* view = miniGuide;
    zone->setGuideView(view, [view] { view->highlightCurrentChannel(); });
    zone->setMiniguideTimeout(5000);
    zone->setStyle(parts.zoneAlwaysShown ? ActiveStyle::Always : ActiveStyle::WhileActive);

    const Rect& p = parts.playerRect;
    player = Player::createPlayer(parts.player, p.x, p.y, p.w, p.h, container, new PlayerHandler);
    return player != nullptr;
}

// Returns null until the screen has settled its channel, or when there is none; the strip and the
// stream address then keep their earlier values.
ChannelInfo* StreamingScreenLayout::getChannelInfo()
{
    StreamingScreen* screen = getStreamingScreen();
    if (!screen || !screen->isChannelInfoFinalized())
        return nullptr;
    // A channel set on the screen takes precedence over the guide's current one.
    ChannelInfo* channel = screen->getStaticChannelInfo();
    if (!channel)
        channel = Guide::getCurrentChannel(false);
    if (!channel)
        return nullptr;
    if (zone) {
        zone->setChannelNum(channel->number);
        zone->setChannelIcon(channel->icon);
        zone->setChannelDesc(channel->name);
        if (channel->vod)
            zone->setMiniguideActive(false);
    }
    // A channel without an address clears the stored one, which makes draw show progress instead
    // of playing.
    streamAddress = channel->url.empty() ? std::string() : formatURL(channel->url);
    return channel;
}

void StreamingScreenLayout::pausePlay()
{
    // The flag is needed as well as the stop, since the next draw would otherwise start the stream
    // again.
    if (StreamingScreen* screen = getStreamingScreen())
        screen->setPlaybackPaused(true);
    if (player)
        Player::stop();
}

void StreamingScreenLayout::resumePlay()
{
    // Cleared even if the strip or player is absent, so that drawing is no longer held back.
    if (StreamingScreen* screen = getStreamingScreen())
        screen->setPlaybackPaused(false);
    if (!zone || !player)
        return;
    zone->setProgress(0);
    if (!streamAddress.empty())
        Player::play(streamAddress);
}

void StreamingScreenLayout::setPlayerMuteState()
{
    // Run on every frame, so the screen's flag decides and a change made through
    // setScreenMuteState reaches the player at the next draw.
    if (StreamingScreen* screen = getStreamingScreen(); screen && player)
        Player::muteVolume(screen->isMuted());
}

void StreamingScreenLayout::setScreenMuteState(bool muted)
{
    if (StreamingScreen* screen = getStreamingScreen())
        screen->setMuted(muted);
}

void StreamingScreenLayout::increaseVolume()
{
    // At full volume the call does nothing at all, so a muted screen stays muted. Below it, a
    // volume step also clears the mute flag.
    if (!player || Player::getVolume() == 100)
        return;
    Player::increaseVolume();
    if (StreamingScreen* screen = getStreamingScreen())
        screen->setMuted(false);
}

void StreamingScreenLayout::reduceVolume()
{
    // At zero the mute flag is likewise left as it is.
    if (!player || Player::getVolume() == 0)
        return;
    Player::decreaseVolume();
    if (StreamingScreen* screen = getStreamingScreen())
        screen->setMuted(false);
}

bool StreamingScreenLayout::isActivityZoneActive() const { return zone && zone->getActivityZoneActive(); }

bool StreamingScreenLayout::isBuffering() const
{
    // Progress shown while the mini guide is closed; with the guide open the strip counts as in
    // use.
    return zone && zone->getProgressActive() && !zone->getMiniguideActive();
}

void StreamingScreenLayout::closeActivityZone()
{
    if (zone && zone->getActivityZoneActive())
        zone->setMiniguideActive(false);
}

// 250 is the height given by the 320 x 320 layout, which is thus large even outside full screen.
bool StreamingScreenLayout::isLargeVariant() const { return Utils::isFullscreen() || getHeight() == 250; }

std::string StreamingScreenLayout::formatURL(const std::string& url) const
{
    // The search is case-sensitive: an address already containing VID gets no further parameter.
    const bool add = url.find("VID") == std::string::npos;
    if (url.find("JBVoD") != std::string::npos)
        return formatJBVodURL(url, add, isLargeVariant());
    return formatTVURL(url, add, isLargeVariant());
}

// Puts the size suffix before the query. With large set, "live?x=1" becomes "live-320?x=1".
// Without a query, "live" becomes "live-240?", and the bare question mark lets insertVIDParam
// append directly.
std::string StreamingScreenLayout::formatTVURL(const std::string& url, bool add, bool large)
{
    if (url.empty())
        return {};
    const std::size_t q = url.find('?');
    const std::string before = url.substr(0, q);
    const std::string after = q == std::string::npos ? std::string() : url.substr(q + 1);
    std::string out = before + (large ? "-320" : "-240") + "?" + after;
    return add ? insertVIDParam(out) : out;
}

std::string StreamingScreenLayout::formatJBVodURL(const std::string& url, bool add, bool large)
{
    std::string out = url;
    static constexpr std::string_view kMark = "encoding-00";
    static constexpr std::size_t kPrefix = 9; // "encoding-"
    // Replaces the three digits after the nine-character prefix: "encoding-003" becomes
    // "encoding-002" when large and "encoding-001" otherwise. An address without the mark keeps
    // its encoding.
    if (const std::size_t at = out.find(kMark); at != std::string::npos)
        out.replace(at + kPrefix, 3, large ? "002" : "001");
    return add ? insertVIDParam(out) : out;
}

std::string StreamingScreenLayout::insertVIDParam(const std::string& url)
{
    const std::string vid = PropertyManager::getProperty("VID");
    const std::size_t q = url.find('?');
    if (q == std::string::npos)
        return url + "?vid=" + vid;
    std::string param = "vid=" + vid;
    // The separator is added only when something follows the question mark. With a VID of 7,
    // "a?b=1" becomes "a?vid=7&b=1", while "a?" becomes "a?vid=7".
    if (q + 1 < url.size())
        param += "&";
    std::string out = url;
    out.insert(q + 1, param);
    return out;
}

// Returns -1 without a context or container, or when either control fails to draw; playback is
// then not requested for that frame.
long StreamingScreenLayout::draw(const Parts& parts, DrawContext* dc, unsigned long bits, int playerX, int playerY,
                                 int zoneX, int zoneY, const char* warning)
{
    Container* container = getOwner();
    if (!dc || !container)
        return -1;
    // Comes first, so that the strip's text and the address used below belong to the same channel.
    getChannelInfo();
    setPlayerMuteState();
    long result = container->renderControl(parts.player, playerX, playerY, dc, bits, 0);
    if (result < 0)
        return -1;
    StreamingScreen* screen = getStreamingScreen();
    if (zone) {
        if (screen && screen->isBreakWarningShown()) {
            zone->setZoneText(warning);
            zone->setNoLogoBackground(true);
        } else {
            zone->setNoLogoBackground(false);
        }
    }
    // Drawn after the player so that the strip lies over the picture; the player's result is
    // passed on as the last argument.
    result = container->renderControl(parts.zone, zoneX, zoneY, dc, bits, result);
    if (result < 0)
        return -1;
    // A stream stopped for a call or while in the background waits for resumePlay.
    if (screen && screen->isPlaybackPaused())
        return result;
    if (streamAddress.empty()) {
        Utils::startFakeProgress(30);
    } else if (Player::play(streamAddress) && zone) {
        zone->setMiniguideActive(false);
    }
    return result;
}

// Has three outcomes: activation shows the player and strip, a change to another layout hides only
// the strip, and leaving the screen also stops and hides the player.
void StreamingScreenLayout::switchLayout(bool activate, bool exiting)
{
    if (activate) {
        Player::show(true);
        getChannelInfo();
        if (zone) {
            zone->show();
            zone->markCurrent();
            zone->setNoLogoBackground(false);
        }
        return;
    }
    // The player is left running here, so the stream goes on while the layouts change places.
    if (!exiting) {
        if (zone)
            zone->hide(true);
        return;
    }
    Player::stop();
    Player::show(false);
    if (zone) {
        zone->hide(false);
        zone->setNoLogoBackground(false);
    }
}
