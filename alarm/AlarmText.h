// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The texts the alarms show: the notification of a slot that fires and the check view's line
// of a slot. Numbers are written in plain decimal, without leading zeros or a fraction.
#include "app/Module1.h"

#include <string>

// A whole number held in a double, in plain decimal, however large it is.
std::string WholeText(double v);

// "タイマー n", a line break, and the slot's date and time "...になりました".
std::string NotificationText(const Module1& m, int slot);

// The check view's line of a slot: its date and time when armed, dashes when free.
std::string CheckLine(const Module1& m, int slot);
// The same line in words, as a screen reader reads it: "タイマー1 2001年9月15日7時5分", or
// "タイマー1 未設定" for a free slot rather than its dashes.
std::string CheckLineWords(const Module1& m, int slot);
