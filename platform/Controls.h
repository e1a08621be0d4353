#pragma once
// Standard controls placed in pixels inside a form's client area or a picture area, the
// pop-up menu and menu bar, and the periodic timer.
#include "platform/draw/Color.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform {

class Container;
class Form;
class Platform;

struct FontSpec {
    std::string face; // "" is the window's default user-interface face
    double points = 9;
    bool bold = false;
};

// What every control has: a place in pixels, visibility, a font, a tooltip.
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    void Move(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetVisible(bool v);
    bool Visible() const { return visible_; }
    void SetFont(const FontSpec& f);
    const FontSpec& Font() const { return font_; }
    void SetToolTip(const std::string& text);
    std::string ToolTip() const;
    void SetFocus();
    bool HasFocus() const;
    QWidget* Widget() const { return widget_; }

    static long Live() { return live_; }

protected:
    Control(QWidget* widget, int left, int top, int width, int height);

private:
    QWidget* widget_;
    int left_, top_, width_, height_;
    bool visible_ = true;
    FontSpec font_;
    static inline long live_ = 0;
};

// Makes the Tab key move the focus through the controls in the order given.
void SetTabOrder(const std::vector<Control*>& order);

class TextBox : public Control {
public:
    TextBox(Container& parent, int left, int top, int width, int height);
    std::string Text() const;
    void SetText(const std::string& text);
    // The most characters the box takes; 0 is no limit.
    void SetMaxLength(int chars);
};

class Label : public Control {
public:
    Label(Container& parent, int left, int top, int width, int height, const std::string& caption);
    // A copy of a designed label, as a control array creates one: same parent, left edge,
    // height, font and colours; hidden until shown.
    static std::unique_ptr<Label> CopyOf(const Label& original);
    std::string Caption() const;
    void SetCaption(const std::string& text);
    void SetBackColor(Color c);
    Color BackColor() const { return back_; }

private:
    Container& parent_;
    Color back_ = RGB(255, 255, 255);
    bool hasBack_ = false;
};

class CommandButton : public Control {
public:
    CommandButton(Container& parent, int left, int top, int width, int height, const std::string& caption);
    std::string Caption() const;
    // Shows an embedded picture in the middle of the button face.
    void SetPicture(const std::string& resource);
    // Presses the button as a click would.
    void Click();
    std::function<void()> OnClick;
};

// An item of a pop-up menu or of a menu bar. A separator has the caption "-".
class MenuItem {
public:
    MenuItem(std::string name, std::string caption) : name_(std::move(name)), caption_(std::move(caption)) {}
    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    bool IsSeparator() const { return caption_ == "-"; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    MenuItem& Add(const std::string& name, const std::string& caption);
    const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
    MenuItem* Find(const std::string& name);
    // Chooses the item, as a click on it would.
    void Click();
    std::function<void()> OnClick;

    // Layer internals: the Qt object the item became when its menu was built.
    std::function<void(bool)> applyEnabled;

private:
    std::string name_, caption_;
    bool enabled_ = true;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// A hidden menu root whose items show as a pop-up menu at the pointer; either mouse button
// chooses an item.
class PopupMenu {
public:
    PopupMenu(Form& owner, const std::string& name);
    ~PopupMenu();
    MenuItem& Root() { return root_; }
    // Builds the native menu from the items; call once after they are added.
    void Build();
    void PopupAtPointer();
    int PopupCount() const { return popups_; }
    bool IsOpen() const;
    void Close();

private:
    Form& owner_;
    MenuItem root_;
    int popups_ = 0;
    struct Native;
    std::unique_ptr<Native> native_;
};

// A form's menu bar: entries with items, or entries that act when clicked themselves.
class MenuBar {
public:
    explicit MenuBar(Form& owner);
    ~MenuBar();
    MenuItem& Add(const std::string& name, const std::string& caption);
    MenuItem* Find(const std::string& name);
    void Build();
    const std::vector<std::unique_ptr<MenuItem>>& Entries() const { return entries_; }

private:
    Form& owner_;
    std::vector<std::unique_ptr<MenuItem>> entries_;
    struct Native;
    std::unique_ptr<Native> native_;
};

// A periodic timer on the user-interface thread. With a real platform it runs on its own;
// with the test platform it fires only when the test says so.
class Timer {
public:
    explicit Timer(Platform& env);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    void SetEnabled(bool e);
    bool Enabled() const { return enabled_; }
    // Runs the handler once, as a tick would (nothing when disabled).
    void Fire();
    std::function<void()> OnTimer;

    // A modal loop (a message box) opened inside this timer's handler: the toolkit does not
    // deliver a timer's timeout again while its handler runs, so while the loop is open a
    // stand-in of the same interval keeps the cadence. Loops nest; each keeps its own.
    bool InHandler() const { return handlerDepth_ > 0; }
    void BeginNestedLoop();
    void EndNestedLoop();
    // Whether a tick can be delivered now: no handler of this timer is running, or each
    // running one has a nested loop with its stand-in open inside it.
    bool Deliverable() const { return standIns_ >= handlerDepth_; }

    static long Live() { return live_; }

private:
    void Restart();
    Platform& env_;
    int interval_ = 0;
    bool enabled_ = true;
    int handlerDepth_ = 0;
    int standIns_ = 0;
    struct Native;
    std::unique_ptr<Native> native_;
    static inline long live_ = 0;
};

} // namespace platform
