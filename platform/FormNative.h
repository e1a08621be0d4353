// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The native side of a form, which the files defining the form's members share (and no room
// reaches: it is not exported): its top-level window, the client area inside it, the menu bar
// above that and the book of where the window really is.
#include "Form.h"
#include "internal/ClientArea.h"
#include "internal/TopWindow.h"
#include "internal/WindowPlace.h"

#include <memory>

class QWidget;

namespace platform {

struct Form::Native {
    std::unique_ptr<TopWindow> window;
    ClientArea* client = nullptr;
    QWidget* menuBar = nullptr;
    std::unique_ptr<WindowPlace> place;
};

} // namespace platform
