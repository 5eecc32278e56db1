#include "testing/harness/Golden.h"

#include "platform/gfx/PngDecoder.h"
#include "platform/gfx/PngEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace harness {

namespace fs = std::filesystem;

namespace {

int channelDelta(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

} // namespace

fs::path Golden::directory()
{
    const char* source = std::getenv("DRAVIK_SOURCE_DIR");
    return fs::path(source ? source : ".") / "tests" / "golden";
}

bool Golden::updating()
{
    const char* v = std::getenv("DRAVIK_UPDATE_GOLDENS");
    return v && std::string_view(v) == "1";
}

Golden::Outcome Golden::check(const plat::Surface& shot, const std::string& name, Tolerance tolerance)
{
    const fs::path reference = directory() / (name + ".png");
    const fs::path actual = directory() / (name + ".actual.png");
    std::error_code ignored;
    if (updating()) {
        fs::create_directories(reference.parent_path(), ignored);
        if (!plat::writePngFile(reference, shot))
            return {false, "cannot write " + reference.string()};
        fs::remove(actual, ignored);
        return {true, "wrote " + reference.string()};
    }
    if (!fs::exists(reference)) {
        plat::writePngFile(actual, shot);
        return {false, "no reference " + reference.string() + " (this run is in " + actual.string() +
                           "; scripts/update-goldens writes references)"};
    }
    auto expected = plat::decodePngFile(reference, plat::PngAlpha::OverBlack);
    if (!expected)
        return {false, "cannot read " + reference.string()};
    const plat::Surface& want = expected->pixels();
    if (want.width() != shot.width() || want.height() != shot.height()) {
        plat::writePngFile(actual, shot);
        return {false, reference.string() + " is " + std::to_string(want.width()) + "x" +
                           std::to_string(want.height()) + ", the screen " + std::to_string(shot.width()) + "x" +
                           std::to_string(shot.height())};
    }
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const int d = channelDelta(want.pixel(x, y), shot.pixel(x, y));
            worst = std::max(worst, d);
            differing += d > tolerance.channel;
        }
    }
    const long allowed = static_cast<long>(shot.width()) * shot.height() * tolerance.perMille / 1000;
    if (differing > allowed) {
        plat::writePngFile(actual, shot);
        return {false, std::to_string(differing) + " pixel(s) differ from " + reference.string() + " (" +
                           std::to_string(allowed) + " allowed; worst channel difference " + std::to_string(worst) +
                           "); this run is in " + actual.string()};
    }
    fs::remove(actual, ignored);
    return {true, {}};
}

} // namespace harness
