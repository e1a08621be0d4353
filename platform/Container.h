// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

namespace platform {

class PictureBox;

// Something that holds child controls: a form's client area or a picture area.
class Container {
  public:
    virtual ~Container() = default;
    // The native widget that child controls are placed in.
    virtual QWidget* ClientWidget() = 0;

  private:
    friend class PictureBox;
    // The screen position, in pixels, of the client origin as last set (not as the window
    // system reports it, which lags behind a move on X11).
    virtual double ScreenClientX() const = 0;
    virtual double ScreenClientY() const = 0;
};

} // namespace platform
