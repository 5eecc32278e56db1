/*
 * Keeps the record of the channel being played, saves and restores it, and runs the wait for its
 * stream address. setCurrentChannel copies an entry into the playback or purchase record;
 * setLastChannel stores the playback one as properties, and getLastChannel reads them back, over
 * several calls if the lineup is not there yet. Two global callbacks serve the wait:
 * getUrlCallBack ends it with an alert, askAddressCallBack repeats a request that the retry wait
 * held back. The channel id given to Utils::setChannel ties them to the playback record.
 */
#include "Framework/guide/Guide.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/ScreenType.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"
#include "Framework/guide/IconManager.h"
#include "Framework/ui/ImageManager.h"

#include <cstdlib>

void Guide::setCurrentChannel(GuideChannel* entry, bool purchase)
{
    if (!instance || !entry)
        return;
    Guide& g = *instance;
    ChannelInfo& c = purchase ? g.purchaseChannel : g.playbackChannel;
    c.name = entry->name;
    c.description = entry->description;
    c.url = entry->url;
    c.channelId = entry->id;
    c.lineupId = entry->lineup ? entry->lineup->id : -1;
    c.parentLineupId = entry->lineup ? entry->lineup->parentId : -1;
    c.icon = ImageManager::getIcon(entry->iconId);
    c.number = entry->number;
    c.audioOnly = entry->audioOnly;
    c.index = entry->index;
    c.clip = entry->clip;
    // A purchase selection stops here: it neither ends an address wait nor blocks the start-up
    // restore.
    if (purchase)
        return;
    g.channelChosen = true;
    // Another channel chosen: the wait for an earlier one's address is over.
    if (Utils::getChannelID() != -1 && Utils::getChannelID() != entry->id)
        g.endUrlWait();
    // The flag belongs to the entry that opens this lineup, found in the parent lineup under this
    // lineup's id. It is cleared first so that a missing parent does not leave the previous
    // channel's value.
    c.folderFlag = false;
    if (!entry->lineup)
        return;
    GuideLineup* lineup = getLineup(entry->lineup->id, -1);
    if (lineup && lineup->parentId >= 0)
        if (GuideLineup* parent = getLineup(lineup->parentId, -1))
            if (GuideChannel* opener = parent->getChannelById(lineup->id))
                c.folderFlag = opener->folderFlag;
}

ChannelInfo* Guide::incrementCurrentChannel()
{
    if (!instance)
        return nullptr;
    const ChannelInfo& c = instance->playbackChannel;
    if (c.lineupId < 0 || c.channelId < 0 || c.index < 0)
        return nullptr;
    GuideLineup* lineup = getLineup(c.lineupId, -1);
    if (!lineup)
        return nullptr;
    GuideChannel* next = nullptr;
    // The search runs forward without wrapping and passes over premium entries: from index 4, with
    // entry 5 premium, it takes entry 6.
    for (int i = c.index + 1; i < lineup->getChannelCount(); ++i) {
        GuideChannel* e = lineup->getChannel(i);
        if (e && !e->premium) {
            next = e;
            break;
        }
    }
    if (!next)
        return nullptr;
    jump(lineup->id, next->id);
    // A back entry leads to another lineup and is nothing to play, so the jump is made but the
    // caller gets null.
    if (next->backEntry && next->targetLineupId >= 0)
        return nullptr;
    setCurrentChannel(next, false);
    return &instance->playbackChannel;
}

bool Guide::setLastChannel()
{
    if (!instance)
        return false;
    const ChannelInfo& c = instance->playbackChannel;
    // The chain stops at the first property that fails; getLastChannel needs all four to be
    // non-empty.
    return PropertyManager::setProperty("LineupId", std::to_string(c.lineupId)) &&
           PropertyManager::setProperty("ParentLineupId", std::to_string(instance->parentLineupId)) &&
           PropertyManager::setProperty("ChannelId", std::to_string(c.channelId)) &&
           PropertyManager::setProperty("AudioOnly", c.audioOnly ? "1" : "0");
}

void Guide::startUrlWait(int channelId)
{
    // Dropping an earlier timer first gives this channel the full waiting time.
    Callback::cancelGlobalCallback(getUrlCallBack, nullptr);
    Utils::setChannel(channelId);
    Callback::addGlobalCallback(getUrlCallBack, nullptr, kStreamAddressWaitMs);
}

void Guide::endUrlWait()
{
    Callback::cancelGlobalCallback(getUrlCallBack, nullptr);
    Callback::cancelGlobalCallback(askAddressCallBack, nullptr);
    Utils::setChannel(-1);
}

