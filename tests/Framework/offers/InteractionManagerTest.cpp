/*
 * Drives the interaction manager through a replaced schedule queue and icon hook, so a request is
 * merely recorded and the test answers it itself. An answer goes back by calling the recorded
 * success or failure callback with the requester data that was recorded beside it. The free hook
 * functions and the fixture share the globals below, which SetUp clears before the manager is
 * started. Two clocks are involved: the fixture's `now` is the epoch the manager reads, while the
 * pump's virtual clock fires timers, and moving one does not move the other.
 */
#include "tests/Framework/offers/OffersFixture.h"

#include "Framework/offers/ChannelOffer.h"
#include "Framework/offers/InteractionManager.h"
#include "Framework/offers/SmsOffer.h"
#include "bindings/KivoTalk/CallToActionType.h"
#include "bindings/KivoTalk/ChannelOfferType.h"
#include "bindings/KivoTalk/FeatureBannerAdType.h"
#include "bindings/KivoTalk/SmsOfferType.h"

#include <string>
#include <vector>

using namespace KivoTalk;

namespace {

// One recorded request. fakeQueue fills it by position from a braced list, so the order of these
// fields has to match that list.
struct QueuedSchedule {
    std::string channel;
    int start = 0;
    int window = 0;
    ServiceCallback onSuccess = nullptr;
    void* successData = nullptr;
    ServiceCallback onException = nullptr;
};
std::vector<QueuedSchedule> g_queued;
// While this is false, fakeQueue refuses and records nothing, so g_queued.back() still means the
// last accepted request.
bool g_accept = true;
std::vector<int> g_icons;

// The last pointer is not recorded, which is why the failure test hands back okData with the
// exception callback.
bool fakeQueue(std::string channel, int start, int window, ServiceCallback ok, void* okData, ServiceCallback fail,
               void*)
{
    if (!g_accept)
        return false;
    g_queued.push_back({std::move(channel), start, window, ok, okData, fail});
    return true;
}
void fakeIcon(int id) { g_icons.push_back(id); }

// The reference is taken before the unique_ptr is moved, because `event` is null afterwards.
// Moving the pointer leaves the object at its address, so callers can go on filling it in place
// through the returned reference.
template <typename T>
T& addEvent(InteractionScheduleType& schedule, int start, int duration)
{
    auto event = std::make_unique<T>();
    event->start = start;
    event->duration = duration;
    T& made = *event;
    Object::arrayAddDataObject(schedule.events, std::move(event));
    return made;
}

class InteractionManagerTest : public OffersFixture {
protected:
    void SetUp() override
    {
        OffersFixture::SetUp();
        g_queued.clear();
        g_icons.clear();
        g_accept = true;
        // The hooks are in place before init, so whatever the manager asks for from its start
        // lands in the globals cleared above.
        InteractionManager::setScheduleQueue(fakeQueue);
        InteractionManager::setIconPrefetch(fakeIcon);
        ASSERT_TRUE(InteractionManager::init());
        manager = InteractionManager::getInstance();
    }
    void TearDown() override
    {
        // The manager goes first, while its hooks and the event loop are still there; the base
        // fixture then takes the loop down.
        InteractionManager::cleanup();
        InteractionManager::setScheduleQueue(nullptr);
        InteractionManager::setIconPrefetch(nullptr);
        OffersFixture::TearDown();
    }

    // Answers the last queued request with one schedule of `checkback` seconds.
    void answerWith(const std::function<void(InteractionScheduleType&)>& fill, int checkback = 600)
    {
        auto response = std::make_unique<SimpleResponseType>();
        auto schedule = std::make_unique<InteractionScheduleType>();
        schedule->checkbackInterval = checkback;
        fill(*schedule);
        // emplace() replaces whatever the optional held, so the answer carries exactly this one
        // schedule.
        Object::arrayAddDataObject(response->interactionSchedule.emplace().schedules, std::move(schedule));
        // Needs at least one accepted request, since back() on an empty vector is undefined. The
        // callback runs synchronously: when this returns, the manager has already processed the
        // answer.
        g_queued.back().onSuccess(answer(g_queued.back().successData, std::move(response)));
    }

    // Schedule times are int while the clock is 64-bit; the narrowing holds because 1,700,000,000
    // plus the few seconds used here stays below 2,147,483,647.
    int startIn(int seconds) const { return static_cast<int>(now) + seconds; }

