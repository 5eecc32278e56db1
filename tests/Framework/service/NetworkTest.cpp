/*
 * Runs the Network transport against a local test service: a request is posted, the pump runs
 * until one more transport event is counted, then status, outcome and body are checked. A good
 * exchange goes from Idle through Sent to Complete, and back to Idle once its body is taken; a
 * failed one stays at Failed until it is reset. Event counts grow over a whole test, so checks
 * compare with running totals. The bit rate mode and the device profile are set through static
 * calls and outlive a Network object, so the fixture puts them back around each test.
 */
#include "Framework/base/Utils.h"
#include "Framework/service/Network.h"
#include "platform/device/DeviceProfile.h"
#include "testing/service/TestService.h"
#include "tests/Framework/service/TempHomeFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using plat::HttpOutcome;
using testservice::Misbehaviour;
using testservice::TestService;
using testservice::TestServiceOptions;
using testservice::TlsMode;

namespace {

constexpr plat::MsgId kResponse = 1044;
constexpr plat::MsgId kBitRate = 1052;
constexpr plat::MsgId kNetworkError = 1075;
constexpr std::string_view kBatch = "<kivotalkRequest/>";

// Connecting and stalling are limited to 3 s each, well under the 10 s that nextEvent gives the
// pump, so a dead exchange shows up as a counted error and not as a wait that runs out.
plat::HttpOptions quickOptions()
{
    plat::HttpOptions o;
    o.connectTimeoutMs = 3000;
    o.stallTimeoutMs = 3000;
    o.totalTimeoutMs = 10000;
    return o;
}

class NetworkTest : public TempHomeFixture {
protected:
    // The base goes first because it starts the rig whose pump and event counts the tests use. The
    // profile is removed before the service starts, so a test begins with no device left over from
    // the one before.
    void SetUp() override
    {
        TempHomeFixture::SetUp();
        plat::DeviceProfile::uninstall();
        Utils::cleanUp();
        ASSERT_TRUE(service.start());
    }
    // Undoes SetUp in reverse: the service stops while the rig still runs, and the base, which
    // stops the rig, comes last. The bit rate mode is switched off here in case a test ended
    // before its download did so.
    void TearDown() override
    {
        service.stop();
        Network::setBitRateCheck(false);
        plat::DeviceProfile::uninstall();
        Utils::cleanUp();
        TempHomeFixture::TearDown();
    }

    int transportEvents() const { return countOf(kResponse) + countOf(kBitRate) + countOf(kNetworkError); }
    // Pumps until one more transport event has been dispatched.
    bool nextEvent()
    {
        // The total is taken on entry, so an event dispatched before the call does not satisfy the
        // wait. Call this after the post, with no pumping in between.
        const int before = transportEvents();
        return pump->runUntil([&] { return transportEvents() > before; }, 0, std::chrono::seconds(10));
    }
    std::unique_ptr<Network> makeNetwork(plat::HttpOptions options = quickOptions())
    {
        return std::make_unique<Network>(service.hostValue(), std::move(options));
    }

