#include "AppSetup.h"

#include "Fonts.h"
#include "internal/Accessibility.h"
#include "internal/ClassicLook.h"
#include "internal/ContextMenuKey.h"

#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    InstallFontSubstitutes();
    QApplication::setFont(UiFont());
    ApplyClassicLook();
    // The program speaks Japanese whatever the locale; without the translation (not installed)
    // the toolkit's texts stay in English.
    toolkitTexts_ = std::make_unique<QTranslator>();
    if (toolkitTexts_->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(toolkitTexts_.get());
    InstallAccessibleRoles();
    ShiftF10OpensContextMenus(this);
}

Application::~Application() = default;

} // namespace platform
