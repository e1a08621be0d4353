// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// Reading a typed text as a number, at the layer's own level: which notations are numbers and
// what they read as, and which are refused. Both windows' checks build on this.
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::ReadNumber;

TEST(NumberText, AcceptedNotationsAndWhatTheyReadAs) {
    const std::string tiny330 = "0." + std::string(330, '0') + "1";
    struct Row {
        std::string text;
        double value;
    } rows[] = {
        {"12", 12},
        {"+12", 12},
        {"-3", -3},
        {"12.9", 12.9},
        {"12.", 12},
        {".5", 0.5},
        {" 7 ", 7},
        {"0", 0},
        {"-0", 0},
        {"00012", 12},
        {"99999999999", 99999999999.0},
        {"１２", 12},
        {"＋１２", 12},
        {"－３", -3},
        {"１２．５", 12.5},
        {"\xe3\x80\x80"
         "7\xe3\x80\x80",
         7}, // ideographic spaces around
        // Too small for a double: a finite number all the same, read as 0.
        {tiny330, 0},
        {"-" + tiny330, 0},
        {"+" + tiny330, 0},
        {"0.000" + std::string(400, '0') + "9", 0},
        // Below the smallest normal double but still representable.
        {"0." + std::string(309, '0') + "1", 1e-310},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("\"" + r.text.substr(0, 40) + "\"");
        const std::optional<double> v = ReadNumber(r.text);
        ASSERT_TRUE(v.has_value());
        EXPECT_DOUBLE_EQ(*v, r.value);
        EXPECT_FALSE(std::signbit(*v) && *v == 0) << "negative zero reads as 0";
    }
}

TEST(NumberText, RefusedNotations) {
    const std::vector<std::string> refused = {
        "",
        " ",
        "\t",
        "\t7",
        "7\t",
        " \t7",
        "1\t2",
        "abc",
        "1e3",
        "1E-400",
        "0x10",
        "inf",
        "nan",
        "+",
        "-",
        ".",
        "+.",
        "1.2.3",
        "--1",
        "1 2",
        "−1",                        // U+2212, not a dash the input method types for a number
        "1" + std::string(400, '9'), // too large for a double
        "1" + std::string(400, '0') + ".5",
        "\xff",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE("\"" + text.substr(0, 40) + "\"");
        EXPECT_FALSE(ReadNumber(text).has_value());
    }
}

} // namespace
