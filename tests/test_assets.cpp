// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

// The embedded pictures: they load from the resources, and their pixels are the ones the
// faces and the calendar rely on.
#include "ColourName.h"
#include "TestPlatform.h"
#include "assets/Pictures.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/draw/Blit.h"
#include "platform/draw/Shapes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// These values carry full alpha, so an exact match with a pixel also demands that the pixel is
// opaque. A see-through black pixel does not equal Black.
constexpr QRgb White = 0xFFFFFFFFu;
constexpr QRgb Black = 0xFF000000u;
constexpr QRgb Green = 0xFF00FF00u;
constexpr QRgb Red = 0xFFFF0000u;
constexpr QRgb ButtonGrey = 0xFFC0C0C0u;

// The three channels are equal and alpha is full, so Grey(192) is the same value as ButtonGrey,
// 0xFFC0C0C0.
QRgb Grey(int g) {
    return qRgba(g, g, g, 255);
}

// A picture from the resources, with pixels read as 0xAARRGGBB.
QImage Load(const char* path) {
    const QImage img(QString::fromLatin1(path));
    // A failed read is passed on as a null image, so that the caller's check on isNull or on the
    // size can stop the test.
    return img.isNull() ? img : img.convertToFormat(QImage::Format_ARGB32);
}

// The match is exact, alpha included. The result is an ordered set, so two of them compare equal
// whatever order their pixels were found in.
std::set<std::pair<int, int>> PixelsOf(const QImage& img, QRgb colour) {
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == colour) found.insert({x, y});
    return found;
}

// The pixels that the platform's circle primitive covers for a circle around the dial's centre.
std::set<std::pair<int, int>> CircleOnDial(int radius) {
    // The scratch image has the dial's size. Around (49, 49) even radius 49 just fits: it spans
    // columns and rows 0 to 98.
    QImage scratch(99, 99, QImage::Format_RGB32);
    // Starting from zero and drawing in white makes every nonzero pixel one that the circle
    // covered.
    scratch.fill(0u);
    platform::RasterCircle(scratch, 49, 49, radius, platform::vbWhite);
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < 99; ++y)
        for (int x = 0; x < 99; ++x)
            if (platform::RasterPixel(scratch, x, y) != 0) found.insert({x, y});
    return found;
}

// Distances run between whole pixel coordinates, because 99 is odd and the dial has a true middle
// pixel: (49, 2) is exactly 47 away. The icons, 32 wide, need half-pixel offsets instead.
double FromDialCentre(int x, int y) {
    return std::hypot(x - 49, y - 49);
}

