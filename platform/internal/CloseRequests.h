#pragma once
// The window system's close request (a task bar's close command, a logout) reaches a form also
// while a message box is open: the toolkit drops close requests to windows that a modal box
// blocks, and the program could then never be ended from under its boxes.
namespace platform {

// Lets close requests through to blocked windows for as long as the application runs; does
// nothing on a platform without X11 windows.
void PassCloseRequestsThroughBoxes();

} // namespace platform
