// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The pop-up menu and the menu bar of a form, and the items they hold.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Form;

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

  private:
    // The native menus that the items become when their menu is built.
    friend class MenuNative;
    // Passes a change of Enabled on to the Qt object the item became.
    std::function<void(bool)> applyEnabled_;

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
    // Shows the menu, built from the items at this moment: the native menu exists only while
    // it is open.
    void PopupAtPointer();
    // Shows the menu with its top-left corner at (x, y) pixels of the owner's client area: a
    // menu the keyboard asked for opens at what it belongs to, not where the pointer rests.
    void PopupAt(double x, double y);
    int PopupCount() const { return popups_; }
    bool IsOpen() const;
    void Close();

  private:
    // Builds the native menu from the items; each pop-up with no native menu calls it.
    void Build();
    Form& owner_;
    MenuItem root_;
    int popups_ = 0;
    struct Native;
    std::unique_ptr<Native> native_;
};

// A form's menu bar: entries with items, or entries that act when clicked themselves. The
// entries are the items of a hidden root item.
class MenuBar {
  public:
    explicit MenuBar(Form& owner);
    ~MenuBar();
    MenuItem& Add(const std::string& name, const std::string& caption) { return root_.Add(name, caption); }
    MenuItem* Find(const std::string& name) { return root_.Find(name); }
    void Build();
    const std::vector<std::unique_ptr<MenuItem>>& Entries() const { return root_.Items(); }

  private:
    Form& owner_;
    MenuItem root_;
    struct Native;
    std::unique_ptr<Native> native_;
};

} // namespace platform
