// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Where the program's embedded pictures are found: paths in Qt's resource system, compiled
// into the binary (the velmo_assets library). The windows hand them to the layer
// (PictureBox::SetPicture, Form::SetIcon, CommandButton::SetPicture), which decodes them.
namespace assets {

inline constexpr const char* PictureDial = ":/velmo/dial.png";           // 99 x 99, the analog dial
inline constexpr const char* PictureDigits = ":/velmo/digits.png";       // 168 x 19, the digit strip
inline constexpr const char* PicturePrev = ":/velmo/prev.png";           // 15 x 15, previous month
inline constexpr const char* PictureNext = ":/velmo/next.png";           // 15 x 15, next month
inline constexpr const char* PictureGo = ":/velmo/go.png";               // 32 x 15, show the typed month
inline constexpr const char* PictureClose = ":/velmo/close.png";         // 10 x 10, close the calendar
inline constexpr const char* IconClock = ":/velmo/clock_icon.png";       // 32 x 32, the clock window
inline constexpr const char* IconCalendar = ":/velmo/calendar_icon.png"; // 32 x 32, the calendar window

} // namespace assets
