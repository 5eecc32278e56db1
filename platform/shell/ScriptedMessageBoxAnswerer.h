#pragma once

#include "platform/core/Message.h"
#include "platform/shell/MessageBoxPresenter.h"
#include "platform/shell/MessageBoxRequest.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plat {

// Headless boxes: records every box and answers it from a script. A step with
// a delay sets a timer on a window of its own, so the box's nested loop runs
// meanwhile (on a virtual clock the wait moves time to each due timer).
// Without a step left, a box is answered at once with its first button.
// Installs itself as the presenter for its lifetime. UI thread only.
class ScriptedMessageBoxAnswerer final : public MessageBoxPresenter {
public:
    struct Record {
        std::string text;
        std::string title;
        MessageBoxIcon icon = MessageBoxIcon::None;
        MessageBoxButtons buttons = MessageBoxButtons::Ok;
        WindowId owner = 0;
        std::uint32_t openedAt = 0; // tick
        MessageBoxResult answer = MessageBoxResult::None;
    };

    ScriptedMessageBoxAnswerer();
    ~ScriptedMessageBoxAnswerer() override;
    ScriptedMessageBoxAnswerer(const ScriptedMessageBoxAnswerer&) = delete;
    ScriptedMessageBoxAnswerer& operator=(const ScriptedMessageBoxAnswerer&) = delete;

    // The next box opened is answered with `result` after `afterMs`.
    void answer(MessageBoxResult result, std::uint32_t afterMs = 0);
    // Called while each box is open, before it is answered.
    void setOnOpen(std::function<void(const Record&)> hook) { m_onOpen = std::move(hook); }

    const std::vector<Record>& records() const { return m_records; }
    std::size_t pendingSteps() const { return m_script.size(); }
    void clear();

    void opened(MessageBoxModel& box) override;
    void closed(MessageBoxModel& box) override;

private:
    struct Step {
        MessageBoxResult result;
        std::uint32_t afterMs;
    };
    struct Pending {
        MessageBoxModel* box;
        MessageBoxResult result;
        std::size_t record;
    };

    LResult onMessage(MsgId id, WParam wParam);

    MessageBoxPresenter* m_previous = nullptr;
    WindowId m_window = 0;
    TimerId m_nextTimer = 1;
    std::deque<Step> m_script;
    std::map<TimerId, Pending> m_pending;
    std::map<const MessageBoxModel*, std::size_t> m_recordOf;
    std::vector<Record> m_records;
    std::function<void(const Record&)> m_onOpen;
};

} // namespace plat
