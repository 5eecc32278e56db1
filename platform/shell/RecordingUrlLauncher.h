#pragma once

#include "platform/shell/UrlLauncher.h"

#include <mutex>
#include <string>
#include <vector>

namespace plat {

// Headless: keeps every address it is given; can be told to fail.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool launch(const std::string& url) override;

    std::vector<std::string> launched() const;
    void setFails(bool fails);
    void clear();

private:
    mutable std::mutex m_mutex; // guards the fields below
    std::vector<std::string> m_launched;
    bool m_fails = false;
};

} // namespace plat
