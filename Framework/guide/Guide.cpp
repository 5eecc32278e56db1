/*
 * Holds the guide's single instance and answers questions about its state through static functions
 * that check for the instance first. Lineups and their view records sit in maps that own them, so
 * the raw pointers handed out last only until the entry is replaced, deleted or cleared.
 * Navigation state is plain fields that screens read and write, and a jump fills several of them
 * before it posts the event that makes a screen act on them. Key state decides whether rendering
 * and idle work may go on.
 */
#include "Framework/guide/Guide.h"

#include "Framework/base/ScreenType.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Events.h"
#include "platform/core/KeyState.h"

std::unique_ptr<Guide> Guide::instance;
ChannelInfo* Guide::welcomeChannel = nullptr;
bool Guide::firstRender = true;

namespace {
// The loop relies on the codes of the four arrow keys being consecutive, with Left first and Down
// last.
bool arrowKeyDown()
{
    for (int key = plat::vk::Left; key <= plat::vk::Down; ++key)
        if (plat::KeyState::isDown(key))
            return true;
    return false;
}
} // namespace

Guide::~Guide() = default;

bool Guide::init()
{
    if (instance)
        return false;
    // The constructor is private, so std::make_unique could not call it.
    instance.reset(new Guide());
    return true;
}

void Guide::cleanup()
{
    // The wait is ended through the instance, so this has to come before the reset.
    if (instance)
        instance->endUrlWait();
    instance.reset();
}

GuideLineup* Guide::findLineup(int id) const
{
    auto it = lineups.find(id);
    return it == lineups.end() ? nullptr : it->second.get();
}

GuideLineupView* Guide::findLineupView(int id) const
{
    auto it = lineupViews.find(id);
    return it == lineupViews.end() ? nullptr : it->second.get();
}

// Finds the view record or creates an empty one, so a caller with an instance gets a usable
// pointer even for an id that was never seen.
GuideLineupView* Guide::checkLineupView(int id)
{
    if (GuideLineupView* view = findLineupView(id))
        return view;
    auto view = std::make_unique<GuideLineupView>();
    GuideLineupView* raw = view.get();
    lineupViews[id] = std::move(view);
    return raw;
}

bool Guide::setLineupView(int id, std::unique_ptr<GuideLineupView> view)
{
    if (!view)
        return false;
    // A record already held under this id is destroyed here, and pointers to it taken earlier
    // become invalid.
    lineupViews[id] = std::move(view);
    return true;
}

// Single entry for adding, replacing and deleting, which keeps the placeholder count in step with
// the map. The outgoing lineup is subtracted before the incoming one is added: with 3
// placeholders, replacing one by a loaded lineup gives 2, and replacing one by another placeholder
// gives 2 and then 3 again.
void Guide::storeLineup(int id, std::unique_ptr<GuideLineup> lineup)
{
    auto it = lineups.find(id);
    if (it != lineups.end() && !it->second->loaded) {
        --placeholders;
        placeholderRefusalLogged = false;
    }
    if (lineup && !lineup->loaded)
        ++placeholders;
    // Null means delete. It is never stored as a value, which is why the code above may
    // dereference a found entry without a test.
    if (!lineup) {
        if (it != lineups.end())
            lineups.erase(it);
    } else if (it != lineups.end()) {
        it->second = std::move(lineup); // frees the older lineup with what it still holds
    } else {
        lineups.emplace(id, std::move(lineup));
    }
}

void Guide::clear()
{
    // The count has to drop to zero together with the map it describes. Navigation state and the
    // playback and purchase channels are left as they are.
    placeholders = 0;
    lineups.clear();
    lineupViews.clear();
    previewChannels.clear();
    menuItems.clear();
}

GuideLineupView* Guide::getLineupView(int lineupId)
{
    return instance ? instance->checkLineupView(lineupId) : nullptr;
}

void Guide::setSelected(int time, int begin, int end)
{
    if (time >= 0)
        selectedTime = time;
    if (begin >= 0)
        selectedBegin = begin;
    if (end >= 0)
        selectedEnd = end;
}

int Guide::getSelectedTime() { return instance ? instance->selectedTime : -1; }
int Guide::getSelectedBeginTime() { return instance ? instance->selectedBegin : -1; }
int Guide::getSelectedEndTime() { return instance ? instance->selectedEnd : -1; }

