/*
 * Tests the object model apart from malformed input: copying, equality, type ids, list and choice
 * access, string helpers, and the lifetime of objects made by a read. The copy tests build a tree
 * with scheduleAnswer and check it with expectScheduleAnswer, so those two have to change
 * together. The lifetime tests pass a generated lineup through the marshaller and the reader, then
 * delete parts of it in various orders and on other threads. Their expected values are computed
 * again from the channel number.
 */
#include "tests/bindings/Fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace KivoTalk;
using fixtures::add;

namespace {

std::unique_ptr<SimpleResponseType> scheduleAnswer()
{
    auto element = std::make_unique<SimpleResponseType>();
    // The 64-character strings exceed the inline buffer of the common std::string implementations,
    // so their text lies on the heap, where a shallow copy would be left dangling.
    element->exception.emplace().message = std::string(64, 'm');
    auto& schedule = add<InteractionScheduleType>(element->interactionSchedule.emplace().schedules);
    // The events and offers added from here on are of derived types, so a copy that slices them to
    // the base loses members that are checked later.
    auto& call = add<CallToActionType>(schedule.events);
    call.start = 10;
    auto& sms = add<SmsOfferType>(call.offers);
    sms.keyword = std::string(64, 'k');
    Object::arrayAddString(sms.options.emplace().keywords, std::string(64, 'w'));
    add<FeatureBannerAdType>(schedule.events).iconId = 77;
    return element;
}

// Returns void because the ASSERT macros return from the function they are in. A failure here
// therefore ends only this check, and the calling test goes on.
void expectScheduleAnswer(const SimpleResponseType& copy)
{
    ASSERT_TRUE(copy.exception);
    EXPECT_EQ(copy.exception->message, std::string(64, 'm'));
    const auto& events = Object::arrayGetDataObject(copy.interactionSchedule->schedules, 0)->events;
    ASSERT_EQ(Object::arrayGetLength(events), 2);
    auto* call = dynamic_cast<const CallToActionType*>(Object::arrayGetDataObject(events, 0));
    ASSERT_TRUE(call); // the copy kept the dynamic type
    auto* sms = dynamic_cast<const SmsOfferType*>(Object::arrayGetDataObject(call->offers, 0));
    ASSERT_TRUE(sms);
    EXPECT_EQ(sms->keyword, std::string(64, 'k'));
    EXPECT_EQ(*Object::arrayGetString(sms->options->keywords, 0), std::string(64, 'w'));
    auto* banner = dynamic_cast<const FeatureBannerAdType*>(Object::arrayGetDataObject(events, 1));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->iconId, 77);
}

} // namespace

TEST(Objects, DeepCopiesOutliveTheirSource)
{
    auto source = scheduleAnswer();
    SimpleResponseType byConstructor(*source);
    std::unique_ptr<Object> byClone = source->clone();
    auto exception = std::make_unique<ExceptionType>(*source->exception);
    SimpleResponseType byAssignment;
    byAssignment = *source;
    EXPECT_TRUE(byConstructor == *source);
    EXPECT_TRUE(byClone->equals(*source));
    // The source goes before the copies are looked at, so anything they still shared with it would
    // now be freed memory.
    source.reset();

    expectScheduleAnswer(byConstructor);
    // The cast relies on clone keeping the dynamic type, which the equals check above covers.
    expectScheduleAnswer(static_cast<const SimpleResponseType&>(*byClone));
    expectScheduleAnswer(byAssignment);
    EXPECT_EQ(exception->message, std::string(64, 'm'));

    // A copy is independent of the object it came from.
    SimpleResponseType copy(byConstructor);
    copy.exception->message = "changed";
    // Clears a list deep inside the copy; a list shared at that level would empty the original
    // too.
    Object::arrayGetDataObject(copy.interactionSchedule->schedules, 0)->events->clear();
    expectScheduleAnswer(byConstructor);

    // Self-assignment keeps the contents.
    SimpleResponseType& alias = byAssignment;
    byAssignment = alias;
    expectScheduleAnswer(byAssignment);
}

TEST(Objects, EqualityComparesDynamicTypeAndMembers)
{
    ScheduledEventType event;
    // Both objects get the same start, so only their types can tell them apart. Both directions
    // are checked because the base, asked first, could overlook what the derived type adds.
    event.start = 1;
    CallToActionType call;
    call.start = 1;
    EXPECT_FALSE(event.equals(call));
    EXPECT_FALSE(call.equals(event));

    LineupChannelType channel;
    LineupFolderType folder;
    EXPECT_FALSE(channel.equals(folder));

    CallToActionType other(call);
    EXPECT_TRUE(other.equals(call));
    other.start = 2; // a member of the base differs
    EXPECT_FALSE(other.equals(call));
}

