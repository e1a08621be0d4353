// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A fresh program on the test platform, started at a chosen local time.
#include "TestPlatform.h"
#include "app/Program.h"
#include "clock/Form1.h"

#include <gtest/gtest.h>

#include <memory>

struct ClockFixture {
    platform::TestPlatform env;
    std::unique_ptr<Program> program;

    // Starts the program at the given time; the first tick has not run yet.
    void StartAt(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
        env.SetTime(y, mo, d, h, mi, s, ms);
        program = std::make_unique<Program>(env);
        program->Start();
    }
    Form1& f1() { return program->ClockWindow(); }
    Module1& m() { return program->State(); }
    // One tick 50 ms later.
    void Tick() { env.Step(50); }
    // Ticks every 50 ms for the given number of milliseconds.
    void RunFor(long long ms) {
        for (long long t = 0; t < ms; t += 50)
            env.Step(50);
    }
};