    TestService service;
};

// Needs neither rig nor service, since no case gets as far as starting an exchange. Splitting at
// the last colon turns "a:b:80" into host "a:b" and port 80. The port wraps to 16 bits, 99979 -
// 65536 = 34443, and as that is not 33443 the result is not secure.
TEST(NetworkHostTest, HostSettingSplitsAtTheLastColonAndPicksHttpsByPort)
{
    struct Case {
        const char* text;
        const char* host;
        std::uint16_t port;
        bool secure;
        NetworkStatus status;
    };
    const Case cases[] = {
        {"service.example:33443", "service.example", 33443, true, NetworkStatus::Idle},
        {"service.example:8080", "service.example", 8080, false, NetworkStatus::Idle},
        {"service.example", "service.example", 0, false, NetworkStatus::Idle},
        {"service.example:", "service.example", 0, false, NetworkStatus::Idle},
        {"service.example:99979", "service.example", 34443, false, NetworkStatus::Idle}, // modulo 65536
        {"service.example:80x", "service.example", 80, false, NetworkStatus::Idle},
        {"[::1]:33443", "[::1]", 33443, true, NetworkStatus::Idle},
        {"a:b:80", "a:b", 80, false, NetworkStatus::Constructed},      // not a host name
        {"evil/path?:80", "evil/path?", 80, false, NetworkStatus::Constructed},
        {":80", "", 80, false, NetworkStatus::Constructed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Network network(c.text, quickOptions());
        EXPECT_EQ(network.getHostPort(), c.text);
        EXPECT_EQ(network.getHost(), c.host);
        EXPECT_EQ(network.getPort(), c.port);
        EXPECT_EQ(network.isSecure(), c.secure);
        EXPECT_EQ(network.getStatus(), c.status);
        // A refused host leaves the object in Constructed, where post answers Busy and starts
        // nothing. Host and port are still reported as they were split.
        if (c.status == NetworkStatus::Constructed) {
            EXPECT_EQ(network.post(std::string(Network::kServicePath), kBatch), Network::Busy);
            EXPECT_EQ(network.getStatus(), NetworkStatus::Constructed);
        }
    }
}

TEST_F(NetworkTest, CompleteAnswerIsTakenOnceAndReturnsTheTransportToIdle)
{
    auto network = makeNetwork();
    ASSERT_EQ(network->getStatus(), NetworkStatus::Idle);
    EXPECT_FALSE(network->getLastRequestBuffer());

    ASSERT_EQ(network->post(std::string(Network::kServicePath), kBatch), Network::Started);
    ASSERT_TRUE(nextEvent());
    EXPECT_EQ(countOf(kResponse), 1);
    EXPECT_EQ(countOf(kNetworkError), 0);
    EXPECT_EQ(argsOf(KivoEvent::ServiceResponse), std::vector<std::uintptr_t>{0});
    ASSERT_EQ(network->getStatus(), NetworkStatus::Complete);

    // Batches are numbered in order of arrival from 0, so this is the request just posted,
    // together with the answer the service gave it.
    const auto recorded = service.batch(0);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->body, kBatch);
    // Taking the body is what moves Complete to Idle, so the status has to be checked before this
    // call. A second call finds nothing, as the checks below show.
    auto body = network->getLastRequestBuffer();
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, recorded->answer);
    // Equal lengths show that no zero byte cuts the body short for a caller that reads it as a C
    // string.
    EXPECT_EQ(std::strlen(body->c_str()), recorded->answer.size());
    EXPECT_EQ(network->getContentLength(), recorded->answer.size());
    EXPECT_EQ(network->getStatus(), NetworkStatus::Idle);
    EXPECT_FALSE(network->getLastRequestBuffer());

    // The next exchange can leave at once.
    ASSERT_EQ(network->post(std::string(Network::kServicePath), kBatch), Network::Started);
    ASSERT_TRUE(nextEvent());
    EXPECT_EQ(countOf(kResponse), 2);
}

