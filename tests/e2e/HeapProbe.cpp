// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Loaded into the clock by the soak test (LD_PRELOAD), never linked into the program: on
// SIGUSR1 it appends the heap in use (mallinfo2's uordblks) to the file named by
// VELMO_HEAP_FILE. The signal handler only wakes a thread of its own, which reads the heap
// outside any signal context (the allocator's locks may be held where the signal lands).
#include <malloc.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>

namespace {

sem_t wake;

void OnSignal(int) {
    sem_post(&wake);
}

void* Reader(void*) {
    const char* path = std::getenv("VELMO_HEAP_FILE");
    for (;;) {
        while (sem_wait(&wake) != 0) {
        }
        if (!path) continue;
        const struct mallinfo2 m = mallinfo2();
        if (FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%zu\n", m.uordblks);
            std::fclose(f);
        }
    }
    return nullptr;
}

__attribute__((constructor)) void Install() {
    sem_init(&wake, 0, 0);
    pthread_t t;
    pthread_create(&t, nullptr, Reader, nullptr);
    pthread_detach(t);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);
}

} // namespace