// The black runs [x0, x1] of one row.
std::vector<std::pair<int, int>> BlackRuns(const QImage& img, int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < img.width(); ++x) {
        if (img.pixel(x, y) != Black) continue;
        // A black pixel right after the last run's end lengthens that run; otherwise it opens a
        // new one. Black at 2, 3, 4 and 7 gives {2, 4} and {7, 7}; a row without black gives an
        // empty list.
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

struct Box {
    // Both ends are inclusive and the order is columns first, then rows: {43, 54, 7, 16} means
    // columns 43 to 54 and rows 7 to 16. The tables below rely on that order.
    int x0, x1, y0, y1;
    bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// ---------------------------------------------------------------------------------------------
// Every picture

TEST(Pictures, LoadFromTheResourcesAtTheirSizes) {
    struct Case {
        const char* path;
        int w, h;
        bool transparent;
    };
    // The 24-bit pictures carry no alpha channel; the icons do.
    const Case cases[] = {
        {":/velmo/dial.png", 99, 99, false},      {":/velmo/digits.png", 168, 19, false},
        {":/velmo/prev.png", 15, 15, false},      {":/velmo/next.png", 15, 15, false},
        {":/velmo/go.png", 32, 15, false},        {":/velmo/close.png", 10, 10, false},
        {":/velmo/clock_icon.png", 32, 32, true}, {":/velmo/calendar_icon.png", 32, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Read directly, not through Load: Load converts to ARGB32, after which each picture would
        // report an alpha channel.
        const QImage img(QString::fromLatin1(c.path));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), c.w);
        EXPECT_EQ(img.height(), c.h);
        EXPECT_EQ(img.hasAlphaChannel(), c.transparent);
    }
}

// The program reads its pictures with its own decoder: every one of them comes out as the
// toolkit's own image reader gives it, pixel for pixel, in the picture box and in a window icon.
TEST(Pictures, TheProgramReadsEachAsTheToolkitDoes) {
    const char* const paths[] = {assets::PictureDial, assets::PictureDigits, assets::PicturePrev,
                                 assets::PictureNext, assets::PictureGo,     assets::PictureClose,
                                 assets::IconClock,   assets::IconCalendar};
    // One platform serves all rounds, while the form and the box are new for each picture, so
    // nothing left by one picture can hide a fault in the next.
    platform::TestPlatform env;
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const QImage want(QString::fromLatin1(path));
        ASSERT_FALSE(want.isNull());
        // The box is larger than the picture and blue, so that a picture read too small, too
        // large or shifted shows.
        platform::Form form(env, platform::FormStyle{});
        // For a 15 by 15 picture the box is 18 by 17, so columns 15 to 17 and rows 15 and 16 must
        // still be blue.
        platform::PictureBox box(form, form, 0, 0, want.width() + 3, want.height() + 2, platform::vbBlue);
        box.SetPicture(path);
        const QImage& got = box.Surface().Image();
        // The surface may be larger than asked for, but not smaller; this keeps the pixel loop
        // below inside the image.
        ASSERT_GE(got.width(), want.width() + 3);
        ASSERT_GE(got.height(), want.height() + 2);
        // The box is compared with the opaque form of the picture. For the icons this means that
        // their transparent pixels must show that form's colour and not the blue behind.
        const QImage opaque = want.convertToFormat(QImage::Format_RGB32);
        int wrong = 0;
        for (int y = 0; y < want.height() + 2; ++y)
            for (int x = 0; x < want.width() + 3; ++x) {
                const bool inside = x < want.width() && y < want.height();
                // The back colour as it reads from the image: opaque blue in 0xAARRGGBB order.
                const QRgb expected = inside ? opaque.pixel(x, y) : 0xFF0000FFu;
                // Mismatches are counted, so a wrongly decoded picture gives one failure with a
                // number instead of one for each pixel.
                wrong += got.pixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);

        // As a window's icon the picture keeps its transparency.
        form.SetIcon(path);
        // The icon is asked for at the picture's own size, because scaling would blend
        // neighbouring pixels and spoil the exact comparison.
        const QImage icon = form.NativeWindow()->windowIcon().pixmap(want.size()).toImage();
        // Checked before the conversion below, which gives both images an alpha channel.
        EXPECT_EQ(icon.hasAlphaChannel(), want.hasAlphaChannel());
        // QImage's comparison is false for two images of different formats, so both are brought to
        // ARGB32 first. Alpha is then compared along with the colours.
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32), want.convertToFormat(QImage::Format_ARGB32));
    }
}

