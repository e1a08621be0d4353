#pragma once
// The alarm settings window.
#include "app/Shell.h"
#include "platform/Form.h"

class Form2 : public platform::Form {
public:
    explicit Form2(Shell& shell);
    ~Form2() override;
    void Form_Load();
    void Form_QueryClose() override;
    void Form_Unload();

private:
    Shell& shell_;
};
