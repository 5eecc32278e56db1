/*
 * Checks the bounded record store behind Logging's static methods and the exact texts that its
 * builder methods put into it. The store is shared by the whole process, so the fixture tears it
 * down and sets it up around each test, with fixed clocks that make times predictable. Records
 * enter through log(), logReporting() or a builder, can be read in place by index, and leave one
 * by one from the oldest or all at once. takeLogs() and restoreLogs() belong together: a batch
 * taken for sending can be put back in front of records made meanwhile, within the same cap.
 */
#include "Framework/base/Utils.h"
#include "Framework/service/Logging.h"
#include "bindings/KivoTalk/ExceptionType.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// Fits the ten-digit text "1234567890" that the records are expected to carry as their time.
constexpr std::int64_t kNow = 1'234'567'890;

class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // init() returns false when logging is already running, so a store left over from
        // elsewhere has to go first or the assertion below would fail.
        Logging::cleanup();
        Utils::setEpoch([] { return kNow; });
        // Ignores the time it is given. Single-digit values are used so that the expected
        // "07:05:09" also proves the padding with zeros.
        Utils::setSystime([](std::int64_t, SystemTime& t) {
            t.hour = 7;
            t.minute = 5;
            t.second = 9;
        });
        ASSERT_TRUE(Logging::init());
    }
    // Takes the fixed clocks out again; they are process-wide and would otherwise stay in force
    // for tests outside this fixture.
    void TearDown() override
    {
        Logging::cleanup();
        Utils::setEpoch(nullptr);
        Utils::setSystime(nullptr);
    }
    // Reads by index from the oldest record to the newest and removes nothing, so a test can look
    // at the order and go on using the store.
    static std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (int i = 0; i < Logging::getLogCount(); ++i)
            out.push_back(Logging::getLogInfo(i)->message);
        return out;
    }
    // Writes n records whose messages are the numbers from "from" up to from + n - 1. The message
    // thus tells which record survived: fill(2, 10) gives "10" and "11".
    static void fill(int n, int from = 0)
    {
        for (int i = from; i < from + n; ++i)
            Logging::logReporting("S", "c", "n", std::to_string(i));
    }
};

TEST_F(LoggingTest, RecordCarriesTimeTypeAndFields)
{
    // log() returns the time it stamped on the record as a number, while the record itself holds
    // it as decimal text.
    EXPECT_EQ(Logging::log("other", "S", "c", "n", "m"), kNow);
    EXPECT_EQ(Logging::getLogInfo(0), (LogInfo{"1234567890", "other", "S", "c", "n", "m"}));
    EXPECT_EQ(Logging::getLogCount(), 1);
}

TEST_F(LoggingTest, AtTheCapNewRecordsAreDropped)
{
    // Messages "0" to "127" fill the 128 places; "128" and "129" find no room. The older records
    // win, so the store is not a ring that overwrites its beginning.
    fill(130);
    EXPECT_EQ(Logging::getLogCount(), 128);
    EXPECT_EQ(Logging::getLogInfo(0)->message, "0");
    EXPECT_EQ(Logging::getLogInfo(127)->message, "127");
    EXPECT_FALSE(Logging::getLogInfo(128));
    EXPECT_FALSE(Logging::getLogInfo(-1));
    // A record dropped at the cap still returns the current time. The return value therefore does
    // not tell whether the record was kept; only a store that is not running gives 0.
    EXPECT_EQ(Logging::logReporting("S", "c", "n", "dropped"), kNow);

    // Asking for 1000 does not lift the limit: the next record is dropped as before and the count
    // stays at 128.
    Logging::setMaxSize(1000);
    fill(1);
    EXPECT_EQ(Logging::getLogCount(), 128);

    // Taking the records empties the store, which makes room again. The message "500" then shows
    // that nothing of the old content is left in front.
    EXPECT_EQ(Logging::takeLogs().size(), 128u);
    EXPECT_EQ(Logging::getLogCount(), 0);
    fill(1, 500);
    EXPECT_EQ(messages(), std::vector<std::string>{"500"});
}

