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
    void SetUp() override
    {
        EventLoopFixture::SetUp();
        loop().setWindowProc(window, [this](plat::WindowId, plat::MsgId id, plat::WParam w, plat::LParam l) {
            if (id == toNumber(KivoEvent::RunCallback))
                Callback::deliver(w);
            else
                received.push_back(plat::Message{window, id, w, l, 0});
            return plat::LResult{0};
        });
        ASSERT_TRUE(Callback::initCallbacks(window));
        Utils::setEpoch([this] { return now; });
    }
    void TearDown() override
    {
        Utils::setEpoch({});
        Callback::cleanupCallbacks();
        EventLoopFixture::TearDown();
    }

    int count(KivoEvent event) const
    {
        int n = 0;
        for (const auto& m : received)
            n += m.id == toNumber(event);
        return n;
    }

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
