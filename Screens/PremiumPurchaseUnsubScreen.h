#pragma once

#include "Framework/ui/Screen.h"
#include "Screens/ConfirmationInfo.h"
#include "Screens/SubscriptionItem.h"

#include <memory>
#include <string>

// Cancels one subscribed package. The subscriptions screen opens it with a
// new SubscriptionItem, which this screen owns until it is left. Success and
// refusal both open the confirmation at once; an outcome that arrives after
// the user has left the visit is told in an alert instead.
class PremiumPurchaseUnsubScreen : public Screen {
public:
    static constexpr const char* kAlertTitle = "Subscription";

    PremiumPurchaseUnsubScreen() : Screen("PremiumPurchaseUnsubScreen") {}
    ~PremiumPurchaseUnsubScreen() override;

    bool create() override;
    // Entering with a non-zero parameter takes it as the item.
    void screenSwitch(bool entering, long parameter) override;

    std::string getPackageName() const { return item ? item->packageName : std::string(); }
    std::string getPackageDisplayName() const { return item ? item->displayName : std::string(); }
    std::string getPackageDescription() const { return item ? item->description : std::string(); }
    const SubscriptionItem* getItem() const { return item.get(); }
    bool isRequestInProgress() const { return inProgress; }
    void setRequestInProgress(bool on) { inProgress = on; }
    void setScreenText(std::string text) { screenText = std::move(text); }

    static void handleUnsubscribe(void* screen);
    // Service callbacks; `record` is a CallbackData whose data is a ticket key.
    static void onUnsubscribeSuccess(void* record);
    static void onUnsubscribeException(void* record);

    static ConfirmationInfo& confirmationRecord();
    static std::string refusalMessage(int code);

private:
    Layout* createLayout(OrientationType orientation) override;
    // Either service callback: ends the request and tells its outcome.
    static void answered(void* record, bool success);
    // Opens the confirmation with `info`, or, when the visit is over, an alert.
    static void tell(bool stillHere, const ConfirmationInfo& info, const char* alertKind);

    std::string screenText;
    bool inProgress = false;
    std::unique_ptr<SubscriptionItem> item;
    int visit = 0; // counts screen switches, so answers know their visit
};
