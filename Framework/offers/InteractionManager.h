#pragma once

#include "Framework/offers/ChannelEvents.h"
#include "Framework/offers/ScheduledEvent.h"
#include "Framework/service/KivoServiceCallback.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

// Per channel, the schedule of interactive offers the service plans for its
// programme. A schedule is fetched for a window of kWindowSeconds and kept
// until its own check-back time; getScheduledEvent answers what runs now and
// arms one timer for the moment that answer changes, which posts
// InteractionCheck. One instance, reached through the static operations. UI
// thread only.
class InteractionManager {
public:
    static constexpr int kWindowSeconds = 900;

    // How a schedule request is queued: KivoService::queueInteractionScheduleRequest's shape.
    using ScheduleQueue = bool (*)(std::string channelId, int start, int window, ServiceCallback onSuccess,
                                   void* successData, ServiceCallback onException, void* exceptionData);
    // Asks for a banner icon ahead of its use (the icon manager's getIcon by default).
    using IconPrefetch = void (*)(int iconId);

    virtual ~InteractionManager();

    // False when the manager exists already.
    static bool init();
    static void cleanup();
    static InteractionManager* getInstance() { return instance.get(); }

    // Null restores the service client's queue / the icon manager.
    static void setScheduleQueue(ScheduleQueue queue);
    static void setIconPrefetch(IconPrefetch prefetch);

    void clear();
    ChannelEvents* findChannelEvents(int channelId) const;
    void clearChannel(int channelId);
    // Replaces the schedule of its channel; false for null.
    bool setChannelEvents(std::unique_ptr<ChannelEvents> events);
    // True when a request was queued. One request is out at a time, for any channel.
    bool requestInteractions(int channelId);
    bool isResponsePending() const { return responsePending; }

    // The event running now on the channel (owned by the manager), or null;
    // arms the next check, or asks for the schedule when it is missing or due.
    static ScheduledEvent* getScheduledEvent(int channelId);
    // The next-check timer: posts InteractionCheck.
    static void nextEventCheck(void* unused);

    // Service callbacks; the requester's data is the channel id itself (pointer-sized).
    static void onScheduledEventResponseSuccess(void* callbackData);
    static void onScheduledEventResponseException(void* callbackData);

private:
    InteractionManager() = default;

    ScheduledEvent* currentEvent(int channelId, std::int64_t now);
    static void armCheck(std::int64_t seconds);

    static std::unique_ptr<InteractionManager> instance;
    static ScheduleQueue scheduleQueue;
    static IconPrefetch iconPrefetch;

    std::unordered_map<int, std::unique_ptr<ChannelEvents>> schedules;
    bool responsePending = false;
};