// A picture that cannot be read leaves the box its back colour, whatever is wrong with it.
TEST(Pictures, OneThatCannotBeReadLeavesTheBoxBlank) {
    QFile dial(QString::fromLatin1(assets::PictureDial));
    ASSERT_TRUE(dial.open(QIODevice::ReadOnly));
    // The bytes of a good picture are the raw material for the truncated and damaged files below.
    const QByteArray png = dial.readAll();
    // The directory and its files are removed when this object goes out of scope, so it has to
    // outlive the loop that reads them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes the bytes under the given name and returns the full path. The file object is
    // destroyed on return, which flushes and closes it before anything reads the file.
    auto written = [&](const char* name, const QByteArray& bytes) {
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
        QFile f(path);
        // ASSERT_TRUE cannot be used here: it returns without a value, and this lambda has to
        // return a string.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path.toStdString();
    };
    QByteArray badChecksum = png;
    // XOR with a nonzero value is sure to change the byte. The length and the leading signature
    // stay as they were, so the damage shows only once the content is decoded.
    badChecksum[png.size() / 2] = char(badChecksum[png.size() / 2] ^ 0x5A);
    // The cases fail at different depths: no file at all, no bytes, no PNG signature, the eight
    // signature bytes with nothing after them, a file cut in half, and a complete file with one
    // wrong byte.
    const std::string cases[] = {
        ":/velmo/no_such_picture.png",           written("truncated.png", png.left(png.size() / 2)),
        written("header_only.png", png.left(8)), written("damaged.png", badChecksum),
        written("text.png", "not a picture\n"),  written("empty.png", QByteArray()),
    };
    platform::TestPlatform env;
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        platform::Form form(env, platform::FormStyle{});
        platform::PictureBox box(form, form, 0, 0, 20, 20, platform::vbBlue);
        // A good picture goes in first. The check below therefore shows that a failed read clears
        // the earlier picture, and not merely that an untouched box is blank.
        box.SetPicture(assets::PictureClose);
        box.SetPicture(path);
        const QImage& got = box.Surface().Image();
        int notBack = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                notBack += got.pixel(x, y) != 0xFF0000FFu;
        EXPECT_EQ(notBack, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The dial

class Dial : public ::testing::Test {
  protected:
    // The member below is loaded while the fixture is constructed, before SetUp runs. A fatal
    // failure here makes GoogleTest skip the test body, so the tests can read pixels without
    // checking again.
    void SetUp() override { ASSERT_FALSE(dial.isNull()); }
    QImage dial = Load(assets::PictureDial);
};

TEST_F(Dial, RingsLieWhereTheCirclePrimitivePutsThem) {
    // Radius and colour, from the inside out. This test asks only that each circle's pixels have
    // their colour; the same colour elsewhere on the dial would not fail here.
    const std::pair<int, QRgb> rings[] = {
        {45, Grey(79)}, {46, Grey(109)}, {47, Grey(154)}, {48, Grey(192)}, {49, Black},
    };
    for (const auto& [radius, colour] : rings) {
        SCOPED_TRACE(radius);
        for (const auto& [x, y] : CircleOnDial(radius)) {
            EXPECT_EQ(dial.pixel(x, y), colour) << x << "," << y;
        }
    }
}

TEST_F(Dial, EdgeRingIsExactlyTheRunTimeCircle) {
    // The clock recolours the ring with the same primitive; any grey of the ring left outside
    // that circle would show through the new colour.
    EXPECT_EQ(PixelsOf(dial, Grey(154)), CircleOnDial(47));

    QImage recoloured = dial.convertToFormat(QImage::Format_RGB32);
    platform::RasterCircle(recoloured, 49, 49, 47, platform::vbBlue);
    EXPECT_TRUE(PixelsOf(recoloured.convertToFormat(QImage::Format_ARGB32), Grey(154)).empty());
}

TEST_F(Dial, BandBetweenTheRingsHasNoGaps) {
    // The circles of neighbouring radii could leave pixels between them that none covers. Any of
    // the five ring colours is accepted, so the test catches holes and not a wrong order of rings.
    const std::set<QRgb> band{Grey(79), Grey(109), Grey(154), Grey(192), Black};
    for (int y = 0; y < 99; ++y) {
        for (int x = 0; x < 99; ++x) {
            const double d = FromDialCentre(x, y);
            // The band is chosen by distance, not by circle. Pixel (16, 17) lies 33 left and 32
            // up, about 45.97 out, so it must have a ring colour.
            if (d >= 45.0 && d <= 49.0) {
                EXPECT_TRUE(band.count(dial.pixel(x, y)))
                    << x << "," << y << ": " << testsupport::PixelName(dial.pixel(x, y));
            }
        }
    }
}

TEST_F(Dial, OutsideTheRimIsWhite) {
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0}, {98, 0}, {0, 98}, {98, 98}}})
        EXPECT_EQ(dial.pixel(x, y), White) << x << "," << y;
    for (int y = 0; y < 99; ++y) {
        for (int x = 0; x < 99; ++x) {
            // The limit lies a little beyond the rim's radius of 49, because a raster circle also
            // takes pixels whose middles are slightly further out than its radius.
            if (FromDialCentre(x, y) > 49.6) {
                EXPECT_EQ(dial.pixel(x, y), White) << x << "," << y;
            }
        }
    }
}

