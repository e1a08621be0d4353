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
    // Fills a pop-up menu or a menu bar from the items. A chosen command is delivered through
    // `commands`, which lives as long as the items do, so that a command still runs when its
    // menu has gone in the meantime, and never once the items have.
    template <class NativeMenu> static void Fill(NativeMenu* menu, MenuItem& parent, QObject* commands) {
        for (auto& item : parent.Items()) {
            MenuItem* it = item.get();
            QAction* a = nullptr;
            if (it->IsSeparator()) {
                menu->addSeparator();
                continue;
            } else if (!it->Items().empty()) {
                QMenu* sub = menu->addMenu(QString::fromStdString(it->Caption()));
                Fill(sub, *it, commands);
                a = sub->menuAction();
            } else {
                // An item without items of its own is a command (on the bar too: the entry acts
                // when clicked). It runs after the menu has closed, from the event loop, so that
                // a command that hides or destroys windows does not do so under the open menu.
                a = menu->addAction(QString::fromStdString(it->Caption()));
                QObject::connect(
                    a, &QAction::triggered, commands, [it] { it->Click(); }, Qt::QueuedConnection);
            }
            a->setEnabled(it->Enabled());
            it->applyEnabled_ = [a = QPointer<QAction>(a)](bool e) {
                if (a) a->setEnabled(e);
            };
        }
    }
};

struct PopupMenu::Native {
    // The menu exists only while it is open: each pop-up builds it afresh from the items, and
    // it is gone once it has closed, with its window and the image behind it. A clock's menu
    // is open for seconds in a day; its window would otherwise be kept for the whole run. The
    // pop-up owns it; should the owner's window go first, it takes the menu along and this
    // reads null.
    QPointer<QMenu> menu;
    // Receives the chosen commands: a plain object that lives as long as the items.
    QObject commands;
};

PopupMenu::PopupMenu(Form& owner, const std::string& name) : owner_(owner), root_(name, "") {
    native_ = std::make_unique<Native>();
}

PopupMenu::~PopupMenu() {
    delete native_->menu;
}

void PopupMenu::Build() {
    auto* menu = new QMenu(owner_.NativeWindow());
    native_->menu = menu;
    MenuNative::Fill(menu, root_, &native_->commands);
    // The menu goes once it has closed, from the event loop, as the toolkit is still in the
    // middle of closing it here. The chosen command, sent after this, runs all the same.
    QObject::connect(menu, &QMenu::aboutToHide, &native_->commands, [this, menu] {
        if (native_->menu != menu) return;
        native_->menu = nullptr;
        menu->deleteLater();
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
    // Receives the chosen commands, as the pop-up's does. The bar itself belongs to the window
    // it is part of, and goes with it.
    QObject commands;
};

MenuBar::MenuBar(Form& owner) : owner_(owner), root_("", "") {
    native_ = std::make_unique<Native>();
}
MenuBar::~MenuBar() = default;

void MenuBar::Build() {
    auto* bar = new QMenuBar(owner_.NativeWindow());
    bar->setNativeMenuBar(false);
    MenuNative::Fill(bar, root_, &native_->commands);
    owner_.AttachMenuBar(bar);
    bar->show();
}

} // namespace platform
