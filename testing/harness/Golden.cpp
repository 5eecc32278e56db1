/*
 * Checks screenshots against stored reference PNGs, pixel by pixel. check() makes the shot opaque,
 * decodes the reference of the same name, and then either rewrites that reference in update mode
 * or counts the differing pixels against an allowance. A failed comparison leaves the shot and a
 * diff picture in the output folder and names both in its message. References and output pictures
 * alike go through writePicture(), and both counting and the diff rest on channelDelta(), so red
 * pixels in the diff are the ones counted when the sizes agree.
 */
#include "testing/harness/Golden.h"

#include "platform/gfx/PngDecoder.h"
#include "platform/gfx/PngEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace harness {

namespace fs = std::filesystem;

namespace {

// The largest difference among the three colour bytes; the top byte, alpha, is left out. For
// 0x102030 against 0x10262C the bytes differ by 4, 6 and 0, so the result is 6.
int channelDelta(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift : {0, 8, 16}) {
        // Both bytes become int before the subtraction, as an unsigned difference would wrap
        // instead of going negative.
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

// What the screen shows: every pixel opaque.
plat::Surface opaque(const plat::Surface& shot)
{
    // Works on a copy, so the caller's shot keeps its alpha.
    plat::Surface out = shot;
    for (int y = 0; y < out.height(); ++y) {
        std::uint32_t* row = out.row(y);
        for (int x = 0; x < out.width(); ++x)
            row[x] |= 0xFF000000;
    }
    return out;
}

// Tries the palette format first and falls back to RGB when that yields no bytes. False when
// neither encodes, or when writing or renaming fails.
bool writePicture(const fs::path& path, const plat::Surface& picture)
{
    // A folder that cannot be made shows up below, when the stream does not open.
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::vector<std::uint8_t> bytes = plat::encodePng(picture, plat::PngFormat::Palette);
    if (bytes.empty())
        bytes = plat::encodePng(picture, plat::PngFormat::Rgb);
    if (bytes.empty())
        return false;
    // The picture is written beside its target and renamed over it, so a write that fails here
    // leaves the earlier picture as it was.
    const fs::path part = path.string() + ".part";
    {
        // The block ends before the rename so that the file is closed by then.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code renamed;
    fs::rename(part, path, renamed);
    return !renamed;
}

// The diff has the size of the actual shot. Where that reaches beyond the expected picture its
// pixels are red; expected pixels beyond the shot have no place in it.
plat::Surface diffPicture(const plat::Surface& expected, const plat::Surface& actual, int channel)
{
    plat::Surface out(actual.width(), actual.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const std::uint32_t a = actual.pixel(x, y);
            // Tested first, so that the expected picture is not read outside its bounds.
            const bool inside = x < expected.width() && y < expected.height();
            if (!inside || channelDelta(expected.pixel(x, y), a) > channel) {
                out.setPixel(x, y, 0xFFFF0000);
                continue;
            }
            // Dividing the sum of three channels by 12 gives their average at a quarter of its
            // brightness: white, 765 / 12, becomes 63, dark enough for the red to stand out.
            const std::uint32_t grey = (((a >> 16) & 0xFF) + ((a >> 8) & 0xFF) + (a & 0xFF)) / 12;
            out.setPixel(x, y, 0xFF000000 | grey << 16 | grey << 8 | grey);
        }
    return out;
}

} // namespace

fs::path Golden::directory()
{
    const char* source = std::getenv("DRAVIK_SOURCE_DIR");
    // A variable that is set but empty counts as not set.
    return fs::path(source && *source ? source : DRAVIK_PROJECT_SOURCE_DIR) / "tests" / "golden";
}

fs::path Golden::outputDirectory() { return fs::path(DRAVIK_PROJECT_BINARY_DIR) / "golden-out"; }

bool Golden::updating()
{
    const char* v = std::getenv("DRAVIK_UPDATE_GOLDENS");
    // Exactly "1" turns updating on; other values such as "0" or "true" leave it off.
    return v && std::string_view(v) == "1";
}

long Golden::differing(const plat::Surface& expected, const plat::Surface& actual, int channel)
{
    // Returning here also keeps the loop below from reading rows of unequal length. One more than
    // the area exceeds any allowance up to 1000 per mille: 240x320 gives 76801.
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return static_cast<long>(actual.width()) * actual.height() + 1;
    long n = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const std::uint32_t* e = expected.row(y);
        const std::uint32_t* a = actual.row(y);
        for (int x = 0; x < actual.width(); ++x)
            n += channelDelta(e[x], a[x]) > channel;
    }
    return n;
}

fs::path Golden::save(const plat::Surface& shot, const std::string& name)
{
    const fs::path path = outputDirectory() / (name + ".png");
    // This is the path check() uses for the same name, so a later check() of that name removes the
    // picture.
    return writePicture(path, opaque(shot)) ? path : fs::path();
}

Golden::Outcome Golden::check(const plat::Surface& shot, const std::string& name, Tolerance tolerance)
{
    const plat::Surface actual = opaque(shot);
    const fs::path reference = directory() / (name + ".png");
    const fs::path actualPath = outputDirectory() / (name + ".png");
    const fs::path diffPath = outputDirectory() / (name + ".diff.png");
    // Pictures of an earlier run go first, so a check that passes leaves no stale failure behind.
    // A file that is not there is no error.
    std::error_code ignored;
    fs::remove(actualPath, ignored);
    fs::remove(diffPath, ignored);

    std::optional<plat::Picture> expected;
    if (fs::exists(reference))
        expected = plat::decodePngFile(reference, plat::PngAlpha::OverBlack);

    Outcome outcome;
    if (updating()) {
        // The caller's tolerance is not used here: a change of one step in one channel is enough
        // to rewrite the reference. A reference that could not be decoded is replaced like a
        // missing one.
        if (expected && differing(opaque(expected->pixels()), actual, 0) == 0) {
            outcome.ok = true;
            return outcome;
        }
        outcome.ok = writePicture(reference, actual);
        outcome.written = outcome.ok;
        outcome.message = (outcome.ok ? "wrote " : "cannot write ") + reference.string();
        return outcome;
    }
    const std::string howToUpdate =
        ". If the change is meant, run scripts/update-goldens, look at the picture and commit it.";
    if (!expected) {
        writePicture(actualPath, actual);
        // `expected` is empty both for a missing file and for one that does not decode; looking
        // for the file again tells the two apart.
        outcome.message = (fs::exists(reference) ? "cannot read the reference " : "no reference ") +
                          reference.string() + "; this run is in " + actualPath.string() +
                          ". scripts/update-goldens writes it; look at it and commit it.";
        return outcome;
    }
    const plat::Surface want = opaque(expected->pixels());
    const long bad = differing(want, actual, tolerance.channel);
    // Rounded down: 240x320 at 1 per mille allows 76 pixels, and at that rate a picture under 1000
    // pixels allows none.
    const long allowed = static_cast<long>(actual.width()) * actual.height() * tolerance.perMille / 1000;
    if (bad <= allowed) {
        outcome.ok = true;
        return outcome;
    }
    writePicture(actualPath, actual);
    writePicture(diffPath, diffPicture(want, actual, tolerance.channel));
    // With unequal sizes `bad` is only the area plus one, not a real count, so the message gives
    // the sizes instead.
    if (want.width() != actual.width() || want.height() != actual.height())
        outcome.message = reference.string() + " is " + std::to_string(want.width()) + "x" +
                          std::to_string(want.height()) + ", the screen " + std::to_string(actual.width()) + "x" +
                          std::to_string(actual.height());
    else
        outcome.message = std::to_string(bad) + " pixel(s) differ from " + reference.string() + " (" +
                          std::to_string(allowed) + " may)";
    outcome.message += "; this run is in " + actualPath.string() + ", the differences in " + diffPath.string() +
                       howToUpdate;
    return outcome;
}

} // namespace harness
