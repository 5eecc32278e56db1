#pragma once

namespace plat {

class MessageBoxModel;

// Shows open boxes and may answer them: the desktop draws them over the phone
// screen, the headless answerer records and answers from a script. The model
// lives until closed() returns.
class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    // A box opened on top of any others. Answering here closes it at once.
    virtual void opened(MessageBoxModel& box) = 0;
    // The selection moved or the box otherwise needs drawing again.
    virtual void changed(MessageBoxModel&) {}
    // The box was answered and is about to go.
    virtual void closed(MessageBoxModel&) {}
};

} // namespace plat
