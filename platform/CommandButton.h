// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A push button with a caption or a picture.
#include "Control.h"

#include <functional>
#include <string>

namespace platform {

class Container;

class CommandButton : public Control {
  public:
    CommandButton(Container& parent, int left, int top, int width, int height, const std::string& caption);
    std::string Caption() const;
    // Shows an embedded picture in the middle of the button face.
    void SetPicture(const std::string& resource);
    // Presses the button as a click would.
    void Click();
    std::function<void()> OnClick;
};

} // namespace platform
