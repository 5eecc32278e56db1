#pragma once

#include "Framework/ui/Screen.h"
#include "Screens/ConfirmationInfo.h"

#include <string>

// The outcome of a subscribe or unsubscribe request. The record comes with
// the screen switch and belongs to its sender; "Done" goes on to the channel
// just bought or to the main menu.
class PremiumPurchaseConfirmScreen : public Screen {
public:
    PremiumPurchaseConfirmScreen() : Screen("PremiumPurchaseConfirmScreen") {}

    bool create() override;
    // Entering with a record takes it; entering with 0 (from the history)
    // keeps the last one.
    void screenSwitch(bool entering, long parameter) override;

    std::string getConfirmationText() const;
    void performDoneButtonAction();
    static void onConfirmDone(void* screen);

    const ConfirmationInfo* getRecord() const { return record; }
    ConfirmationKind getKind() const { return kind; }

private:
    Layout* createLayout(OrientationType orientation) override;
    void subscriptionDoneButtonAction();

    const ConfirmationInfo* record = nullptr; // the sender's
    ConfirmationKind kind = ConfirmationKind::None;
};
