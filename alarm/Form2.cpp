#include "alarm/Form2.h"

namespace {
platform::FormStyle Form2Style() {
    platform::FormStyle s;
    s.toolWindow = true;
    s.menuBar = true;
    return s;
}
} // namespace

Form2::Form2(Shell& shell) : Form(shell.Env(), Form2Style()), shell_(shell) { SetCaption("お知らせ機能設定"); }
Form2::~Form2() = default;
void Form2::Form_Load() {}
void Form2::Form_QueryClose() { Form_Unload(); }
void Form2::Form_Unload() {
    shell_.ShowForm1();
    shell_.Form1MostFront();
    shell_.UnloadForm2();
}