    InteractionManager* manager = nullptr;
};

// Walks through the reasons a request is refused: the queue declines, another request is in
// flight, or the channel's schedule is still current.
TEST_F(InteractionManagerTest, RequestsOneAtATimeAndOnlyWhenDue)
{
    // SetUp has already initialized the manager, so a second init reports false.
    EXPECT_FALSE(InteractionManager::init());

    g_accept = false;
    EXPECT_FALSE(manager->requestInteractions(5));
    EXPECT_FALSE(manager->isResponsePending()); // a refusal leaves nothing pending
    g_accept = true;

    ASSERT_TRUE(manager->requestInteractions(0));
    // Channel 0 is sent as an empty string, other channels as their decimal number.
    EXPECT_EQ(g_queued.back().channel, "");
    EXPECT_EQ(g_queued.back().start, static_cast<int>(now));
    EXPECT_EQ(g_queued.back().window, 900);
    EXPECT_FALSE(manager->requestInteractions(12)); // one request for all channels
    answerWith([](InteractionScheduleType&) {});

    // The answer for channel 0, good for 600 seconds, does not make channel 12 current; its own
    // request is still accepted.
    ASSERT_TRUE(manager->requestInteractions(12));
    EXPECT_EQ(g_queued.back().channel, "12");
    answerWith([](InteractionScheduleType&) {}, 60);
    EXPECT_FALSE(manager->requestInteractions(12)); // current until its check-back time
    // The limit is inclusive: with a check-back of 60, the request is refused at +0 and accepted
    // at exactly +60.
    now += 60;
    EXPECT_TRUE(manager->requestInteractions(12));
}

// Sends one answer holding two schedules for a single-channel request and checks what is kept, how
// it is converted and in what order.
TEST_F(InteractionManagerTest, AnswerIsKeptForTheChannelAskedFor)
{
    ASSERT_TRUE(manager->requestInteractions(7));
    auto response = std::make_unique<SimpleResponseType>();
    auto& schedules = response->interactionSchedule.emplace().schedules;
    auto first = std::make_unique<InteractionScheduleType>();
    first->checkbackInterval = 300;
    // Events are added out of order on purpose, starting at +100, -5 and +50, so the order found
    // later has to come from sorting by start.
    auto& call = addEvent<CallToActionType>(*first, startIn(100), 30);
    auto channel = std::make_unique<ChannelOfferType>();
    channel->offerId = 3;
    channel->text = "Watch";
    channel->channelName = "News";
    channel->channelId = 44;
    Object::arrayAddDataObject(call.offers, std::move(channel));
    auto sms = std::make_unique<SmsOfferType>();
    sms->shortCode = "1234";
    sms->detail.emplace().price = 99;
    auto& options = sms->options.emplace();
    Object::arrayAddString(options.keywords, "YES");
    Object::arrayAddDataObject(options.choices, std::make_unique<OfferChoiceType>());
    Object::arrayAddDataObject(call.offers, std::move(sms));
    Object::arrayAddDataObject(call.offers, std::make_unique<OfferType>()); // no kind we keep
    addEvent<FeatureBannerAdType>(*first, startIn(-5), 10).iconId = 77;
    addEvent<ScheduledEventType>(*first, startIn(50), 10);
    Object::arrayAddDataObject(schedules, std::move(first));
    auto second = std::make_unique<InteractionScheduleType>();
    second->checkbackInterval = 5;
    // This schedule would add a fourth event and shorten the check-back to 5 seconds; the checks
    // for three events and now + 300 show that neither happens.
    addEvent<ScheduledEventType>(*second, startIn(0), 1000);
    Object::arrayAddDataObject(schedules, std::move(second));
    g_queued.back().onSuccess(answer(g_queued.back().successData, std::move(response)));

    EXPECT_FALSE(manager->isResponsePending());
    // The pending flag drops inside the callback, but the check event is posted and is counted
    // after the loop has run.
    pump->runUntilIdle();
    EXPECT_EQ(count(KivoEvent::InteractionCheck), 1);
    EXPECT_EQ(g_icons, std::vector<int>{77});

    ChannelEvents* events = manager->findChannelEvents(7);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->checkbackTime, now + 300);
    ASSERT_EQ(events->events.size(), 3u); // the second element was not for this request
    // Sorted by start time: the banner at -5, the plain event at +50, the call to action at +100.
    const auto& banner = *events->events[0];
    const auto& other = *events->events[1];
    const auto& action = *events->events[2];
    EXPECT_EQ(banner.kind, ScheduledEventKind::FeatureBanner);
    EXPECT_EQ(banner.bannerIconId, 77);
    EXPECT_EQ(other.kind, ScheduledEventKind::Other);
    EXPECT_EQ(action.kind, ScheduledEventKind::CallToAction);
    EXPECT_EQ(action.channelId, 7);
    // Three offers were added; the plain OfferType is dropped and the other two keep their
    // relative order.
    ASSERT_EQ(action.offers.size(), 2u);
    auto* tune = dynamic_cast<ChannelOffer*>(action.offers[0].get());
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->number, 3);
    EXPECT_EQ(tune->text, "Watch");
    EXPECT_EQ(tune->channelName, "News");
    EXPECT_EQ(tune->channelId, 44);
    auto* text = dynamic_cast<SmsOffer*>(action.offers[1].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->shortCode, "1234");
    // Fields left unset in the answer come out as empty strings, and a choice without content
    // still takes a place in the list.
    EXPECT_EQ(text->keyword, "");
    EXPECT_EQ(text->detail.price, 99);
    EXPECT_EQ(text->keywords, std::vector<std::string>{"YES"});
    EXPECT_EQ(text->choices, std::vector<std::string>{""});
}

