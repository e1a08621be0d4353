// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "MemoryRelease.h"

#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

// How much of the stack below the caller's frame is kept.
constexpr std::uintptr_t StackKeptBytes = 16 * 1024;

// The lowest address of the main thread's stack mapping, from /proc/self/maps; 0 when it is
// not found.
std::uintptr_t MainStackBottom() {
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return 0;
    char line[512];
    std::uintptr_t bottom = 0;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0;
        if (std::strstr(line, "[stack]") && std::sscanf(line, "%lx-", &from) == 1) {
            bottom = from;
            break;
        }
    }
    std::fclose(maps);
    return bottom;
}

// Hands back the main stack's pages below the caller's frame, less StackKeptBytes.
[[gnu::noinline]] void ReleaseStackBelow(std::uintptr_t frame) {
    const std::uintptr_t bottom = MainStackBottom();
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    if (!bottom || frame < bottom + StackKeptBytes + page) return;
    const std::uintptr_t end = (frame - StackKeptBytes) & ~(page - 1);
    if (end > bottom) madvise(reinterpret_cast<void*>(bottom), end - bottom, MADV_DONTNEED);
}

bool releasePending = false;

} // namespace

void ReleaseUnusedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    // Only the main thread runs on the mapping named "[stack]"; other threads have their own.
    if (getpid() == gettid()) ReleaseStackBelow(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
}

void UseOneHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void ReleaseUnusedMemorySoon() {
    if (releasePending) return;
    releasePending = true;
    QTimer::singleShot(0, [] {
        releasePending = false;
        ReleaseUnusedMemory();
    });
}

} // namespace platform
