#include "Form.h"

#include "Platform.h"
#include "PngFile.h"
#include "Twips.h"
#include "WinApi.h"
#include "WindowManagerHints.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

int ButtonsOf(Qt::MouseButtons b) {
    int v = 0;
    if (b & Qt::LeftButton) v |= vbLeftButton;
    if (b & Qt::RightButton) v |= vbRightButton;
    if (b & Qt::MiddleButton) v |= vbMiddleButton;
    return v;
}

int ButtonOf(Qt::MouseButton b) { return ButtonsOf(Qt::MouseButtons(b)); }

QRegion ToQRegion(const Region& r) {
    QRegion q;
    for (const Span& s : r.Spans()) q += QRect(s.x0, s.y, s.x1 - s.x0, 1);
    return q;
}

// The client area of a form or a picture area: paints its canvas and passes mouse events on.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, Canvas& canvas, Container& owner) : QWidget(parent), canvas_(canvas), owner_(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        // Moves without a button must reach the drag rule, which follows the pointer.
        setMouseTracking(true);
    }
    std::function<void(int, double, double)> down, move;
    std::function<void()> dbl;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const QRect r = e->rect();
        p.drawImage(r.topLeft(), std::as_const(canvas_).Image(), r);
    }
    // Positions are measured from where the client area was last placed, so the drag rule
    // sees the same arithmetic however late the window system carries out a move.
    QPointF ClientPos(QMouseEvent* e) const {
        const QPointF g = e->globalPosition();
        return {g.x() - owner_.ScreenClientX(), g.y() - owner_.ScreenClientY()};
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPointF p = ClientPos(e);
        if (down) down(ButtonOf(e->button()), p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPointF p = ClientPos(e);
        if (move) move(ButtonsOf(e->buttons()), p.x(), p.y());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            if (dbl) dbl();
        } else {
            mousePressEvent(e);
        }
    }

private:
    Canvas& canvas_;
    Container& owner_;
};

class TopWindow : public QWidget {
public:
    TopWindow(Qt::WindowFlags flags, Form& form) : QWidget(nullptr, flags), form_(form) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // The form decides what a close request does; the native window never closes itself.
        e->ignore();
        form_.Form_QueryClose();
    }
    void moveEvent(QMoveEvent* e) override {
        // Only the window system's reports count; the toolkit also reports the program's own
        // moves at once, before they have taken effect.
        if (e->spontaneous()) form_.WindowSystemMoved(pos().x(), pos().y());
    }

private:
    Form& form_;
};

// Calls back once, at the first exposure of the window it watches, then goes away.
class PlacementWatcher : public QObject {
public:
    PlacementWatcher(QObject* parent, std::function<void()> placed) : QObject(parent), placed_(std::move(placed)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) {
            o->removeEventFilter(this);
            placed_();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> placed_;
};

// Window-manager decoration of a tool window: thin frame, small caption, and a menu bar row.
constexpr int ToolFrame = 3;
constexpr int ToolCaption = 17;
constexpr int ToolMenuRow = 17;

} // namespace

bool Region::Contains(int x, int y) const {
    for (const Span& s : spans_)
        if (s.y == y && x >= s.x0 && x < s.x1) return true;
    return false;
}

PixelRect Region::Bounds() const {
    PixelRect r;
    for (const Span& s : spans_) r.Unite(s.x0, s.y, s.x1, s.y + 1);
    return r;
}

bool Region::operator==(const Region& o) const {
    if (spans_.size() != o.spans_.size()) return false;
    for (std::size_t i = 0; i < spans_.size(); ++i)
        if (spans_[i].y != o.spans_[i].y || spans_[i].x0 != o.spans_[i].x0 || spans_[i].x1 != o.spans_[i].x1)
            return false;
    return true;
}

struct Form::Native {
    std::unique_ptr<TopWindow> window;
    ClientArea* client = nullptr;
    QWidget* menuBar = nullptr;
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
    native_->window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Tooltips show also while the window is not the active one: the topmost clock almost
    // never is, and its dial's tooltip would otherwise never appear.
    native_->window->setAttribute(Qt::WA_AlwaysShowToolTips, true);
    native_->window->setWindowTitle(QString());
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
    return style_.shaped ? GetSystemMetrics(SM_CXDLGFRAME) : ToolFrame;
}
int Form::ClientOriginY() const {
    if (style_.shaped) return GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
    return ToolFrame + ToolCaption + (style_.menuBar ? ToolMenuRow : 0);
}
int Form::ClientWidthPx() const { return std::max(0, TwipsToPixels(width_) - ClientOriginX() - ToolFrame); }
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
        echoes_.Requested(x, y);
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
    if (SetTitleDirectly(native_->window.get(), text)) return;
    native_->window->setWindowTitle(QString::fromStdString(text));
}

