// A full login exchange (start session and authorization in one batch, from
// the login's call to its result on the UI thread) against the local test
// service on loopback, beside a bare libcurl POST of the same bytes to the
// same service.
#include "Core/App.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/events/Events.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "Screens/ScreenManager.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/device/ConnectionPlanner.h"
#include "platform/device/Telephony.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/store/RegistryStore.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/headless/HeadlessBackend.h"
#include "testing/service/TestService.h"
#include "vending/Vending.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* kSigningKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
                                    "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

// A screen to be current: events reach no handler before the first one.
class PlainScreen : public Screen {
public:
    Layout* createLayout(OrientationType) override { return new Layout(240, 268); }
};

// The application started against the service, as a returning subscriber.
struct Rig {
    Rig()
    {
        char pattern[] = "/tmp/dravik-bench-XXXXXX";
        home = ::mkdtemp(pattern);
        ::setenv("DRAVIKTV_HOME", home.c_str(), 1);
        plat::RegistryStore::setShared(nullptr);
        plat::Telephony::instance().configure(plat::TelephonyProfile{});
        plat::ConnectionPlanner::instance().configure(plat::ConnectionProfile{});
        plat::EventLoop::instance().reset();
        pump = std::make_unique<plat::HeadlessPump>();
        service = std::make_unique<testservice::TestService>();
        service->start();
        pump->runUntil([&] { return service->isRunning(); }, 0, std::chrono::seconds(5));
        ScreenManager::setMaker([](ScreenType) -> Screen* { return new PlainScreen; });
        windows = std::make_unique<plat::WindowSystem>(std::make_unique<plat::HeadlessBackend>());
        windows->open();
        windows->registerClass(plat::WindowClass{"DravikTV"});
        plat::WindowSpec spec;
        spec.kind = plat::WindowKind::Main;
        spec.className = "DravikTV";
        spec.proc = [this](plat::WindowId w, plat::MsgId m, plat::WParam wp, plat::LParam lp) -> plat::LResult {
            if (app)
                app->handleEvent(w, m, wp, lp);
            return 0;
        };
        const plat::WindowId window = windows->createWindow(spec);
        set(PropertyManager::kOverrideKey, "HOST", service->hostValue());
        set(PropertyManager::kSettingsKey, PropertyManager::kHmacKeyName, kSigningKey);
        set(PropertyManager::kSettingsKey, "UID", "user-1");
        set(PropertyManager::kSettingsKey, "CID", "customer-1");
        app = std::make_unique<App>();
        app->setWindow(window);
        app->setInstance(this);
        ok = app->startUp();
        Events::postEvent(KivoEvent::SetScreen, static_cast<int>(ScreenType::SplashScreen));
        pump->runUntilIdle();
    }
    ~Rig()
    {
        if (app && app->isStarted())
            app->shutDown();
        app.reset();
        ScreenManager::setMaker(nullptr);
        windows.reset();
        service.reset();
        pump.reset();
        plat::EventLoop::instance().reset();
        plat::RegistryStore::setShared(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    void set(std::string_view key, std::string_view name, std::string_view value)
    {
        plat::RegKey k;
        plat::RegistryStore::shared()->createKey(plat::RegRoot::LocalMachine, key, k);
        k.setValue(name, plat::RegValue::fromString(value));
    }
    static void told(AuthInfo* info, void* context) { *static_cast<int*>(context) = info->success ? 1 : -1; }
    bool login()
    {
        int result = 0;
        if (!Vending::authenticate(&Rig::told, &result))
            return false;
        pump->runUntil([&] { return result != 0; }, 0, std::chrono::seconds(10));
        return result == 1;
    }

    std::filesystem::path home;
    std::unique_ptr<plat::HeadlessPump> pump;
    plat::ScriptedMessageBoxAnswerer boxes;
    std::unique_ptr<testservice::TestService> service;
    std::unique_ptr<plat::WindowSystem> windows;
    std::unique_ptr<App> app;
    bool ok = false;
};

void BM_LoginExchange(benchmark::State& state)
{
    Rig rig;
    if (!rig.ok || !rig.login()) {
        state.SkipWithError("the application or the first login failed");
        return;
    }
    for (auto _ : state) {
        if (!rig.login()) {
            state.SkipWithError("login failed");
            break;
        }
    }
}
BENCHMARK(BM_LoginExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();

size_t collect(char* data, size_t size, size_t n, void* out)
{
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

void BM_BareCurlPost(benchmark::State& state)
{
    Rig rig;
    if (!rig.ok || !rig.login() || rig.service->batches().empty()) {
        state.SkipWithError("no login batch to replay");
        return;
    }
    const testservice::RecordedBatch last = rig.service->batches().back();
    const std::string url = "http://" + rig.service->hostValue() + "/?action=kivotalk&pad=0";
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/xml");
    headers = curl_slist_append(headers, "Expect:");
    std::string answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, last.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(last.body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    for (auto _ : state) {
        answer.clear();
        if (curl_easy_perform(curl) != CURLE_OK) {
            state.SkipWithError("post failed");
            break;
        }
        benchmark::DoNotOptimize(answer.data());
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}
BENCHMARK(BM_BareCurlPost)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
