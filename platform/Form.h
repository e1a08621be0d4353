// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Top-level windows with persistent backing images. Outer geometry is kept in twips (frame
// included), drawing in client pixels. The members are defined a job a file: Form.cpp (the
// native window), FormGeometry, FormVisibility, FormPlacement, FormShape, FormCaption and
// FormRefresh.
#include "Container.h"
#include "MouseButtons.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/Region.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform {

class Platform;
class PictureBox;
class MenuBar;
class TopWindow;
class Form;
int SetWindowRgn(Form* hWnd, Region region, bool redraw);
bool SetWindowPos(Form* hWnd, int insertAfter, int x, int y, int cx, int cy, unsigned flags);

// Shows a top-level window with its children held back until the window itself is shown, then
// shows those of them that were to show with it. The toolkit starts its accessibility bridge at
// the first widget it shows, and that start waits for the session bus; shown the usual way, the
// first window's children come first, and the window reaches the window manager only after the
// wait. Held back, the window is mapped first and the wait overlaps the window manager's work.
void ShowBeforeChildren(QWidget* window);

struct FormStyle {
    // The native window covers the whole outer rectangle without decoration; the client area
    // starts at the frame metrics, and a window region cuts the emulated frame away.
    bool shaped = false;
    // Window-manager decoration with a small caption holding only a close box, and no
    // task-bar button.
    bool toolWindow = false;
    // Stays above other windows (set when the window is created).
    bool topmost = false;
    // Has a menu bar above its client area.
    bool menuBar = false;
    // The program's main window: its close request ends the program, so it is the one window
    // the window system can close while a message box is open.
    bool main = false;
};

class Form : public Container {
  public:
    Form(Platform& env, FormStyle style);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Outer position and size in twips. Right after a move they read what was set; once the
    // window system has answered, where the window really is.
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top, double width, double height);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& text);
    void SetIcon(const std::string& resource);
    // The caption is also the window's name for a screen reader; the description tells what
    // the window shows.
    void SetAccessibleDescription(const std::string& text);
    // Names what the form draws on its own client area, for a screen reader: the client area
    // is then an image of that name; named "", a plain container again.
    void SetFaceName(const std::string& text);
    // Says `text` to a screen reader now, wherever the focus is: the window shows a
    // notification that only the accessibility bus sees (no pixels, no input), and screen
    // readers speak a notification as it appears. Told again, the same text is said again.
    void Announce(const std::string& text);

    // Whether the top edge was ever set. A window whose top was not set is placed by the
    // window system (only its size and left edge are ours), and its Top reads where it was put
    // once it is on the screen.
    bool TopChosen() const { return topSet_; }

    void Show();
    void Hide();
    bool Visible() const { return visible_; }
    bool Topmost() const { return topmostSet_; }

    // The client area's persistent image and drawing state.
    Canvas& Surface() { return surface_; }
    const Canvas& Surface() const { return surface_; }
    // Clears the client image to the colour.
    void SetBackColor(Color c) { surface_.SetBackColor(c); }
    // Puts what was drawn since the last refresh on the screen: this window and its pictures.
    void Refresh();

    const Region& WindowRegion() const { return region_; }
    bool HasRegion() const { return hasRegion_; }

    // The client area's origin in window coordinates: the emulated frame and caption.
    int ClientOriginX() const;
    int ClientOriginY() const;
    int ClientWidthPx() const;
    int ClientHeightPx() const;

    // The program's environment the window runs on (its Platform): its clock, screen, message
    // boxes and timers.
    Platform& Env() { return env_; }

    // Event handlers.
    virtual void Form_MouseDown(int button, double x, double y) { (void)button, (void)x, (void)y; }
    virtual void Form_MouseMove(int button, double x, double y) { (void)button, (void)x, (void)y; }
    virtual void Form_DblClick() {}
    // A close request from the window system; the window stays unless the handler acts.
    virtual void Form_QueryClose() {}
    // The keyboard asked for the window's context menu (the Menu key, Shift+F10) while no
    // control of it that has a menu of its own held the focus.
    virtual void Form_ContextMenuKey() {}

    // The native widgets, for the controls placed in the client area and for tests that
    // look at what the window system is given.
    QWidget* ClientWidget() override;
    QWidget* NativeWindow();

  private:
    // The layer's own classes and calls that reach the native side.
    friend class PictureBox;
    friend class MenuBar;
    friend class TopWindow;
    friend int SetWindowRgn(Form* hWnd, Region region, bool redraw);
    friend bool SetWindowPos(Form* hWnd, int insertAfter, int x, int y, int cx, int cy, unsigned flags);

    double ScreenClientX() const override;
    double ScreenClientY() const override;
    void AddPicture(PictureBox* p);
    void RemovePicture(PictureBox* p);
    void ApplyRegion(Region r, bool redraw);
    void ApplyTopmost(int xPx, int yPx, int wPx, int hPx);
    void AttachMenuBar(QWidget* bar);
    // The toolkit reports the window's outer top-left corner at (x, y) pixels.
    void WindowSystemMoved(int x, int y);
    // The window system keeps the window at (x, y) pixels, not where it was asked to be; or,
    // `placement`, has put a window whose top was left to it (then only the top is taken).
    void WindowSystemPlaced(int x, int y, bool placement);
    void Adopt(int x, int y);

    void ApplyGeometry();
    void ScheduleVisibility();
    void SyncVisibility();

    Platform& env_;
    FormStyle style_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string caption_;
    bool visible_ = false;
    bool visibilityPending_ = false;
    bool topSet_ = false;
    bool topmostSet_ = false;
    int requestedX_ = 0, requestedY_ = 0;
    bool requested_ = false;
    Region region_;
    bool hasRegion_ = false;
    Canvas surface_;
    std::vector<PictureBox*> pictures_;
    struct Native;
    std::unique_ptr<Native> native_;
};

} // namespace platform
