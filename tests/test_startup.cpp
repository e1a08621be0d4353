/*
 * Checks the window caption one 50 ms step after start-up.
 */
#include "app/Program.h"
#include "clock/Form1.h"
#include "platform/TestPlatform.h"

#include <gtest/gtest.h>

TEST(Startup, CaptionAfterFirstTick) {
    platform::TestPlatform env;
    env.SetTime(2001, 9, 15, 9, 5, 3);
    Program p(env);
    p.Start();
    env.Step(50);
    // The hour is unpadded; minute 5 and second 3 get a leading zero.
    EXPECT_EQ(p.F1().Caption(), "9:05:03");
}