TEST_F(Dial, InkInsideTheRingsIsTheNumeralsTheStrokesAndTheCentre) {
    struct Mark {
        const char* what;
        Box box;
        bool numeral;
    };
    // The stroke boxes mirror each other about column 49 and row 49: columns 66 to 69 become 98 -
    // 69 = 29 to 98 - 66 = 32. A stroke that is moved needs its mirrored boxes moved too.
    const Mark marks[] = {
        {"12", {43, 54, 7, 16}, true},           {"3", {83, 92, 45, 54}, true},
        {"6", {44, 54, 83, 92}, true},           {"9", {6, 15, 45, 54}, true},
        {"1 o'clock", {66, 69, 12, 17}, false},  {"2 o'clock", {80, 85, 28, 31}, false},
        {"4 o'clock", {80, 85, 67, 70}, false},  {"5 o'clock", {66, 69, 81, 86}, false},
        {"7 o'clock", {29, 32, 81, 86}, false},  {"8 o'clock", {13, 18, 67, 70}, false},
        {"10 o'clock", {13, 18, 28, 31}, false}, {"11 o'clock", {29, 32, 12, 17}, false},
    };

    // Inside the innermost ring every pixel is white, or black within a mark or at the centre.
    for (int y = 0; y < 99; ++y) {
        for (int x = 0; x < 99; ++x) {
            // The cut is half a pixel inside the radius 45 ring, so ring pixels that fall slightly
            // short of their radius are not taken for ink.
            if (FromDialCentre(x, y) >= 44.5) continue;
            const QRgb p = dial.pixel(x, y);
            if (p == White) continue;
            EXPECT_EQ(p, Black) << x << "," << y;
            // The centre pixel is named on its own because no mark's box contains it.
            const bool placed =
                (x == 49 && y == 49) || std::any_of(std::begin(marks), std::end(marks),
                                                    [&](const Mark& m) { return m.box.Holds(x, y); });
            EXPECT_TRUE(placed) << "ink outside every mark at " << x << "," << y;
        }
    }

    for (const Mark& m : marks) {
        SCOPED_TRACE(m.what);
        // These start values mean that no ink was found: any black pixel lowers top and raises
        // bottom, and a bottom still at -1 stops the test below.
        int top = 99, bottom = -1;
        for (int y = m.box.y0; y <= m.box.y1; ++y) {
            for (int x = m.box.x0; x <= m.box.x1; ++x) {
                if (dial.pixel(x, y) != Black) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                // The hour strokes run from about 36 to 42 pixels out.
                if (!m.numeral) {
                    // Both bounds leave about a pixel of room around the drawn length, as the ends
                    // of a slanted stroke do not fall on whole distances.
                    EXPECT_GE(FromDialCentre(x, y), 35.0) << x << "," << y;
                    EXPECT_LE(FromDialCentre(x, y), 43.0) << x << "," << y;
                }
            }
        }
        ASSERT_GE(bottom, 0) << "no ink";
        // Numerals about ten pixels tall.
        if (m.numeral) {
            // Counted from the topmost to the bottommost black pixel, so gaps between them do not
            // matter. The numeral boxes are ten rows high, which caps the height from above.
            EXPECT_GE(bottom - top + 1, 9);
        }
    }
}

TEST_F(Dial, CentreIsOneBlackPixel) {
    EXPECT_EQ(dial.pixel(49, 49), Black);
    // The eight neighbours must be white, so the centre cannot grow into a larger dot; the middle
    // pixel itself is skipped.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) {
                EXPECT_EQ(dial.pixel(49 + dx, 49 + dy), White) << dx << "," << dy;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The digit strip

class DigitStrip : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(strip.isNull()); }
    // The strip is 168 pixels wide, twelve cells of 14: the digits 0 to 9, the colon in cell 10
    // and a blank in cell 11. Cell 10 starts at column 140. x has to stay within 0 to 13, or the
    // pixel comes from a neighbouring cell.
    QRgb At(int cell, int x, int y) const { return strip.pixel(14 * cell + x, y); }
    QImage strip = Load(assets::PictureDigits);
};

TEST_F(DigitStrip, GreenOnBlackOnly) {
    std::set<QRgb> colours;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            colours.insert(strip.pixel(x, y));
    // Both colours must occur and no third one may, which rules out blended edges. Comparing the
    // names makes a failure readable.
    EXPECT_EQ(testsupport::PixelNames(colours), testsupport::PixelNames(std::set<QRgb>{Black, Green}));
}

TEST_F(DigitStrip, TopAndBottomRowsAndTheBlankCellAreBlack) {
    for (int x = 0; x < strip.width(); ++x) {
        EXPECT_EQ(strip.pixel(x, 0), Black) << x;
        EXPECT_EQ(strip.pixel(x, 18), Black) << x;
    }
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 14; ++x)
            EXPECT_EQ(At(11, x, y), Black) << x << "," << y;
}

