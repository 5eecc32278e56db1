#include "tests/Screens/HandlerFixture.h"

#include "Framework/service/KivoService.h"
#include "Framework/service/Network.h"
#include "Screens/KivoServiceHandler.h"

namespace {

class KivoServiceHandlerTest : public HandlerFixture {
protected:
    void TearDown() override
    {
        KivoService::cleanup();
        HandlerFixture::TearDown();
    }
};

TEST_F(KivoServiceHandlerTest, TransportEventsReachTheServiceClient)
{
    // Without settings the transport never connects, so a completion notice
    // is out of step with it.
    ASSERT_TRUE(KivoService::init(new KivoServiceHandler));
    ASSERT_NE(KivoService::getInstance(), nullptr);
    EXPECT_EQ(KivoService::getInstance()->getNetwork()->getStatus(), NetworkStatus::Constructed);

    EXPECT_TRUE(deliverGlobally(KivoEvent::ServiceResponse));
    ASSERT_EQ(answerer->records().size(), 1u);
    EXPECT_EQ(answerer->records()[0].title, "KivoService");
    EXPECT_EQ(answerer->records()[0].text, "Network State out of sync!");

    EXPECT_TRUE(deliverGlobally(KivoEvent::NetworkError)); // nothing failed: nothing to do
    EXPECT_EQ(answerer->records().size(), 1u);
    EXPECT_FALSE(deliverGlobally(KivoEvent::Back));

    // The handler dies with the service control, leaving the registry.
    KivoService::cleanup();
    EXPECT_FALSE(deliverGlobally(KivoEvent::ServiceResponse));
}

TEST_F(KivoServiceHandlerTest, WithoutAServiceControlNothingIsTaken)
{
    KivoServiceHandler handler;
    EXPECT_FALSE(handler.handleEvent(nullptr));
    Event done(KivoEvent::ServiceResponse);
    EXPECT_FALSE(handler.handleEvent(&done));
    Control plain;
    handler.control = &plain;
    EXPECT_FALSE(handler.handleEvent(&done));
    EXPECT_TRUE(answerer->records().empty());
}

} // namespace