void Guide::askAddress(GuideChannel* entry, int begin, int length)
{
    if (!instance || !entry || !entry->lineup)
        return;
    int index = -1;
    // The entry must still be the one its lineup finds under that id; the lookup also yields the
    // position the block request starts from.
    if (entry->lineup->getChannelById(entry->id, index) != entry)
        return;
    Callback::cancelGlobalCallback(askAddressCallBack, nullptr);
    // A request sent now would name nothing, since ownNeed answers false during the retry wait.
    // The window is remembered instead and asked for when the time left has passed.
    if (const long wait = entry->detailRetryIn(Utils::getTime()); wait > 0) {
        instance->addressBegin = begin;
        instance->addressLength = length;
        Callback::addGlobalCallback(askAddressCallBack, nullptr, static_cast<unsigned>(wait));
        return;
    }
    entry->lineup->getLineupDetailBlock(begin, length, index, 1);
}

void Guide::askAddressCallBack(void*)
{
    Callback::cancelGlobalCallback(askAddressCallBack, nullptr);
    if (!instance || Utils::isGetUrl())
        return;
    // The choice may have changed while the timer ran, so the entry is looked up afresh from the
    // playback record rather than kept as a pointer.
    const ChannelInfo& c = instance->playbackChannel;
    if (c.channelId < 0 || c.channelId != Utils::getChannelID())
        return;
    GuideLineup* lineup = instance->findLineup(c.lineupId);
    GuideChannel* entry = lineup ? lineup->getChannelById(c.channelId) : nullptr;
    if (entry && entry->url.empty())
        askAddress(entry, instance->addressBegin, instance->addressLength);
}

void Guide::getUrlCallBack(void*)
{
    if (!Utils::isGetUrl() && Utils::getCurrentScreen() == ScreenType::StreamingScreen) {
        Utils::setChannel(-1);
        Utils::KivoAlert("This channel is currently unavailable (7000)", "Error", "ERROR");
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::GuideScreen));
    }
    Callback::cancelGlobalCallback(getUrlCallBack, nullptr);
}

std::optional<ChannelInfo> Guide::getLastChannel()
{
    if (!instance)
        return std::nullopt;
    Guide& g = *instance;
    // Restored once, at start-up; a channel the subscriber chose wins.
    if (g.lastChannelDone || g.channelChosen)
        return std::nullopt;
    // The properties are read once; later calls go on with the remembered ids until the lineup and
    // the entry turn up.
    if (!g.lastChannelStarted) {
        const std::string lineup = PropertyManager::getProperty("LineupId");
        const std::string parent = PropertyManager::getProperty("ParentLineupId");
        const std::string channel = PropertyManager::getProperty("ChannelId");
        const std::string audio = PropertyManager::getProperty("AudioOnly");
        if (lineup.empty() || parent.empty() || channel.empty() || audio.empty()) {
            g.lastChannelDone = true;
            return std::nullopt;
        }
        g.lastChannelStarted = true;
        g.lastLineupId = std::atoi(lineup.c_str());
        g.lastParentId = std::atoi(parent.c_str());
        g.lastChannelId = std::atoi(channel.c_str());
        g.lastAudioOnly = std::atoi(audio.c_str()) == 1;
        startUrlWait(g.lastChannelId);
        // The record is filled before the entry is known because askAddressCallBack compares its
        // channel id with the awaited one.
        ChannelInfo& p = g.playbackChannel;
        p = ChannelInfo{};
        p.channelId = g.lastChannelId;
        p.lineupId = g.lastLineupId;
        p.index = 0;
        p.audioOnly = g.lastAudioOnly;
    }
    // This holds just the ids and flag and is returned while the lineup or entry cannot be found;
    // lastChannelDone stays false then, so the caller can try again.
    ChannelInfo made;
    made.lineupId = g.lastLineupId;
    made.channelId = g.lastChannelId;
    made.audioOnly = g.lastAudioOnly;
    made.index = 0;

    GuideLineup* l = getLineup(g.lastLineupId, g.lastParentId);
    if (!l)
        return made;
    GuideChannel* e = l->getChannelById(g.lastChannelId);
    if (!e)
        return made;
    if (g.playbackChannel.url.empty() && !e->detailPending) {
        if (!l->getChannelLineupDetail(g.lastChannelId)) {
            g.lastChannelDone = true;
            return std::nullopt;
        }
        // The mark keeps getLineupDetailBlock from naming the same entry while this request is
        // out.
        e->detailPending = true;
    }
    ChannelInfo& p = g.playbackChannel;
    p.number = e->number;
    p.icon = IconManager::getIcon(e->iconId, true);
    p.name = e->name;
    // An empty address must not wipe one that a detail answer has already put into the playback
    // record.
    if (!e->url.empty())
        p.url = e->url;
    g.lastChannelDone = true;
    return p;
}
