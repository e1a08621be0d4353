#pragma once
// The application object of every binary that shows the clock's windows: the program, the
// tests, the benchmarks and the fuzz target. One set-up, so that what a test sees is what the
// program shows.
#include <QApplication>

namespace platform {

class Application : public QApplication {
  public:
    // Creates the application with the program's settings: the Japanese Gothic fonts mapped
    // onto the installed ones, the user-interface font for menus and message boxes, and no end
    // when the last window closes (the program ends only through the main window's farewell).
    Application(int& argc, char** argv);
};

} // namespace platform
