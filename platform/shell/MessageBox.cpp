/*
 * Runs a modal box as a loop inside the caller's stack frame, feeding input to the model and
 * dispatching everything else. A dispatched message may open another box, whose show() must return
 * before this one goes on.
 */
#include "platform/shell/MessageBox.h"

#include "platform/core/EventLoop.h"

#include <vector>

namespace plat {

namespace {
MessageBoxPresenter* g_presenter = nullptr;
// Points at models living in the frames of running show() calls, so each must be removed before
// its show() returns.
std::vector<MessageBoxModel*> g_open; // bottom to top
} // namespace

MessageBoxResult MessageBox::show(const MessageBoxRequest& request)
{
    EventLoop& loop = EventLoop::instance();
    MessageBoxModel box(request);
    g_open.push_back(&box);
    // The presenter in force when the box opened sees it to the end.
    MessageBoxPresenter* presenter = g_presenter;
    if (presenter)
        presenter->opened(box);

    Message m;
    while (!box.answered()) {
        if (!loop.getMessage(m)) {
            box.answer(MessageBoxResult::Cancel);
            break;
        }
        if (MessageBoxModel::isInput(m.id)) {
            // An answer is not reported as a change, since closed() follows at once.
            if (box.handleInput(m) && !box.answered() && presenter)
                presenter->changed(box);
            continue;
        }
        loop.dispatch(m);
    }

    if (presenter)
        presenter->closed(box);
    std::erase(g_open, &box);
    return box.result();
}

int MessageBox::openCount() { return static_cast<int>(g_open.size()); }

MessageBoxModel* MessageBox::top() { return g_open.empty() ? nullptr : g_open.back(); }

void MessageBox::setPresenter(MessageBoxPresenter* presenter) { g_presenter = presenter; }

MessageBoxPresenter* MessageBox::presenter() { return g_presenter; }

} // namespace plat
