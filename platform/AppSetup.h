// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The application object of every binary that shows the clock's windows: the program, the
// tests, the benchmarks and the fuzz target. One set-up, so that what a test sees is what the
// program shows.
#include <QApplication>

#include <memory>

class QTranslator;

namespace platform {

// How long a text box's caret blinks after the last key or change of focus before it stands
// still.
constexpr int CaretRestMs = 10000;

class Application : public QApplication {
  public:
    // Creates the application with the program's settings: the Japanese Gothic fonts mapped
    // onto the installed ones, the user-interface font for menus and message boxes, and no end
    // when the last window closes (the program ends only through the main window's farewell);
    // a text box's caret stops blinking after CaretRestMs without typing.
    // The toolkit's own texts (the boxes' buttons, the text boxes' menu) are in Japanese, the
    // windows keep the classic light look on every desktop theme, and a screen reader learns
    // what every window and control is.
    Application(int& argc, char** argv);
    ~Application() override;

  private:
    std::unique_ptr<QTranslator> toolkitTexts_;
};

} // namespace platform
