// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Layer internals: what a screen reader learns of the layer's own widgets.
namespace platform {

// Gives the layer's native widgets their roles on the accessibility bus: a form's window is a
// window (a tool window a dialog), a picture area an image (a pane when it holds controls). The
// toolkit's own choice for a plain widget is a filler, which screen readers pass over.
void InstallAccessibleRoles();

} // namespace platform
