#include "platform/shell/ScriptedMessageBoxAnswerer.h"

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/MessageBoxModel.h"

namespace plat {

ScriptedMessageBoxAnswerer::ScriptedMessageBoxAnswerer()
    : m_previous(MessageBox::presenter())
{
    m_window = EventLoop::instance().createWindow(
        [this](WindowId, MsgId id, WParam wParam, LParam) { return onMessage(id, wParam); });
    MessageBox::setPresenter(this);
}

ScriptedMessageBoxAnswerer::~ScriptedMessageBoxAnswerer()
{
    if (MessageBox::presenter() == this)
        MessageBox::setPresenter(m_previous);
    EventLoop::instance().destroyWindow(m_window);
}

void ScriptedMessageBoxAnswerer::answer(MessageBoxResult result, std::uint32_t afterMs)
{
    m_script.push_back(Step{result, afterMs});
}

void ScriptedMessageBoxAnswerer::clear()
{
    m_script.clear();
    m_records.clear();
}

void ScriptedMessageBoxAnswerer::opened(MessageBoxModel& box)
{
    const MessageBoxRequest& r = box.request();
    m_records.push_back(Record{r.text, r.title, r.icon, r.buttons, r.owner, Clock::current().tickMs(),
                               MessageBoxResult::None});
    const std::size_t index = m_records.size() - 1;
    m_recordOf[&box] = index;

    Step step{box.buttons().front(), 0};
    if (!m_script.empty()) {
        step = m_script.front();
        m_script.pop_front();
    }
    if (m_onOpen)
        m_onOpen(m_records[index]);

    if (step.afterMs == 0) {
        box.answer(step.result);
        return;
    }
    const TimerId id = m_nextTimer++;
    m_pending[id] = Pending{&box, step.result, index};
    EventLoop::instance().setTimer(m_window, id, step.afterMs);
}

void ScriptedMessageBoxAnswerer::closed(MessageBoxModel& box)
{
    auto rec = m_recordOf.find(&box);
    if (rec != m_recordOf.end()) {
        if (rec->second < m_records.size())
            m_records[rec->second].answer = box.result();
        m_recordOf.erase(rec);
    }
    // A box closed by other means must not be answered later through a stale pointer.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->second.box == &box) {
            EventLoop::instance().killTimer(m_window, it->first);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

LResult ScriptedMessageBoxAnswerer::onMessage(MsgId id, WParam wParam)
{
    if (id != msg::Timer)
        return 0;
    const TimerId timer = static_cast<TimerId>(wParam);
    EventLoop::instance().killTimer(m_window, timer);
    auto it = m_pending.find(timer);
    if (it == m_pending.end())
        return 0;
    Pending p = it->second;
    m_pending.erase(it);
    p.box->answer(p.result);
    return 0;
}

} // namespace plat
