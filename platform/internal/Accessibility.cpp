// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Accessibility.h"

#include "../Form.h"
#include "../PictureBox.h"
#include "../Platform.h"
#include "ClientArea.h"
#include "TopWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QString>

namespace platform {

namespace {

class TopWindowAccessible : public QAccessibleWidget {
  public:
    explicit TopWindowAccessible(QWidget* w)
        : QAccessibleWidget(w, (w->windowFlags() & Qt::WindowType_Mask) == Qt::Tool ? QAccessible::Dialog
                                                                                    : QAccessible::Window) {}
};

// A picture area's role follows what it holds at the moment it is asked.
class PictureAccessible : public QAccessibleWidget {
  public:
    explicit PictureAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QAccessible::Role role() const override {
        for (QObject* o : widget()->children())
            if (o->isWidgetType()) return QAccessible::Pane;
        return QAccessible::Graphic;
    }
};

QAccessibleInterface* LayerWidgets(const QString& key, QObject* o) {
    // The layer's widgets have no meta-object of their own: they are asked for as QWidget.
    if (key != QLatin1String("QWidget")) return nullptr;
    if (auto* top = dynamic_cast<TopWindow*>(o)) return new TopWindowAccessible(top);
    if (auto* area = dynamic_cast<ClientArea*>(o))
        if (dynamic_cast<const PictureBox*>(&area->Owner())) return new PictureAccessible(area);
    return nullptr;
}

} // namespace

void InstallAccessibleRoles() {
    QAccessible::installFactory(LayerWidgets);
}

void SetAccessibleText(QWidget* w, QAccessible::Text which, const std::string& text) {
    auto tell = [w = QPointer<QWidget>(w), which, text = QString::fromStdString(text)] {
        if (!w) return;
        if (which == QAccessible::Name)
            w->setAccessibleName(text);
        else
            w->setAccessibleDescription(text);
    };
    if (auto* top = dynamic_cast<TopWindow*>(w->window()))
        top->OwnerForm().Desktop().TellScreenReader(std::move(tell));
    else
        tell();
}

} // namespace platform
