// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#pragma once
// The ink of printed texts: which pixels a text covers in a font, rendered once without
// smoothing and kept as runs, so that printing the same text again paints the same pixels
// without asking the font engine.
#include "PixelRect.h"

#include <string>
#include <unordered_map>
#include <vector>

class QFont;

namespace platform {

struct TextInk {
    std::vector<Span> ink; // runs of pixels relative to the text's top-left corner
    int lineHeight = 0;
};

// Renders the text once in the font, its baseline `ascent` pixels below the top, and keeps its
// ink.
TextInk RenderTextInk(const QFont& font, int ascent, const std::string& text);

// The ink of texts already printed, by text and font: the digital face prints the same date
// twenty times a second, and every page of the calendar the same day numbers.
class TextInkCache {
  public:
    // The ink of the text in the font whose key is `fontKey`, rendered at the first asking.
    const TextInk& Of(const QFont& font, const std::string& fontKey, int ascent, const std::string& text);

  private:
    std::unordered_map<std::string, TextInk> byKey_;
    std::string key_; // reused, so that a lookup allocates nothing once it has grown
};

} // namespace platform