TEST_F(DigitStrip, EachDigitLightsItsSegments) {
    // The middle of each segment in the slanted figure, and the way its bar is two pixels
    // thick: along the row for the upright bars, down the column for the others.
    struct Segment {
        // The letter ties a sample point to the strings in the figures table; x and y count within
        // one cell.
        char name;
        int x, y;
        bool acrossRow;
    };
    // The points follow the slant: the upper bars f and b are sampled at columns 4 and 11, the
    // lower bars e and c at 2 and 9.
    const Segment segments[] = {
        {'a', 8, 1, false}, {'b', 11, 5, true}, {'c', 9, 12, true}, {'d', 5, 16, false},
        {'e', 2, 12, true}, {'f', 4, 5, true},  {'g', 7, 8, false},
    };
    // The lit segments of each digit. Some digits have more than one common form; here the 6 has
    // its top bar, the 7 its upper left bar and the 9 its bottom bar.
    const std::pair<int, std::string> figures[] = {
        {0, "abcdef"}, {1, "bc"},     {2, "abdeg"}, {3, "abcdg"},   {4, "bcfg"},
        {5, "acdfg"},  {6, "acdefg"}, {7, "abcf"},  {8, "abcdefg"}, {9, "abcdfg"},
    };
    for (const auto& [digit, lit] : figures) {
        for (const Segment& s : segments) {
            SCOPED_TRACE(std::to_string(digit) + " segment " + s.name);
            const bool on = lit.find(s.name) != std::string::npos;
            // Fatal on purpose: the thickness count below means nothing when the sample point
            // itself has the wrong colour.
            ASSERT_EQ(At(digit, s.x, s.y), on ? Green : Black);
            if (!on) continue;
            // The bar is two pixels thick where it is sampled.
            int run = 0;
            // Counts the green among seven pixels centred on the sample point, across the bar.
            for (int k = -3; k <= 3; ++k) {
                const int x = s.acrossRow ? s.x + k : s.x, y = s.acrossRow ? s.y : s.y + k;
                // The bounds matter: for b, x is 11 and k = 3 gives column 14, the first column of
                // the next cell; for a, y is 1 and k = -3 gives row -2, outside the image.
                if (x >= 0 && x < 14 && y >= 0 && y < 19 && At(digit, x, y) == Green) ++run;
            }
            EXPECT_EQ(run, 2);
        }
    }
}

TEST_F(DigitStrip, FiguresLeanForward) {
    // The 8's outer edges, high and low: three pixels further right at the top.
    auto leftmost = [&](int y) {
        for (int x = 0; x < 14; ++x)
            if (At(8, x, y) == Green) return x;
        return -1;
    };
    auto rightmost = [&](int y) {
        for (int x = 13; x >= 0; --x)
            if (At(8, x, y) == Green) return x;
        return -1;
    };
    // Rows 4 and 14 are ten apart. The left and right edges must shift by the same three pixels,
    // so the figure leans without getting wider.
    EXPECT_EQ(leftmost(4) - leftmost(14), 3);
    EXPECT_EQ(rightmost(4) - rightmost(14), 3);
}

TEST_F(DigitStrip, ColonIsTwoSlantedDots) {
    // Each becomes the mean left column of one dot, as a dot has four rows and each row adds a
    // quarter of its column. Left columns 7, 7, 6, 6 would give 6.5. The mean shows the lean
    // without fixing the row where the dot steps sideways.
    double upper = 0.0, lower = 0.0;
    for (int y = 0; y < 19; ++y) {
        SCOPED_TRACE(y);
        std::vector<int> lit;
        for (int x = 0; x < 14; ++x)
            if (At(10, x, y) == Green) lit.push_back(x);
        const bool dotRow = (y >= 4 && y <= 7) || (y >= 12 && y <= 15);
        if (!dotRow) {
            EXPECT_TRUE(lit.empty());
            continue;
        }
        // Fatal, because the lines after it read lit[0] and lit[1].
        ASSERT_EQ(lit.size(), 2u);
        EXPECT_EQ(lit[1], lit[0] + 1);
        // Near the middle of the cell.
        EXPECT_GE(lit[0], 3);
        EXPECT_LE(lit[1], 10);
        (y < 10 ? upper : lower) += lit[0] / 4.0;
    }
    EXPECT_GT(upper, lower) << "the upper dot leans right of the lower one";
}

// ---------------------------------------------------------------------------------------------
// The calendar's button pictures

TEST(ButtonPictures, TrianglesHaveTheirExactRuns) {
    // One black run per row from `firstRow` on, from begin[i] to end[i]; every other row grey.
    struct Case {
        // begin and end are indexed by row minus firstRow and need the same length. Both columns
        // of a run are inclusive.
        const char* path;
        int firstRow;
        std::vector<int> begin, end;
    };
    const Case cases[] = {
        // Rows 1 to 13 end at column 12; the tip is column 1 of row 7.
        {assets::PicturePrev, 1, {12, 10, 8, 6, 4, 2, 1, 2, 4, 6, 8, 10, 12}, std::vector<int>(13, 12)},
        // Rows 0 to 14 begin at column 0, 1, 2, 4, ... 13, ... 2, 1 pixels long.
        {assets::PictureNext, 0, std::vector<int>(15, 0), {0, 1, 3, 5, 7, 9, 11, 12, 11, 9, 7, 5, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QImage img = Load(c.path);
        // This also catches a picture that failed to load, since a null image has height 0.
        ASSERT_EQ(img.height(), 15);
        for (int y = 0; y < img.height(); ++y) {
            SCOPED_TRACE(y);
            // For the first picture row 7 gives i = 6, a run from column 1 to 12. Its rows 0 and
            // 14 give -1 and 13, outside the table, so they must hold no black at all.
            const int i = y - c.firstRow;
            const auto runs = BlackRuns(img, y);
            if (i < 0 || i >= int(c.begin.size())) {
                EXPECT_TRUE(runs.empty());
            } else {
                const std::pair<int, int> want{c.begin[std::size_t(i)], c.end[std::size_t(i)]};
                // Comparing the whole list demands exactly one run in the row. The outer
                // parentheses keep the macro from splitting its argument at the comma inside the
                // template type.
                EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{want}));
            }
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixel(x, y) != Black) {
                    EXPECT_EQ(img.pixel(x, y), ButtonGrey) << x;
                }
            }
        }
    }
}

