/*
 * Steers one shared PlayerHost, which holds the video window and the media engine, through static
 * calls and through controls that merely lend it a place and size. init makes the host, the first
 * create gives it a window and engine, and cleanup destroys it. play and stop go to the engine and
 * also tell the watchdogs, so that their timing follows the address being played. The channel
 * source and the screen override are kept apart from the host and survive cleanup.
 */
#include "Player/Player.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Container.h"
#include "Player/PlayerHost.h"
#include "Player/PlayerScreen.h"
#include "Player/PlayerWatchdogs.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<PlayerHost> theHost;
PlayerChannelSource channelSource;
PlayerScreen* screenOverride = nullptr; // not owned

} // namespace

Player::Player() { kind = KivoControlType::Player; }

// The host outlives every Player control.
Player::~Player() = default;

bool Player::create()
{
    if (!theHost)
        return false;
    if (theHost->windowExists())
        return true;
    return theHost->create(x, y, width, height);
}

long Player::render(DrawContext*, unsigned long)
{
    if (!theHost || !theHost->windowExists())
        return 0;
    // The host remembers where the window was last put, so drawing again at the same place moves
    // nothing. The size passed on is the host's, not this control's.
    if (x != theHost->x || y != theHost->y) {
        theHost->x = x;
        theHost->y = y;
        theHost->window->move(plat::Rect::fromSize(x, y, theHost->width, theHost->height));
    }
    return 0;
}

bool Player::init()
{
    if (!theHost)
        theHost = std::make_unique<PlayerHost>();
    return true;
}

void Player::cleanup()
{
    if (!theHost)
        return;
    // The wait cursor is taken back through the host, so this must come before the host goes.
    // unique_ptr::reset clears the pointer before it runs the destructor, so a call that comes
    // back into Player during the teardown finds no host.
    PlayerWatchdogs::onStop();
    theHost->setWaitCursor(false);
    theHost.reset();
    PlayerWatchdogs::reset();
}

Player* Player::createPlayer(const std::string& name, int px, int py, int w, int h, Container* container,
                             EventHandler* handler)
{
    // Owns the control until someone else does, so a failed addControl, or a later failure without
    // a container, frees it.
    auto made = std::make_unique<Player>();
    Player* player = made.get();
    player->setName(name);
    if (container) {
        if (!container->addControl(player))
            return nullptr;
        made.release(); // the container owns it now
    }
    // Size and position come before create, which reads them to make the video window.
    player->setDimensions(w, h);
    player->setPosition(px, py, false);
    if (!player->isCreated()) {
        if (!player->create())
            return nullptr;
        player->setCreated(true);
    }
    if (handler) {
        handler->control = player;
        if (!player->setEventHandler(handler))
            return nullptr;
    }
    // Does nothing when the container took the control, as `made` is already empty then.
    made.release(); // without a container the caller owns it
    return player;
}

bool Player::play(const std::string& url)
{
    // The address of a stopped player can be played again because stop clears currentUrl; while it
    // is still loaded, a second play would only restart the countdown.
    if (!theHost || url == theHost->currentUrl)
        return false;
    // Before the engine exists the address is still recorded and the countdown still starts.
    if (theHost->engine)
        theHost->engine->setUrl(url);
    theHost->currentUrl = url;
    Utils::stopFakeProgress();
    PlayerWatchdogs::onPlay();
    return true;
}

bool Player::stop()
{
    if (!theHost || !theHost->engine)
        return true;
    theHost->engine->stop();
    theHost->currentUrl.clear();
    theHost->setWaitCursor(false);
    PlayerWatchdogs::onStop();
    return true;
}

bool Player::pause()
{
    if (!theHost || !theHost->engine || !theHost->engine->canPause())
        return false;
    return theHost->engine->pause();
}

bool Player::resume() { return theHost && theHost->engine && theHost->engine->resume(); }

bool Player::show(bool visible)
{
    if (theHost && theHost->windowExists())
        theHost->window->show(visible);
    return true;
}

void Player::increaseVolume()
{
    if (!theHost)
        return;
    // Also brings a stored setting above 100 back into range, since the host takes the setting as
    // it is.
    if (theHost->volume >= 100) {
        theHost->volume = 100;
        return;
    }
    // The last step is cut short: 90 goes to 100, not 110.
    theHost->volume = std::min(theHost->volume + 20, 100);
    if (theHost->engine)
        theHost->engine->setVolume(theHost->volume);
}

void Player::decreaseVolume()
{
    if (!theHost)
        return;
    if (theHost->volume <= 0) {
        theHost->volume = 0;
        return;
    }
    theHost->volume = std::max(theHost->volume - 20, 0);
    if (theHost->engine)
        theHost->engine->setVolume(theHost->volume);
}

// Asks the engine and not the host's own `volume`, so the answer is -1 until an engine is made
// even though the setting has been read.
int Player::getVolume() { return theHost && theHost->engine ? theHost->engine->volume() : -1; }

void Player::muteVolume(bool mute)
{
    if (!theHost)
        return;
    if (theHost->engine)
        theHost->engine->setMute(mute);
    // Recorded even without an engine, because isMute and toggleMute read this flag and never ask
    // the engine.
    theHost->muted = mute;
}

bool Player::isMute() { return theHost && theHost->muted; }

void Player::toggleMute()
{
    if (theHost)
        muteVolume(!isMute());
}

void Player::enableStalledCheck(bool on) { PlayerWatchdogs::enableStallCheck(on); }

long Player::getProgress() { return theHost && theHost->engine ? theHost->engine->bufferingProgress() : 0; }

void Player::setCurrentBitRate(long bitsPerSecond)
{
    // Nothing fills the alternate address; without one there is nothing to switch to.
    if (!theHost || theHost->alternateUrl.empty())
        return;
    long long cap = 0;
    for (auto it = theHost->bitRates.rbegin(); it != theHost->bitRates.rend(); ++it) {
        const long long candidate = static_cast<long long>(*it) * 1024;
        if (candidate < bitsPerSecond) {
            cap = candidate;
            break;
        }
    }
    // The media engine takes no bandwidth limit, so the cap is worked out but not applied.
    (void)cap;
    const std::string next = theHost->alternateUrl;
    play(next);
}

PlayerHost* Player::host() { return theHost.get(); }

void Player::setChannelSource(PlayerChannelSource source) { channelSource = std::move(source); }

std::optional<PlayerChannel> Player::currentChannel()
{
    // Tested first because calling an empty std::function throws.
    return channelSource ? channelSource() : std::nullopt;
}

void Player::setScreen(PlayerScreen* screen) { screenOverride = screen; }

// An override is used by address and must live until setScreen replaces it or is given null.
PlayerScreen& Player::screen() { return screenOverride ? *screenOverride : PlayerScreen::platformScreen(); }
