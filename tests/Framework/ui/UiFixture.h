#pragma once

#include "Framework/events/Event.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/EventHandler.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/Surface.h"

#include <functional>
#include <string>
#include <vector>

// A control that fills its rectangle and answers a fixed delay.
class FillControl : public Control {
public:
    FillControl(plat::Color color, long answer = 0) : color(color), answer(answer) {}
    long render(DrawContext* dc, unsigned long) override
    {
        dc->fillRect(plat::Rect::fromSize(getX(), getY(), getWidth(), getHeight()), color);
        return answer;
    }
    plat::Color color;
    long answer;
};

// Records the calls a screen makes on its layouts.
class RecordingLayout : public Layout {
public:
    // Only a reference to the log is kept. An empty build function makes create() succeed with
    // nothing added.
    RecordingLayout(std::string tag, std::vector<std::string>& log, std::function<bool(RecordingLayout&)> build = {})
        : Layout(240, 268), tag(std::move(tag)), log(log), build(std::move(build))
    {
    }
    bool create() override
    {
        log.push_back(tag + ".create");
        return build ? build(*this) : true;
    }
    void layoutSwitch(bool activate, bool exiting) override
    {
        log.push_back(tag + ".switch(" + (activate ? "1" : "0") + "," + (exiting ? "1" : "0") + ")");
    }
    long render(DrawContext* dc, unsigned long bits) override
    {
        long result = 0;
        for (const auto& n : drawList) {
            // The result so far goes into each call and comes back updated, so the order of
            // drawList matters. A negative answer ends the drawing, and the later names are not
            // rendered.
            result = owner->renderControl(n, dc, bits, result);
            if (result < 0)
                return -1;
        }
        return result;
    }
    std::string tag;
    std::vector<std::string>& log;
    std::function<bool(RecordingLayout&)> build;
    std::vector<std::string> drawList;
};

// A screen whose layouts are made by a function of the orientation.
class TestScreen : public Screen {
public:
    using Maker = std::function<Layout*(OrientationType)>;
    explicit TestScreen(Maker maker = {}) : Screen("TestScreen"), maker(std::move(maker)) {}
    // Without a maker every orientation gets a plain 240 x 268 layout.
    Layout* createLayout(OrientationType o) override { return maker ? maker(o) : new Layout(240, 268); }
    Maker maker;
};

// A handler registering its control for the given events and answering `take`.
class ProbeHandler : public EventHandler {
public:
    ProbeHandler(std::vector<KivoEvent> events, bool take, std::vector<std::string>* log = nullptr, std::string tag = {})
        : events(std::move(events)), take(take), log(log), tag(std::move(tag))
    {
    }
    bool registerEvents() override
    {
        bool ok = true;
        for (auto e : events)
            ok = registerEvent(e, false) && ok;
        return ok;
    }
    bool handleEvent(Event*) override
    {
        if (log)
            log->push_back(tag);
        return take;
    }
    std::vector<KivoEvent> events;
    bool take;
    std::vector<std::string>* log;
    std::string tag;
};