// One Network serves all six cases, so each pass has to end in Idle or the next post could not
// start. The error count is carried along in the same way and rises by one per pass.
TEST_F(NetworkTest, EveryFailedExchangePostsTheNetworkErrorAndWaitsForAReset)
{
    struct Case {
        Misbehaviour misbehaviour;
        HttpOutcome outcome;
    };
    const Case cases[] = {
        {Misbehaviour::ShortBody, HttpOutcome::WrongLength}, {Misbehaviour::NoLength, HttpOutcome::NoLength},
        {Misbehaviour::ZeroLength, HttpOutcome::ZeroLength}, {Misbehaviour::ServerError, HttpOutcome::BadStatus},
        {Misbehaviour::Reset, HttpOutcome::ConnectionLost},  {Misbehaviour::Stall, HttpOutcome::TimedOut},
    };
    plat::HttpOptions options = quickOptions();
    // The stall limit holds for every case: 200 ms once timed out a reset
    // that a loaded machine under the thread sanitizer had not yet sent.
    options.stallTimeoutMs = 1000;
    auto network = makeNetwork(options);
    int errors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::httpOutcomeName(c.outcome));
        // Queued before the post, so that it is the answer to this very request that goes wrong.
        service.queueMisbehaviour(c.misbehaviour);
        ASSERT_EQ(network->post(std::string(Network::kServicePath), kBatch), Network::Started);
        ASSERT_TRUE(nextEvent());
        service.release(); // a stalled answer ends
        EXPECT_EQ(countOf(kNetworkError), ++errors);
        EXPECT_EQ(countOf(kResponse), 0);
        EXPECT_EQ(network->getLastOutcome(), c.outcome);
        EXPECT_EQ(network->getStatus(), NetworkStatus::Failed);
        // Unlike in Complete, asking for the body in Failed gives nothing and leaves the status
        // alone; only the reset below leads back to Idle.
        EXPECT_FALSE(network->getLastRequestBuffer());
        EXPECT_EQ(network->getStatus(), NetworkStatus::Failed);
        // Failed stays failed until the service client resets it.
        EXPECT_EQ(network->post(std::string(Network::kServicePath), kBatch), Network::Busy);
        EXPECT_TRUE(network->resetAfterFailure());
        EXPECT_EQ(network->getStatus(), NetworkStatus::Idle);
    }
    // With the queued faults used up, the same object completes a normal exchange, so six failures
    // and resets have left it usable.
    ASSERT_EQ(network->post(std::string(Network::kServicePath), kBatch), Network::Started);
    ASSERT_TRUE(nextEvent());
    EXPECT_EQ(countOf(kResponse), 1);
    EXPECT_FALSE(network->resetAfterFailure()); // only from Failed
}

TEST_F(NetworkTest, PostWhileAnExchangeRunsIsBusyAndChangesNothing)
{
    auto network = makeNetwork();
    service.hold();
    ASSERT_EQ(network->post(std::string(Network::kServicePath), kBatch), Network::Started);
    // Waiting until the service holds the request pins the exchange in the middle; without it the
    // checks for Sent and Busy would race with the worker.
    ASSERT_TRUE(service.waitForHeld(1));
    EXPECT_EQ(network->getStatus(), NetworkStatus::Sent);
    EXPECT_EQ(network->post(std::string(Network::kServicePath), "<other/>"), Network::Busy);
    EXPECT_FALSE(network->getLastRequestBuffer());
    EXPECT_FALSE(network->resetAfterFailure());
    EXPECT_EQ(network->getStatus(), NetworkStatus::Sent);
    service.release();
    ASSERT_TRUE(nextEvent());
    EXPECT_EQ(countOf(kResponse), 1);
    // One recorded batch means that the refused "<other/>" never reached the service.
    EXPECT_EQ(service.batchCount(), 1u);

    // Destroyed mid-exchange: the worker is cancelled and joined, no event follows.
    service.hold();
    // Taking the first answer returns the transport to Idle, from where the next post can start.
    ASSERT_EQ(network->getLastRequestBuffer().has_value(), true);
    ASSERT_EQ(network->post(std::string(Network::kServicePath), kBatch), Network::Started);
    ASSERT_TRUE(service.waitForHeld(1));
    network.reset();
    service.release();
    // Dispatches whatever is still queued, so a late event from the destroyed object would be
    // counted. The expected 1 is the first exchange's response.
    pump->runUntilIdle();
    EXPECT_EQ(transportEvents(), 1);
}