TEST_F(InteractionManagerTest, FailureKeepsTheOldScheduleAndAllowsANewRequest)
{
    ASSERT_TRUE(manager->requestInteractions(3));
    // A check-back of 0 makes the schedule due at once, so the next request is accepted without
    // moving the clock.
    answerWith([this](InteractionScheduleType& s) { addEvent<ScheduledEventType>(s, startIn(0), 100); }, 0);
    ASSERT_TRUE(manager->requestInteractions(3));
    auto failure = std::make_unique<CallbackData>();
    failure->data = g_queued.back().successData;
    // Ownership leaves the unique_ptr here, as it does in answer(); nothing in the test deletes
    // the data afterwards.
    g_queued.back().onException(failure.release());
    EXPECT_FALSE(manager->isResponsePending());
    ASSERT_NE(manager->findChannelEvents(3), nullptr);
    EXPECT_EQ(manager->findChannelEvents(3)->events.size(), 1u);
    pump->runUntilIdle();
    EXPECT_EQ(count(KivoEvent::InteractionCheck), 1); // the first answer's only
    EXPECT_TRUE(manager->requestInteractions(3));
}

// Where the next check is armed, seen on the virtual clock: the check event
// comes exactly `ms` after the call, not a millisecond earlier.
TEST_F(InteractionManagerTest, NextCheckIsArmedForTheMomentTheAnswerChanges)
{
    ASSERT_TRUE(manager->requestInteractions(9));
    answerWith([this](InteractionScheduleType& s) {
        addEvent<ScheduledEventType>(s, startIn(-20), 20);          // ended exactly now
        addEvent<CallToActionType>(s, startIn(-10), 15);            // runs for 5 more seconds
        addEvent<FeatureBannerAdType>(s, startIn(-10), 30).iconId = 1; // same start, sorts after
        addEvent<ScheduledEventType>(s, startIn(40), 10);
    }, 120);
    pump->runUntilIdle();
    // Drops the check event posted for the answer itself, so the counts below see timer events
    // alone.
    received.clear();

    // The delay runs to the next change. At +0 the call to action ends at +5, giving 5000 ms; at
    // +5 the banner ends at +20, giving 15000; at +20 the next event starts at +40, giving 20000;
    // at +50 nothing is left, so it is the check-back at +120, giving 70000.
    struct Case {
        int offset; // seconds after the answer
        ScheduledEventKind running;
        bool none;
        unsigned ms;
    };
    const Case cases[] = {
        {0, ScheduledEventKind::CallToAction, false, 5000},
        {5, ScheduledEventKind::FeatureBanner, false, 15000},
        {20, {}, true, 20000},  // before the next event
        {50, {}, true, 70000},  // after all events: the check-back time
    };
    const std::int64_t base = now;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        now = base + c.offset;
        // Asking for the event is also what arms the timer, so this call must come after `now` is
        // set and before the pump advances.
        ScheduledEvent* event = InteractionManager::getScheduledEvent(9);
        if (c.none) {
            EXPECT_EQ(event, nullptr);
        } else {
            ASSERT_NE(event, nullptr);
            EXPECT_EQ(event->kind, c.running);
        }
        pump->advance(c.ms - 1);
        EXPECT_EQ(count(KivoEvent::InteractionCheck), 0);
        pump->advance(1);
        EXPECT_EQ(count(KivoEvent::InteractionCheck), 1);
        received.clear();
    }
    // The four lookups were all answered from the stored schedule; the single entry is the request
    // made at the top.
    EXPECT_EQ(g_queued.size(), 1u);

    // Once the check-back time has passed the schedule is asked for again,
    // and a channel without one is asked for at once.
    now = base + 120;
    EXPECT_EQ(InteractionManager::getScheduledEvent(9), nullptr);
    ASSERT_EQ(g_queued.size(), 2u);
    EXPECT_EQ(g_queued.back().channel, "9");
    // Without this answer the request for channel 9 would still be pending, and the one for
    // channel 4 would be refused.
    answerWith([](InteractionScheduleType&) {});
    EXPECT_EQ(InteractionManager::getScheduledEvent(4), nullptr);
    ASSERT_EQ(g_queued.size(), 3u);
    EXPECT_EQ(g_queued.back().channel, "4");
}

} // namespace
