// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "app/Program.h"

#include "alarm/AlarmCheck.h"
#include "alarm/Form2.h"
#include "calendar/Form3.h"
#include "clock/Form1.h"
#include "platform/MessageBoxes.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <utility>

Program::Program(platform::Platform& env) : env_(env), context_(std::make_unique<QObject>()) {}

Program::~Program() {
    // Destroying the program closes its windows without any of their closing steps.
    context_.reset();
    unloaded_.clear();
    form2_.reset();
    form3_.reset();
    form1_.reset();
}

void Program::Start() {
    form1_ = std::make_unique<Form1>(*this);
    form1_->Form_Load();
}

double Program::Form1Left() {
    return form1_->Left();
}
void Program::ShowForm1() {
    form1_->Show();
}
void Program::Form1MostFront() {
    form1_->MostFront();
}

namespace {

// The window, loaded first if it is not.
template <class Window> Window& Loaded(std::unique_ptr<Window>& window, RunningProgram& program) {
    if (!window) {
        window = std::make_unique<Window>(program);
        window->Form_Load();
    }
    return *window;
}

} // namespace

void Program::OpenForm2() {
    CollectUnloaded();
    Loaded(form2_, *this).Show();
}

void Program::UnloadForm2() {
    Unload(std::move(form2_));
}

void Program::OpenForm3() {
    CollectUnloaded();
    Loaded(form3_, *this).Show();
}

void Program::UnloadForm3() {
    Unload(std::move(form3_));
}

void Program::Unload(std::unique_ptr<platform::Form> window) {
    if (!window) return;
    window->Hide();
    unloaded_.push_back(std::move(window));
    ScheduleCollect();
}

void Program::AlarmCheck() {
    ::AlarmCheck(*this);
}

void Program::EndProgram() {
    if (ended_) return;
    // Set before anything is hidden, so a repeated call returns at once and later ticks raise no
    // alarm box.
    ended_ = true;
    // Everything stops at once: the clock, every window; no window's closing steps run.
    if (form1_) {
        form1_->Timer1->SetEnabled(false);
        form1_->Hide();
    }
    if (form2_) form2_->Hide();
    if (form3_) form3_->Hide();
    env_.EndProgram(0);
}

void Program::ScheduleCollect() {
    // One queued collection serves both windows.
    if (collectScheduled_ || !context_) return;
    collectScheduled_ = true;
    QTimer::singleShot(0, context_.get(), [this] { CollectUnloaded(); });
}

void Program::CollectUnloaded() {
    collectScheduled_ = false;
    // A box's loop runs events inside a handler that is still on the stack; BoxClosed
    // schedules the collection again once the box has closed.
    if (platform::BoxesOpen() > 0) return;
    std::vector<std::unique_ptr<platform::Form>> gone = std::move(unloaded_);
    unloaded_.clear();
    gone.clear();
}

void Program::BoxClosed() {
    if (!unloaded_.empty()) ScheduleCollect();
}
