#pragma once
// Whether the X display named by DISPLAY can be reached, checked before the toolkit tries
// it: the toolkit aborts the program when it cannot connect.
namespace platform {

// True when a local display's socket accepts a connection; displays on other hosts are taken
// as reachable and left to the toolkit.
bool XDisplayReachable(const char* display);

} // namespace platform
