// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A text label, with an optional background colour.
#include "Control.h"
#include "platform/draw/Color.h"

#include <memory>
#include <string>

namespace platform {

class Container;

class Label : public Control {
  public:
    Label(Container& parent, int left, int top, int width, int height, const std::string& caption);
    // A copy of a designed label, as a control array creates one: same parent, left edge,
    // height, font and colours; hidden until shown.
    static std::unique_ptr<Label> CopyOf(const Label& original);
    std::string Caption() const;
    void SetCaption(const std::string& text);
    // Ties the label to the control it names: a screen reader then names the control by the
    // label's caption.
    void SetLabelFor(Control& control);
    void SetBackColor(Color c);
    Color BackColor() const { return back_; }

  private:
    Container& parent_;
    Color back_ = RGB(255, 255, 255);
    bool hasBack_ = false;
};

} // namespace platform
