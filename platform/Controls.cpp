#include "Controls.h"

#include "Fonts.h"
#include "platform/draw/TextFont.h"
#include "Form.h"
#include "Platform.h"
#include "PngFile.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <limits>

namespace platform {

Control::Control(QWidget* widget, int left, int top, int width, int height)
    : widget_(widget), left_(left), top_(top), width_(width), height_(height) {
    ++live_;
    // A press or move over a control belongs to the control: it never reaches the window
    // behind it, where it would start a drag.
    widget_->setAttribute(Qt::WA_NoMousePropagation);
    widget_->setGeometry(left, top, width, height);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    widget_->show();
}

// The control has to be destroyed before its parent widget: Qt parents delete their children, and
// the widget would then be deleted twice.
Control::~Control() {
    --live_;
    delete widget_;
}

void Control::Move(int left, int top, int width, int height) {
    left_ = left, top_ = top, width_ = width, height_ = height;
    widget_->setGeometry(left, top, width, height);
}

void Control::SetVisible(bool v) {
    // Records what was asked for. Qt's own isVisible() would also be false whenever the parent is
    // hidden.
    visible_ = v;
    widget_->setVisible(v);
}

void Control::SetFont(const FontSpec& f) {
    font_ = f;
    widget_->setFont(MakeFont(f.face, f.points, f.bold));
}

void Control::SetToolTip(const std::string& text) { widget_->setToolTip(QString::fromStdString(text)); }
std::string Control::ToolTip() const { return widget_->toolTip().toStdString(); }
void Control::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }
bool Control::HasFocus() const { return widget_->hasFocus(); }

TextBox::TextBox(Container& parent, int left, int top, int width, int height)
    : Control(new QLineEdit(parent.ClientWidget()), left, top, width, height) {}

std::string TextBox::Text() const { return static_cast<QLineEdit*>(Widget())->text().toStdString(); }
void TextBox::SetText(const std::string& text) { static_cast<QLineEdit*>(Widget())->setText(QString::fromStdString(text)); }
void TextBox::SetMaxLength(int chars) {
    // Zero or less becomes the largest int, because QLineEdit takes a limit of 0 literally and
    // would accept no text.
    static_cast<QLineEdit*>(Widget())->setMaxLength(chars > 0 ? chars : std::numeric_limits<int>::max());
}

