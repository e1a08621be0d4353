// SPDX-FileCopyrightText: 2026 Velmo developers
// SPDX-License-Identifier: MIT

#include "Accessibility.h"

#include "ClientArea.h"
#include "TopWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTextBoundaryFinder>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

class TopWindowAccessible : public QAccessibleWidget {
  public:
    explicit TopWindowAccessible(QWidget* w)
        : QAccessibleWidget(w, (w->windowFlags() & Qt::WindowType_Mask) == Qt::Tool ? QAccessible::Dialog
                                                                                    : QAccessible::Window) {}
};

// A picture area's role follows what it holds at the moment it is asked.
class PictureAccessible : public QAccessibleWidget {
  public:
    explicit PictureAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QAccessible::Role role() const override {
        for (QObject* o : widget()->children())
            if (o->isWidgetType()) return QAccessible::Pane;
        return QAccessible::Graphic;
    }
};

// A form's client area is a plain container, unless the form names the face it draws there.
class FormClientAccessible : public QAccessibleWidget {
  public:
    explicit FormClientAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}
    QAccessible::Role role() const override {
        return widget()->accessibleName().isEmpty() ? QAccessible::Client : QAccessible::Graphic;
    }
};

// A notification for the accessibility bus alone: no size, so it paints nothing and takes no
// pointer; no focus. Each time it is shown a screen reader speaks it.
class Announcement : public QWidget {
  public:
    explicit Announcement(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
    }
};

class AnnouncementAccessible : public QAccessibleWidget {
  public:
    explicit AnnouncementAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
};

