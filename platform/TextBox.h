// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A one-line text entry.
#include "Control.h"

#include <string>

namespace platform {

class Container;

class TextBox : public Control {
  public:
    TextBox(Container& parent, int left, int top, int width, int height);
    std::string Text() const;
    void SetText(const std::string& text);
    // The most characters the box takes; 0 is no limit.
    void SetMaxLength(int chars);
};

} // namespace platform
