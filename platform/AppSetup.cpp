// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "AppSetup.h"

#include "Fonts.h"
#include "WindowSystemRequests.h"
#include "internal/Accessibility.h"
#include "internal/ClassicLook.h"
#include "internal/CloseRequests.h"
#include "internal/ContextMenuKey.h"
#include "internal/ShownWindowWatch.h"

#include <QEvent>
#include <QFont>
#include <QLibraryInfo>
#include <QStyleHints>
#include <QTimer>
#include <QTranslator>

namespace platform {

namespace {

// The text boxes' caret blinks while the user is typing and stands still after CaretRestMs of
// no typing, as on many desktops: a caret that blinks forever in an open window wakes the
// program and the X server twice a second for nobody. A key or a change of focus makes it
// blink again.
class CaretRest : public QObject {
  public:
    explicit CaretRest(QApplication& app)
        : QObject(&app), flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
        // Named, and the application's grandchild, so that a test finds it and fires it by hand.
        rest_.setParent(this);
        rest_.setObjectName(QStringLiteral("caretRest"));
        rest_.setSingleShot(true);
        rest_.setInterval(CaretRestMs);
        connect(&rest_, &QTimer::timeout, this, [] { QGuiApplication::styleHints()->setCursorFlashTime(0); });
        app.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::KeyPress || t == QEvent::FocusIn || t == QEvent::InputMethod) {
            QStyleHints* hints = QGuiApplication::styleHints();
            if (hints->cursorFlashTime() != flashTime_) hints->setCursorFlashTime(flashTime_);
            rest_.start();
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    const int flashTime_;
    QTimer rest_;
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
    QApplication::setFont(UiFont());
    new CaretRest(*this);
    ApplyClassicLook();
    // The program speaks Japanese whatever the locale; without the translation (not installed)
    // the toolkit's texts stay in English.
    toolkitTexts_ = std::make_unique<QTranslator>();
    if (toolkitTexts_->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(toolkitTexts_.get());
    InstallAccessibleRoles();
    ShiftF10OpensContextMenus(this);
    // What the window system does to the windows on X11: close requests, windows destroyed or
    // unmapped by another program, a window manager's arrival.
    WatchWindowSystemRequests(WindowSystemClose, WindowSystemDestroyed);
    WatchShownWindows();
}

Application::~Application() = default;

} // namespace platform
