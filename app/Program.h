// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The running program: owns the shared state and the three windows. A test builds a fresh
// one on a test platform for every case.
#include "app/RunningProgram.h"

#include <memory>
#include <vector>

class QObject;
namespace platform {
class Form;
}
class Form1;
class Form2;
class Form3;

class Program : public RunningProgram {
  public:
    explicit Program(platform::Platform& env);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the main window and runs its Load.
    void Start();

    Form1& ClockWindow() { return *form1_; }
    Form2* AlarmWindow() { return form2_.get(); }
    Form3* CalendarWindow() { return form3_.get(); }

    Module1& State() override { return state_; }
    platform::Platform& Env() override { return env_; }
    double Form1Left() override;
    void ShowForm1() override;
    void Form1MostFront() override;
    void OpenForm2() override;
    void UnloadForm2() override;
    void OpenForm3() override;
    void UnloadForm3() override;
    void AlarmCheck() override;
    void EndProgram() override;

    // Destroys the windows that were unloaded; runs by itself after their handlers return.
    // While a box is open it destroys nothing: the handler that opened it may belong to one
    // of them, and it goes on when the box closes.
    void CollectUnloaded();

  protected:
    void BoxClosed() override;

  private:
    // Hides an unloaded window and hands it to the collection.
    void Unload(std::unique_ptr<platform::Form> window);
    void ScheduleCollect();

    platform::Platform& env_;
    std::unique_ptr<QObject> context_;
    Module1 state_;
    std::unique_ptr<Form1> form1_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<Form3> form3_;
    // Unloaded windows waiting to be destroyed, oldest first.
    std::vector<std::unique_ptr<platform::Form>> unloaded_;
    bool ended_ = false;
    bool collectScheduled_ = false;
};