TEST(Objects, TypeIdsAreFixedWhereUsedAndUniqueEverywhere)
{
    // These six ids are pinned to their numbers; the other types only need ids that differ.
    EXPECT_EQ(CallToActionType().typeId(), 10);
    EXPECT_EQ(ChannelOfferType().typeId(), 11);
    EXPECT_EQ(FeatureBannerAdType().typeId(), 28);
    EXPECT_EQ(GuideOfferType().typeId(), 34);
    EXPECT_EQ(SmsOfferType().typeId(), 91);
    EXPECT_EQ(WapOfferType().typeId(), 119);

    std::vector<std::unique_ptr<Object>> all;
    // The argument serves only to name the type: it is taken by value, so decltype gives the plain
    // class, and a new default object is stored. A new type has to be added to this list by hand
    // to be covered.
    auto push = [&](auto object) { all.push_back(std::make_unique<decltype(object)>()); };
    push(AuthorizationRequestType()), push(BookmarkType()), push(BreakTimerConfigRequestType());
    push(BreakTimerConfigResponseType()), push(CallToActionType()), push(ChannelDetailType());
    push(ChannelOfferType()), push(ClientLogType()), push(ContentType()), push(EnumSubscriptionsRequestType());
    push(EnumSubscriptionsResponseType()), push(ExceptionType()), push(FeatureBannerAdType());
    push(FindResourceRequestType()), push(GraphicsStreamRequestType()), push(GuideOfferType());
    push(IconRequestType()), push(IconResponseType()), push(IconType()), push(InteractionQuerySpecType());
    push(InteractionRequestType()), push(InteractionResponseType()), push(InteractionScheduleRequestType());
    push(InteractionScheduleResponseType()), push(InteractionScheduleType()), push(KivotalkRequestType());
    push(KivotalkResponseType()), push(LineupChannelType()), push(LineupDetailRequestType());
    push(LineupDetailResponseType()), push(LineupEntryType()), push(LineupFolderType()), push(LineupRequestType());
    push(LogEventType()), push(MerchandiseItemType()), push(MerchandiseOfferType()), push(NewAccountRequestType());
    push(NewAccountResponseType()), push(OfferChoiceType()), push(OfferDetailType()), push(OfferOptionsType());
    push(OfferType()), push(PackageMapType()), push(ProgramType()), push(ProxyConfigRequestType());
    push(ScheduledEventType()), push(SimpleRequestType()), push(SimpleResponseType()), push(SmsOfferType());
    push(SmsRegistrationRequestType()), push(SmsServiceConfigRequestType()), push(SongInfoType());
    push(StartSessionResponseType()), push(SubscribeRequestType()), push(SubscriptionType());
    push(UnsubscribeRequestType()), push(UpgradeServiceRequestType()), push(UpgradeServiceResponseType());
    push(WapOfferType()), push(WebPurchaseModelRequestType());
    std::set<int> ids;
    std::set<std::string> tags;
    for (const auto& object : all) {
        ids.insert(object->typeId());
        // Each type also round-trips as a document of its own.
        std::string text = fixtures::marshalled(*object);
        // A default object has no members set, so its text is little more than its element name.
        // Two types sharing a name would give equal texts and leave the set smaller than the list.
        tags.insert(text);
        EXPECT_FALSE(text.empty());
    }
    EXPECT_EQ(ids.size(), all.size());
    EXPECT_EQ(tags.size(), all.size()); // element names differ too
}

