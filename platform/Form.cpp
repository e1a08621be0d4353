// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// A form's native window: built from the form's style, its events handed to the form's
// handlers, and taken down with the form.
#include "Form.h"

#include "FormNative.h"
#include "WinApi.h"
#include "internal/Accessibility.h"
#include "internal/ClientArea.h"
#include "internal/CloseRequests.h"
#include "internal/Minimised.h"
#include "internal/TopWindow.h"
#include "internal/WindowManagerHints.h"
#include "internal/WindowPlace.h"

#include <QWidget>

#include <memory>

namespace platform {

namespace {

// A client area hands on the toolkit's own buttons, which are the handlers' values.
static_assert(vbLeftButton == int(Qt::LeftButton) && vbRightButton == int(Qt::RightButton) &&
              vbMiddleButton == int(Qt::MiddleButton));

Qt::WindowFlags WindowFlagsOf(const FormStyle& style) {
    Qt::WindowFlags flags = Qt::Window;
    if (style.shaped) {
        flags |= Qt::FramelessWindowHint;
    } else if (style.toolWindow) {
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    }
    if (style.topmost) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

Form::Form(Platform& env, FormStyle style) : env_(env), style_(style), surface_(1, 1, vbWhite) {
    FormBuilt();
    native_ = std::make_unique<Native>();
    native_->window = std::make_unique<TopWindow>(WindowFlagsOf(style), *this);
    native_->window->closeAsked = [this] { Form_QueryClose(); };
    native_->window->moved = [this](int x, int y) { WindowSystemMoved(x, y); };
    native_->window->contextMenuKey = [this] { Form_ContextMenuKey(); };
    native_->place = std::make_unique<WindowPlace>(
        native_->window.get(), [this](int x, int y, bool placement) { WindowSystemPlaced(x, y, placement); });
    native_->window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Tooltips show also while the window is not the active one: the topmost clock almost
    // never is, and its dial's tooltip would otherwise never appear.
    native_->window->setAttribute(Qt::WA_AlwaysShowToolTips, true);
    native_->window->setWindowTitle(QString());
    if (style.main) MarkMainWindow(native_->window.get());
    native_->client = new ClientArea(native_->window.get(), surface_, ClientArea::Of::Form,
                                     [this] { return QPointF(ScreenClientX(), ScreenClientY()); });
    native_->client->down = [this](int b, double x, double y) { Form_MouseDown(b, x, y); };
    native_->client->move = [this](int b, double x, double y) { Form_MouseMove(b, x, y); };
    native_->client->dbl = [this] { Form_DblClick(); };
    WindowHints hints;
    hints.closeBoxOnly = style.toolWindow;
    hints.skipTaskbar = style.toolWindow;
    HintBeforeEachMap(native_->window.get(), hints);
    // None of the program's windows has a minimise box: one the window manager minimises
    // anyway comes back as it was, what was typed into it kept (the alarm window has no
    // task-bar button to bring it back by, and the clock is hidden behind it).
    BringBackWhenMinimised(native_->window.get(), [this] { return visible_; });
}

Form::~Form() {
    // Pictures are destroyed by their owners before the form; drop any that remain.
    pictures_.clear();
    native_->window->hide();
    FormDestroyed();
}

QWidget* Form::ClientWidget() {
    return native_->client;
}
QWidget* Form::NativeWindow() {
    return native_->window.get();
}

} // namespace platform
