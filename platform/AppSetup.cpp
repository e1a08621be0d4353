/*
 * Sets up the Qt application, installing font substitutes before UiFont becomes the default.
 */
#include "AppSetup.h"

#include "Fonts.h"

#include <QFont>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
    QApplication::setFont(UiFont());
}

} // namespace platform
