/*
 * Gives store tests a throwaway application folder and helpers for whole-file byte access. The
 * fixture points DRAVIKTV_HOME at a path inside a fresh temporary directory, and the store is then
 * opened through the path AppFolder reports. The shared store is process-wide state, so it is
 * cleared on both sides of each test.
 */
#pragma once

#include "platform/store/AppFolder.h"
#include "platform/store/RegistryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace storetest {

namespace fs = std::filesystem;

// Saves an environment variable and puts it back when the test ends.
class EnvGuard {
public:
    // Keeps the pointer, not a copy, so the name must outlive the guard; a string literal does.
    explicit EnvGuard(const char* name) : m_name(name)
    {
        if (const char* v = std::getenv(name))
            m_old = v;
    }
    ~EnvGuard()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    void set(const std::string& value) { setenv(m_name, value.c_str(), 1); }
    void unset() { unsetenv(m_name); }

private:
    const char* m_name;
    // Empty means the variable was unset at construction, which differs from set to an empty
    // string; the destructor then unsets it.
    std::optional<std::string> m_old;
};

inline std::vector<std::uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A temporary application folder named by DRAVIKTV_HOME for the test's length.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/dravik-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        // Only base exists at this point; home is just a path.
        home = base / "home";
        env.set(home.string());
        plat::RegistryStore::setShared(nullptr);
    }
    void TearDown() override
    {
        plat::RegistryStore::setShared(nullptr);
        std::error_code ec;
        fs::remove_all(base, ec);
    }

    std::shared_ptr<plat::RegistryStore> open() { return plat::RegistryStore::create(plat::AppFolder::path()); }

    EnvGuard env{"DRAVIKTV_HOME"};
    fs::path base;
    fs::path home;
};

} // namespace storetest