TEST(Objects, ListAccessors)
{
    ClientLogType log;
    EXPECT_EQ(Object::arrayGetLength(log.events), 0);
    // Reading an absent list gives length 0 and null, and does not create the list.
    EXPECT_EQ(Object::arrayGetDataObject(log.events, 0), nullptr);
    Object::arrayAddDataObject(log.events, std::unique_ptr<LogEventType>());
    EXPECT_TRUE(log.events); // made on first use, even without an object
    EXPECT_EQ(Object::arrayGetLength(log.events), 0);
    add<LogEventType>(log.events).name = "a";
    add<LogEventType>(log.events).name = "b";
    // The same accessor, reached through the other class name.
    EXPECT_EQ(AbstractDataObject::arrayGetLength(log.events), 2);
    EXPECT_EQ(Object::arrayGetDataObject(log.events, 1)->name, "b");
    EXPECT_EQ(Object::arrayGetDataObject(log.events, 2), nullptr);
    EXPECT_EQ(Object::arrayGetDataObject(log.events, -1), nullptr);

    // Null elements are kept out of documents.
    log.events->emplace_back(nullptr);
    auto back = Unmarshaller(fixtures::marshalled(log)).unmarshall<ClientLogType>();
    ASSERT_TRUE(back);
    EXPECT_EQ(Object::arrayGetLength(back->events), 2);

    StringList texts;
    EXPECT_EQ(Object::arrayGetLength(texts), 0);
    EXPECT_EQ(Object::arrayGetString(texts, 0), nullptr);
    std::string original = "copied";
    Object::arrayAddString(texts, original);
    // The list must hold its own copy, so this change may not show in it.
    original = "changed";
    ASSERT_TRUE(Object::arrayGetString(texts, 0));
    EXPECT_EQ(*Object::arrayGetString(texts, 0), "copied");
    EXPECT_EQ(Object::arrayGetString(texts, 1), nullptr);
}

TEST(Objects, LineupEntriesByChoice)
{
    LineupFolderType lineup;
    EXPECT_EQ(lineup.getEntryCount(), 0);
    EXPECT_EQ(lineup.getChoiceType(0), LineupFolderType::ChoiceNone);
    add<LineupChannelType>(lineup.entries).id = 1;
    add<LineupFolderType>(lineup.entries).id = 2;
    // An entry of the base type is neither channel nor folder, so it gives ChoiceNone, just as an
    // index past the end does. ChoiceNone therefore does not mark the end of the list;
    // getEntryCount does.
    add<LineupEntryType>(lineup.entries).id = 3;
    EXPECT_EQ(lineup.getChoiceType(0), LineupFolderType::ChoiceChannel);
    EXPECT_EQ(lineup.getChoiceType(1), LineupFolderType::ChoiceFolder);
    EXPECT_EQ(lineup.getChoiceType(2), LineupFolderType::ChoiceNone);
    EXPECT_EQ(lineup.getChoiceType(3), LineupFolderType::ChoiceNone);
    EXPECT_EQ(lineup.getChannel(0)->id, 1);
    EXPECT_EQ(lineup.getFolder(1)->id, 2);
    // Asking for the wrong kind gives null, not an object cast to the wrong type.
    EXPECT_EQ(lineup.getFolder(0), nullptr);
    EXPECT_EQ(lineup.getChannel(1), nullptr);
    EXPECT_EQ(lineup.getChannel(-1), nullptr);
}

TEST(Objects, ByteArrayWriterAndStringHelpers)
{
    ByteArray bytes;
    ByteArrayWriter writer(bytes);
    // The length counts, not the NUL: 4 bytes here, none from the null pointer and 1 from "d" make
    // 5.
    writer.write("ab\0c", 4);
    writer.write(nullptr, 3);
    writer.write("d", 1);
    EXPECT_EQ(bytes.getLength(), 5u);
    EXPECT_EQ(bytes.toString(), std::string("ab\0cd", 5));

    char* copy = newString("text");
    ASSERT_TRUE(copy);
    EXPECT_STREQ(copy, "text");
    deleteString(copy);
    // Null passes through both helpers, so callers need no check of their own.
    EXPECT_EQ(newString(nullptr), nullptr);
    deleteString(nullptr);
}

TEST(Objects, UnmarshallerKeepsItsOwnCopyOfTheText)
{
    std::string text = fixtures::responseDocument(R"(<simpleResponse><startSession sessionId="s1"/></simpleResponse>)");
    Unmarshaller unmarshaller(text.data(), text.size());
    // Assigning the same length overwrites the characters in place. A reader that had kept only
    // the pointer would now see nothing but x.
    text.assign(text.size(), 'x');
    auto first = unmarshaller.unmarshallKivotalkResponse();
    // A second read of the same reader has to give an equal answer, so the first may not use up or
    // alter the stored text.
    auto second = unmarshaller.unmarshallKivotalkResponse();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(*first == *second);
    EXPECT_EQ(Object::arrayGetDataObject(first->responses, 0)->startSession->sessionId, "s1");
}

