// Velmo: a small always-on-top desktop clock.
#include "app/Program.h"
#include "platform/AppSetup.h"
#include "platform/Display.h"
#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // The clock places and stacks its own windows, which Wayland clients cannot do: under a
    // Wayland session it runs through XWayland unless the user chose a platform.
    const bool haveX = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    const bool choseQpa = std::getenv("QT_QPA_PLATFORM") && *std::getenv("QT_QPA_PLATFORM");
    if (!choseQpa) {
        if (!haveX) {
            std::fputs("velmo: no X display to show the clock on (DISPLAY is not set).\n"
                       "Start it from a desktop session, or set DISPLAY.\n",
                       stderr);
            return 1;
        }
        if (!platform::XDisplayReachable(std::getenv("DISPLAY"))) {
            std::fprintf(stderr, "velmo: the X display %s does not answer.\n", std::getenv("DISPLAY"));
            return 1;
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    // The clock's pictures are small: they go to the X server through the connection itself,
    // not through a shared-memory segment, which Qt waits on with a round trip to the server
    // before every paint so as not to draw into memory the server may still be reading.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
    platform::Application app(argc, argv);
    platform::QtPlatform env;
    int code = 0;
    {
        Program program(env);
        program.Start();
        code = app.exec();
    }
    return code;
}
