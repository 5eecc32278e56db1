#pragma once

#include "tests/Framework/events/EventLoopFixture.h"

#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/CallbackData.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

#include <cstdint>
#include <memory>

// The timer table on a headless loop, an adjustable epoch clock, and a
// window procedure that runs timer records and records everything else.
class OffersFixture : public EventLoopFixture {
protected:
    rig::HeadlessRig::Options rigOptions() const override
    {
        return {.window = rig::HeadlessRig::MainWindow::OnLoop, .events = true, .timers = true};
    }
    void SetUp() override
    {
        EventLoopFixture::SetUp();
        Utils::setEpoch([this] { return now; });
    }
    void TearDown() override
    {
        Utils::setEpoch({});
        EventLoopFixture::TearDown();
    }

    int count(KivoEvent event) const { return rig.count(toNumber(event)); }

    // A callback's data as the service client hands it over.
    static void* answer(void* requesterData, std::unique_ptr<KivoTalk::SimpleResponseType> response)
    {
        auto data = std::make_unique<CallbackData>();
        data->data = requesterData;
        data->response = std::move(response);
        return data.release();
    }

    std::int64_t now = 1'700'000'000;
};
