#include "platform/media/GenerationProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

TEST(GenerationProgressTest, OnlyTheCurrentGenerationWrites)
{
    plat::GenerationProgress progress(1);
    const struct {
        std::uint64_t generation;
        int percent;
        bool written;
        int after;
    } steps[] = {
        {1, 40, true, 40},
        {1, 250, true, 100}, // clamped
        {1, -3, true, 0},
        {2, 70, false, 0}, // not yet current
    };
    for (const auto& s : steps) {
        EXPECT_EQ(progress.set(s.generation, s.percent), s.written) << s.generation << " " << s.percent;
        EXPECT_EQ(progress.percent(), s.after) << s.generation << " " << s.percent;
    }
    progress.set(1, 100);
    progress.reset(2);
    EXPECT_EQ(progress.percent(), 0);
    EXPECT_FALSE(progress.set(1, 100)); // the replaced playback's late end
    EXPECT_EQ(progress.percent(), 0);
    EXPECT_TRUE(progress.set(2, 55));
    EXPECT_EQ(progress.percent(), 55);
    EXPECT_EQ(progress.generation(), 2u);

    // Generations wrap with the mask on both sides.
    progress.reset(plat::GenerationProgress::kGenerationMask + 5);
    EXPECT_TRUE(progress.set(4, 10));
    EXPECT_EQ(progress.percent(), 10);
}

// A streaming thread of the old playback keeps writing 100 while the UI thread
// resets: after each reset the new generation's value is never the old one's.
TEST(GenerationProgressTest, AStaleWriterNeverUndoesAReset)
{
    plat::GenerationProgress progress(1);
    std::atomic<std::uint64_t> writing{1};
    std::atomic<bool> stop{false};
    std::thread stale([&] {
        while (!stop) {
            const std::uint64_t g = writing.load();
            progress.set(g - 1, 100); // always a generation already replaced
            progress.set(g, 7);
        }
    });
    for (std::uint64_t g = 2; g < 20000; ++g) {
        progress.reset(g);
        writing = g;
        const int seen = progress.percent();
        ASSERT_TRUE(seen == 0 || seen == 7) << "generation " << g << " saw " << seen;
    }
    stop = true;
    stale.join();
}

} // namespace
