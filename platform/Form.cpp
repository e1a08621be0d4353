// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Form.h"

#include "PictureBox.h"
#include "Twips.h"
#include "WinApi.h"
#include "internal/ClientArea.h"
#include "internal/CloseRequests.h"
#include "internal/Focus.h"
#include "internal/PngFile.h"
#include "internal/TopWindow.h"
#include "internal/WindowManagerHints.h"
#include "internal/WindowPlace.h"

#include <QIcon>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {
// How long after the first exposure of a window whose top the window manager chooses a move
// report may still come as its placement (fluxbox: a few milliseconds).
constexpr int PlacementWaitMs = 100;

QRegion ToQRegion(const Region& r) {
    QRegion q;
    for (const Span& s : r.Spans())
        q += QRect(s.x0, s.y, s.x1 - s.x0, 1);
    return q;
}

// Window-manager decoration of a tool window: thin frame, small caption, and a menu bar row.
constexpr int ToolFrame = 3;
constexpr int ToolCaption = 17;
constexpr int ToolMenuRow = 17;

} // namespace

void ShowBeforeChildren(QWidget* window) {
    std::vector<QWidget*> held;
    for (QObject* o : window->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && !child->isWindow() && child->isVisibleTo(window)) {
            child->setVisible(false);
            held.push_back(child);
        }
    }
    window->show();
    for (QWidget* child : held)
        child->setVisible(true);
}

struct Form::Native {
    std::unique_ptr<TopWindow> window;
    ClientArea* client = nullptr;
    QWidget* menuBar = nullptr;
    std::unique_ptr<WindowPlace> place;
};

Form::Form(Platform& env, FormStyle style) : env_(env), style_(style), surface_(1, 1, vbWhite) {
    ++live_;
    Qt::WindowFlags flags = Qt::Window;
    if (style.shaped) {
        flags |= Qt::FramelessWindowHint;
    } else if (style.toolWindow) {
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    }
    if (style.topmost) flags |= Qt::WindowStaysOnTopHint;
    native_ = std::make_unique<Native>();
    native_->window = std::make_unique<TopWindow>(flags, *this);
    native_->place =
        std::make_unique<WindowPlace>(native_->window.get(), [this](int x, int y) { Adopt(x, y); });
    native_->window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Tooltips show also while the window is not the active one: the topmost clock almost
    // never is, and its dial's tooltip would otherwise never appear.
    native_->window->setAttribute(Qt::WA_AlwaysShowToolTips, true);
    native_->window->setWindowTitle(QString());
    if (style.main) MarkMainWindow(native_->window.get());
    native_->client = new ClientArea(native_->window.get(), surface_, *this);
    native_->client->down = [this](int b, double x, double y) { Form_MouseDown(b, x, y); };
    native_->client->move = [this](int b, double x, double y) { Form_MouseMove(b, x, y); };
    native_->client->dbl = [this] { Form_DblClick(); };
    WindowHints hints;
    hints.closeBoxOnly = style.toolWindow;
    hints.skipTaskbar = style.toolWindow;
    WatchFormWindow(native_->window.get(), hints, [this] { return visible_ && Form_Minimized(); });
}

Form::~Form() {
    --live_;
    // Pictures are destroyed by their owners before the form; drop any that remain.
    pictures_.clear();
    native_->window->hide();
}

void Form::SetLeft(double twips) {
    left_ = twips;
    ApplyGeometry();
}
void Form::SetTop(double twips) {
    top_ = twips;
    topSet_ = true;
    ApplyGeometry();
}
void Form::SetWidth(double twips) {
    width_ = twips;
    ApplyGeometry();
}
void Form::SetHeight(double twips) {
    height_ = twips;
    ApplyGeometry();
}
void Form::Move(double left, double top, double width, double height) {
    left_ = left, top_ = top, width_ = width, height_ = height;
    topSet_ = true;
    ApplyGeometry();
}