TEST_F(LoggingTest, PopTakesTheOldest)
{
    // An empty store gives a null pointer, so the result has to be checked before it is used.
    EXPECT_EQ(Logging::popLogInfo(), nullptr);
    fill(2);
    auto first = Logging::popLogInfo();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message, "0");
    EXPECT_EQ(messages(), std::vector<std::string>{"1"});
}

TEST_F(LoggingTest, RecordsOutsideInitAndCleanupAreNotKept)
{
    Logging::cleanup();
    // Without a running store there is no time stamp either: the call returns 0 instead of kNow.
    EXPECT_EQ(Logging::logReporting("S", "c", "n", "m"), 0);
    EXPECT_EQ(Logging::getLogCount(), 0);
    EXPECT_FALSE(Logging::getLogInfo(0));
    EXPECT_EQ(Logging::popLogInfo(), nullptr);
    EXPECT_TRUE(Logging::takeLogs().empty());
    // Restoring into a stopped store discards the batch. The check comes after init(), where a
    // count of 0 shows that the record was not kept aside and brought in later.
    Logging::restoreLogs({LogInfo{}});
    ASSERT_TRUE(Logging::init());
    // A second init() reports false and leaves the running store as it is, here still empty.
    EXPECT_FALSE(Logging::init());
    EXPECT_EQ(Logging::getLogCount(), 0);
}

TEST_F(LoggingTest, RestoredBatchGoesBackInFrontAndTheCapHolds)
{
    fill(3);
    std::vector<LogInfo> batch = Logging::takeLogs();
    ASSERT_EQ(batch.size(), 3u);
    fill(2, 10); // made while the batch was on its way
    // The batch is older than the records "10" and "11", so putting it in front keeps the store in
    // order of time and the next batch starts with the oldest again.
    Logging::restoreLogs(std::move(batch));
    EXPECT_EQ(messages(), (std::vector<std::string>{"0", "1", "2", "10", "11"}));

    batch = Logging::takeLogs();
    // Five records are out in the batch and 127 new ones, "100" to "226", come in. Together that
    // is 132, four over the cap, so restoring keeps the five in front and cuts "223" to "226" from
    // the end. Index 5 is then "100" and index 127 is 100 + 122 = "222".
    fill(127, 100);
    Logging::restoreLogs(std::move(batch));
    ASSERT_EQ(Logging::getLogCount(), 128);
    EXPECT_EQ(Logging::getLogInfo(0)->message, "0");
    EXPECT_EQ(Logging::getLogInfo(5)->message, "100");
    EXPECT_EQ(Logging::getLogInfo(127)->message, "222"); // the newest beyond the cap are dropped
}

// Four threads write 400 records in all. The exact count of 128 shows two things: no thread slips
// past the limit between check and insert, and no place is lost while they compete. The count is
// read after every thread has been joined.
TEST_F(LoggingTest, ConcurrentWritersNeverExceedTheCap)
{
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([] { fill(100); });
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(Logging::getLogCount(), 128);
}

TEST_F(LoggingTest, MessageReferencesAreDecoded)
{
    // The last part is an ampersand that was encoded twice. It comes out as one plain ampersand,
    // so decoding does not stop after a single level.
    Logging::logReporting("S", "c", "n", "a&amp;b &lt;x&gt; &quot;q&quot; &apos;s&apos; &amp;amp;");
    EXPECT_EQ(Logging::getLogInfo(0)->message, "a&b <x> \"q\" 's' &");
}