// A text box, read by a screen reader as the toolkit's own line edit is, with one difference:
// its text is one run of attributes from the first character to the last. The toolkit answers
// every offset with an empty run (from the offset to itself), and a reader that joins the runs
// to find where the language changes (Orca) then ends the text one character early: "2027"
// was read "202".
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
  public:
    explicit TextBoxAccessible(QLineEdit* e) : QAccessibleWidget(e, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.readOnly = Edit()->isReadOnly();
        s.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            Edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // The text interface.
    QString text(int start, int end) const override {
        const QString s = Shown();
        if (end < 0 || end > s.size()) end = int(s.size());
        if (start < 0 || start >= end) return {};
        return s.mid(start, end - start);
    }
    int characterCount() const override { return int(Shown().size()); }
    QString attributes(int offset, int* start, int* end) const override {
        const int n = characterCount();
        if (offset < 0 || offset > n) {
            *start = *end = -1;
        } else {
            *start = 0;
            *end = n;
        }
        return {};
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int i, int* start, int* end) const override {
        *start = *end = 0;
        if (i != 0 || !Edit()->hasSelectedText()) return;
        *start = Edit()->selectionStart();
        *end = Edit()->selectionEnd();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int i) override {
        if (i == 0) Edit()->deselect();
    }
    void setSelection(int i, int start, int end) override {
        if (i == 0) Edit()->setSelection(start, end - start);
    }
    void scrollToSubstring(int start, int end) override {
        Edit()->setCursorPosition(end);
        Edit()->setCursorPosition(start);
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    // A character's place, measured from the caret's, which the box reports with its scrolling.
    QRect characterRect(int offset) const override {
        const QString s = Shown();
        if (offset < 0 || offset >= s.size()) return {};
        const QFontMetrics fm(Edit()->font());
        const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.x() + fm.horizontalAdvance(s.left(offset)) -
                      fm.horizontalAdvance(s.left(Edit()->cursorPosition()));
        const QRect r(x, caret.y(), fm.horizontalAdvance(s.mid(offset, 1)), caret.height());
        return {Edit()->mapToGlobal(r.topLeft()), r.size()};
    }
    // The words and sentences of the text are found here: the toolkit's own search runs on
    // forever where the text ends without a boundary it looks for (at the end of the text, or
    // around a kanji), which hung the program when a screen reader asked for the word at the
    // caret. Lines and characters are the toolkit's. Offset -2 is where the caret is.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType b, int* start,
                             int* end) const override {
        offset = Caret(offset);
        if (!Unit(b)) return QAccessibleTextInterface::textBeforeOffset(offset, b, start, end);
        // After the last unit, the unit before the caret is that last one.
        if (offset == characterCount()) return UnitAt(*Unit(b), offset, start, end);
        UnitAt(*Unit(b), offset, start, end);
        if (*start <= 0) return None(start, end);
        return UnitAt(*Unit(b), *start - 1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType b, int* start,
                            int* end) const override {
        offset = Caret(offset);
        if (!Unit(b)) return QAccessibleTextInterface::textAfterOffset(offset, b, start, end);
        UnitAt(*Unit(b), offset, start, end);
        if (*end < 0 || *end >= characterCount()) return None(start, end);
        return UnitAt(*Unit(b), *end, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType b, int* start, int* end) const override {
        offset = Caret(offset);
        if (!Unit(b)) return QAccessibleTextInterface::textAtOffset(offset, b, start, end);
        return UnitAt(*Unit(b), offset, start, end);
    }

    // The editable text interface.
    void deleteText(int start, int end) override {
        Edit()->setText(Edit()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        Edit()->setText(Edit()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        Edit()->setText(Edit()->text().replace(start, end - start, text));
    }

  private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // What the box shows: its text, or the masked text of a password box.
    QString Shown() const {
        return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : Edit()->displayText();
    }
    int Caret(int offset) const { return offset == -2 ? Edit()->cursorPosition() : offset; }
    static std::optional<QTextBoundaryFinder::BoundaryType> Unit(QAccessible::TextBoundaryType b) {
        if (b == QAccessible::WordBoundary) return QTextBoundaryFinder::Word;
        if (b == QAccessible::SentenceBoundary) return QTextBoundaryFinder::Sentence;
        return std::nullopt;
    }
    static QString None(int* start, int* end) {
        *start = *end = -1;
        return {};
    }
    // The word or sentence at an offset, from the boundary at or before it to the next one
    // (a boundary where a unit starts or ends, as the toolkit counts them); at the end of the
    // text, the unit the text ends with.
    QString UnitAt(QTextBoundaryFinder::BoundaryType type, int offset, int* start, int* end) const {
        const QString s = Shown();
        const int n = int(s.size());
        if (n == 0 || offset < 0 || offset > n) return None(start, end);
        const auto edge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
        QTextBoundaryFinder f(type, s);
        f.setPosition(offset == n ? n - 1 : offset);
        int a = int(f.position());
        while (a > 0 && !(f.boundaryReasons() & edge))
            a = int(f.toPreviousBoundary());
        *start = a < 0 ? 0 : a;
        f.setPosition(*start);
        int z = int(f.toNextBoundary());
        while (z > 0 && z < n && !(f.boundaryReasons() & edge))
            z = int(f.toNextBoundary());
        *end = z <= 0 ? n : z;
        return s.mid(*start, *end - *start);
    }
};

QAccessibleInterface* LayerWidgets(const QString& key, QObject* o) {
    if (key == QLatin1String("QLineEdit")) return new TextBoxAccessible(static_cast<QLineEdit*>(o));
    // The layer's widgets have no meta-object of their own: they are asked for as QWidget.
    if (key != QLatin1String("QWidget")) return nullptr;
    if (auto* top = dynamic_cast<TopWindow*>(o)) return new TopWindowAccessible(top);
    if (auto* area = dynamic_cast<ClientArea*>(o)) {
        if (area->Holds() == ClientArea::Of::Picture) return new PictureAccessible(area);
        return new FormClientAccessible(area);
    }
    if (auto* note = dynamic_cast<Announcement*>(o)) return new AnnouncementAccessible(note);
    return nullptr;
}

// The program: its forms alive, whether one has been shown, and what waits for that show.
// Only the user-interface thread builds forms.
int formsAlive = 0;
bool programShown = false;
std::vector<std::function<void()>> untilShown;

// Tells `tell` now, or, for a widget of a form before the program's first show, then.
void TellThroughForm(QWidget* w, std::function<void()> tell) {
    if (!programShown && dynamic_cast<TopWindow*>(w->window()))
        untilShown.push_back(std::move(tell));
    else
        tell();
}

} // namespace

void FormBuilt() {
    ++formsAlive;
}

void FormDestroyed() {
    if (--formsAlive > 0) return;
    // What waited was for widgets of the forms gone.
    programShown = false;
    untilShown.clear();
}

bool ProgramShown() {
    return programShown;
}

void ProgramFirstShown() {
    programShown = true;
    for (const std::function<void()>& tell : std::exchange(untilShown, {}))
        tell();
}

void InstallAccessibleRoles() {
    QAccessible::installFactory(LayerWidgets);
}

void SetAccessibleText(QWidget* w, QAccessible::Text which, const std::string& text) {
    TellThroughForm(w, [w = QPointer<QWidget>(w), which, text = QString::fromStdString(text)] {
        if (!w) return;
        if (which == QAccessible::Name) {
            if (w->accessibleName() != text) w->setAccessibleName(text);
        } else if (w->accessibleDescription() != text) {
            w->setAccessibleDescription(text);
        }
    });
}

void Announce(QWidget* client, const std::string& text) {
    TellThroughForm(client, [client = QPointer<QWidget>(client), text = QString::fromStdString(text)] {
        if (!client) return;
        Announcement* note = nullptr;
        for (QObject* o : client->children())
            if ((note = dynamic_cast<Announcement*>(o))) break;
        if (!note) note = new Announcement(client);
        note->hide();
        note->setAccessibleName(text);
        note->show();
    });
}

} // namespace platform