TEST(ButtonPictures, GoAndClose) {
    const QImage go = Load(assets::PictureGo);
    const QImage close = Load(assets::PictureClose);
    ASSERT_FALSE(go.isNull());
    ASSERT_FALSE(close.isNull());
    for (const QImage* img : {&go, &close})
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x)
                EXPECT_TRUE(img->pixel(x, y) == Black || img->pixel(x, y) == ButtonGrey) << x << "," << y;

    // The letters fill exactly their boxes: G in columns 6 to 14, O in 17 to 24, rows 2 to 13.
    auto inkBox = [](const QImage& img, int x0, int x1) {
        // An empty box: the first black pixel replaces all four values, as every coordinate lies
        // between -1 and 99. Without ink the box stays inverted and cannot match the expected one.
        Box b{99, -1, 99, -1};
        for (int y = 0; y < img.height(); ++y)
            for (int x = x0; x <= x1; ++x)
                if (img.pixel(x, y) == Black)
                    b = {std::min(b.x0, x), std::max(b.x1, x), std::min(b.y0, y), std::max(b.y1, y)};
        return b;
    };
    // The picture is split down the middle into columns 0 to 15 and 16 to 31. Ink of one letter
    // that strayed into the other half would widen that letter's box.
    const Box g = inkBox(go, 0, 15), o = inkBox(go, 16, 31);
    EXPECT_EQ(std::make_tuple(g.x0, g.x1, g.y0, g.y1), std::make_tuple(6, 14, 2, 13));
    EXPECT_EQ(std::make_tuple(o.x0, o.x1, o.y0, o.y1), std::make_tuple(17, 24, 2, 13));

    struct Spot {
        const char* what;
        int x, y;
        QRgb colour;
    };
    // The ink boxes fix only the extent of the letters. These single pixels fix their shape: the
    // G's opening and bar, the O's hollow, the strokes and the cut corners.
    const Spot spots[] = {
        {"G open on its right", 13, 6, ButtonGrey},
        {"G open on its right", 14, 7, ButtonGrey},
        {"G's bar", 12, 8, Black},
        {"G's bar", 14, 9, Black},
        {"G's left stroke", 7, 7, Black},
        {"inside the G's stroke", 8, 7, ButtonGrey},
        {"G's cut corner", 6, 2, ButtonGrey},
        {"G's cut corner", 6, 13, ButtonGrey},
        {"O's cut corner", 17, 2, ButtonGrey},
        {"O's cut corner", 24, 13, ButtonGrey},
        {"O's left stroke", 18, 7, Black},
        {"O's hollow", 19, 7, ButtonGrey},
        {"O's hollow", 22, 7, ButtonGrey},
        {"O's right stroke", 23, 7, Black},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(go.pixel(s.x, s.y), s.colour) << s.what << " at " << s.x << "," << s.y;

    // The X fills rows and columns 1 to 8 and nothing else; its strokes are 2 to 3 pixels wide
    // where they stand apart, and both diagonals run corner to corner.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        bool rowInk = false, colInk = false;
        for (int j = 0; j < 10; ++j) {
            // One pass checks row i and column i together by swapping the coordinates, which works
            // because the picture is square, 10 by 10.
            rowInk |= close.pixel(j, i) == Black;
            colInk |= close.pixel(i, j) == Black;
        }
        EXPECT_EQ(rowInk, i >= 1 && i <= 8);
        EXPECT_EQ(colInk, i >= 1 && i <= 8);
        if (i >= 1 && i <= 8) {
            EXPECT_EQ(close.pixel(i, i), Black);
            // The second diagonal mirrors the first: i = 1 gives (8, 1) and i = 8 gives (1, 8).
            EXPECT_EQ(close.pixel(9 - i, i), Black);
        }
    }
    for (const int y : {1, 2, 7, 8}) {
        const auto runs = BlackRuns(close, y);
        // Two separate runs, one for each stroke; a filled block would give a single run.
        ASSERT_EQ(runs.size(), 2u) << y;
        for (const auto& [x0, x1] : runs) {
            EXPECT_GE(x1 - x0 + 1, 2) << y;
            EXPECT_LE(x1 - x0 + 1, 3) << y;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The window icons

std::set<QRgb> Colours(const QImage& img) {
    // Values are told apart with their alpha, so transparency counts as a colour too in the limits
    // of 16 below.
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    return colours;
}

TEST(Icons, ClockIconIsBareHandsAndTicks) {
    const QImage icon = Load(assets::IconClock);
    ASSERT_FALSE(icon.isNull());
    EXPECT_LE(Colours(icon).size(), 16u);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = icon.pixel(x, y);
            // Alpha must be zero or full: a half-transparent edge pixel equals none of the three
            // and fails.
            EXPECT_TRUE(qAlpha(p) == 0 || p == Black || p == Red) << x << "," << y;
            // The red hand points down and to the left.
            if (p == Red) {
                EXPECT_TRUE(x < 16 && y > 16) << x << "," << y;
            }
        }
    }
    // No dial: the space between the hands and the rim is see-through.
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0}, {31, 31}, {8, 8}, {23, 23}}})
        EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << x << "," << y;

    // A tick mark at the rim at 12, 3, 6 and 9, apart from the hands.
    const std::pair<int, int> ticks[] = {{15, 1}, {30, 15}, {15, 30}, {1, 15}};
    for (const auto& [x, y] : ticks)
        EXPECT_EQ(icon.pixel(x, y), Black) << x << "," << y;

    // The hands to 12 and to 3 are equally long; the red one is shorter.
    int up = 0, right = 0;
    // Walks up from (15, 15) until the black ends, so up is the hand's length in pixels. The limit
    // keeps the row from going below 0; the walk to the right from (16, 16) is bounded in the same
    // way at column 31.
    while (up < 16 && icon.pixel(15, 15 - up) == Black)
        ++up;
    while (right < 16 && icon.pixel(16 + right, 16) == Black)
        ++right;
    EXPECT_EQ(up, right);
    EXPECT_GE(up, 6);
    // With up = 10 the hand would cover rows 15 to 6, and row 5 is the first pixel past its end.
    // It has to be see-through, which parts the hand from the tick at the rim.
    EXPECT_EQ(qAlpha(icon.pixel(15, 15 - up)), 0) << "the 12 hand stops short of its tick";
    // Reach of a pixel: the distance of its middle from the middle of the icon.
    auto reach = [](int x, int y) { return std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0); };
    double redReach = 0.0;
    for (const auto& [x, y] : PixelsOf(icon, Red))
        redReach = std::max(redReach, reach(x, y));
    // This also fails when the icon has no red at all, as the reach then stays 0.
    EXPECT_GT(redReach, 3.0);
    // The row 15 - up + 1 is the last black pixel of the hand to 12, so the two hands are compared
    // tip to tip.
    EXPECT_LT(redReach, reach(15, 15 - up + 1));
}