TEST_F(LoggingTest, BitrateIsBitsPerSecond)
{
    // The rate is bytes * 8 * 1000 / ms, with the fraction cut off: 1000 bytes in 3 ms are
    // 8,000,000 / 3 = 2666666. A time of zero or a negative size gives -1, whereas zero bytes are
    // a valid rate of 0. Two billion bytes in 1 ms would be 16 * 10^15, far beyond an int, and are
    // held at INT_MAX.
    const std::vector<std::tuple<int, long, int>> cases = {
        {1000, 1000, 8000}, {1000, 0, -1}, {-1, 1000, -1}, {0, 1, 0}, {1000, 3, 2666666}, {2'000'000'000, 1, INT_MAX},
    };
    for (const auto& [bytes, ms, bits] : cases)
        EXPECT_EQ(Logging::toBitrate(bytes, ms), bits) << bytes << " in " << ms;
}

// One row of the table: the call to make and the record it must leave behind. The label names the
// row in a failure message.
struct Builder {
    const char* label;
    std::function<void()> call;
    LogInfo expected; // time and type are filled in by the test
};

TEST_F(LoggingTest, EveryBuilderWritesItsFixedTexts)
{
    KivoTalk::ExceptionType e;
    e.message = "M";
    // An exception object whose message is unset. For a Kivotalk result it counts as success, just
    // like a null pointer; for a failed subscription it merely drops the "excep" part from the
    // text.
    KivoTalk::ExceptionType noMessage;
    // Zero stands for "not given" in these events: with just the start time set, the text ends
    // after guideStartTime. The full event below gives every part a value of its own, so that
    // swapped fields would show.
    GuideLogEvent guide{100, 0, 0, 0};
    GuideLogEvent fullGuide{100, 200, 7, 300};
    // Fields are filled by position. Here the channel, the clip and the three telescoping values
    // are zero and must vanish from the text, while the offer, the result and the three times
    // remain.
    InteractionLogEvent bare{5, 0, 0, 10, 11, 0, 0, 0, 12, "shown"};
    InteractionLogEvent full{5, 6, 7, 10, 11, 13, 14, 15, 12, "bought"};
    // Read at run time, since the name may differ from one device to another; the expected
    // start-up text is put together with it.
    const std::string device = Utils::getDeviceName();

    using L = Logging;
    // Several rows fix a rule by their numbers. Memory is given in bytes and written in units of
    // 1024: 2048 free of 10240 gives free=2, total=10 and, by subtraction, used=8. A stream
    // address is cut at its first question mark, so its parameters never reach the log. A channel
    // bitrate of -1 is left out, but 0 is written. Queued time is the difference of the first two
    // times, 250 - 100 = 150, and a try count of -1 drops that part.
    const std::vector<Builder> cases = {
        {"media exception", [] { L::logMediaException("cat", "x", "boom"); }, {"", "", "Media", "cat", "media.exception", "boom"}},
        {"screen changed", [] { L::logScreenChanged("a", "b"); },
         {"", "", "Framework", "framework", "framework.setScreen", "oldScreen=a,newScreen=b"}},
        {"soft key", [] { L::logSoftKeyPress("guide", "back"); },
         {"", "", "SoftKeys", "softKeys", "softkeys.onFired", "screen=guide,command=back"}},
        {"sms", [] { L::logSendSMS("KW", "555", "promo"); }, {"", "", "SMS", "promo", "sms.success", "Keyword:KW Number:555"}},
        {"sms exception", [] { L::logSendSMSException("KW", "555", "promo"); },
         {"", "", "SMS", "promo", "sms.exception", "Keyword:KW Number:555"}},
        {"media state", [] { L::logMediaStateChange("playing"); }, {"", "", "Media", "stateChange", "media.state", "playing"}},
        {"low bitrate", [] { L::logLowBitrate(40, 85); },
         {"", "", "Network", "lowBitrate", "net.bitrate", "actual bitrate=40,required=85"}},
        {"free memory", [] { L::logFreeMemory("mem", 2048, 10240, 33); },
         {"", "", "Memory", "mem", "memory", "free=2,total=10,used=8,max_alloc_rate=33"}},
        {"alert", [] { L::logAlertScreen("Oops & more"); }, {"", "", "App", "app", "app.alert", "Oops & more"}},
        {"startup", [] { L::logStartup("c1", "u1", "v1", "p1", "r1"); },
         {"", "", "App", "startup", "app.ids", ",customerId=c1,userId=u1,vidId=v1,vuidId=p1,releaseId=r1"}},
        {"show channel, bitrate -1", [] { L::logShowChannel("News", -1, "rtsp://h/s?a=1?b", false); },
         {"", "", "App", "rtsp", "rtsp.play", "channelName=News,rtspUrl=rtsp://h/s"}},
        {"show channel, bitrate 0, downshift", [] { L::logShowChannel("News", 0, "rtsp://h/s", true); },
         {"", "", "App", "rtsp", "rtsp.play", "channelName=News,bitrate=0,rtspUrl=rtsp://h/s,downshift=true"}},
        {"show channel success", [] { L::logShowChannelSuccess("News"); },
         {"", "", "App", "rtsp", "rtsp.play", "channelName=News,result=success"}},
        {"show channel failed", [] { L::logShowChannelFailed("News", "rtsp://h/s?t=9"); },
         {"", "", "App", "rtsp", "rtsp.error", "channelName=News,rtspUrl=rtsp://h/s,result=error"}},
        {"kivotalk success", [&] { L::logKivotalkRequestResult(1, 2, 3, 812, &noMessage); },
         {"", "", "Kivotalk", "kivotalk", "kivotalk.success", "n=3, bytes=812"}},
        {"kivotalk no exception", [] { L::logKivotalkRequestResult(1, 2, 3, 812, nullptr); },
         {"", "", "Kivotalk", "kivotalk", "kivotalk.success", "n=3, bytes=812"}},
        {"kivotalk exception", [&] { L::logKivotalkRequestResult(1, 2, 3, 812, &e); },
         {"", "", "Kivotalk", "kivotalk", "kivotalk.exception", "n=3, bytes=812,M"}},
        {"guide, start only", [&] { L::logGuide(guide); }, {"", "", "App", "guide", "GUIDE_SESSION", "guideStartTime=100"}},
        {"guide, all parts", [&] { L::logGuide(fullGuide); },
         {"", "", "App", "guide", "GUIDE_SESSION", "guideStartTime=100,guideEndTime=200,bannerId=7,bannerDisplayTime=300"}},
        {"feature banner", [&] { L::logFeatureBanner(guide); },
         {"", "", "App", "guide", "BANNER_IMPRESSION", "guideStartTime=100"}},
        {"premium purchase", [] { L::logPremiumPurchase(0, "guide", "purchase", 42); },
         {"", "", "App", "premiumPurchase", "PREMIUM_PURCHASE_NAVIGATION",
          "navigationTime=07:05:09,fromScreen=guide,toScreen=purchase,channelId=42"}},
        {"interaction, bare", [&] { L::logInteraction(bare, ""); },
         {"", "", "App", "interaction", "OFFER_INTERACTION",
          "offerId=5,result=shown,displayStartTime=10,startTime=11,endTime=12"}},
        {"interaction, full", [&] { L::logInteraction(full, "x=1"); },
         {"", "", "App", "interaction", "OFFER_INTERACTION",
          "offerId=5,channelId=6,clipId=7,result=bought,displayStartTime=10,startTime=11,endTime=12,"
          "telescopingInventoryId=15,telescopingStartTime=13,telescopingEndTime=14,x=1"}},
        {"interaction impression", [] { L::logInteractionImpression("guide", ""); },
         {"", "", "App", "interaction", "OFFER_IMPRESSION", "navigationTime=07:05:09,screen=guide"}},
        {"interaction impression, extra", [] { L::logInteractionImpression("guide", "k=v"); },
         {"", "", "App", "interaction", "OFFER_IMPRESSION", "navigationTime=07:05:09,screen=guide,k=v"}},
        {"sms interaction", [&] { L::logSmsInteraction(bare, "hi"); },
         {"", "", "App", "interaction", "OFFER_INTERACTION",
          "offerId=5,result=shown,displayStartTime=10,startTime=11,endTime=12,smsMessage=hi"}},
        {"auth success", [] { L::logAuthSuccess("a", "b", 1); }, {"", "", "AuthLogic", "auth", "authorization.success", ""}},
        {"auth failure", [] { L::logAuthFailure("a", "b", 1, "denied"); },
         {"", "", "AuthLogic", "auth", "authorization.failure", "message=denied"}},
        {"auth failure, no message", [] { L::logAuthFailure("a", "b", 1, ""); },
         {"", "", "AuthLogic", "auth", "authorization.failure", ""}},
        {"subscribe success", [] { L::logSubscribeSuccess("x", 2, "OK"); },
         {"", "", "Vending", "subscribe", "subscribe.success", "'network=2,response='OK'"}},
        {"subscribe exception", [&] { L::logSubscribeException("x", 2, "NO", &e); },
         {"", "", "Vending", "subscribe", "subscribe.exception", "'network=2,response='NO',excep=M,try=0"}},
        {"subscribe exception, no message", [&] { L::logSubscribeException("x", 2, "NO", &noMessage); },
         {"", "", "Vending", "subscribe", "subscribe.exception", "'network=2,response='NO,try=0"}},
        {"unsubscribe success", [] { L::logUnsubscribeSuccess("x", 3, "OK"); },
         {"", "", "Vending", "unsubscribe", "unsubscribe.success", "'network=3,response='OK'"}},
        {"unsubscribe exception", [&] { L::logUnsubscribeException("x", 3, "NO", nullptr); },
         {"", "", "Vending", "unsubscribe", "unsubscribe.exception", "'network=3,response='NO,try=0"}},
        {"app startup", [] { L::logMsoTVAppStartup("c1", "u1", "v1", "p1", "r1", "m1", "l1"); },
         {"", "", "App", "startup", "app.ids",
          ",customerId=c1,userId=u1,vidId=v1,vuidId=p1,msoId=m1,lineupId=l1,releaseId=r1,device=" + device +
              ",firstTime="}},
        {"command fired", [] { L::logMsoTVAppCommandFired("Back"); }, {"", "", "App", "command", "command.fired", "Back"}},
        {"show screen", [] { L::logMsoTVAppShowScreen("Guide", "lineup 4"); },
         {"", "", "App", "screen", "screen.show", "name=Guide, description=lineup 4"}},
        {"guide select, premium", [] { L::logMsoTVAppGuideSelect("channel", true, "News", 12); },
         {"", "", "App", "command", "command.select.guideItem", "name=News, id=12, type=channel, premium=true"}},
        {"guide select", [] { L::logMsoTVAppGuideSelect("folder", false, "Kids", 3); },
         {"", "", "App", "command", "command.select.guideItem", "name=Kids, id=3, type=folder, premium=false"}},
        {"request success", [] { L::logSimpleRequestSuccess("lineup", 0, 0, 0, 0, 1); },
         {"", "", "Kivotalk", "request", "request.lineup.success", "queued=0,try=1"}},
        {"request success, queued time", [] { L::logSimpleRequestSuccess("icon", 100, 250, 9, 9, -1); },
         {"", "", "Kivotalk", "request", "request.icon.success", "queued=150"}},
        {"request exception", [&] { L::logSimpleRequestException("lineup", 0, 0, 0, 0, 1, &e, false); },
         {"", "", "Kivotalk", "request", "lineup.exception", "queued=0,exception=M,try=1,willRetry=false"}},
        {"request exception, retry", [] { L::logSimpleRequestException("icon", 0, 5, 0, 0, 2, nullptr, true); },
         {"", "", "Kivotalk", "request", "icon.exception", "queued=5,try=2,willRetry=true"}},
        {"fatal exception", [&] { L::logFatalException(10, 30, &e); },
         {"", "", "Kivotalk", "request", "fatalException", "queued=20,exception=M"}},
    };
    for (const Builder& c : cases) {
        SCOPED_TRACE(c.label);
        // Empties the store between rows. Without it the count of one and the lookup at index 0
        // would see records of earlier rows, and a long table would run into the cap.
        Logging::takeLogs();
        c.call();
        // Stops the test if a builder wrote nothing or more than one record, since index 0 would
        // then not be a sound thing to compare.
        ASSERT_EQ(Logging::getLogCount(), 1);
        // The table is const, so the time and type, which are the same for each builder, are
        // filled into a copy. This also checks that builders record under the "reporting" type.
        LogInfo want = c.expected;
        want.time = "1234567890";
        want.type = "reporting";
        EXPECT_EQ(Logging::getLogInfo(0), want);
    }
}

} // namespace
