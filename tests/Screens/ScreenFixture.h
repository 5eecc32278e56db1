/*
 * Gives screen tests something to draw on and a log of what they post: rendering goes to a 320 by
 * 320 surface and into a record, and messages handled by the rig land in a list. SetUp starts the
 * managers and points the drawing code at the context; TearDown undoes this in reverse before the
 * base class closes. A test sends an event or renders a frame, then reads the record or the
 * message list through the helpers.
 */
#pragma once

#include "tests/Screens/HandlerFixture.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/service/PhoneManager.h"
#include "Framework/ui/FontManager.h"
#include "Framework/ui/ImageManager.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "platform/core/KeyState.h"
#include "platform/device/Telephony.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/FixedFontProvider.h"
#include "platform/gfx/ScopedFontProvider.h"
#include "platform/gfx/Surface.h"
#include "platform/store/RegistryStore.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

// HandlerFixture plus what screens need: a temporary settings store, the
// skin's pictures, 8 px fixed-width fonts, a recording draw context, and a
// log of the application events posted to the main window.
class ScreenFixture : public HandlerFixture {
protected:
    rig::HeadlessRig::Options rigOptions() const override
    {
        rig::HeadlessRig::Options options = HandlerFixture::rigOptions();
        options.home = "dravik-screens";
        return options;
    }
    void SetUp() override
    {
        // Installed before the base set-up, so messages handled during that set-up are logged too.
        rig.setHandler([this](const plat::Message& m) { posted.push_back({m.id, m.wParam}); });
        HandlerFixture::SetUp();
        home = rig.home().path();
        PhoneManager::init();
        ASSERT_TRUE(PropertyManager::init());
        // The managers hold static state, so a clean-up comes first and init() does not build on
        // what an earlier test left.
        FontManager::cleanup();
        ASSERT_TRUE(FontManager::init(1));
        ImageManager::cleanup();
        ASSERT_TRUE(ImageManager::init());
        ImageManager::setDC(&dc);
        dc.setRecord(&record);
        Utils::setDrawDC(&dc);
    }
    void TearDown() override
    {
        // Queued messages are handled here, while the managers they may need are still up.
        pump->runUntilIdle();
        Utils::setDrawDC(nullptr);
        ImageManager::cleanup();
        FontManager::cleanup();
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        HandlerFixture::TearDown();
    }

    // The events posted since the last call, as (number, first parameter).
    std::vector<std::pair<unsigned, std::uintptr_t>> takePosted()
    {
        pump->runUntilIdle();
        auto out = std::move(posted);
        posted.clear();
        Events::setRendering(false); // nothing draws here, so let the next render post

        return out;
    }
    // Takes the whole log even when the match comes early, so a second call sees just what was
    // posted in between. To check two events of one step, call takePosted() once and search its
    // result.
    bool wasPosted(KivoEvent e, std::optional<std::uintptr_t> param = {})
    {
        for (const auto& [id, w] : takePosted())
            if (id == toNumber(e) && (!param || *param == w))
                return true;
        return false;
    }
    // Key events are posted as the key's messages.
    bool selectKeyPosted()
    {
        for (const auto& [id, w] : takePosted())
            if (id == plat::msg::KeyDown && w == static_cast<plat::WParam>(plat::vk::Select))
                return true;
        return false;
    }
    static bool deliver(Screen& screen, KivoEvent type, std::intptr_t p0 = 0, std::intptr_t p1 = 0)
    {
        Event e(type);
        e.addParam(p0);
        e.addParam(p1);
        return screen.handleEvent(&e);
    }
    long draw(Screen& screen)
    {
        // Without this, drawnTexts() and drawnImages() would also return what earlier frames drew.
        record.clear();
        return screen.renderControl(&dc, 0);
    }
    std::vector<std::string> drawnTexts() const
    {
        std::vector<std::string> out;
        for (const auto& t : record.texts())
            out.push_back(t.text);
        return out;
    }
    std::vector<int> drawnImages() const
    {
        std::vector<int> out;
        for (const auto& i : record.images())
            out.push_back(static_cast<int>(i.tag));
        return out;
    }

    std::string home;
    std::vector<std::pair<unsigned, std::uintptr_t>> posted;
    // The provider must exist before the scope that uses it, and the surface before its context.
    // Being members, they are ready before SetUp() starts the font manager.
    plat::FixedFontProvider fixed{8};
    plat::ScopedFontProvider useFixed{fixed};
    plat::Surface surface{320, 320};
    plat::DrawContext dc{surface};
    plat::DrawRecord record;
};
