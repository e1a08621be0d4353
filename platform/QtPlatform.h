// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
#include "Platform.h"

namespace platform {

// The platform of the running program: the system clock, the real screen, Qt message boxes.
class QtPlatform : public Platform {
  public:
    QtPlatform();
    LocalTime Now() override;
    ScreenRect PrimaryScreenPx() override;
    int MsgBox(const std::string& text, int flags, const std::string& caption,
               std::function<void()> answered) override;
    void EndProgram(int code) override;
    std::unique_ptr<TickSource> NewTickSource(Timer& timer) override;

  private:
    long long tzCheckedMinute_ = -1;
    bool ended_ = false;
};

} // namespace platform
