// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The base of the standard controls placed in pixels inside a form's client area or a picture
// area.
#include "PlacedWidget.h"

#include <string>
#include <vector>

class QWidget;

namespace platform {

struct FontSpec {
    std::string face; // "" is the window's default user-interface face
    double points = 9;
    bool bold = false;
};

// What every control has besides its place, visibility and tooltip: a font and the focus.
class Control : public PlacedWidget {
  public:
    ~Control() override;

    void SetFont(const FontSpec& f);
    const FontSpec& Font() const { return font_; }
    void SetFocus();
    bool HasFocus() const;
    QWidget* Widget() const { return Native(); }

  protected:
    Control(QWidget* widget, int left, int top, int width, int height);

  private:
    FontSpec font_;
};

// Makes the Tab key move the focus through the controls in the order given.
void SetTabOrder(const std::vector<Control*>& order);

} // namespace platform