void Guide::setSelectedTime(int time, int begin, int end)
{
    if (instance)
        instance->setSelected(time, begin, end);
}

int Guide::getLineupId() { return instance ? instance->lineupId : -1; }
void Guide::setLineupId(int id)
{
    if (instance)
        instance->lineupId = id;
}
int Guide::getParentLineupId() { return instance ? instance->parentLineupId : -1; }
void Guide::setParentLineupId(int id)
{
    if (instance)
        instance->parentLineupId = id;
}
int Guide::getJumpLineupId() { return instance ? instance->jumpLineupId : -1; }
int Guide::getJumpChannelId() { return instance ? instance->jumpChannelId : -1; }
void Guide::setJumpLineupId(int id)
{
    if (instance)
        instance->jumpLineupId = id;
}
void Guide::setJumpChannelId(int id)
{
    if (instance)
        instance->jumpChannelId = id;
}

// Works only with a lineup already in memory, a placeholder included; it does not ask for one. An
// unknown id answers false and leaves the navigation state unchanged.
bool Guide::jump(int lineupId, int channelId)
{
    if (!instance)
        return false;
    GuideLineup* lineup = instance->findLineup(lineupId);
    if (!lineup)
        return false;
    Guide& g = *instance;
    g.lineupId = lineup->id;
    g.parentLineupId = lineup->parentId;
    g.selectedTime = g.selectedBegin = g.selectedEnd = 0;
    // The target is stored before the event is posted, so whoever handles the event finds it in
    // place.
    g.jumpLineupId = lineupId;
    g.jumpChannelId = channelId;
    const ScreenType current = Utils::getCurrentScreen();
    // On these two screens a redraw is enough to pick up the jump; from anywhere else the guide
    // screen has to be opened first.
    if (current != ScreenType::GuideScreen && current != ScreenType::StreamingScreen)
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::GuideScreen));
    else
        Events::postEvent(KivoEvent::Render);
    return true;
}

void Guide::setKeydown(bool down)
{
    if (instance)
        instance->keydown = down;
}
bool Guide::getKeydown() { return instance && instance->keydown; }
void Guide::setNavigating(bool on)
{
    if (instance)
        instance->navigating = on;
}
bool Guide::isNavigating() { return instance && instance->navigating; }

bool Guide::shouldRender() { return instance && !arrowKeyDown(); }

bool Guide::guideIsIdle() const
{
    const ScreenType current = Utils::getCurrentScreen();
    // Keys matter only on the two screens that show the guide. Elsewhere a held arrow key does not
    // hold back idle work such as cache writing.
    if (current != ScreenType::GuideScreen && current != ScreenType::StreamingScreen)
        return true;
    return !keydown && !arrowKeyDown();
}

bool Guide::isIdle() { return !instance || instance->guideIsIdle(); }

ChannelInfo* Guide::getCurrentChannel(bool purchase)
{
    if (!instance)
        return nullptr;
    // Points into the instance itself, so the pointer is valid until cleanup() and its contents
    // change with the current channel.
    return purchase ? &instance->purchaseChannel : &instance->playbackChannel;
}

ChannelInfo* Guide::findPreviewChannel(int channelId)
{
    if (!instance)
        return nullptr;
    for (const auto& c : instance->previewChannels)
        if (c->channelId == channelId)
            return c.get();
    return nullptr;
}

const ChannelPackageMap* Guide::getChannelPackageMap(int lineupId, int channelId)
{
    // Going through getLineup means that a mere lookup can start a request and answer null until
    // the lineup has arrived.
    GuideLineup* lineup = getLineup(lineupId, -1);
    return lineup ? lineup->getChannelPackageMapById(channelId) : nullptr;
}

const ChannelPackageMap* Guide::getChannelPackageMap(const std::string& name)
{
    // A name comes without a lineup id, so the search covers lineup 0 alone.
    GuideLineup* lineup = getLineup(0, -1);
    return lineup ? lineup->getChannelPackageMap(name) : nullptr;
}

bool Guide::setWelcomeChannel(ChannelInfo* channel)
{
    if (!channel)
        return false;
    // Only the pointer is kept, and no instance is needed. The channel must stay alive for as long
    // as getWelcomeChannel() is used.
    welcomeChannel = channel;
    return true;
}
