#pragma once

#include "platform/shell/MessageBoxModel.h"
#include "platform/shell/MessageBoxPresenter.h"
#include "platform/shell/MessageBoxRequest.h"

namespace plat {

// The modal message box. show() runs a nested loop over the UI thread's queue
// until the box is answered: posted messages and due timers are dispatched
// meanwhile, while key and pointer input goes to the box. A quit posted
// meanwhile closes it with Cancel (the quit stays posted for the outer loop).
// UI thread only.
class MessageBox {
public:
    static MessageBoxResult show(const MessageBoxRequest& request);

    // Boxes open now (nested boxes count each).
    static int openCount();
    // The topmost open box, or null.
    static MessageBoxModel* top();

    // Not owned; null: boxes are only answered by input.
    static void setPresenter(MessageBoxPresenter* presenter);
    static MessageBoxPresenter* presenter();
};

} // namespace plat