namespace {

ChannelDetailType channelDetail(int c)
{
    // The result depends only on c, so a test can rebuild the expected channel instead of keeping
    // a copy. Program p of channel c starts at c * 10 + p: program 3 of channel 1 starts at 13.
    ChannelDetailType channel;
    channel.channelId = c;
    channel.title = "Channel " + std::to_string(c) + " with a long title";
    add<ContentType>(channel.contents).url = "rtsp://127.0.0.1:8554/ch" + std::to_string(c);
    for (int p = 0; p < 5; ++p)
        add<ProgramType>(channel.programs).start = c * 10 + p;
    return channel;
}

// Enough channels for their objects to fill many of the reader's chunks.
std::unique_ptr<KivotalkResponseType> lineupAnswer(int channels)
{
    KivotalkResponseType answer;
    auto& list = add<SimpleResponseType>(answer.responses).lineupDetail.emplace().channels;
    for (int c = 0; c < channels; ++c)
        Object::arrayAddDataObject(list, std::make_unique<ChannelDetailType>(channelDetail(c)));
    // The round trip is the point: the objects have to be made by the reader, since objects built
    // directly would not share its memory.
    return Unmarshaller(fixtures::marshalled(answer)).unmarshallKivotalkResponse();
}

List<ChannelDetailType>& channelsOf(KivotalkResponseType& answer)
{
    // Works only on an answer from lineupAnswer or one shaped like it; the first response and its
    // lineupDetail are not checked.
    return Object::arrayGetDataObject(answer.responses, 0)->lineupDetail->channels;
}

} // namespace

// A read's objects share memory; each must stay whole for as long as it
// lives, wherever and in whatever order the others are deleted.
TEST(Objects, ReadObjectsLiveOnWithoutTheRestOfTheirAnswer)
{
    constexpr int count = 300;
    auto answer = lineupAnswer(count);
    ASSERT_TRUE(answer);
    auto& channels = *channelsOf(*answer);
    std::vector<std::pair<int, std::unique_ptr<ChannelDetailType>>> kept;
    // Takes every 37th channel, from 0 to 296, so the nine kept ones are spread over the whole
    // read. Releasing them leaves null entries in the list, and the answer no longer deletes them.
    // Channel 1 is not among them.
    for (int c = 0; c < count; c += 37)
        kept.emplace_back(c, channels[static_cast<std::size_t>(c)].release());
    // One program alone, out of a channel deleted with the answer.
    std::unique_ptr<ProgramType> program = (*channels[1]->programs)[3].release();

    // Deletes the answer on a thread other than the one that read it. The join comes first, so
    // nothing below runs at the same time.
    std::thread([&answer] { answer.reset(); }).join();
    // The freed memory is taken again, so a kept object in it would change.
    auto other = lineupAnswer(count);
    ASSERT_TRUE(other);
    for (auto& channel : channelsOf(*other).value())
        channel->title->assign(40, 'x');

    ASSERT_TRUE(program && program->start);
    EXPECT_EQ(*program->start, 13);
    // Compares whole channels, so damage to a nested program, content or text shows as well.
    for (const auto& [c, channel] : kept)
        EXPECT_TRUE(*channel == channelDetail(c)) << "channel " << c;
    // Deletes the kept channels last to first, on yet another thread. The single program then
    // outlives both answers and all the channels.
    std::thread([&kept] {
        while (!kept.empty())
            kept.pop_back();
    }).join();
    other.reset();
    EXPECT_EQ(*program->start, 13);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. That query sits in an
// #if of its own because a compiler without it could not parse the call.
#define OBJECT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OBJECT_TEST_ASAN 1
#endif
#endif

#ifdef OBJECT_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

// A deleted object of a read is no longer addressable, though the memory
// around it still is, so a use after delete is reported as one.
TEST(Objects, AddressSanitizerSeesAReadObjectDeleted)
{
#ifdef OBJECT_TEST_ASAN
    auto answer = lineupAnswer(2);
    ASSERT_TRUE(answer);
    auto& programs = *channelsOf(*answer)->front()->programs;
    // The addresses are taken before the delete. Afterwards they are only asked about, never read
    // through.
    const ProgramType* deleted = programs[2].get();
    const ProgramType* neighbour = programs[3].get();
    programs[2].reset();
    EXPECT_TRUE(__asan_address_is_poisoned(deleted));
    EXPECT_TRUE(__asan_address_is_poisoned(&deleted->start));
    // The neighbour lives on in the same shared memory, so marking the deleted object may not
    // spill over onto it.
    EXPECT_FALSE(__asan_address_is_poisoned(neighbour));
    EXPECT_FALSE(__asan_address_is_poisoned(&neighbour->duration));
#else
    // Shows up as skipped, so a build without the sanitizer does not count this as a pass.
    GTEST_SKIP() << "built without AddressSanitizer";
#endif
}
