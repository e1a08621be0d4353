// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "TextInk.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace platform {

namespace {
// Paints a text white on black into a scratch image and scans it for runs that are not black,
// which the cache keeps under font key and text. A miss at this cap empties the whole cache before
// the new entry goes in, so a reference from Of lasts only until such a miss.
constexpr std::size_t MaxCachedTexts = 256;
}

const TextInk& TextInkCache::Of(const QFont& font, const std::string& fontKey, int ascent,
                                const std::string& text) {
    // The separator keeps "ab" + "c" apart from "a" + "bc". The ascent is not in the key, so one
    // font key must always come with the same ascent.
    key_.assign(fontKey).append(1, '\x1f').append(text);
    auto it = byKey_.find(key_);
    if (it == byKey_.end()) {
        if (byKey_.size() >= MaxCachedTexts) byKey_.clear();
        it = byKey_.emplace(key_, RenderTextInk(font, ascent, text)).first;
    }
    return it->second;
}

TextInk RenderTextInk(const QFont& font, int ascent, const std::string& text) {
    TextInk c;
    const QString s = QString::fromStdString(text);
    const QFontMetrics fm(font);
    c.lineHeight = fm.height();
    // A margin around the text keeps glyphs that reach past their advance.
    const int pad = 4;
    const int w = std::max(1, fm.horizontalAdvance(s) + fm.maxWidth() + 2 * pad);
    const int h = std::max(1, fm.height() + 2 * pad);
    QImage scratch(w, h, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter p(&scratch);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QPoint(pad, pad + ascent), s);
    }
    for (int yy = 0; yy < h; ++yy) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(yy));
        for (int xx = 0; xx < w;) {
            if ((row[xx] & 0xFFFFFF) == 0) {
                ++xx;
                continue;
            }
            int end = xx;
            while (end < w && (row[end] & 0xFFFFFF) != 0)
                ++end;
            // Taking off the margin can leave negative offsets: ink at scratch column 3 is stored
            // as -1, left of the text's corner.
            c.ink.push_back({yy - pad, xx - pad, end - pad});
            xx = end;
        }
    }
    return c;
}

} // namespace platform