// The device name is compared as a whole: "VOGU1000" begins with "VOGU100" and still gets no
// profile header.
TEST_F(NetworkTest, OnlyTheProfiledDeviceNamesItsProfileDocument)
{
    struct Case {
        const char* device;
        bool profile;
    };
    const Case cases[] = {{"VOGU100", true}, {"VOGU1000", false}, {"DRAVIK-PHONE1", false}};
    std::size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        plat::DeviceProfile profile;
        profile.set(plat::DeviceProfile::kOem, c.device);
        plat::DeviceProfile::install(profile);
        // Follows the install and precedes the new Network, so that nothing Utils holds from the
        // previous device reaches this pass's headers.
        Utils::cleanUp();
        auto network = makeNetwork();
        ASSERT_EQ(network->post(std::string(Network::kServicePath), kBatch), Network::Started);
        ASSERT_TRUE(nextEvent());
        // The service lives through all passes and keeps its batches, so the index advances with
        // each device.
        auto batch = service.batch(index++);
        ASSERT_TRUE(batch);
        EXPECT_EQ(batch->header("Content-Type"), "application/xml");
        EXPECT_EQ(batch->header("User-Agent"), c.device);
        EXPECT_FALSE(batch->hasHeader("Expect"));
        if (c.profile)
            EXPECT_EQ(batch->header("x-wap-profile"), Network::deviceProfileUrl);
        else
            EXPECT_FALSE(batch->hasHeader("x-wap-profile"));
        const std::string expected = std::string("Content-Type: application/xml\r\n") +
                                     (c.profile ? std::string("x-wap-profile: ") + Network::deviceProfileUrl + "\r\n"
                                                : std::string());
        EXPECT_EQ(Network::getDeviceHTTPHeader(), expected);
    }
}

TEST_F(NetworkTest, PortOfTheSecureServiceSpeaksTlsCheckedAgainstTheConfiguredCa)
{
    struct Case {
        TlsMode mode;
        plat::MsgId event;
    };
    // TLS is chosen by port alone, so each pass starts its own service on kSecurePort. That
    // service is destroyed at the end of the pass, which frees the port for the next one.
    for (const Case c : {Case{TlsMode::Trusted, kResponse}, Case{TlsMode::Untrusted, kNetworkError},
                         Case{TlsMode::WrongName, kNetworkError}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TestServiceOptions so;
        so.tls = c.mode;
        TestService secure(so);
        ASSERT_TRUE(secure.startOnLoopbackPort(Network::kSecurePort));
        plat::HttpOptions options = quickOptions();
        // The CA file is set in each mode, so the two failures come from the certificate check and
        // not from a missing setting.
        options.caFile = secure.caFile().string();
        Network network(secure.hostValue(), options);
        ASSERT_TRUE(network.isSecure());
        // Two modes expect the error event, so the count is relative: the last pass goes from 1 to
        // 2.
        const int before = countOf(c.event);
        ASSERT_EQ(network.post(std::string(Network::kServicePath), kBatch), Network::Started);
        ASSERT_TRUE(nextEvent());
        EXPECT_EQ(countOf(c.event), before + 1);
        if (c.event == kNetworkError)
            EXPECT_EQ(network.getLastOutcome(), HttpOutcome::TlsFailed);
        else
            EXPECT_TRUE(network.getLastRequestBuffer());
    }
}

TEST_F(NetworkTest, MeasuringDownloadPostsItsBitRateAndEndsTheMode)
{
    // Twice the measured amount is served, so the measurement can reach its size before the file
    // ends.
    service.serveFile("/speed", std::string(Network::kMeasureBytes * 2, 'x'));
    auto network = makeNetwork();
    Network::setBitRateCheck(true);
    ASSERT_EQ(network->get("/speed"), Network::Started);
    ASSERT_TRUE(nextEvent());
    const auto rates = argsOf(KivoEvent::BitRate);
    ASSERT_EQ(rates.size(), 1u);
    // The argument is unsigned; the cast makes a negative rate fail here instead of passing as a
    // huge number.
    EXPECT_GT(static_cast<std::intptr_t>(rates[0]), 0);
    EXPECT_FALSE(Network::isBitRateCheck());
    EXPECT_GE(network->getReceived(), Network::kMeasureBytes);
    // The measurement ends in Failed although no error event is posted, so the bit rate event is
    // the only sign that it is over.
    EXPECT_EQ(network->getStatus(), NetworkStatus::Failed);
    EXPECT_EQ(countOf(kResponse) + countOf(kNetworkError), 0);
}

} // namespace
