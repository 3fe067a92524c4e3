#pragma once

#include "platform/controls/ChangeMarks.h"
#include "platform/controls/controls.h"

#include <QLineEdit>
#include <functional>

class QPlainTextEdit;

// A text box. Change is raised by typing and by setText when the text differs,
// before setText returns.
class TextBox : public QLineEdit, public Control {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    QString Text() const;
    void setText(const QString &text);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const { return selectedText(); }
    void setSelText(const QString &text);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    int MaxLength() const;
    void setMaxLength(int length);

    // An in-place editor opening on a cell: the cell's text, set without a
    // Change (opening is no edit) and all selected, so typing replaces it;
    // a click or End still edits in place.
    void setCellText(const QString &text);
    // A box entered by a click, Tab or code shows its text selected, so
    // typing replaces it; a second click places the caret.
    bool SelectOnEntry() const { return m_selectOnEntry; }
    void setSelectOnEntry(bool on) { m_selectOnEntry = on; }

    // A multi-line box shows and edits several lines; its Text ends each
    // line with CR LF.
    bool MultiLine() const { return m_lines != nullptr; }
    void setMultiLine(bool on);

    // A number that cannot be held (a digit refused at a limit) makes the
    // edit refused as a whole: when it is committed (Enter, Tab, the focus
    // leaving) tell runs once and the box returns to the text it had when
    // the edit began, so no part of the refused number is ever used; the
    // change marks its events set go back as well (ChangeMarks).
    void refuseNumber(const std::function<void()> &tell);
    bool NumberRefused() const { return bool(m_refusal); }
    // While refused, Text is the old text; the box shows what was typed
    // until the edit is committed.
    // Commits now: false when the edit was refused and the old text is back.
    bool commitNumber();
    // The text the box goes back to when its number is refused.
    QString TextBefore() const { return m_before; }

    // Told when typed or pasted text reaches MaxLength (as a tip at the box);
    // a key filter with a shorter limit of its own tells it the same way.
    static QString limitTip(int length);
    void showLimitTip(int length);
    // Told when a paste is refused whole because the box's key filter
    // refuses character c of it, and the filter said nothing itself.
    static QString refusedTip(QChar c);
    static QString refusedTip(const QString &character);
    void showRefusedTip(const QString &character);
    // A digit refused after digits the box took: the number is too long
    // for the box, not a character it does not take.
    static QString tooLongTip();

    void setCodePageOnly(bool on) override;

    void raiseValidate(bool &cancel) override;
    void raiseGotFocus() override { emit GotFocus(); }
    void raiseLostFocus() override;

signals:
    void Change();
    void Click();
    void DblClick();
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int Shift);
    void Validate(bool &Cancel);
    void GotFocus();
    void LostFocus();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void raiseKeyDown(int &keyCode, int shift) override { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(int &keyAscii) override { emit KeyPress(keyAscii); }
    void raiseKeyUp(int &keyCode, int shift) override { emit KeyUp(keyCode, shift); }

private:
    QPlainTextEdit *m_lines = nullptr;
    bool m_settingLines = false;
    bool m_selectOnEntry = false;
    bool m_selectOnRelease = false;
    QString m_keptLines;
    QString m_before;
    std::function<void()> m_refusal;
    ChangeMarks::Journal m_marks;
    struct EditEvent;
    // The text as the box last showed it: textEdited comes before
    // textChanged, so while an edit is told this is the text it changed.
    QString m_current;
    bool m_typing = false;
    bool m_feeding = false;
    int m_placeFrom = 0;
    int m_placeTo = 0;
    std::pair<qsizetype, qsizetype> changedEnds(const QString &was, const QString &now) const;
    bool inserts(const QString &was, const QString &now) const;
    bool hasKeyFilter() const;
    void typeOver(const QString &was, const QString &now);
    static QStringList charactersOf(const QString &text);
    bool feed(const QString &character);
    class QuietFeed {
    public:
        explicit QuietFeed(TextBox *box);
        ~QuietFeed();
        QuietFeed(const QuietFeed &) = delete;
        QuietFeed &operator=(const QuietFeed &) = delete;
    private:
        TextBox *m_box;
        QLineEdit::EchoMode m_echo;
        Qt::InputMethodHints m_hints;
        const QValidator *m_validator;
    };
    void setLinesText(const QString &text);
    void restoreKeptLines();
    void settle();
    void endRefusal(const std::function<void()> &tell);
};
