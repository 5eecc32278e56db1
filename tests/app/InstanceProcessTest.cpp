// The real executable, headless, as separate processes sharing one
// application folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// These tests run the real program as child processes that share one temporary folder, and judge
// them from outside by trace text, captured output, exit codes and the files they leave. A Client
// owns one child from the spawn in its constructor until the child is reaped, either by exitCode
// or by the destructor. The processes advance on their own time, so each step that depends on
// another process first polls for its sign through waitFor or waitForText. The fixture gives every
// test a new folder and deletes it afterwards.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a poll may begin before the child has
// created its trace.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the executable with its own environment; what it prints goes
// to `trace` with ".out" appended.
class Client {
public:
    Client(const fs::path& home, const fs::path& trace, const std::map<std::string, std::string>& extraEnv = {})
    {
        // Collecting into a map keeps each name once, so a setting made below replaces the
        // inherited one. extraEnv is merged last and wins over all the others.
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            // Only the first '=' separates name and value: "A=b=c" gives the name A and the value
            // "b=c".
            const auto eq = entry.find('=');
            if (eq != std::string::npos)
                env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        env["DRAVIKTV_HOME"] = home.string();
        env["DRAVIKTV_HEADLESS"] = "1";
        env["DRAVIKTV_TRACE"] = trace.string();
        for (const auto& [k, v] : extraEnv)
            env[k] = v;
        std::vector<std::string> entries;
        for (const auto& [k, v] : env)
            entries.push_back(k + "=" + v);
        // envp points into the strings of entries, so entries must be complete before this loop
        // and stay unchanged until the spawn returns.
        std::vector<char*> envp;
        for (auto& e : entries)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = DRAVIKTV_EXECUTABLE;
        char* argv[] = {exe.data(), nullptr};
        const std::string out = trace.string() + ".out";
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // This has to follow the open of descriptor 1; the other way round, stderr would go to the
        // stdout inherited from the test.
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (posix_spawn(&m_pid, exe.c_str(), &files, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Client()
    {
        // A child that was already reaped must not be signalled, because the system may have given
        // its pid to another process. Otherwise the kill ends a child left running by a failed
        // assertion, and the wait removes its zombie.
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // The exit code once the process ended within `budget`; nothing otherwise
    // (a hang guard, not a speed check).
    std::optional<int> exitCode(std::chrono::seconds budget = std::chrono::seconds(20))
    {
        const auto until = std::chrono::steady_clock::now() + budget;
        // A process can be reaped only once, so the status is kept and later calls answer from it.
        while (!m_status) {
            int status = 0;
            const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) {
                m_status = status;
                break;
            }
            // The deadline is tested after waitpid, so even a budget of zero looks at the process
            // once.
            if (r < 0 || std::chrono::steady_clock::now() >= until)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Death by a signal is moved above the exit code range of 0 to 255; SIGKILL, for example,
        // gives 1009.
        if (!WIFEXITED(*m_status))
            return 1000 + (WIFSIGNALED(*m_status) ? WTERMSIG(*m_status) : 0);
        return WEXITSTATUS(*m_status);
    }
    void signal(int sig) { ::kill(m_pid, sig); }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

template <typename Condition>
bool waitFor(Condition done, std::chrono::seconds budget = std::chrono::seconds(20))
{
    const auto until = std::chrono::steady_clock::now() + budget;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool waitForText(const fs::path& file, const std::string& text)
{
    return waitFor([&] { return readFile(file).find(text) != std::string::npos; });
}

class InstanceProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name into this buffer, so it must be a writable array and
        // not a literal.
        char pattern[] = "/tmp/dravik-proc-XXXXXX";
        dir = ::mkdtemp(pattern);
        home = dir / "home";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path home;
};

constexpr const char* kWindowMade = "main-window DravikTV DravikTV";

TEST_F(InstanceProcessTest, SecondCopyActivatesTheFirstAndExitsWithoutAWindow)
{
    Client first(home, dir / "first.trace");
    ASSERT_TRUE(first.started());
    // Without this wait the two processes would race, and either could become the running copy.
    ASSERT_TRUE(waitForText(dir / "first.trace", kWindowMade));

    Client second(home, dir / "second.trace");
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(readFile(dir / "second.trace").find("main-window"), std::string::npos);
    EXPECT_TRUE(waitForText(dir / "first.trace", "raise"));
    EXPECT_EQ(readFile(dir / "second.trace.out"), "DravikTV: already running; brought the running copy to the front\n");

    // The first copy is still the one running.
    EXPECT_FALSE(first.exitCode(std::chrono::seconds(0)).has_value());
    first.signal(SIGTERM); // closes its window
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(fs::exists(home / "DravikTV.sock"));
}

TEST_F(InstanceProcessTest, ACopyThatDiedLeavesNothingThatBlocksTheNext)
{
    {
        Client crashed(home, dir / "crashed.trace");
        ASSERT_TRUE(waitForText(dir / "crashed.trace", kWindowMade));
        // It listens only after making its window.
        ASSERT_TRUE(waitFor([&] { return fs::exists(home / "DravikTV.sock"); }));
        crashed.signal(SIGKILL);
        EXPECT_EQ(crashed.exitCode(), 1000 + SIGKILL);
    }
    // The stale socket is the condition under test, so its absence stops the test here.
    ASSERT_TRUE(fs::exists(home / "DravikTV.sock")); // left behind by the kill
    Client next(home, dir / "next.trace");
    ASSERT_TRUE(waitForText(dir / "next.trace", kWindowMade));
    Client later(home, dir / "later.trace");
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(waitForText(dir / "next.trace", "raise"));
    next.signal(SIGINT);
    EXPECT_EQ(next.exitCode(), 0);
}

TEST_F(InstanceProcessTest, AScreenSizeWithoutALayoutEndsTheStartWithTheAcceptedSizes)
{
    Client client(home, dir / "client.trace", {{"DRAVIKTV_DISPLAY", "480x640"}});
    ASSERT_TRUE(client.started());
    EXPECT_EQ(client.exitCode(), 2);
    EXPECT_EQ(readFile(dir / "client.trace.out"),
              "DravikTV: DRAVIKTV_DISPLAY=480x640 is not a screen size DravikTV lays out; "
              "use one of 240x320, 240x240, 320x240, 320x320\n");
    EXPECT_FALSE(fs::exists(home / "DravikTV.lock")); // nothing was started
}

} // namespace
