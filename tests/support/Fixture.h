// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A fresh program on the test platform, started at a chosen local time.
#include "TestPlatform.h"
#include "app/Program.h"
#include "clock/Form1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The clock just switched to a face (DispMode 1 analog, 2 digital): shown at that face's width,
// as high for both, in the top-right corner of the 1920-pixel screen, its dial only with the
// analog face.
inline void ExpectFaceInTheCorner(const Form1& w, int dispMode, double width) {
    SCOPED_TRACE("face " + std::to_string(dispMode));
    EXPECT_EQ(w.DispMode, dispMode);
    EXPECT_DOUBLE_EQ(w.Width(), width);
    EXPECT_DOUBLE_EQ(w.Height(), 1950);
    EXPECT_DOUBLE_EQ(w.Top(), 0);
    EXPECT_DOUBLE_EQ(w.Left(), 1920 * 15 - width);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.AnClock->Visible(), dispMode == 1);
}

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
