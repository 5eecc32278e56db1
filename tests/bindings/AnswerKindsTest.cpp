/*
 * These tests check the XML binding of service answers in both directions. Each row of a table
 * gives one answer as code that builds it, as XML text and as checks on the parsed result. The
 * first test parses the XML, runs the checks, compares the parsed object with the built one, and
 * writes the built one out to compare it with the text. Code and XML of a row must therefore
 * change together, down to the order of attributes and elements. Two further tests cover an answer
 * with several elements and the skipping of unknown content.
 */
#include "tests/bindings/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace KivoTalk;
using fixtures::add;

namespace {

// `fill` and `xml` describe the same answer and have to agree in full, while `check` may pick out
// a few members. `check` returns void, which the ASSERT macros in the rows require, and a failed
// ASSERT leaves only that function.
struct AnswerKind {
    const char* name;
    std::function<void(SimpleResponseType&)> fill; // the expected answer, every member set
    const char* xml;                                // the answer element as the service sends it
    std::function<void(const SimpleResponseType&)> check; // what the client reads
};

// Both the SMS offer and the WAP offer use this, so their detail elements have the same text in
// the XML. The price is set as a number and as display text separately; neither is derived from
// the other.
OfferDetailType& fillDetail(OfferDetailType& d)
{
    d.title = "Ringtone";
    d.price = 199;
    d.priceText = "$1.99";
    d.disclaimer = "Std rates apply";
    return d;
}

// Each row is parsed in a document of its own, so rows do not depend on their order. Answers with
// structure appear as a child element of simpleResponse, while those that are a single string
// appear as an attribute on it. Several of these strings are empty, and such an attribute must
// still be written and read back as "".
const AnswerKind answerKinds[] = {
    { "exception",
        [](SimpleResponseType& r) {
            // emplace creates the optional part; a part that is never created leaves no element in
            // the XML.
            auto& e = r.exception.emplace();
            e.code = 702;
            e.message = "Card declined";
        },
        R"(<simpleResponse><exception code="702" message="Card declined"/></simpleResponse>)",
        [](const SimpleResponseType& r) {
            // The members are read through r.exception, so a missing one has to stop the check
            // here.
            ASSERT_TRUE(r.exception);
            EXPECT_EQ(r.exception->code, 702);
            EXPECT_EQ(r.exception->message, "Card declined");
        } },
    { "icon",
        [](SimpleResponseType& r) {
            auto& icons = r.icon.emplace().icons;
            auto& a = add<IconType>(icons);
            a.iconId = 55;
            a.version = 3;
            // The zero byte in the middle must not end the content, so the length is passed
            // explicitly as sizeof, which is 6.
            const unsigned char png[] = { 0x89, 'P', 'N', 'G', 0x00, 0xFF };
            a.content = ByteArray(png, sizeof png);
            auto& b = add<IconType>(icons);
            b.iconId = 56;
            b.version = 0;
            // An empty array is still content: it is written as content="" and is not the same as
            // leaving the member unset.
            b.content = ByteArray();
        },
        R"(<simpleResponse><icon><icons><icon iconId="55" version="3" content="iVBORwD/"/>)"
        R"(<icon iconId="56" version="0" content=""/></icons></icon></simpleResponse>)",
        [](const SimpleResponseType& r) {
            ASSERT_TRUE(r.icon);
            const IconType* icon = Object::arrayGetDataObject(r.icon->icons, 0);
            ASSERT_TRUE(icon && icon->getContent());
            // The length comes before the bytes because indexes 4 and 5 are read next.
            ASSERT_EQ(icon->getContent()->getLength(), 6u);
            EXPECT_EQ(icon->getContent()->getBytes()[4], 0x00);
            EXPECT_EQ(icon->getContent()->getBytes()[5], 0xFF);
            const IconType* empty = Object::arrayGetDataObject(r.icon->icons, 1);
            // The second icon must have a content object even though its length is 0; a null here
            // would mean that the empty attribute was lost.
            ASSERT_TRUE(empty && empty->getContent());
            EXPECT_EQ(empty->getContent()->getLength(), 0u);
        } },
    { "lineup",
        [](SimpleResponseType& r) {
            // The top of the lineup is itself a folder. Only its id and name are set, so its other
            // folder attributes, such as number and iconId, do not appear in the XML.
            auto& top = r.lineup.emplace();
            top.id = 0;
            top.name = "Guide";
            // Channels and folders share the one entries array, and the order in which they are
            // added is their order in the XML.
            auto& channel = add<LineupChannelType>(top.entries);
            channel.id = 12;
            channel.number = 5;
            // The name holds the characters "&amp;" as plain text. Writing escapes the leading
            // ampersand, which gives "&amp;amp;" in the XML, and reading removes just that one
            // level.
            channel.name = "News &amp; Weather";
            channel.iconId = 55;
            channel.hasSchedule = true;
            channel.premium = false;
            channel.clip = false;
            channel.audioOnly = false;
            auto& folder = add<LineupFolderType>(top.entries);
            folder.id = 7;
            // Members set to 0 or false are still written, as number="0" and hidden="false" show;
            // only unset members are left out.
            folder.number = 0;
            folder.name = "Sports";
            folder.iconId = 0;
            folder.hasSchedule = false;
            folder.premium = true;
            folder.clip = false;
            folder.audioOnly = true;
            folder.hidden = false;
            folder.featured = true;
            // The package's channel list is a single string, "112,12", which passes through the
            // binding without being split.
            auto& package = add<PackageMapType>(top.packageMaps);
            package.name = "gold";
            package.displayName = "Gold";
            package.description = "All sports";
            package.channelIds = "112,12";
            package.previewChannelId = 14;
            auto& bookmark = add<BookmarkType>(top.bookmarks);
            bookmark.path = "/root/@0/@12";
            bookmark.name = "News";
            bookmark.description = "Latest";
        },
        R"(<simpleResponse><lineup id="0" name="Guide"><entries>)"
        R"(<channel id="12" number="5" name="News &amp;amp; Weather" iconId="55" hasSchedule="true" premium="false" clip="false" audioOnly="false"/>)"
        R"(<folder id="7" number="0" name="Sports" iconId="0" hasSchedule="false" premium="true" clip="false" audioOnly="true" hidden="false" featured="true"/>)"
        R"(</entries><packageMaps><packageMap name="gold" displayName="Gold" description="All sports" channelIds="112,12" previewChannelId="14"/>)"
        R"(</packageMaps><bookmarks><bookmark path="/root/@0/@12" name="News" description="Latest"/></bookmarks></lineup></simpleResponse>)",
        [](const SimpleResponseType& r) {
            ASSERT_TRUE(r.lineup);
            const LineupFolderType& top = *r.lineup;
            // The count is asserted first because the calls below use indexes 0 and 1.
            ASSERT_EQ(top.getEntryCount(), 2);
            EXPECT_EQ(top.getChoiceType(0), LineupFolderType::ChoiceChannel);
            ASSERT_TRUE(top.getChannel(0));
            EXPECT_EQ(top.getChannel(0)->name, "News &amp; Weather"); // entities of the service's own text stay
            // Asking for a folder at the index of a channel gives null and not a wrongly typed
            // object.
            EXPECT_FALSE(top.getFolder(0));
            EXPECT_EQ(top.getChoiceType(1), LineupFolderType::ChoiceFolder);
            ASSERT_TRUE(top.getFolder(1));
            EXPECT_EQ(top.getFolder(1)->featured, true);
            EXPECT_EQ(top.getFolder(1)->hidden, false);
            EXPECT_EQ(Object::arrayGetDataObject(top.packageMaps, 0)->previewChannelId, 14);
            EXPECT_EQ(Object::arrayGetDataObject(top.bookmarks, 0)->path, "/root/@0/@12");
        } },
    { "lineup detail",
        [](SimpleResponseType& r) {
            // One expression creates the lineupDetail part and adds the first channel to its
            // array.
            auto& detail = add<ChannelDetailType>(r.lineupDetail.emplace().channels);
            detail.channelId = 12;
            detail.title = "News";
            detail.description = "Around the clock";
            auto& content = add<ContentType>(detail.contents);
            // Here the member holds a bare ampersand, which the XML carries as "&amp;"; compare
            // the lineup name, where the entity is part of the value.
            content.url = "rtsp://127.0.0.1:8554/news?w=240&h=320";
            content.lifetime = 600;
            // The programs follow each other without a gap: Morning starts at 1700000000, and
            // adding its 1800 seconds gives 1700001800 for Noon.
            int start = 1700000000;
            for (const char* title : { "Morning", "Noon" }) {
                auto& program = add<ProgramType>(detail.programs);
                program.title = title;
                program.description = "News";
                program.start = start;
                program.duration = 1800;
                start += 1800;
            }
        },
        R"(<simpleResponse><lineupDetail><channels><channelDetail channelId="12" title="News" description="Around the clock">)"
        R"(<contents><content url="rtsp://127.0.0.1:8554/news?w=240&amp;h=320" lifetime="600"/></contents><programs>)"
        R"(<program title="Morning" description="News" start="1700000000" duration="1800"/>)"
        R"(<program title="Noon" description="News" start="1700001800" duration="1800"/>)"
        R"(</programs></channelDetail></channels></lineupDetail></simpleResponse>)",
        [](const SimpleResponseType& r) {
            ASSERT_TRUE(r.lineupDetail);
            const ChannelDetailType* detail = Object::arrayGetDataObject(r.lineupDetail->channels, 0);
            ASSERT_TRUE(detail);
            // The address comes back with the single "&" it was built with.
            EXPECT_EQ(Object::arrayGetDataObject(detail->contents, 0)->url, "rtsp://127.0.0.1:8554/news?w=240&h=320");
            // Index 1 is Noon, so this also shows that the programs kept their order.
            EXPECT_EQ(Object::arrayGetDataObject(detail->programs, 1)->start, 1700001800);
        } },
    { "new account",
        [](SimpleResponseType& r) {
            auto& a = r.newAccount.emplace();
            a.userId = "u42";
            a.customerId = "c42";
        },
        R"(<simpleResponse><newAccount userId="u42" customerId="c42"/></simpleResponse>)",
        [](const SimpleResponseType& r) {
            // A pointer to the part is checked before its members, as in the other rows with a
            // child element.
            ASSERT_TRUE(r.newAccount);
            EXPECT_EQ(r.newAccount->userId, "u42");
            EXPECT_EQ(r.newAccount->customerId, "c42");
        } },
    { "start session",
        [](SimpleResponseType& r) { r.startSession.emplace().sessionId = "s42"; },
        R"(<simpleResponse><startSession sessionId="s42"/></simpleResponse>)",
        [](const SimpleResponseType& r) {
            ASSERT_TRUE(r.startSession);
            EXPECT_EQ(r.startSession->sessionId, "s42");
        } },
    { "SMS service config",
        [](SimpleResponseType& r) { r.smsServiceConfig = "ok"; },
        R"(<simpleResponse smsServiceConfig="ok"/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.smsServiceConfig, "ok"); } },
    { "SMS registration",
        [](SimpleResponseType& r) { r.smsRegistration = ""; },
        R"(<simpleResponse smsRegistration=""/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.smsRegistration, ""); } },
    { "find resource",
        [](SimpleResponseType& r) { r.findResource = "http://127.0.0.1/res"; },
        R"(<simpleResponse findResource="http://127.0.0.1/res"/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.findResource, "http://127.0.0.1/res"); } },
    { "break timer",
        [](SimpleResponseType& r) {
            // Both intervals are attributes of one child element, so they arrive together or not
            // at all.
            auto& t = r.breakTimerConfig.emplace();
            t.warningInterval = 600;
            t.shutdownInterval = 660;
        },
        R"(<simpleResponse><breakTimerConfig warningInterval="600" shutdownInterval="660"/></simpleResponse>)",
        [](const SimpleResponseType& r) {
            ASSERT_TRUE(r.breakTimerConfig);
            EXPECT_EQ(r.breakTimerConfig->warningInterval, 600);
            EXPECT_EQ(r.breakTimerConfig->shutdownInterval, 660);
        } },
    { "end session",
        [](SimpleResponseType& r) { r.endSession = ""; },
        R"(<simpleResponse endSession=""/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.endSession, ""); } },
    { "authorization",
        [](SimpleResponseType& r) { r.authorization = "authorized"; },
        R"(<simpleResponse authorization="authorized"/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.authorization, "authorized"); } },
    { "proxy config",
        [](SimpleResponseType& r) { r.proxyConfig = ""; },
        R"(<simpleResponse proxyConfig=""/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.proxyConfig, ""); } },
    { "interaction schedule",
        [](SimpleResponseType& r) {
            // Two levels share a name: the interactionSchedule part of the answer holds a
            // schedules array, and each item in it is written as an interactionSchedule element
            // again. Only the inner one has checkbackInterval.
            auto& schedule = add<InteractionScheduleType>(r.interactionSchedule.emplace().schedules);
            schedule.checkbackInterval = 300;
            // The events array mixes types. The type given to add decides the element name, so
            // this one becomes callToAction, and the later two become featureBannerAd and
            // scheduledEvent.
            auto& call = add<CallToActionType>(schedule.events);
            call.start = 1700000000;
            call.duration = 60;
            // Five offers of different types go into one array. Their order here fixes the list of
            // type ids that the check expects.
            auto& channel = add<ChannelOfferType>(call.offers);
            channel.offerId = 1;
            channel.text = "Watch";
            channel.channelName = "News";
            channel.channelId = 12;
            auto& guide = add<GuideOfferType>(call.offers);
            guide.offerId = 2;
            guide.text = "Browse";
            guide.target = "/root/@7";
            auto& sms = add<SmsOfferType>(call.offers);
            sms.offerId = 3;
            sms.text = "Text";
            sms.shortCode = "12345";
            sms.keyword = "TUNE";
            // The detail must be created before it can be filled, and fillDetail works directly on
            // the new object.
            fillDetail(sms.detail.emplace());
            auto& options = sms.options.emplace();
            // Keywords are plain strings, each written as an item element with a value attribute,
            // whereas the choices below are objects with an element name of their own.
            Object::arrayAddString(options.keywords, "YES");
            Object::arrayAddString(options.keywords, "NO");
            add<OfferChoiceType>(options.choices).text = "Yes";
            add<OfferChoiceType>(options.choices).text = "No";
            auto& wap = add<WapOfferType>(call.offers);
            wap.offerId = 4;
            wap.text = "Visit";
            wap.url = "http://wap.example/";
            fillDetail(wap.detail.emplace());
            // The base type can be used by itself: it is written as an offer element with just the
            // members common to the offers above.
            auto& plain = add<OfferType>(call.offers);
            plain.offerId = 5;
            plain.text = "Plain";
            auto& banner = add<FeatureBannerAdType>(schedule.events);
            // The banner starts when the call to action ends, 1700000000 + 60, and the next event
            // starts 30 seconds later, at 1700000090.
            banner.start = 1700000060;
            banner.duration = 30;
            banner.iconId = 77;
            // This is the plain base event, which shows that an entry needs no derived type to
            // survive the round trip.
            auto& other = add<ScheduledEventType>(schedule.events);
            other.start = 1700000090;
            other.duration = 10;
        },
        R"(<simpleResponse><interactionSchedule><schedules><interactionSchedule checkbackInterval="300"><events>)"
        R"(<callToAction start="1700000000" duration="60"><offers>)"
        R"(<channelOffer offerId="1" text="Watch" channelName="News" channelId="12"/>)"
        R"(<guideOffer offerId="2" text="Browse" target="/root/@7"/>)"
        R"(<smsOffer offerId="3" text="Text" shortCode="12345" keyword="TUNE">)"
        R"(<detail title="Ringtone" price="199" priceText="$1.99" disclaimer="Std rates apply"/>)"
        R"(<options><keywords><item value="YES"/><item value="NO"/></keywords>)"
        R"(<choices><offerChoice text="Yes"/><offerChoice text="No"/></choices></options></smsOffer>)"
        R"(<wapOffer offerId="4" text="Visit" url="http://wap.example/">)"
        R"(<detail title="Ringtone" price="199" priceText="$1.99" disclaimer="Std rates apply"/></wapOffer>)"
        R"(<offer offerId="5" text="Plain"/></offers></callToAction>)"
        R"(<featureBannerAd start="1700000060" duration="30" iconId="77"/>)"
        R"(<scheduledEvent start="1700000090" duration="10"/>)"
        R"(</events></interactionSchedule></schedules></interactionSchedule></simpleResponse>)",
        [](const SimpleResponseType& r) {
            ASSERT_TRUE(r.interactionSchedule);
            const InteractionScheduleType* schedule = Object::arrayGetDataObject(r.interactionSchedule->schedules, 0);
            ASSERT_TRUE(schedule);
            // Three events are asserted before indexes 0 to 2 are read.
            ASSERT_EQ(Object::arrayGetLength(schedule->events), 3);
            const ScheduledEventType* call = Object::arrayGetDataObject(schedule->events, 0);
            // The array hands out base pointers. The type id shows which derived type was created,
            // and the static_cast to CallToActionType below relies on it because the cast itself
            // checks nothing.
            EXPECT_EQ(call->typeId(), 10);
            EXPECT_EQ(call->start, 1700000000);
            EXPECT_EQ(Object::arrayGetDataObject(schedule->events, 1)->typeId(), 28);
            // This cast rests on the type id 28 compared just above.
            EXPECT_EQ(static_cast<const FeatureBannerAdType*>(Object::arrayGetDataObject(schedule->events, 1))->iconId, 77);
            EXPECT_EQ(Object::arrayGetDataObject(schedule->events, 2)->typeId(), ScheduledEventType::TypeId);
            const auto& offers = static_cast<const CallToActionType*>(call)->offers;
            // The ids stand in the order in which the offers were added: channel, guide, SMS, WAP
            // and the plain base offer.
            const int expected[] = { 11, 34, 91, 119, OfferType::TypeId };
            // A wrong number stops the check here, since the loop and the cast below would
            // otherwise index past the end.
            ASSERT_EQ(Object::arrayGetLength(offers), 5);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(Object::arrayGetDataObject(offers, i)->typeId(), expected[i]);
            // Index 2 is the SMS offer, whose type id 91 was compared in the loop.
            auto* sms = static_cast<const SmsOfferType*>(Object::arrayGetDataObject(offers, 2));
            // arrayGetString returns a pointer, hence the dereference; index 1 is the second
            // keyword added.
            EXPECT_EQ(*Object::arrayGetString(sms->options->keywords, 1), "NO");
            EXPECT_EQ(Object::arrayGetDataObject(sms->options->choices, 1)->text, "No");
        } },
    { "WEB purchase model",
        [](SimpleResponseType& r) { r.webPurchaseModel = "http://127.0.0.1/buy"; },
        R"(<simpleResponse webPurchaseModel="http://127.0.0.1/buy"/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.webPurchaseModel, "http://127.0.0.1/buy"); } },
    { "emum subscription",
        [](SimpleResponseType& r) {
            // The reference goes straight to the new array, so both subscriptions are added to the
            // answer itself and not to a copy.
            auto& list = r.enumSubscriptions.emplace().subscriptions;
            add<SubscriptionType>(list).package = "gold";
            add<SubscriptionType>(list).package = "silver";
        },
        R"(<simpleResponse><enumSubscriptions><subscriptions><subscription package="gold"/>)"
        R"(<subscription package="silver"/></subscriptions></enumSubscriptions></simpleResponse>)",
        [](const SimpleResponseType& r) {
            ASSERT_TRUE(r.enumSubscriptions);
            // The count guards the read of index 1, which in turn shows that the order was kept.
            ASSERT_EQ(Object::arrayGetLength(r.enumSubscriptions->subscriptions), 2);
            EXPECT_EQ(Object::arrayGetDataObject(r.enumSubscriptions->subscriptions, 1)->package, "silver");
        } },
    { "subscribe",
        [](SimpleResponseType& r) { r.subscribe = ""; },
        R"(<simpleResponse subscribe=""/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.subscribe, ""); } },
    { "unsubscribe",
        [](SimpleResponseType& r) { r.unsubscribe = ""; },
        R"(<simpleResponse unsubscribe=""/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.unsubscribe, ""); } },
    { "upgrade",
        [](SimpleResponseType& r) {
            auto& u = r.upgrade.emplace();
            u.upgradeAvailable = true;
            // A member set to false is written as mandatory="false", so the client can tell "not
            // mandatory" from an answer that does not say.
            u.mandatory = false;
            u.url = "http://127.0.0.1/get";
            u.message = "A new version is available.";
        },
        R"(<simpleResponse><upgrade upgradeAvailable="true" mandatory="false" url="http://127.0.0.1/get" message="A new version is available."/></simpleResponse>)",
        [](const SimpleResponseType& r) {
            ASSERT_TRUE(r.upgrade);
            EXPECT_EQ(r.upgrade->upgradeAvailable, true);
            EXPECT_EQ(r.upgrade->mandatory, false);
            EXPECT_EQ(r.upgrade->url, "http://127.0.0.1/get");
        } },
    { "graphics",
        [](SimpleResponseType& r) { r.graphicsStream = "rtsp://127.0.0.1:8554/g"; },
        R"(<simpleResponse graphicsStream="rtsp://127.0.0.1:8554/g"/>)",
        [](const SimpleResponseType& r) { EXPECT_EQ(r.graphicsStream, "rtsp://127.0.0.1:8554/g"); } },
    { "interaction",
        [](SimpleResponseType& r) {
            // This offer is a type of its own with an items array, written as merchandiseOffer,
            // unlike the offers in the interaction schedule.
            auto& offer = add<MerchandiseOfferType>(r.interaction.emplace().offers);
            offer.offerId = 1;
            offer.offerType = "ringtone";
            offer.price = 199;
            offer.text = "Ringtones";
            offer.url = "http://127.0.0.1/shop";
            auto& item = add<MerchandiseItemType>(offer.items);
            item.title = "Song";
            item.itemId = 9;
            // The item has its own price of 99 beside the offer's 199; the binding carries both
            // and relates neither to the other.
            item.price = 99;
            item.description = "30 s clip";
            item.key = "k9";
        },
        R"(<simpleResponse><interaction><offers><merchandiseOffer offerId="1" offerType="ringtone" price="199" text="Ringtones" url="http://127.0.0.1/shop">)"
        R"(<items><merchandiseItem title="Song" itemId="9" price="99" description="30 s clip" key="k9"/></items>)"
        R"(</merchandiseOffer></offers></interaction></simpleResponse>)",
        [](const SimpleResponseType& r) {
            ASSERT_TRUE(r.interaction);
            const MerchandiseOfferType* offer = Object::arrayGetDataObject(r.interaction->offers, 0);
            ASSERT_TRUE(offer);
            EXPECT_EQ(offer->offerType, "ringtone");
            // The key is the last attribute of an element nested inside offers and items, so
            // reading it shows that the whole depth was parsed.
            EXPECT_EQ(Object::arrayGetDataObject(offer->items, 0)->key, "k9");
        } },
};

// Wraps a row's answer in a batch with exactly one element. The element is added first and filled
// in place; echoValue and the batch's own exception stay unset, so the comparison expects a
// document without them.
KivotalkResponseType answerOf(const std::function<void(SimpleResponseType&)>& fill)
{
    KivotalkResponseType answer;
    fill(add<SimpleResponseType>(answer.responses));
    return answer;
}

} // namespace

TEST(AnswerKinds, FixtureReadsAsExpectedAndIsWrittenBackIdentically)
{
    for (const auto& kind : answerKinds) {
        // Puts the row's name into every failure message below, including those raised inside
        // kind.check.
        SCOPED_TRACE(kind.name);
        std::string text = fixtures::responseDocument(kind.xml);
        auto answer = Unmarshaller(text.data(), text.size()).unmarshallKivotalkResponse();
        // An ASSERT here ends the whole test, so the rows after a failed parse do not run; the
        // EXPECTs further down let the loop go on.
        ASSERT_TRUE(answer);
        const SimpleResponseType* element = Object::arrayGetDataObject(answer->responses, 0);
        ASSERT_TRUE(element);
        // A failed ASSERT inside the row's check leaves only the check, and the comparisons below
        // still run.
        kind.check(*element);
        KivotalkResponseType expected = answerOf(kind.fill);
        // Equality on the whole answer also covers the members that the row's check does not look
        // at.
        EXPECT_TRUE(*answer == expected);
        // The built answer is written here, not the parsed one, so writing is tested apart from
        // reading. The comparison is exact, and since `text` was handed to the parser before,
        // parsing must also have left it unchanged.
        EXPECT_EQ(fixtures::marshalled(expected), text);
    }
}

TEST(AnswerKinds, BatchAnswerCarriesEchoBatchExceptionAndElementsInOrder)
{
    // The document has an exception at two levels, one for the batch as a whole and one inside the
    // second element. The first has to stay with the batch and must not suppress the elements that
    // follow it.
    std::string text = std::string(fixtures::declaration)
        + R"(<kivotalkResponse echoValue="e2"><exception code="15000" message="Unauthorized"/><responses>)"
          R"(<simpleResponse><startSession sessionId="s1"/></simpleResponse>)"
          R"(<simpleResponse><exception code="3"/></simpleResponse>)"
          R"(<simpleResponse/></responses></kivotalkResponse>)";
    auto answer = Unmarshaller(text).unmarshallKivotalkResponse();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->echoValue, "e2");
    ASSERT_TRUE(answer->exception);
    EXPECT_EQ(answer->exception->code, 15000);
    // Three elements are required before indexes 0 to 2 are used below, the empty one included.
    ASSERT_EQ(Object::arrayGetLength(answer->responses), 3);
    EXPECT_EQ(Object::arrayGetDataObject(answer->responses, 0)->startSession->sessionId, "s1");
    // This is a borrowed pointer; the exception still belongs to `answer`, which outlives its use
    // here.
    const ExceptionType* failed = Object::arrayGetDataObject(answer->responses, 1)->exception.get();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, 3);
    EXPECT_FALSE(failed->message); // absent, not ""
    // An empty element is kept as an answer with nothing set, so it still takes up its place in
    // the order.
    EXPECT_TRUE(*Object::arrayGetDataObject(answer->responses, 2) == SimpleResponseType());
    // This time the parsed answer itself is written back. The text can only match if the absent
    // message stays absent and the empty element is written again as <simpleResponse/>.
    EXPECT_EQ(fixtures::marshalled(*answer), text);
}

TEST(AnswerKinds, UnknownAttributesAndElementsAreSkipped)
{
    // The unknown parts stand in four places: an attribute on the root, an element before
    // responses, an attribute on a known element and an element inside the responses array.
    std::string text = std::string(fixtures::declaration)
        + R"(<kivotalkResponse future="1"><later/><responses><simpleResponse><startSession sessionId="s1" extra="x"/></simpleResponse>)"
          R"(<somethingNew/></responses></kivotalkResponse>)";
    auto answer = Unmarshaller(text).unmarshallKivotalkResponse();
    ASSERT_TRUE(answer);
    // The unknown element in the array must not be counted as an empty answer, so one response
    // remains.
    ASSERT_EQ(Object::arrayGetLength(answer->responses), 1);
    // The known attribute is still read although an unknown one stands beside it.
    EXPECT_EQ(Object::arrayGetDataObject(answer->responses, 0)->startSession->sessionId, "s1");
}
