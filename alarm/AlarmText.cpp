// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "alarm/AlarmText.h"

#include <charconv>

std::string WholeText(double v) {
    // Values stay doubles up to here: a typed year may lie far beyond any integer type. A
    // fixed notation without a fraction writes a whole double exactly.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
    if (r.ec != std::errc()) return std::string();
    return std::string(buf, r.ptr);
}

std::string NotificationText(const Module1& m, int n) {
    return "タイマー " + std::to_string(n) + "\r\n" + WholeText(m.AL_Year[n]) + "年" +
           WholeText(m.AL_Month[n]) + "月" + WholeText(m.AL_Day[n]) + "日  " + WholeText(m.AL_Hour[n]) +
           "時" + WholeText(m.AL_Min[n]) + "分  になりました";
}

namespace {
// An armed slot's date and time, as the check view writes it: 2001年9月15日7時5分.
std::string SlotWhen(const Module1& m, int n) {
    return WholeText(m.AL_Year[n]) + "年" + WholeText(m.AL_Month[n]) + "月" + WholeText(m.AL_Day[n]) + "日" +
           WholeText(m.AL_Hour[n]) + "時" + WholeText(m.AL_Min[n]) + "分";
}
} // namespace

std::string CheckLine(const Module1& m, int n) {
    const std::string head = " タイマー" + std::to_string(n) + "  ";
    if (m.AL_Flag[n] != 1) return head + " -- 年--月--日--時--分";
    return head + SlotWhen(m, n);
}

std::string CheckLineWords(const Module1& m, int n) {
    return "タイマー" + std::to_string(n) + " " +
           (m.AL_Flag[n] == 1 ? SlotWhen(m, n) : std::string("未設定"));
}