void SetTabOrder(const std::vector<Control*>& order) {
    // Links neighbours pairwise: A, B, C gives A to B, then B to C. An empty or one-element list
    // links nothing.
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

Label::Label(Container& parent, int left, int top, int width, int height, const std::string& caption)
    : Control(new QLabel(QString::fromStdString(caption), parent.ClientWidget()), left, top, width, height),
      parent_(parent) {
    static_cast<QLabel*>(Widget())->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::unique_ptr<Label> Label::CopyOf(const Label& o) {
    auto copy = std::make_unique<Label>(o.parent_, o.Left(), o.Top(), o.Width(), o.Height(), std::string());
    copy->SetFont(o.Font());
    // Copied only when a colour was set: back_ starts as white, so copying it regardless would
    // give a label without a background an opaque white one.
    if (o.hasBack_) copy->SetBackColor(o.back_);
    // Needed because the Control constructor has already shown the widget.
    copy->SetVisible(false);
    return copy;
}

std::string Label::Caption() const { return static_cast<QLabel*>(Widget())->text().toStdString(); }
void Label::SetCaption(const std::string& text) { static_cast<QLabel*>(Widget())->setText(QString::fromStdString(text)); }

void Label::SetBackColor(Color c) {
    back_ = c;
    hasBack_ = true;
    QPalette pal = Widget()->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(0xFF000000u | c));
    Widget()->setPalette(pal);
    // Without this the palette's Window colour is stored but the label does not paint it.
    Widget()->setAutoFillBackground(true);
}

CommandButton::CommandButton(Container& parent, int left, int top, int width, int height, const std::string& caption)
    : Control(new QPushButton(QString::fromStdString(caption), parent.ClientWidget()), left, top, width, height) {
    auto* b = static_cast<QPushButton*>(Widget());
    // Enter and Escape trigger no button of ours.
    b->setAutoDefault(false);
    b->setDefault(false);
    QObject::connect(b, &QPushButton::clicked, [this] {
        if (OnClick) OnClick();
    });
}

std::string CommandButton::Caption() const { return static_cast<QPushButton*>(Widget())->text().toStdString(); }

void CommandButton::SetPicture(const std::string& resource) {
    auto* b = static_cast<QPushButton*>(Widget());
    const QIcon& icon = SharedIcon(resource);
    b->setIcon(icon);
    b->setIconSize(icon.availableSizes().value(0));
}

void CommandButton::Click() { static_cast<QPushButton*>(Widget())->click(); }

void MenuItem::SetEnabled(bool e) {
    enabled_ = e;
    // Empty until a menu is built from this item; building reads enabled_ instead, so a change
    // made earlier is not lost.
    if (applyEnabled) applyEnabled(e);
}

MenuItem& MenuItem::Add(const std::string& name, const std::string& caption) {
    // Items are held by pointer so that their addresses survive growth of the vector; the returned
    // reference and the pointers captured by menu actions rely on that.
    items_.push_back(std::make_unique<MenuItem>(name, caption));
    return *items_.back();
}

// Searches depth first below this item, without testing the item itself. With duplicate names the
// first in menu order wins, a submenu's contents coming before its next sibling.
MenuItem* MenuItem::Find(const std::string& name) {
    for (auto& i : items_) {
        if (i->Name() == name) return i.get();
        if (MenuItem* m = i->Find(name)) return m;
    }
    return nullptr;
}

void MenuItem::Click() {
    // Checked here as well as in the action, since a queued click can arrive after the item was
    // disabled, and program code can call this directly.
    if (enabled_ && OnClick) OnClick();
}

namespace {

// Turns the items into actions, recursing into submenus. The kind of each entry is fixed now, so
// items added later do not appear. The actions keep raw item pointers, so the items must outlive
// the menu's use.
void FillMenu(QMenu* menu, MenuItem& parent) {
    for (auto& item : parent.Items()) {
        MenuItem* it = item.get();
        if (it->IsSeparator()) {
            menu->addSeparator();
        } else if (!it->Items().empty()) {
            QMenu* sub = menu->addMenu(QString::fromStdString(it->Caption()));
            FillMenu(sub, *it);
            QAction* a = sub->menuAction();
            a->setEnabled(it->Enabled());
            it->applyEnabled = [a](bool e) { a->setEnabled(e); };
        } else {
            QAction* a = menu->addAction(QString::fromStdString(it->Caption()));
            a->setEnabled(it->Enabled());
            // The command runs after the menu has closed, from the event loop, so that a
            // command that hides or destroys windows does not do so under the open menu.
            QObject::connect(a, &QAction::triggered, a, [it] { it->Click(); }, Qt::QueuedConnection);
            it->applyEnabled = [a](bool e) { a->setEnabled(e); };
        }
    }
}

} // namespace

struct PopupMenu::Native {
    std::unique_ptr<QMenu> menu;
};

PopupMenu::PopupMenu(Form& owner, const std::string& name) : owner_(owner), root_(name, "") {
    native_ = std::make_unique<Native>();
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::Build() {
    // The menu has two owners, this pointer and the Qt parent, so it must be destroyed before the
    // owner's window.
    native_->menu = std::make_unique<QMenu>(owner_.NativeWindow());
    FillMenu(native_->menu.get(), root_);
}

void PopupMenu::PopupAtPointer() {
    // Counts requests, whether or not the menu had been built yet.
    ++popups_;
    if (!native_->menu) Build();
    // QMenu chooses an item on the release of either button.
    native_->menu->popup(QCursor::pos());
}

bool PopupMenu::IsOpen() const { return native_->menu && native_->menu->isVisible(); }
void PopupMenu::Close() {
    if (native_->menu) native_->menu->hide();
}

struct MenuBar::Native {
    // Not owned here: the bar is a child of the form's window, which deletes it.
    QMenuBar* bar = nullptr;
};

MenuBar::MenuBar(Form& owner) : owner_(owner) { native_ = std::make_unique<Native>(); }
MenuBar::~MenuBar() = default;

MenuItem& MenuBar::Add(const std::string& name, const std::string& caption) {
    entries_.push_back(std::make_unique<MenuItem>(name, caption));
    return *entries_.back();
}

MenuItem* MenuBar::Find(const std::string& name) {
    for (auto& e : entries_) {
        if (e->Name() == name) return e.get();
        if (MenuItem* m = e->Find(name)) return m;
    }
    return nullptr;
}

void MenuBar::Build() {
    auto* bar = new QMenuBar(owner_.NativeWindow());
    // Keeps the bar inside the window, where the form lays it out, instead of letting a desktop's
    // global menu bar take it over.
    bar->setNativeMenuBar(false);
    for (auto& entry : entries_) {
        MenuItem* e = entry.get();
        if (e->Items().empty()) {
            // An entry without items acts when the bar entry itself is clicked.
            QAction* a = bar->addAction(QString::fromStdString(e->Caption()));
            QObject::connect(a, &QAction::triggered, a, [e] { e->Click(); }, Qt::QueuedConnection);
            a->setEnabled(e->Enabled());
            e->applyEnabled = [a](bool en) { a->setEnabled(en); };
        } else {
            QMenu* m = bar->addMenu(QString::fromStdString(e->Caption()));
            FillMenu(m, *e);
            QAction* a = m->menuAction();
            a->setEnabled(e->Enabled());
            e->applyEnabled = [a](bool en) { a->setEnabled(en); };
        }
    }
    native_->bar = bar;
    // Comes after the entries are added, because the form reads the bar's size hint to place the
    // client area below it.
    owner_.AttachMenuBar(bar);
    bar->show();
}

struct Timer::Native {
    QTimer timer;
    // One per nested loop opened inside a handler, innermost last.
    std::vector<std::unique_ptr<QTimer>> standIns;
};

Timer::Timer(Platform& env) : env_(env) {
    ++live_;
    native_ = std::make_unique<Native>();
    native_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&native_->timer, &QTimer::timeout, [this] { Fire(); });
    // Registered last, when native_ exists. Nothing ticks yet: interval_ is still 0.
    env_.RegisterTimer(this);
}

Timer::~Timer() {
    --live_;
    env_.UnregisterTimer(this);
}

void Timer::SetInterval(int ms) {
    interval_ = ms;
    Restart();
}

void Timer::SetEnabled(bool e) {
    enabled_ = e;
    Restart();
}

void Timer::Restart() {
    const bool run = enabled_ && interval_ > 0 && env_.TimersRunThemselves();
    auto apply = [&](QTimer& t) {
        if (!run) {
            t.stop();
        } else if (!t.isActive() || t.interval() != interval_) {
            t.start(interval_);
        }
    };
    apply(native_->timer);
    for (auto& s : native_->standIns) apply(*s);
}

void Timer::BeginNestedLoop() {
    ++standIns_;
    if (!env_.TimersRunThemselves()) return;
    auto s = std::make_unique<QTimer>();
    s->setTimerType(Qt::PreciseTimer);
    QObject::connect(s.get(), &QTimer::timeout, [this] { Fire(); });
    native_->standIns.push_back(std::move(s));
    Restart();
}

void Timer::EndNestedLoop() {
    // The count and the list are guarded separately, as the list stays empty when the platform
    // drives the ticks.
    if (standIns_ > 0) --standIns_;
    if (!native_->standIns.empty()) native_->standIns.pop_back();
}

void Timer::Fire() {
    if (!(enabled_ && interval_ > 0 && OnTimer)) return;
    // Restores the depth however the handler ends, by exception too. It refers to a member, so the
    // handler must not destroy its own timer.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } depth(handlerDepth_);
    OnTimer();
}

} // namespace platform
