#pragma once

#include "tests/Framework/service/TempHomeFixture.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/CallbackData.h"
#include "Framework/service/KivoService.h"
#include "Framework/service/Logging.h"
#include "Framework/service/Network.h"
#include "Framework/service/PhoneManager.h"
#include "bindings/KivoTalk/ExceptionType.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "testing/service/TestService.h"

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What one service callback received.
struct SeenCallback {
    std::string label; // the requester's data: a const char* label
    bool success = false;
    std::unique_ptr<CallbackData> data;

    const KivoTalk::SimpleResponseType* response() const
    {
        return dynamic_cast<const KivoTalk::SimpleResponseType*>(data->response.get());
    }
    const KivoTalk::SimpleRequestType* request() const
    {
        return dynamic_cast<const KivoTalk::SimpleRequestType*>(data->request.get());
    }
    const KivoTalk::ExceptionType* exception() const
    {
        return dynamic_cast<const KivoTalk::ExceptionType*>(data->exception.get());
    }
};

// The service client on a fresh loop with the timer table, settings from a
// temporary store, and the local test service on loopback as its HOST. The
// window procedure stands in for the application: it runs timer-table records
// and brings the transport's events to the client.
class KivoServiceFixture : public TempHomeFixture {
protected:
    static constexpr const char* kHmacKeyHex =
        "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"
        "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";

    rig::HeadlessRig::Options rigOptions() const override
    {
        return rig::HeadlessRig::asApplication(TempHomeFixture::rigOptions());
    }
    void SetUp() override
    {
        rig.setHandler([](const plat::Message& m) {
            KivoService* client = KivoService::getInstance();
            if (m.id == toNumber(KivoEvent::ServiceResponse) && client)
                client->handleRequestComplete();
            else if (m.id == toNumber(KivoEvent::NetworkError) && client)
                client->handleNetworkError();
        });
        TempHomeFixture::SetUp();
        answerer = &rig.alerts();
        seen().clear();
        service = std::make_unique<testservice::TestService>();
        ASSERT_TRUE(service->start());
        // Stopping a server that has not begun listening would hang.
        ASSERT_TRUE(pump->runUntil([&] { return service->isRunning(); }, 0, std::chrono::seconds(5)));
    }
    void TearDown() override
    {
        // Deliver what is still travelling, so every CallbackData is freed.
        pump->runUntilIdle();
        seen().clear();
        KivoService::cleanup();
        service.reset();
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        TempHomeFixture::TearDown();
    }

    // Settings as at start-up (HOST is the test service unless `host` is
    // given; the signing key unless `signingKey` is false), then the client.
    void startClient(bool signingKey = true, std::string host = {})
    {
        setString(PropertyManager::kOverrideKey, "HOST", host.empty() ? service->hostValue() : host);
        if (signingKey)
            setString(PropertyManager::kSettingsKey, PropertyManager::kHmacKeyName, kHmacKeyHex);
        PhoneManager::init();
        ASSERT_TRUE(PropertyManager::init());
        ASSERT_TRUE(KivoService::init(nullptr));
        Logging::takeLogs(); // start every test with an empty usage log
    }
    KivoService& client() { return *KivoService::getInstance(); }

    static std::vector<SeenCallback>& seen()
    {
        static std::vector<SeenCallback> list;
        return list;
    }
    static void record(void* p, bool success)
    {
        auto data = CallbackData::adopt(p);
        std::string label = data->data ? static_cast<const char*>(data->data) : "";
        seen().push_back(SeenCallback{std::move(label), success, std::move(data)});
    }
    static void onOk(void* p) { record(p, true); }
    static void onFail(void* p) { record(p, false); }
    static void* tag(const char* label) { return const_cast<char*>(label); }

    // Queues an icon request labelled `label` (both callbacks).
    static bool queueIcon(const char* label)
    {
        return KivoService::queueIconRequest(std::string("1.") + label, onOk, tag(label), onFail, tag(label));
    }

    // Pumps until `n` callbacks ran (real time for the service's answers).
    bool waitForCallbacks(std::size_t n)
    {
        return pump->runUntil([&] { return seen().size() >= n; }, 1000, std::chrono::seconds(10));
    }
    // Pumps until the client is ready for the next batch.
    bool waitForIdleClient()
    {
        return pump->runUntil(
            [&] {
                return client().getSentCount() == 0 && client().getNetwork()->getStatus() == NetworkStatus::Idle;
            },
            1000, std::chrono::seconds(10));
    }
    // Holds the service, sends a first request, and waits until it is held,
    // so that what is queued next leaves together in the following batch.
    void occupyTransport(const char* label)
    {
        service->hold();
        ASSERT_TRUE(queueIcon(label));
        ASSERT_TRUE(service->waitForHeld(1));
    }

    std::vector<std::string> alertTexts() const
    {
        std::vector<std::string> out;
        for (const auto& r : answerer->records())
            out.push_back(r.title + ": " + r.text);
        return out;
    }
    std::vector<LogInfo> logRecords() const
    {
        std::vector<LogInfo> out;
        for (int i = 0; i < Logging::getLogCount(); ++i)
            out.push_back(*Logging::getLogInfo(i));
        return out;
    }
    bool logged(const std::string& name) const
    {
        for (const auto& r : logRecords())
            if (r.name == name)
                return true;
        return false;
    }

    std::unique_ptr<testservice::TestService> service;
    plat::ScriptedMessageBoxAnswerer* answerer = nullptr;
};
