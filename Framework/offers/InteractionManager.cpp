/*
 * Keeps one fetched schedule per channel and works out which of its events is running now. A
 * lookup through getScheduledEvent ends in currentEvent, which returns the running event, arms a
 * timer for the next change, or queues a request. The success callback turns the service's objects
 * into own records, stores them under the requested channel and posts InteractionCheck, so that
 * the lookup can be repeated. The responsePending flag links requestInteractions with both
 * callbacks, and init has to run before any lookup can give more than null.
 */
#include "Framework/offers/InteractionManager.h"

#include "Debug/Debug.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/CallbackData.h"
#include "Framework/events/Events.h"
#include "Framework/guide/IconManager.h"
#include "Framework/offers/ChannelOffer.h"
#include "Framework/offers/GuideOffer.h"
#include "Framework/offers/SmsOffer.h"
#include "Framework/offers/WapOffer.h"
#include "Framework/service/KivoService.h"
#include "bindings/KivoTalk/CallToActionType.h"
#include "bindings/KivoTalk/ChannelOfferType.h"
#include "bindings/KivoTalk/FeatureBannerAdType.h"
#include "bindings/KivoTalk/GuideOfferType.h"
#include "bindings/KivoTalk/InteractionScheduleResponseType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "bindings/KivoTalk/SmsOfferType.h"
#include "bindings/KivoTalk/WapOfferType.h"

#include <algorithm>
#include <limits>
#include <optional>

using namespace KivoTalk;

std::unique_ptr<InteractionManager> InteractionManager::instance;
InteractionManager::ScheduleQueue InteractionManager::scheduleQueue = nullptr;
InteractionManager::IconPrefetch InteractionManager::iconPrefetch = nullptr;

namespace {

bool logging() { return Utils::isDebugEnabled("interactions"); }

std::string textOf(const std::optional<std::string>& text) { return text.value_or(std::string()); }
int numberOf(const std::optional<int>& number) { return number.value_or(0); }

// Reverses the cast made in requestInteractions: channel 7 arrives as the pointer value 7, which
// must never be dereferenced or freed. Missing callback data gives 0.
int channelOf(const CallbackData* data)
{
    return data ? static_cast<int>(reinterpret_cast<std::intptr_t>(data->data)) : 0;
}

void fillDetail(OfferDetail& out, const OfferDetailType* detail)
{
    // An absent detail leaves the record's defaults: price 0 and empty texts.
    if (!detail)
        return;
    out.title = textOf(detail->title);
    out.price = numberOf(detail->price);
    out.priceText = textOf(detail->priceText);
    out.disclaimer = textOf(detail->disclaimer);
}

void fillLists(std::vector<std::string>& keywords, std::vector<std::string>& choices, const OfferOptionsType* options)
{
    if (!options)
        return;
    // Keywords are replaced as a whole, while choices are appended one by one. A null choice is
    // skipped, but a choice without text still adds an empty string.
    if (options->keywords)
        keywords = *options->keywords;
    for (int i = 0; i < Object::arrayGetLength(options->choices); ++i)
        if (const OfferChoiceType* choice = Object::arrayGetDataObject(options->choices, i))
            choices.push_back(textOf(choice->text));
}

// The record for one offer of a call to action; null for a kind we do not keep.
std::unique_ptr<ScheduledOffer> makeOffer(const OfferType& offer)
{
    std::unique_ptr<ScheduledOffer> made;
    // The type id picks the case and the cast then confirms the C++ type. If the two disagree, the
    // result stays null just as for an unknown id, and makeEvent leaves the offer out.
    switch (offer.typeId()) {
    case ChannelOfferType::TypeId:
        if (auto* from = dynamic_cast<const ChannelOfferType*>(&offer)) {
            if (logging())
                Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : channel offer");
            auto record = std::make_unique<ChannelOffer>();
            record->channelName = textOf(from->channelName);
            record->channelId = numberOf(from->channelId);
            made = std::move(record);
        }
        break;
    case GuideOfferType::TypeId:
        if (auto* from = dynamic_cast<const GuideOfferType*>(&offer)) {
            if (logging())
                Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : guide offer");
            auto record = std::make_unique<GuideOffer>();
            record->target = textOf(from->target);
            made = std::move(record);
        }
        break;
    case SmsOfferType::TypeId:
        if (auto* from = dynamic_cast<const SmsOfferType*>(&offer)) {
            if (logging())
                Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : sms offer");
            auto record = std::make_unique<SmsOffer>();
            record->shortCode = textOf(from->shortCode);
            record->keyword = textOf(from->keyword);
            fillDetail(record->detail, from->detail.get());
            fillLists(record->keywords, record->choices, from->options.get());
            made = std::move(record);
        }
        break;
    case WapOfferType::TypeId:
        if (auto* from = dynamic_cast<const WapOfferType*>(&offer)) {
            if (logging())
                Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : wap offer");
            auto record = std::make_unique<WapOffer>();
            record->url = textOf(from->url);
            fillDetail(record->detail, from->detail.get());
            fillLists(record->keywords, record->choices, from->options.get());
            made = std::move(record);
        }
        break;
    default:
        break;
    }
    // Number and text belong to every kind of offer, so they are filled once here, after the
    // kind-specific part. A missing id becomes 0.
    if (made) {
        made->number = numberOf(offer.offerId);
        made->text = textOf(offer.text);
    }
    return made;
}

// Never returns null, which lets the success callback use the result unchecked. An event of
// neither known type keeps the default kind, yet it still joins the schedule with its start and
// duration.
std::unique_ptr<ScheduledEvent> makeEvent(const ScheduledEventType& from, int channelId)
{
    auto event = std::make_unique<ScheduledEvent>();
    event->start = numberOf(from.start);
    event->duration = numberOf(from.duration);
    event->channelId = channelId;
    if (logging())
        Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : event : start = %i, duration = %i",
                        event->start, event->duration);
    if (auto* call = from.typeId() == CallToActionType::TypeId ? dynamic_cast<const CallToActionType*>(&from)
                                                               : nullptr) {
        if (logging()) {
            Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : event type : calltoaction");
            Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : offer count : %i",
                            Object::arrayGetLength(call->offers));
        }
        event->kind = ScheduledEventKind::CallToAction;
        // Null elements and offers that makeOffer rejects are dropped, so the event can end up
        // with fewer offers than the count logged above, or with none.
        for (int i = 0; i < Object::arrayGetLength(call->offers); ++i)
            if (const OfferType* offer = Object::arrayGetDataObject(call->offers, i))
                if (auto record = makeOffer(*offer))
                    event->offers.push_back(std::move(record));
    } else if (auto* banner = from.typeId() == FeatureBannerAdType::TypeId
                                  ? dynamic_cast<const FeatureBannerAdType*>(&from)
                                  : nullptr) {
        if (logging())
            Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : event type : featurebanner");
        event->kind = ScheduledEventKind::FeatureBanner;
        event->bannerIconId = numberOf(banner->iconId);
    }
    return event;
}

