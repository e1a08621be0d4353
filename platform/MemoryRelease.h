// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// Gives the system back the memory that a burst of work left behind and no longer holds.
//
// The first pop-up menu reads the whole font configuration, which runs about 60 KB deeper on
// the main thread's stack than anything else the clock does, and the menu's own window keeps
// an image of its size. Once that work is over, those pages hold nothing, yet they would stay
// the program's own for as long as it runs: a stack keeps every page it has touched, and the
// heap keeps freed pages that lie between pages still in use.
namespace platform {

// Hands back the whole free pages inside the heap, and, when called on the main thread, the
// pages of its stack that lie more than 16 KB below the caller's frame (room for the release's
// own calls into the C library, and a signal handler that might run on the way). Nothing in use
// is touched: what lies below the frame is no function's any more, and a page handed back reads
// as zeros when a deeper call needs it again.
void ReleaseUnusedMemory();

// Runs ReleaseUnusedMemory once the event loop has nothing left to do; several requests before
// then give one release.
void ReleaseUnusedMemorySoon();

// Makes every thread allocate from the one heap; called before the program starts a thread.
// The C library gives a thread that allocates while another does an arena of its own, and what
// a thread frees at the top of its arena stays the program's for the whole run: the release
// above does not reach it. The clock's threads allocate little, and seldom at once.
void UseOneHeap();

} // namespace platform
