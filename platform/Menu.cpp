#include "Menu.h"

#include "Form.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>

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
    static void Fill(QMenu* menu, MenuItem& parent) {
        for (auto& item : parent.Items()) {
            MenuItem* it = item.get();
            if (it->IsSeparator()) {
                menu->addSeparator();
            } else if (!it->Items().empty()) {
                QMenu* sub = menu->addMenu(QString::fromStdString(it->Caption()));
                Fill(sub, *it);
                QAction* a = sub->menuAction();
                a->setEnabled(it->Enabled());
                it->applyEnabled_ = [a](bool e) { a->setEnabled(e); };
            } else {
                QAction* a = menu->addAction(QString::fromStdString(it->Caption()));
                a->setEnabled(it->Enabled());
                // The command runs after the menu has closed, from the event loop, so that a
                // command that hides or destroys windows does not do so under the open menu.
                QObject::connect(
                    a, &QAction::triggered, a, [it] { it->Click(); }, Qt::QueuedConnection);
                it->applyEnabled_ = [a](bool e) { a->setEnabled(e); };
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
                Fill(m, *e);
                QAction* a = m->menuAction();
                a->setEnabled(e->Enabled());
                e->applyEnabled_ = [a](bool en) { a->setEnabled(en); };
            }
        }
    }
};

struct PopupMenu::Native {
    std::unique_ptr<QMenu> menu;
};

PopupMenu::PopupMenu(Form& owner, const std::string& name) : owner_(owner), root_(name, "") {
    native_ = std::make_unique<Native>();
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::Build() {
    native_->menu = std::make_unique<QMenu>(owner_.NativeWindow());
    MenuNative::Fill(native_->menu.get(), root_);
}

void PopupMenu::PopupAtPointer() {
    ++popups_;
    if (!native_->menu) Build();
    // QMenu chooses an item on the release of either button.
    native_->menu->popup(QCursor::pos());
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
