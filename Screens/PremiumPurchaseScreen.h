#pragma once

#include "Framework/ui/Screen.h"
#include "Screens/ConfirmationInfo.h"

#include <optional>
#include <string>

// Offers the premium package of the channel picked for purchase in the
// guide: its description, a preview of the package's preview channel and a
// subscribe button. An accepted request waits for the bought channel's fresh
// detail before the confirmation opens; a refusal opens it at once. An
// outcome that arrives after the user has left this visit is told in an
// alert instead.
class PremiumPurchaseScreen : public Screen {
public:
    static constexpr const char* kAlertTitle = "Subscription";
    // Subscribe on a channel that belongs to no package.
    static constexpr const char* kNoPackage = "Sorry. There is no subscription information for this channel";

    PremiumPurchaseScreen() : Screen("PremiumPurchaseScreen") {}
    ~PremiumPurchaseScreen() override;

    bool create() override;
    void screenSwitch(bool entering, long parameter) override;

    // The package of the guide's purchase channel, copied; false without one.
    bool getPackageInfo();
    std::string getPackageName() const { return packageName; }
    std::string getPackageDisplayName() const { return packageDisplayName; }
    std::string getPackageDescription() const { return packageDescription; }
    std::string getChannelIdList() const { return channelIdList; }
    int getPreviewChannelId() const { return previewChannelId; }
    // A known preview channel with a stream address.
    bool hasPreview() const;
    bool requestInProgress() const { return inProgress; }
    void setRequestInProgress(bool on) { inProgress = on; }
    // Opens the confirmation when `channelId` is the channel whose detail this
    // visit's accepted request is waiting for.
    void doTransitionToConfirmation(long channelId);

    static void handlePreview(void* screen);
    static void handleSubscribe(void* screen);
    // Service callbacks; `record` is a CallbackData whose data is a ticket key.
    static void onSubscribeSuccess(void* record);
    static void onSubscribeException(void* record);

    // Lives for the whole run; handed to the confirmation screen.
    static ConfirmationInfo& confirmationRecord();
    // The text for a refused request, with the customer-care settings as they are now.
    static std::string refusalMessage(int code);

private:
    Layout* createLayout(OrientationType orientation) override;
    bool isCurrentVisit(int v) const { return shown && v == visit; }
    void openConfirmation();

    std::string packageName;
    std::string packageDisplayName;
    std::string packageDescription;
    std::string channelIdList;
    int previewChannelId = 0;
    bool inProgress = false;
    bool shown = false;
    int visit = 0; // counts screen switches, so answers know their visit
    std::optional<int> awaitingDetail; // channel id of the detail the accepted request waits for
};
