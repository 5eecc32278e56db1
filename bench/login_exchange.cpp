// A full login exchange (start session and authorization in one batch, from
// the login's call to its result on the UI thread) against the local test
// service on loopback, beside a bare libcurl POST of the same bytes to the
// same service.
#include "bench/BenchRows.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "testing/harness/HeadlessApp.h"
#include "testing/service/TestService.h"
#include "vending/Vending.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// A screen to be current: events reach no handler before the first one.
class PlainScreen : public Screen {
public:
    Layout* createLayout(OrientationType) override { return new Layout(240, 268); }
};

// The application started against the service, as a returning subscriber.
struct Rig {
    Rig()
    {
        service = std::make_unique<testservice::TestService>();
        service->start();
        app.setScreenMaker([](ScreenType) -> Screen* { return new PlainScreen; });
        app.useService(service->hostValue(), "user-1");
        app.setting(PropertyManager::kSettingsKey, "CID", "customer-1");
        ok = app.start();
        app.switchTo(ScreenType::SplashScreen);
    }
    static void told(AuthInfo* info, void* context) { *static_cast<int*>(context) = info->success ? 1 : -1; }
    bool login()
    {
        int result = 0;
        if (!Vending::authenticate(&Rig::told, &result))
            return false;
        app.pump().runUntil([&] { return result != 0; }, 0, std::chrono::seconds(10));
        return result == 1;
    }

    std::unique_ptr<testservice::TestService> service;
    harness::HeadlessApp app; // made after the service, gone before it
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

const benchrows::Add kRows[] = {
    benchrows::Add({"login-exchange", "BM_LoginExchange", "BM_BareCurlPost", ""}),
};

} // namespace

DRAVIK_BENCH_MAIN();
