// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// Decodes one UTF-8 code point at s[i], advancing i; -1 on a malformed sequence.
long NextCodePoint(const std::string& s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    long cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07;
    } else {
        return -1;
    }
    if (i + std::size_t(len) > s.size()) return -1;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    i += std::size_t(len);
    return cp;
}

// The ASCII character a code point counts as, or 0 when it has no place in a number.
char AsNumberChar(long cp) {
    if (cp >= '0' && cp <= '9') return char(cp);
    // Blanks are the space and the ideographic space only; a TAB is no blank.
    if (cp == '+' || cp == '-' || cp == '.' || cp == ' ') return char(cp);
    if (cp >= 0xFF10 && cp <= 0xFF19) return char('0' + (cp - 0xFF10));
    if (cp == 0xFF0B) return '+';
    if (cp == 0xFF0D) return '-';
    if (cp == 0xFF0E) return '.';
    if (cp == 0x3000) return ' ';
    return 0;
}

} // namespace

std::optional<double> ReadNumber(const std::string& utf8) {
    std::string ascii;
    ascii.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const long cp = NextCodePoint(utf8, i);
        const char c = cp < 0 ? 0 : AsNumberChar(cp);
        if (!c) return std::nullopt;
        ascii.push_back(c);
    }
    std::size_t p = 0, e = ascii.size();
    while (p < e && ascii[p] == ' ')
        ++p;
    while (e > p && ascii[e - 1] == ' ')
        --e;
    bool negative = false;
    if (p < e && (ascii[p] == '+' || ascii[p] == '-')) {
        negative = ascii[p] == '-';
        ++p;
    }
    // What remains must be digits with at most one point, and at least one digit.
    std::size_t digits = 0, points = 0;
    for (std::size_t k = p; k < e; ++k) {
        if (ascii[k] >= '0' && ascii[k] <= '9')
            ++digits;
        else if (ascii[k] == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(ascii.data() + p, ascii.data() + e, v, std::chars_format::fixed);
    if (r.ptr != ascii.data() + e) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Out of range either way: too large (a bad text) or so small that it is below the
        // smallest double, which is a finite number and reads as 0. Without a digit other than
        // 0 before the point, the value is below 1, so it can only be too small.
        bool wholePart = false;
        for (std::size_t k = p; k < e && ascii[k] != '.'; ++k)
            if (ascii[k] != '0') wholePart = true;
        if (wholePart) return std::nullopt;
        return 0.0;
    }
    if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    if (negative) v = -v;
    if (v == 0) v = 0; // negative zero reads as 0
    return v;
}

} // namespace platform
