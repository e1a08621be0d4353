// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "ClassicLook.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

namespace platform {

namespace {

// The toolkit's Fusion style, which it chooses itself where no theme says otherwise, with the
// theme's say over the box buttons' order taken away.
class ClassicStyle : public QProxyStyle {
  public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonLayout) return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    QPalette standardPalette() const override { return ClassicPalette(); }
    // The palette every widget starts from, whatever the desktop's theme gives. Given here, not
    // set as the application's palette: a palette set by the program is resolved into a palette
    // of each widget's own, and the style's cached pictures are drawn again for every new
    // window, filling the pixmap cache with copies of the same pictures.
    using QProxyStyle::polish;
    void polish(QPalette& palette) override { palette = ClassicPalette(); }
};

} // namespace

QPalette ClassicPalette() {
    const QColor grey239(239, 239, 239), grey190(190, 190, 190);
    QPalette p;
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } all[] = {
        {QPalette::WindowText, Qt::black},
        {QPalette::Button, grey239},
        {QPalette::Light, Qt::white},
        {QPalette::Midlight, QColor(202, 202, 202)},
        {QPalette::Dark, QColor(159, 159, 159)},
        {QPalette::Mid, QColor(184, 184, 184)},
        {QPalette::Text, Qt::black},
        {QPalette::BrightText, Qt::white},
        {QPalette::ButtonText, Qt::black},
        {QPalette::Base, Qt::white},
        {QPalette::Window, grey239},
        {QPalette::Shadow, QColor(118, 118, 118)},
        {QPalette::Highlight, QColor(48, 140, 198)},
        {QPalette::HighlightedText, Qt::white},
        {QPalette::Link, Qt::blue},
        {QPalette::LinkVisited, Qt::magenta},
        {QPalette::AlternateBase, QColor(247, 247, 247)},
        {QPalette::NoRole, Qt::black},
        {QPalette::ToolTipBase, QColor(255, 255, 220)},
        {QPalette::ToolTipText, Qt::black},
        {QPalette::PlaceholderText, QColor(0, 0, 0, 128)},
    };
    for (const auto& [role, colour] : all)
        p.setColor(QPalette::All, role, colour);
    // Disabled controls: grey text on the window's grey.
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Dark})
        p.setColor(QPalette::Disabled, role, grey190);
    p.setColor(QPalette::Disabled, QPalette::Base, grey239);
    p.setColor(QPalette::Disabled, QPalette::Shadow, QColor(177, 177, 177));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    return p;
}

void ApplyClassicLook() {
    auto* style = new ClassicStyle;
    QApplication::setStyle(style);
    // The boxes' icons and the text boxes' menu icons come from the icon theme; the default
    // one, also where the desktop names another.
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

} // namespace platform
