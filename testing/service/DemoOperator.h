#pragma once

#include "testing/service/DemoGuide.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace testservice {

class TestService;

// The demo operator the program serves: it logs subscribers in (start
// session, authorization, new account), answers the upgrade check and the
// break-timer settings. Guide answers (menu, lineups, programs, icons,
// packages, subscriptions) are added beside these, one answerer per kind.
class DemoOperator {
public:
    enum class Upgrade { None, Optional, Mandatory };

    struct Settings {
        Upgrade upgrade = Upgrade::None;
        std::string upgradeUrl = "http://127.0.0.1/dravik/upgrade";
        std::string upgradeMessage = "A new version of DravikTV is available.";
        int breakWarningSeconds = 3600;
        int breakShutdownSeconds = 120;
        // When set, every authorization is refused with this code and message.
        std::optional<int> refusalCode;
        std::string refusalMessage = "Your subscription could not be verified.";
        DemoGuide::Settings guide; // where its channels' streams are served
    };

    explicit DemoOperator(Settings settings);

    // Sets the service's answerers; the operator must outlive the service's use of them.
    void install(TestService& service);

    // Accounts made so far, by the vendor user id (the phone number) they were made for.
    std::size_t accountCount() const;

private:
    struct State {
        std::mutex lock; // guards the fields below; answerers run on the server's threads
        std::size_t sessions = 0;
        std::map<std::string, std::string> accounts; // vendor user id -> user id
    };

    Settings m_settings;
    std::shared_ptr<State> m_state;
};

} // namespace testservice