// Seconds to timer milliseconds, clamped to what the timer table takes.
unsigned toTimerMs(std::int64_t seconds)
{
    // With a 32-bit unsigned the limit is 4294967 seconds, and 4294967000 ms still fits. The
    // product is formed in 64 bits before narrowing; 90 seconds give 90000, and a moment already
    // past gives 0.
    const std::int64_t limit = std::numeric_limits<unsigned>::max() / 1000;
    return static_cast<unsigned>(std::clamp<std::int64_t>(seconds, 0, limit) * 1000);
}

} // namespace

InteractionManager::~InteractionManager() { clear(); }

bool InteractionManager::init()
{
    // A second call must not replace the instance, because that would lose the stored schedules
    // and the pending flag.
    if (instance)
        return false;
    // The constructor is private, so std::make_unique could not call it.
    instance.reset(new InteractionManager());
    return true;
}

// Frees every schedule, and with them any event that getScheduledEvent handed out. A callback that
// arrives later finds no instance and changes nothing.
void InteractionManager::cleanup() { instance.reset(); }

void InteractionManager::setScheduleQueue(ScheduleQueue queue) { scheduleQueue = queue; }
void InteractionManager::setIconPrefetch(IconPrefetch prefetch) { iconPrefetch = prefetch; }

// Leaves responsePending alone: a request already on its way still holds back new ones, and its
// answer is stored when it comes.
void InteractionManager::clear() { schedules.clear(); }

ChannelEvents* InteractionManager::findChannelEvents(int channelId) const
{
    auto it = schedules.find(channelId);
    return it == schedules.end() ? nullptr : it->second.get();
}

void InteractionManager::clearChannel(int channelId) { schedules.erase(channelId); }

bool InteractionManager::setChannelEvents(std::unique_ptr<ChannelEvents> events)
{
    if (!events)
        return false;
    // Read before the move below, after which the pointer is null.
    const int id = events->channelId;
    // Destroys the channel's previous events, so event pointers obtained before this call must not
    // be used afterwards.
    clearChannel(id);
    schedules[id] = std::move(events);
    return true;
}

