// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// A child picture area with its own persistent image, placed in pixels in its container.
#include "Container.h"
#include "PlacedWidget.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/Color.h"

#include <functional>
#include <string>

class QWidget;

namespace platform {

class Form;

class PictureBox : public Container, public PlacedWidget {
  public:
    PictureBox(Form& form, Container& parent, int left, int top, int width, int height, Color back);
    ~PictureBox() override;

    // Loads an embedded picture into the image at its top-left corner.
    void SetPicture(const std::string& resource);

    Canvas& Surface() { return surface_; }
    const Canvas& Surface() const { return surface_; }
    void Refresh();

    // Event handlers, set by the owning form.
    std::function<void(int button, double x, double y)> OnMouseDown;
    std::function<void(int button, double x, double y)> OnMouseMove;
    std::function<void()> OnDblClick;

    QWidget* ClientWidget() override;

  private:
    double ScreenClientX() const override;
    double ScreenClientY() const override;
    void Resizing(int width, int height) override;

    Form& form_;
    Container& parent_;
    Canvas surface_;
};

} // namespace platform