void Form::SetIcon(const std::string& resource) { native_->window->setWindowIcon(SharedIcon(resource)); }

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
    if (w->isVisible() == visible_) return;
    if (visible_) {
        w->show();
        if (topmostSet_) w->raise();
        WatchPlacement();
    } else {
        w->hide();
    }
}

void Form::Refresh() {
    const PixelRect d = surface_.TakeDirty();
    if (!d.Empty()) native_->client->update(QRect(d.l, d.t, d.r - d.l, d.b - d.t));
    for (PictureBox* p : pictures_) p->Refresh();
}

QWidget* Form::ClientWidget() { return native_->client; }
QWidget* Form::NativeWindow() { return native_->window.get(); }

double Form::ScreenClientX() const {
    return TwipsToPixels(left_) + (style_.shaped ? ClientOriginX() : 0);
}
double Form::ScreenClientY() const {
    return TwipsToPixels(top_) + (style_.shaped ? ClientOriginY() : 0);
}

void Form::AddPicture(PictureBox* p) { pictures_.push_back(p); }
void Form::RemovePicture(PictureBox* p) { pictures_.erase(std::remove(pictures_.begin(), pictures_.end(), p), pictures_.end()); }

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

// The first exposure of a window whose top was left to the window system comes after the
// window manager has placed and mapped it; the position it reports then is the one chosen.
void Form::WatchPlacement() {
    if (topSet_ || placementWatched_) return;
    QWindow* handle = native_->window->windowHandle();
    if (!handle) return;
    placementWatched_ = true;
    auto* watcher = new PlacementWatcher(handle, [this] {
        if (!topSet_) PlacedByWindowSystem(native_->window->geometry().y());
    });
    handle->installEventFilter(watcher);
}

void Form::PlacedByWindowSystem(int yPx) {
    top_ = double(yPx) * TwipsPerPixel;
    topSet_ = true;
    ApplyGeometry();
}

void Form::WindowSystemMoved(int x, int y) {
    // A move the program did not ask for (the window manager's, the user's through it)
    // becomes the form's position; the late reports of its own moves change nothing, so a
    // drag keeps working from the positions it set itself.
    // Before the window system has placed a window whose top it chooses, that placement is
    // what counts (see WatchPlacement).
    if (!topSet_) return;
    if (!echoes_.Foreign(x, y)) return;
    if (x == TwipsToPixels(left_) && y == TwipsToPixels(top_)) return;
    left_ = double(x) * TwipsPerPixel;
    top_ = double(y) * TwipsPerPixel;
    requestedX_ = x, requestedY_ = y;
}

void Form::AttachMenuBar(QWidget* bar) {
    native_->menuBar = bar;
    ApplyGeometry();
}

struct PictureBox::Native {
    ClientArea* widget = nullptr;
};

PictureBox::PictureBox(Form& form, Container& parent, int left, int top, int width, int height, Color back)
    : form_(form), parent_(parent), left_(left), top_(top), width_(width), height_(height),
      surface_(std::max(width, 1), std::max(height, 1), back) {
    native_ = std::make_unique<Native>();
    native_->widget = new ClientArea(parent.ClientWidget(), surface_, *this);
    native_->widget->setGeometry(left, top, width, height);
    native_->widget->down = [this](int b, double x, double y) {
        if (OnMouseDown) OnMouseDown(b, x, y);
    };
    native_->widget->move = [this](int b, double x, double y) {
        if (OnMouseMove) OnMouseMove(b, x, y);
    };
    native_->widget->dbl = [this] {
        if (OnDblClick) OnDblClick();
    };
    native_->widget->show();
    form_.AddPicture(this);
}

PictureBox::~PictureBox() {
    form_.RemovePicture(this);
    delete native_->widget;
}

void PictureBox::Move(int left, int top, int width, int height) {
    left_ = left, top_ = top, width_ = width, height_ = height;
    surface_.EnsureSize(std::max(width, 1), std::max(height, 1));
    native_->widget->setGeometry(left, top, width, height);
}

void PictureBox::SetVisible(bool v) {
    visible_ = v;
    native_->widget->setVisible(v);
}

void PictureBox::SetToolTip(const std::string& text) { native_->widget->setToolTip(QString::fromStdString(text)); }
std::string PictureBox::ToolTip() const { return native_->widget->toolTip().toStdString(); }

void PictureBox::SetPicture(const std::string& resource) {
    surface_.SetPicture(ReadPng(resource));
}

void PictureBox::Refresh() {
    const PixelRect d = surface_.TakeDirty();
    if (!d.Empty()) native_->widget->update(QRect(d.l, d.t, d.r - d.l, d.b - d.t));
}

QWidget* PictureBox::ClientWidget() { return native_->widget; }
double PictureBox::ScreenClientX() const { return parent_.ScreenClientX() + left_; }
double PictureBox::ScreenClientY() const { return parent_.ScreenClientY() + top_; }

} // namespace platform