bool InteractionManager::requestInteractions(int channelId)
{
    const bool log = logging();
    if (log)
        Debug::writeLog("InteractionManager::requestInteractions(%i)", channelId);
    // A refused request is not remembered. If channel 3 is waiting for its answer, asking for
    // channel 5 returns false and the caller has to ask again.
    if (responsePending) {
        if (log)
            Debug::writeLog("InteractionManager::requestInteractions : responsePending");
        return false;
    }
    const std::int64_t now = Utils::getEpochTime();
    // A schedule that is not yet due blocks the request: with a check-back time of 1000, a call at
    // 999 is refused and one at 1000 goes on.
    if (ChannelEvents* current = findChannelEvents(channelId); current && now < current->checkbackTime) {
        if (log)
            Debug::writeLog("InteractionManager::requestInteractions : checkbackTime expired : %lld > %lld",
                            static_cast<long long>(current->checkbackTime), static_cast<long long>(now));
        return false;
    }
    // Channel 0 is sent as an empty text instead of "0". The callback data still carries 0, so the
    // answer is filed under that id.
    const std::string channelText = channelId == 0 ? std::string() : std::to_string(channelId);
    // The queue takes an int, so the 64-bit time is held within its range instead of being allowed
    // to wrap.
    const int start = static_cast<int>(std::clamp<std::int64_t>(now, 0, std::numeric_limits<int>::max()));
    if (log)
        Debug::writeLog("InteractionManager::requestInteractions : requesting : %i, %i", start, kWindowSeconds);
    // The channel id travels as the pointer-sized data itself, so nothing is
    // left to free when an answer never comes.
    void* data = reinterpret_cast<void*>(static_cast<std::intptr_t>(channelId));
    ScheduleQueue queue = scheduleQueue ? scheduleQueue : &KivoService::queueInteractionScheduleRequest;
    if (!queue(channelText, start, kWindowSeconds, onScheduledEventResponseSuccess, data,
               onScheduledEventResponseException, data))
        return false;
    // Set only once the queue has accepted the request. After a refusal no callback would come to
    // clear the flag, and later requests would stay blocked.
    responsePending = true;
    return true;
}

void InteractionManager::onScheduledEventResponseSuccess(void* callbackData)
{
    // Ownership is taken before anything else, so the data is released on each way out, including
    // the one where the manager is gone.
    std::unique_ptr<CallbackData> data = CallbackData::adopt(callbackData);
    InteractionManager* self = instance.get();
    if (!self)
        return;
    const bool log = logging();
    if (log)
        Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess");
    const int channelId = channelOf(data.get());
    // Missing data, a response of another type and a response without a schedule part all end as a
    // null answer. Then only the pending flag is released; stored schedules stay and no check is
    // posted.
    auto* response = data ? dynamic_cast<const SimpleResponseType*>(data->response.get()) : nullptr;
    const InteractionScheduleResponseType* answer = response ? response->interactionSchedule.get() : nullptr;
    if (!answer) {
        self->responsePending = false;
        return;
    }
    const std::int64_t now = Utils::getEpochTime();
    if (log)
        Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : schedule count : %i",
                        Object::arrayGetLength(answer->schedules));
    // The request names one channel and the schedule elements carry no
    // channel of their own: the first element is that channel's schedule.
    // Further elements would only overwrite it, so they are not read.
    const InteractionScheduleType* schedule = nullptr;
    // Null elements are passed over: from null, A, B the loop takes A and stops.
    for (int i = 0; i < Object::arrayGetLength(answer->schedules) && !schedule; ++i)
        schedule = Object::arrayGetDataObject(answer->schedules, i);
    if (schedule) {
        auto events = std::make_unique<ChannelEvents>();
        events->channelId = channelId;
        // The interval counts from the arrival of the answer. Without one the schedule is due at
        // once, but currentEvent still serves its running and later events before it looks at this
        // time.
        events->checkbackTime = now + numberOf(schedule->checkbackInterval);
        if (log)
            Debug::writeLog("InteractionManager::onScheduledEventResponseSuccess : event count : %i",
                            Object::arrayGetLength(schedule->events));
        for (int i = 0; i < Object::arrayGetLength(schedule->events); ++i) {
            const ScheduledEventType* from = Object::arrayGetDataObject(schedule->events, i);
            if (!from)
                continue;
            auto event = makeEvent(*from, channelId);
            if (event->kind == ScheduledEventKind::FeatureBanner) {
                if (iconPrefetch)
                    iconPrefetch(event->bannerIconId);
                else
                    IconManager::getIcon(event->bannerIconId, true); // fetched ahead of use
            }
            // The event is given away last, since the banner test above still reads it.
            events->addEvent(std::move(event));
        }
        // Stored before the check is posted, so the next lookup sees the new schedule. A schedule
        // without events replaces the old one too.
        self->setChannelEvents(std::move(events));
    }
    // Cleared before the post, leaving a lookup caused by it free to queue the next request.
    self->responsePending = false;
    Events::postEvent(KivoEvent::InteractionCheck);
}

