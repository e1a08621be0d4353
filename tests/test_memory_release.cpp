// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Giving back the memory that a burst of work left behind: the heap's free pages and the main
// stack's pages below the caller. What is in use must read as it did, however deep the caller.
#include "platform/MemoryRelease.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

using namespace platform;

namespace {

// Recurses `depth` frames deep, each with a block of its own, releases at the bottom, and
// checks every frame's block on the way back up. Returns the number of frames found intact.
[[gnu::noinline]] int ReleaseFromDepth(int depth, std::uint32_t seed) {
    volatile std::uint32_t block[512];
    for (int i = 0; i < 512; ++i)
        block[i] = seed * 2654435761u + std::uint32_t(i);
    int intact = depth == 0 ? (ReleaseUnusedMemory(), 1) : ReleaseFromDepth(depth - 1, seed + 1) + 1;
    for (int i = 0; i < 512; ++i)
        if (block[i] != seed * 2654435761u + std::uint32_t(i)) return -1000;
    return intact;
}

TEST(MemoryRelease, LeavesEveryLiveFrameAsItWas) {
    // Frames of 2 KB from shallow to well past the stack that is kept below the caller: none
    // of the callers' data may be touched, and a deep stack used again afterwards is sound.
    for (int depth : {0, 1, 8, 40, 200}) {
        EXPECT_EQ(ReleaseFromDepth(depth, 7u * std::uint32_t(depth) + 1), depth + 1) << depth;
        EXPECT_EQ(ReleaseFromDepth(200, 3), 201) << "after a release from depth " << depth;
    }
}

TEST(MemoryRelease, OnAnotherThreadLeavesItsFramesAsTheyWere) {
    // Off the main thread the main stack's mapping is not this thread's: only the heap goes.
    int intact = 0;
    std::thread t([&] { intact = ReleaseFromDepth(40, 11); });
    t.join();
    EXPECT_EQ(intact, 41);
    EXPECT_EQ(ReleaseFromDepth(40, 12), 41);
}

} // namespace