int Form::ClientOriginX() const {
    return style_.shaped ? FrameOffset().ox : ToolFrame;
}
int Form::ClientOriginY() const {
    if (style_.shaped) return FrameOffset().oy;
    return ToolFrame + ToolCaption + (style_.menuBar ? ToolMenuRow : 0);
}
int Form::ClientWidthPx() const {
    return std::max(0, TwipsToPixels(width_) - ClientOriginX() - ToolFrame);
}
int Form::ClientHeightPx() const {
    const int bottom = style_.shaped ? GetSystemMetrics(SM_CYDLGFRAME) : ToolFrame;
    return std::max(0, TwipsToPixels(height_) - ClientOriginY() - bottom);
}

void Form::ApplyGeometry() {
    const int x = TwipsToPixels(left_), y = TwipsToPixels(top_);
    const int cw = ClientWidthPx(), ch = ClientHeightPx();
    surface_.EnsureSize(std::max(cw, 1), std::max(ch, 1));
    TopWindow* w = native_->window.get();
    // A window whose top is the window system's choice is not positioned before the window
    // system has put it: any position given to a new window becomes a "user specified"
    // place, top included.
    if (topSet_ && (!requested_ || x != requestedX_ || y != requestedY_)) {
        requested_ = true;
        requestedX_ = x, requestedY_ = y;
        native_->place->Requested(x, y);
    }
    if (style_.shaped) {
        // The native window is the whole outer rectangle; the frame is emulated.
        const int ow = std::max(TwipsToPixels(width_), 1), oh = std::max(TwipsToPixels(height_), 1);
        if (topSet_) {
            w->setGeometry(x, y, ow, oh);
        } else {
            w->resize(ow, oh);
        }
        native_->client->setGeometry(ClientOriginX(), ClientOriginY(), cw, ch);
    } else {
        // The window manager draws the frame; the native window is what lies inside it.
        const int menuH = native_->menuBar ? native_->menuBar->sizeHint().height() : 0;
        w->setFixedSize(std::max(cw, 1), std::max(ch + menuH, 1));
        if (topSet_) w->move(x, y);
        if (native_->menuBar) native_->menuBar->setGeometry(0, 0, cw, menuH);
        native_->client->setGeometry(0, menuH, cw, ch);
    }
}

void Form::SetCaption(const std::string& text) {
    if (text == caption_) return;
    caption_ = text;
    // The toolkit's title is what the accessibility bus reads, and a title the window system
    // is told directly never reaches it.
    native_->window->setAccessibleName(QString::fromStdString(text));
    if (SetTitleDirectly(native_->window.get(), text)) return;
    native_->window->setWindowTitle(QString::fromStdString(text));
}

void Form::SetAccessibleDescription(const std::string& text) {
    native_->window->setAccessibleDescription(QString::fromStdString(text));
}

void Form::SetIcon(const std::string& resource) {
    native_->window->setWindowIcon(SharedIcon(resource));
}

void Form::Show() {
    visible_ = true;
    ScheduleVisibility();
}

void Form::Hide() {
    visible_ = false;
    ScheduleVisibility();
}

// The native window follows the form's visibility once the handler that changed it has
// returned. A hide and a show within one handler (moving to the corner, switching faces) then
// never unmaps the window: an unmap makes the window manager drop the window's stacking
// state, and a map right behind it can lose the race and come back without staying on top.
void Form::ScheduleVisibility() {
    if (visibilityPending_) return;
    visibilityPending_ = true;
    QMetaObject::invokeMethod(
        native_->window.get(), [this] { SyncVisibility(); }, Qt::QueuedConnection);
}

