#pragma once
// The month calendar window.
#include "app/Shell.h"
#include "platform/Form.h"

class Form3 : public platform::Form {
public:
    explicit Form3(Shell& shell);
    ~Form3() override;
    void Form_Load();
    void Form_QueryClose() override;
    void Command4_Click();

private:
    Shell& shell_;
};
