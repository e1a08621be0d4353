#include "calendar/Form3.h"

namespace {
platform::FormStyle Form3Style() {
    platform::FormStyle s;
    s.shaped = true;
    return s;
}
} // namespace

Form3::Form3(Shell& shell) : Form(shell.Env(), Form3Style()), shell_(shell) { SetCaption("カレンダー"); }
Form3::~Form3() = default;
void Form3::Form_Load() { Show(); }
void Form3::Form_QueryClose() { Command4_Click(); }
void Form3::Command4_Click() {
    shell_.UnloadForm3();
    shell_.ShowForm1();
    shell_.Form1MostFront();
}