void Form::SyncVisibility() {
    visibilityPending_ = false;
    QWidget* w = native_->window.get();
    if (w->isVisible() == visible_) {
        // Hidden and shown again within one handler: the controls it hid give up the focus.
        if (visible_) KeepFocusUsable(w);
        return;
    }
    if (visible_) {
        if (!firstShown_) {
            firstShown_ = true;
            ShowBeforeChildren(w);
        } else {
            w->show();
        }
        if (topmostSet_) w->raise();
        ActivateShown(w);
        WatchPlacement();
        native_->place->Shown(topSet_);
    } else {
        w->hide();
        native_->place->Hidden();
    }
}

void Form::Refresh() {
    const PixelRect d = surface_.TakeDirty();
    if (!d.Empty()) native_->client->update(QRect(d.l, d.t, d.r - d.l, d.b - d.t));
    for (PictureBox* p : pictures_)
        p->Refresh();
}

QWidget* Form::ClientWidget() {
    return native_->client;
}
QWidget* Form::NativeWindow() {
    return native_->window.get();
}

double Form::ScreenClientX() const {
    return TwipsToPixels(left_) + (style_.shaped ? ClientOriginX() : 0);
}
double Form::ScreenClientY() const {
    return TwipsToPixels(top_) + (style_.shaped ? ClientOriginY() : 0);
}

void Form::AddPicture(PictureBox* p) {
    pictures_.push_back(p);
}
void Form::RemovePicture(PictureBox* p) {
    pictures_.erase(std::remove(pictures_.begin(), pictures_.end(), p), pictures_.end());
}

void Form::ApplyRegion(Region r, bool redraw) {
    region_ = std::move(r);
    hasRegion_ = true;
    native_->window->setMask(ToQRegion(region_));
    if (redraw) native_->window->update();
}

void Form::ApplyTopmost(int xPx, int yPx, int wPx, int hPx) {
    left_ = double(xPx) * TwipsPerPixel;
    top_ = double(yPx) * TwipsPerPixel;
    width_ = double(wPx) * TwipsPerPixel;
    height_ = double(hPx) * TwipsPerPixel;
    ApplyGeometry();
    topmostSet_ = true;
    Show();
}

// A window whose top was left to the window system is put by the window manager around its
// mapping: before it (openbox, mutter) or with a move right after the first exposure (fluxbox
// maps the window where it was created and then moves it). The first move the window system
// reports once the window is shown is that placement; when none comes soon after the first
// exposure, the window stays where the server has it.
void Form::WatchPlacement() {
    if (topSet_ || placementWatched_) return;
    QWindow* handle = native_->window->windowHandle();
    if (!handle) return;
    placementWatched_ = true;
    auto* watcher = new PlacementWatcher(handle, [this] {
        QTimer::singleShot(PlacementWaitMs, native_->window.get(), [this] {
            if (topSet_) return;
            // The server's answer, not the toolkit's, which may not have heard of the placement.
            const std::optional<QPoint> real = RealOuterPosition(native_->window.get());
            PlacedByWindowSystem(real ? real->y() : native_->window->frameGeometry().y());
        });
    });
    handle->installEventFilter(watcher);
}

void Form::PlacedByWindowSystem(int yPx) {
    top_ = double(yPx) * TwipsPerPixel;
    topSet_ = true;
    ApplyGeometry();
}

void Form::WindowSystemMoved(int x, int y) {
    if (topSet_) {
        native_->place->Reported(x, y);
    } else if (placementWatched_) {
        // The window manager's placement of a shown window whose top it chooses (see
        // WatchPlacement).
        PlacedByWindowSystem(y);
    }
}

// Where the window system keeps the window, when that is not where it was asked to be.
void Form::Adopt(int x, int y) {
    if (x == TwipsToPixels(left_) && y == TwipsToPixels(top_)) return;
    left_ = double(x) * TwipsPerPixel;
    top_ = double(y) * TwipsPerPixel;
    requestedX_ = x, requestedY_ = y;
}

void Form::AttachMenuBar(QWidget* bar) {
    native_->menuBar = bar;
    ApplyGeometry();
}

} // namespace platform
