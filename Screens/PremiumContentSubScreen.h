#pragma once

#include "Framework/ui/Screen.h"
#include "Screens/SubscriptionItem.h"

#include <memory>
#include <string>
#include <vector>

// The user's subscribed packages, asked for anew on every entry. Selecting
// one opens the unsubscribe screen with a new item for it. Only the answer
// to the current visit's request fills the list; it replaces what was there.
class PremiumContentSubScreen : public Screen {
public:
    enum RequestStatus : int { Idle = 0, Pending = 1, Answered = 2 };

    static constexpr const char* kRetrieving = "Retrieving subscription information ...";
    static constexpr const char* kNone = "You do not have additional subscriptions at this time.";
    static constexpr const char* kSome =
        "You are currently subscribed to the following packages. Select a package to view its description.";
    static constexpr const char* kFailed = "Cannot retrieve subscription at the moment. Please try again in a moment";

    PremiumContentSubScreen() : Screen("PremiumContentSubScreen") {}
    ~PremiumContentSubScreen() override;

    bool create() override;
    void screenSwitch(bool entering, long parameter) override;

    std::string getScreenText() const { return screenText; }
    void setScreenText(std::string text) { screenText = std::move(text); }
    int getRequestStatus() const { return requestStatus; }
    void setRequestStatus(int status) { requestStatus = status; }
    // The items stay the screen's.
    std::vector<const SubscriptionItem*> getSubscriptionItems() const;
    const SubscriptionItem* getSubItemByDisplayName(const std::string& name) const;
    const SubscriptionItem* getSubItem(const std::string& packageName) const;
    void addSubItem(SubscriptionItem* item);
    // Changes whenever the item list is emptied or refilled, so rows made
    // from an older list are not trusted.
    int getItemsGeneration() const { return generation; }
    bool ownsItem(const SubscriptionItem* item) const;

    // Service callbacks; `record` is a CallbackData whose data is a ticket key.
    static void onRequestSuccess(void* record);
    static void onRequestException(void* record);

private:
    Layout* createLayout(OrientationType orientation) override;
    void clearSubItems();

    std::string screenText;
    std::vector<std::unique_ptr<SubscriptionItem>> items;
    int requestStatus = Idle;
    int visit = 0;
    int generation = 0;
};
