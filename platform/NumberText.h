// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Reading a typed text as a number: a plain decimal number with an optional sign and
// fraction and surrounding blanks ("12", "+12", "-3", "12.9", "12.", ".5", " 7 "). The
// full-width forms that a Japanese input method types count the same: the digits ０ to ９,
// ＋, －, ．, and the ideographic space as a blank. Nothing else is a number: no exponent,
// no hexadecimal, no inf or nan, no other dashes, no TAB as a blank, and no value too large
// for a double. A decimal too small for a double is a finite number and reads as 0.
#include <optional>
#include <string>

namespace platform {

// The number, or nothing when the text is not one. Negative zero reads as 0.
std::optional<double> ReadNumber(const std::string& utf8);

} // namespace platform
