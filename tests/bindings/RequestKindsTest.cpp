/*
 * These tests turn request batches into XML, compare the text with fixed strings, then read it
 * back and compare the objects. Most of the work runs from one table: a row's callback fills a
 * request inside a fresh batch, the batch is marshalled, and the resulting text goes through the
 * reader. Fixed text and round trip complement each other, since a member name changed alike in
 * writer and reader would still round-trip but no longer match the text. The last two tests build
 * their batches by hand to cover what surrounds the requests: identifiers, the client log and the
 * order of elements.
 */
#include "tests/bindings/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace KivoTalk;
using fixtures::add;

namespace {

// One row of the table. Both callbacks receive a newly added request and change it in place, so a
// row needs no state of its own and can be used by several tests. A new request kind gets its
// coverage from a new row, without a new test.
struct RequestKind {
    // Shown through SCOPED_TRACE when a check fails, as the loops run all the rows inside one
    // test.
    const char* name;
    std::function<void(SimpleRequestType&)> fill; // every member of the kind set
    // Compared character by character once wrapped into a document, so the attributes must stand
    // in the order the marshaller writes them, whatever order the callback assigns them in.
    const char* xml;                               // the request element as written
    // The two session rows have no inside to leave out: their member is a plain attribute, so this
    // callback assigns the same "" as fill does.
    std::function<void(SimpleRequestType&)> empty; // the kind's member present, nothing inside
};

// The first row must stay the icon: the batch test below takes requestKinds[0] and has that
// element written out in its expected text. The order of the other rows does not matter.
const RequestKind requestKinds[] = {
    { "icon",
        [](SimpleRequestType& r) {
            // emplace() makes the optional member present and returns a reference to it, so the
            // assignments through q land in the request itself.
            auto& q = r.icon.emplace();
            q.iconSpec = "55.0";
            q.userId = "u1";
        },
        R"(<simpleRequest><icon iconSpec="55.0" userId="u1"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.icon.emplace(); } },
    { "lineup",
        [](SimpleRequestType& r) {
            auto& q = r.lineup.emplace();
            q.lineupKind = "mobile";
            q.userId = "u1";
            q.headEndId = "he";
            q.mso = "mso";
            // Numbers are assigned as numbers and appear in decimal between quotes: 7 is written
            // as lineupId="7".
            q.lineupId = 7;
            q.value = 1;
        },
        R"(<simpleRequest><lineup lineupKind="mobile" userId="u1" headEndId="he" mso="mso" lineupId="7" value="1"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.lineup.emplace(); } },
    { "lineup detail",
        [](SimpleRequestType& r) {
            auto& q = r.lineupDetail.emplace();
            q.lineupKind = "mobile";
            q.userId = "u1";
            q.headEndId = "he";
            q.mso = "mso";
            q.begin = 1700000000;
            q.end = 1700010800;
            q.includeTitle = true;
            q.includeDescription = true;
            q.includeContent = true;
            // Four flags are true and the next two false, so the expected text proves that a false
            // flag is written as "false" and not left out like an absent one.
            q.includeProgramTitles = true;
            q.includeProgramDescriptions = false;
            q.includePrograms = false;
            // The list of channels is a single string here, so the comma passes through and the
            // text has one attribute, channelIds="12,14".
            q.channelIds = "12,14";
        },
        R"(<simpleRequest><lineupDetail lineupKind="mobile" userId="u1" headEndId="he" mso="mso" begin="1700000000" end="1700010800" )"
        R"(includeTitle="true" includeDescription="true" includeContent="true" includeProgramTitles="true" )"
        R"(includeProgramDescriptions="false" includePrograms="false" channelIds="12,14"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.lineupDetail.emplace(); } },
    { "new account",
        [](SimpleRequestType& r) {
            auto& q = r.newAccount.emplace();
            q.vendorUserId = "15550100";
            q.vendorUserIdSignature = "c2ln";
            q.extra = "x";
            // The equals signs in the value need no escaping inside quotes and must come back
            // unchanged.
            q.extraSignature = "eA==";
            q.vid = "vid";
            q.device = "dev";
            q.ipk = "ipk";
            q.releaseId = "rel";
            q.version = "1.5.2";
        },
        R"(<simpleRequest><newAccount vendorUserId="15550100" vendorUserIdSignature="c2ln" extra="x" extraSignature="eA==" )"
        R"(vid="vid" device="dev" ipk="ipk" releaseId="rel" version="1.5.2"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.newAccount.emplace(); } },
    { "start session",
        [](SimpleRequestType& r) { r.startSession = ""; },
        R"(<simpleRequest startSession=""/>)",
        [](SimpleRequestType& r) { r.startSession = ""; } },
    { "SMS service config",
        [](SimpleRequestType& r) {
            auto& q = r.smsServiceConfig.emplace();
            q.serviceEnabled = true;
            q.notificationsEnabled = true;
        },
        R"(<simpleRequest><smsServiceConfig serviceEnabled="true" notificationsEnabled="true"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.smsServiceConfig.emplace(); } },
    { "SMS registration",
        [](SimpleRequestType& r) { r.smsRegistration.emplace().registered = false; },
        R"(<simpleRequest><smsRegistration registered="false"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.smsRegistration.emplace(); } },
    { "find resource",
        [](SimpleRequestType& r) {
            auto& q = r.findResource.emplace();
            q.name = "welcome";
            q.exactMatch = true;
        },
        R"(<simpleRequest><findResource name="welcome" exactMatch="true"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.findResource.emplace(); } },
    { "break timer",
        [](SimpleRequestType& r) { r.breakTimerConfig.emplace(); },
        R"(<simpleRequest><breakTimerConfig/></simpleRequest>)",
        [](SimpleRequestType& r) { r.breakTimerConfig.emplace(); } },
    { "end session",
        [](SimpleRequestType& r) { r.endSession = ""; },
        R"(<simpleRequest endSession=""/>)",
        [](SimpleRequestType& r) { r.endSession = ""; } },
    { "authorization",
        [](SimpleRequestType& r) {
            auto& q = r.authorization.emplace();
            q.vid = "vid";
            q.vendorUserId = "15550100";
            // An empty string still counts as present: it is written as token="". Leaving the
            // assignment out would drop the attribute from the text.
            q.token = "";
        },
        R"(<simpleRequest><authorization vid="vid" vendorUserId="15550100" token=""/></simpleRequest>)",
        [](SimpleRequestType& r) { r.authorization.emplace(); } },
    { "proxy config",
        [](SimpleRequestType& r) {
            auto& q = r.proxyConfig.emplace();
            q.host = "proxy.example";
            q.port = 8080;
        },
        R"(<simpleRequest><proxyConfig host="proxy.example" port="8080"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.proxyConfig.emplace(); } },
    { "interaction schedule",
        [](SimpleRequestType& r) {
            auto& q = r.interactionSchedule.emplace();
            q.channelId = "12";
            q.start = 1700000000;
            q.window = 900;
            q.userId = "u1";
            // Zero is a value like others and is written as options="0"; only an unset member is
            // missing from the text.
            q.options = 0;
        },
        R"(<simpleRequest><interactionSchedule channelId="12" start="1700000000" window="900" userId="u1" options="0"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.interactionSchedule.emplace(); } },
    { "WEB purchase model",
        [](SimpleRequestType& r) {
            auto& q = r.webPurchaseModel.emplace();
            q.userId = "u1";
            // The strings of the list become item elements under models, each with its text in a
            // value attribute, in the order they were added.
            Object::arrayAddString(q.models, "premium");
            // The ampersand has to be escaped: "a&b" is written as a&amp;b and must be decoded to
            // "a&b" again for the round trip to compare equal.
            Object::arrayAddString(q.models, "a&b");
        },
        R"(<simpleRequest><webPurchaseModel userId="u1"><models><item value="premium"/><item value="a&amp;b"/></models></webPurchaseModel></simpleRequest>)",
        [](SimpleRequestType& r) { r.webPurchaseModel.emplace(); } },
    { "emum subscription",
        [](SimpleRequestType& r) { r.enumSubscriptions.emplace().userId = "u1"; },
        R"(<simpleRequest><enumSubscriptions userId="u1"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.enumSubscriptions.emplace(); } },
    { "subscribe",
        [](SimpleRequestType& r) {
            auto& q = r.subscribe.emplace();
            q.userId = "u1";
            q.package = "gold";
        },
        R"(<simpleRequest><subscribe userId="u1" package="gold"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.subscribe.emplace(); } },
    { "unsubscribe",
        [](SimpleRequestType& r) {
            // The same two values as in the subscribe row, so the two texts differ in the element
            // name alone, and that name decides which member the reader fills.
            auto& q = r.unsubscribe.emplace();
            q.userId = "u1";
            q.package = "gold";
        },
        R"(<simpleRequest><unsubscribe userId="u1" package="gold"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.unsubscribe.emplace(); } },
    { "upgrade",
        [](SimpleRequestType& r) { r.upgrade.emplace().version = "1.5.2"; },
        R"(<simpleRequest><upgrade version="1.5.2"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.upgrade.emplace(); } },
    { "graphics",
        [](SimpleRequestType& r) {
            auto& q = r.graphicsStream.emplace();
            q.graphicsId = 3;
            q.userId = "u1";
            q.width = 240;
            q.landscape = true;
            q.height = 320;
            q.colorDepth = 16;
        },
        R"(<simpleRequest><graphicsStream graphicsId="3" userId="u1" width="240" landscape="true" height="320" colorDepth="16"/></simpleRequest>)",
        [](SimpleRequestType& r) { r.graphicsStream.emplace(); } },
    { "interaction",
        [](SimpleRequestType& r) {
            // Two levels are made present in one expression: the interaction, then the query
            // inside it. The row's empty callback stops at the first level, which is written
            // without a query.
            auto& q = r.interaction.emplace().query.emplace();
            // A number here, whereas the interaction schedule above takes its channelId as a
            // string; both come out as channelId="12".
            q.channelId = 12;
            q.userId = "u1";
            // A third level: the song is written as a child element of query, after the attributes
            // of the query itself.
            auto& song = q.song.emplace();
            song.artist = "Artist";
            song.album = "Album";
            song.title = "Title";
            song.fileFormat = "mp3";
            song.bitRate = "128";
        },
        R"(<simpleRequest><interaction><query channelId="12" userId="u1">)"
        R"(<song artist="Artist" album="Album" title="Title" fileFormat="mp3" bitRate="128"/></query></interaction></simpleRequest>)",
        [](SimpleRequestType& r) { r.interaction.emplace(); } },
};

// Builds a batch of exactly one request. The request is added first and filled afterwards through
// the reference that add returns, so a callback that does nothing still leaves an empty request in
// the list. The callback must hold a function, as calling an empty std::function throws.
KivotalkRequestType batchOf(const std::function<void(SimpleRequestType&)>& fill)
{
    KivotalkRequestType batch;
    fill(add<SimpleRequestType>(batch.requests));
    return batch;
}

// The caller owns the result and has to check it before use; the tests do so with ASSERT_TRUE
// ahead of the first dereference.
std::unique_ptr<KivotalkRequestType> readRequest(const std::string& text)
{
    return Unmarshaller(text).unmarshallKivotalkRequest();
}

} // namespace

// Takes each row through writer and reader. A wrong text is reported and the test goes on to read
// it, so one run shows whether only the writing or also the reading is off.
TEST(RequestKinds, EveryKindIsWrittenAsFixedAndReadsBackEqual)
{
    for (const auto& kind : requestKinds) {
        SCOPED_TRACE(kind.name);
        KivotalkRequestType batch = batchOf(kind.fill);
        std::string text = fixtures::marshalled(batch);
        EXPECT_EQ(text, fixtures::requestDocument(kind.xml));
        auto back = readRequest(text);
        // A null result ends the whole test, including the rows not yet tried, because the next
        // line dereferences the pointer.
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == batch);
    }
}

// Guards the difference between a member that is there with nothing inside and one that is
// missing. For the icon, the batch read back must equal the one with an empty icon and differ from
// the one whose request has no member at all.
TEST(RequestKinds, PresentEmptyMemberStaysPresentAndDiffersFromAbsent)
{
    // The baseline: one request in which nothing is set. It makes the same trip through writer and
    // reader as the batches it is compared with.
    KivotalkRequestType absent = batchOf([](SimpleRequestType&) { });
    auto absentBack = readRequest(fixtures::marshalled(absent));
    ASSERT_TRUE(absentBack);
    // The baseline must still hold its one request. Were it lost on the way, the batches below
    // would differ from the baseline by their number of requests, and the inequality would say
    // nothing about the member.
    ASSERT_EQ(Object::arrayGetLength(absentBack->requests), 1);
    for (const auto& kind : requestKinds) {
        SCOPED_TRACE(kind.name);
        KivotalkRequestType batch = batchOf(kind.empty);
        auto back = readRequest(fixtures::marshalled(batch));
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == batch);
        // Fails if the reader drops an empty element or attribute, since the request would then
        // look like the baseline's.
        EXPECT_FALSE(*back == *absentBack);
    }
}

TEST(RequestKinds, BatchCarriesIdentifiersClientLogAndRequestsInOrder)
{
    KivotalkRequestType batch;
    batch.sessionId = "s1";
    batch.userId = "u1";
    batch.echoValue = "e1";
    auto& log = batch.clientLog.emplace();
    // The two events differ in name alone, so a swap of their order is visible in the text and in
    // the lookup by index at the end.
    for (const char* name : { "rtsp.play", "app.alert" }) {
        auto& event = add<LogEventType>(log.events);
        event.time = "1700000000";
        event.type = "reporting";
        event.source = "App";
        event.category = "rtsp";
        event.name = name;
        event.message = "channelName=News,bitrate=0";
    }
    requestKinds[0].fill(add<SimpleRequestType>(batch.requests));
    // The second request carries just an attribute, which puts a request with a child element and
    // one without next to each other in the list.
    add<SimpleRequestType>(batch.requests).startSession = "";

    std::string text = fixtures::marshalled(batch);
    // The whole document is fixed: the identifiers as attributes of the root, then the client log,
    // then the requests, whatever the order of the assignments above.
    EXPECT_EQ(text,
        std::string(fixtures::declaration) + R"(<kivotalkRequest sessionId="s1" userId="u1" echoValue="e1"><clientLog><events>)"
        R"(<logEvent time="1700000000" type="reporting" source="App" category="rtsp" name="rtsp.play" message="channelName=News,bitrate=0"/>)"
        R"(<logEvent time="1700000000" type="reporting" source="App" category="rtsp" name="app.alert" message="channelName=News,bitrate=0"/>)"
        R"(</events></clientLog><requests><simpleRequest><icon iconSpec="55.0" userId="u1"/></simpleRequest>)"
        R"(<simpleRequest startSession=""/></requests></kivotalkRequest>)");
    auto back = readRequest(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == batch);
    // Index 1 is the second event added, so the log keeps its order when read back.
    EXPECT_EQ(Object::arrayGetDataObject(back->clientLog->events, 1)->name, "app.alert");
}

// A batch may carry a log and no requests. Members never set must leave no trace in the text and
// read back as absent, while the empty list of events is written as <events/> and stays present.
TEST(RequestKinds, LogsOnlyBatchHasAnEmptyClientLogAndNothingElse)
{
    KivotalkRequestType batch;
    // The second emplace() matters: it makes the list itself present with no items. Without it the
    // client log would have no events element.
    batch.clientLog.emplace().events.emplace();
    std::string text = fixtures::marshalled(batch);
    EXPECT_EQ(text, std::string(fixtures::declaration) + "<kivotalkRequest><clientLog><events/></clientLog></kivotalkRequest>");
    auto back = readRequest(text);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->sessionId);
    EXPECT_FALSE(back->requests);
    ASSERT_TRUE(back->clientLog);
    // Presence and length are checked separately, because an absent list and a list of no items
    // are different results.
    EXPECT_TRUE(back->clientLog->events);
    EXPECT_EQ(Object::arrayGetLength(back->clientLog->events), 0);
}
