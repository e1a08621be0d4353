// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// What controls and picture areas have in common: a place in pixels inside their container,
// visibility and a tooltip, kept on their native widget.
#include <string>

class QWidget;

namespace platform {

class PlacedWidget {
  public:
    virtual ~PlacedWidget() = default;
    PlacedWidget(const PlacedWidget&) = delete;
    PlacedWidget& operator=(const PlacedWidget&) = delete;

    void Move(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetVisible(bool v);
    bool Visible() const { return visible_; }
    void SetToolTip(const std::string& text);
    std::string ToolTip() const;
    // What a screen reader says of it: its name (a text box is named by the label tied to it,
    // a button by its caption, unless a name is given) and a longer description (by default
    // the tooltip).
    void SetAccessibleName(const std::string& text);
    void SetAccessibleDescription(const std::string& text);

  protected:
    PlacedWidget(int left, int top, int width, int height)
        : left_(left), top_(top), width_(width), height_(height) {}
    // The native widget, handed over once the derived class has made it. The derived class
    // owns it and deletes it in its destructor; a container that goes first takes its
    // children along, and the widget then reads null, so no order of destruction deletes it
    // twice.
    void SetNative(QWidget* widget);
    QWidget* Native() const { return native_; }
    // Called by Move with the new size before the native widget takes it.
    virtual void Resizing(int width, int height) { (void)width, (void)height; }

  private:
    QWidget* native_ = nullptr;
    int left_, top_, width_, height_;
    bool visible_ = true;
};

} // namespace platform