void InteractionManager::onScheduledEventResponseException(void* callbackData)
{
    std::unique_ptr<CallbackData> data = CallbackData::adopt(callbackData);
    if (logging())
        Debug::writeLog("IInteractionManager::onScheduledEventResponseException");
    // Schedules already stored are kept after a failure. The instance is tested because cleanup
    // may have run while the request was out.
    if (instance)
        instance->responsePending = false;
}

void InteractionManager::armCheck(std::int64_t seconds)
{
    // The callback gets null as its data, so a check does not say for which channel it was armed.
    Callback::resetCallback(nextEventCheck, nullptr, toTimerMs(seconds));
}

ScheduledEvent* InteractionManager::getScheduledEvent(int channelId)
{
    InteractionManager* self = instance.get();
    if (!self)
        return nullptr;
    if (logging())
        Debug::writeLog("InteractionManager::getScheduledEvent(%i)", channelId);
    // The clock is read once and passed down, so every comparison in the lookup uses the same
    // moment.
    return self->currentEvent(channelId, Utils::getEpochTime());
}

// Tries four cases in a fixed order: an event running now, the next start, the wait for the
// check-back time, and a new request. Only the first returns an event.
ScheduledEvent* InteractionManager::currentEvent(int channelId, std::int64_t now)
{
    const bool log = logging();
    ChannelEvents* schedule = findChannelEvents(channelId);
    if (!schedule) {
        if (log)
            Debug::writeLog("InteractionManager::getScheduledEvent : channel not found");
        // The result is not needed, as the lookup has nothing to return either way. A successful
        // answer leads back here through InteractionCheck.
        requestInteractions(channelId);
        return nullptr;
    }
    std::optional<std::int64_t> nextStart;
    // The first running event in stored order wins when events overlap. Taking the first later
    // start as the nearest one depends on ascending start times.
    for (const auto& event : schedule->events) {
        if (event->isRunning(now)) {
            const std::int64_t left = event->end() - now;
            if (log)
                Debug::writeLog("InteractionManager::getScheduledEvent : event found : %i -> %lld, %i, %u",
                                event->start, static_cast<long long>(event->end()), event->duration, toTimerMs(left));
            // The next check falls on the event's end: asked at 1000 about an event ending at
            // 1200, the timer gets 200 seconds, or 200000 ms.
            armCheck(left);
            return event.get();
        }
        if (event->start > now && !nextStart)
            nextStart = event->start; // sorted: the first later start is the smallest
    }
    // Nothing runs, but something follows. At 1000 with starts at 1060 and 1300, the check is
    // armed for 60 seconds.
    if (nextStart) {
        if (log) {
            Debug::writeLog("InteractionManager::getScheduledEvent : nextEventTime = %lld",
                            static_cast<long long>(*nextStart));
            Debug::writeLog("InteractionManager::getScheduledEvent : callbackTime = %u", toTimerMs(*nextStart - now));
        }
        armCheck(*nextStart - now);
        return nullptr;
    }
    // All events are over but the schedule is not due. requestInteractions would refuse now, so
    // the timer waits for the check-back time.
    if (now < schedule->checkbackTime) {
        if (log)
            Debug::writeLog("InteractionManager::getScheduledEvent : checkbackTime callback : %u",
                            toTimerMs(schedule->checkbackTime - now));
        armCheck(schedule->checkbackTime - now);
        return nullptr;
    }
    if (log)
        Debug::writeLog("InteractionManager::getScheduledEvent : checkbackTime expired : %lld",
                        static_cast<long long>(schedule->checkbackTime));
    // The outdated schedule stays stored until a usable answer replaces it.
    requestInteractions(channelId);
    return nullptr;
}

// Uses no manager state, so a timer that fires after cleanup still finds valid ground. The lookup
// itself is left to the handler of the event.
void InteractionManager::nextEventCheck(void*)
{
    if (logging())
        Debug::writeLog("InteractionManager::nextEventCheck");
    Events::postEvent(KivoEvent::InteractionCheck);
}