TEST(Icons, CalendarIconIsARoundFace) {
    const QImage icon = Load(assets::IconCalendar);
    ASSERT_FALSE(icon.isNull());
    EXPECT_LE(Colours(icon).size(), 16u);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Only pixels whose middles lie outside the circle that fits the icon must be clear:
            // (0, 0) is about 21.9 away, while (0, 15) at about 15.5 may carry ink.
            if (std::hypot(x + 0.5 - 16, y + 0.5 - 16) > 16.0) {
                EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << x << "," << y;
            }
        }
    }

    // From the edge inwards along each axis: the grey ring, then the black rim, then white.
    const std::array<std::pair<int, int>, 4> inwards{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    for (const auto& [dx, dy] : inwards) {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        // The start is the edge that the direction leads away from, on the line through pixel 15:
        // {-1, 0} starts at (31, 15) and walks left.
        int x = dx > 0 ? 0 : dx < 0 ? 31 : 15, y = dy > 0 ? 0 : dy < 0 ? 31 : 15;
        // Skips the clear margin. The valid() check ends the walk at the far side if the whole
        // line is transparent, and the assertion below then fails.
        while (icon.valid(x, y) && qAlpha(icon.pixel(x, y)) == 0)
            x += dx, y += dy;
        // The walk below reads five pixels, this one and four more, so the last of them must still
        // lie inside the icon.
        ASSERT_TRUE(icon.valid(x + 4 * dx, y + 4 * dy));
        std::vector<QRgb> seen{icon.pixel(x, y)};
        // Only changes of colour are recorded: grey, grey, black, white, white becomes grey,
        // black, white. The rings may vary in thickness, but their order may not, and all three
        // must appear within five pixels.
        for (int k = 0; k < 5; ++k, x += dx, y += dy)
            if (icon.pixel(x, y) != seen.back()) seen.push_back(icon.pixel(x, y));
        EXPECT_EQ(testsupport::PixelNames(seen),
                  testsupport::PixelNames(std::vector<QRgb>{ButtonGrey, Black, White}));
    }

    // Grey hands to 12 and to 3, a red one towards half past seven, a numeral at each quarter.
    EXPECT_EQ(icon.pixel(15, 12), Grey(128));
    EXPECT_EQ(icon.pixel(20, 16), Grey(128));
    const auto red = PixelsOf(icon, Red);
    ASSERT_FALSE(red.empty());
    for (const auto& [x, y] : red)
        EXPECT_TRUE(x < 16 && y > 16) << x << "," << y;
    // In Box order, columns then rows: the numerals at the top, right, bottom and left.
    const Box numerals[] = {{12, 19, 4, 10}, {23, 27, 12, 19}, {12, 19, 21, 27}, {4, 8, 12, 19}};
    for (const Box& b : numerals) {
        int ink = 0;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x)
                ink += icon.pixel(x, y) == Black;
        // This shows that there is enough ink for a numeral, not which numeral it is.
        EXPECT_GE(ink, 8) << "numeral near " << b.x0 << "," << b.y0;
    }
}

