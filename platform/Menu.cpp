// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Menu.h"

#include "Form.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace platform {

void MenuItem::SetEnabled(bool e) {
    enabled_ = e;
    if (applyEnabled_) applyEnabled_(e);
}

MenuItem& MenuItem::Add(const std::string& name, const std::string& caption) {
    items_.push_back(std::make_unique<MenuItem>(name, caption));
    return *items_.back();
}

MenuItem* MenuItem::Find(const std::string& name) {
    for (auto& i : items_) {
        if (i->Name() == name) return i.get();
        if (MenuItem* m = i->Find(name)) return m;
    }
    return nullptr;
}

void MenuItem::Click() {
    if (enabled_ && OnClick) OnClick();
}

// Builds the native menus from the items and keeps each item's Enabled in step with them.
class MenuNative {
  public:
    // Fills a native menu from the items. A chosen command is delivered through `commands`,
    // which lives as long as the items do, so that a command still runs when its menu has gone
    // in the meantime, and never once the items have.
    static void Fill(QMenu* menu, MenuItem& parent, QObject* commands) {
        for (auto& item : parent.Items()) {
            MenuItem* it = item.get();
            if (it->IsSeparator()) {
                menu->addSeparator();
            } else if (!it->Items().empty()) {
                QMenu* sub = menu->addMenu(QString::fromStdString(it->Caption()));
                Fill(sub, *it, commands);
                QAction* a = sub->menuAction();
                a->setEnabled(it->Enabled());
                it->applyEnabled_ = [a = QPointer<QAction>(a)](bool e) {
                    if (a) a->setEnabled(e);
                };
            } else {
                QAction* a = menu->addAction(QString::fromStdString(it->Caption()));
                a->setEnabled(it->Enabled());
                // The command runs after the menu has closed, from the event loop, so that a
                // command that hides or destroys windows does not do so under the open menu.
                QObject::connect(
                    a, &QAction::triggered, commands, [it] { it->Click(); }, Qt::QueuedConnection);
                it->applyEnabled_ = [a = QPointer<QAction>(a)](bool e) {
                    if (a) a->setEnabled(e);
                };
            }
        }
    }

    static void FillBar(QMenuBar* bar, MenuItem& root) {
        for (auto& entry : root.Items()) {
            MenuItem* e = entry.get();
            if (e->Items().empty()) {
                // An entry without items acts when the bar entry itself is clicked.
                QAction* a = bar->addAction(QString::fromStdString(e->Caption()));
                QObject::connect(
                    a, &QAction::triggered, a, [e] { e->Click(); }, Qt::QueuedConnection);
                a->setEnabled(e->Enabled());
                e->applyEnabled_ = [a](bool en) { a->setEnabled(en); };
            } else {
                QMenu* m = bar->addMenu(QString::fromStdString(e->Caption()));
                Fill(m, *e, bar);
                QAction* a = m->menuAction();
                a->setEnabled(e->Enabled());
                e->applyEnabled_ = [a](bool en) { a->setEnabled(en); };
            }
        }
    }
};

struct PopupMenu::Native {
    // The menu exists only while it is open: each pop-up builds it afresh from the items, and
    // it is gone once it has closed, with its window and the image behind it. A clock's menu
    // is open for seconds in a day; its window would otherwise be kept for the whole run.
    std::unique_ptr<QMenu> menu;
    // Receives the chosen commands: a plain object that lives as long as the items.
    QObject commands;
};

PopupMenu::PopupMenu(Form& owner, const std::string& name) : owner_(owner), root_(name, "") {
    native_ = std::make_unique<Native>();
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::Build() {
    native_->menu = std::make_unique<QMenu>(owner_.NativeWindow());
    QMenu* menu = native_->menu.get();
    MenuNative::Fill(menu, root_, &native_->commands);
    // The menu goes once it has closed, from the event loop, as the toolkit is still in the
    // middle of closing it here. The chosen command, sent after this, runs all the same.
    QObject::connect(menu, &QMenu::aboutToHide, &native_->commands, [this, menu] {
        if (native_->menu.get() != menu) return;
        native_->menu.release()->deleteLater();
    });
}

void PopupMenu::PopupAtPointer() {
    ++popups_;
    if (!native_->menu) Build();
    // QMenu chooses an item on the release of either button.
    native_->menu->popup(QCursor::pos());
}

void PopupMenu::PopupAt(double x, double y) {
    ++popups_;
    if (!native_->menu) Build();
    native_->menu->popup(owner_.ClientWidget()->mapToGlobal(QPointF(x, y)).toPoint());
}

bool PopupMenu::IsOpen() const {
    return native_->menu && native_->menu->isVisible();
}
void PopupMenu::Close() {
    if (native_->menu) native_->menu->hide();
}

struct MenuBar::Native {
    QMenuBar* bar = nullptr;
};

MenuBar::MenuBar(Form& owner) : owner_(owner), root_("", "") {
    native_ = std::make_unique<Native>();
}
MenuBar::~MenuBar() = default;

void MenuBar::Build() {
    auto* bar = new QMenuBar(owner_.NativeWindow());
    bar->setNativeMenuBar(false);
    MenuNative::FillBar(bar, root_);
    native_->bar = bar;
    owner_.AttachMenuBar(bar);
    bar->show();
}

} // namespace platform