// ---------------------------------------------------------------------------------------------
// The committed pictures are what the generator draws: a drawing changed in assets/gen/ without
// the pictures drawn again (build/assets/velmo_assetgen assets/pictures assets/icons) fails here.

TEST(Assets, TheCommittedPicturesAreWhatTheGeneratorDraws) {
    // The generator draws into a temporary directory, so the committed pictures are never
    // overwritten by the test.
    QTemporaryDir drawn;
    ASSERT_TRUE(drawn.isValid());
    const QString pictures = drawn.filePath(QStringLiteral("pictures")),
                  icons = drawn.filePath(QStringLiteral("icons"));
    QProcess gen;
    // The generator takes the two target directories in this order, pictures before icons.
    gen.start(QStringLiteral(VELMO_ASSETGEN), {pictures, icons});
    // -1 waits without a time limit. The result is also false when the program could not be
    // started, and its exit code is worth reading only after it has finished.
    ASSERT_TRUE(gen.waitForFinished(-1)) << gen.errorString().toStdString();
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();

    const QString source = QStringLiteral(VELMO_SOURCE_DIR "/assets/");
    for (const auto& [committedDir, drawnDir] : {std::pair{source + QStringLiteral("pictures"), pictures},
                                                 std::pair{source + QStringLiteral("icons"), icons}}) {
        // Sorted by name on both sides, so the lists do not depend on the file system's order. A
        // file that exists on one side only fails the comparison below.
        const QStringList committed = QDir(committedDir).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(QDir(drawnDir).entryList(QDir::Files, QDir::Name), committed) << committedDir.toStdString();
        for (const QString& name : committed) {
            const std::string file = (committedDir + QLatin1Char('/') + name).toStdString();
            QFile a(committedDir + QLatin1Char('/') + name), b(drawnDir + QLatin1Char('/') + name);
            // Other files must match byte for byte. PNG files are compared by their pixels, since
            // the same picture can be compressed into different bytes.
            if (!name.endsWith(QLatin1String(".png"))) {
                ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file;
                EXPECT_TRUE(a.readAll() == b.readAll()) << file << " is not what the generator writes";
                continue;
            }
            const QImage want = Load(qPrintable(b.fileName())), have = Load(qPrintable(a.fileName()));
            ASSERT_FALSE(have.isNull() || want.isNull()) << file;
            // Equal sizes are required first, because the loop runs over the drawn picture and
            // reads the committed one at the same places.
            ASSERT_EQ(have.size(), want.size()) << file;
            // A lambda called on the spot: its return leaves both loops at the first differing
            // pixel, giving one failure per file, while the outer loop goes on to the next file. A
            // return in the test body itself would end the test.
            [&] {
                for (int y = 0; y < want.height(); ++y)
                    for (int x = 0; x < want.width(); ++x)
                        if (have.pixel(x, y) != want.pixel(x, y)) {
                            ADD_FAILURE()
                                << file << " at (" << x << ", " << y << ") is "
                                << testsupport::PixelName(have.pixel(x, y)) << ", the generator draws "
                                << testsupport::PixelName(want.pixel(x, y));
                            return;
                        }
            }();
        }
    }
}

} // namespace
