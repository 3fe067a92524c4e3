#pragma once

#include <QClipboard>
#include <QObject>

class QMimeData;
class QWidget;

// Keeps every editable text box (line edits, text editors and theirs) from
// pasting what it cannot take. A clipboard that holds nothing: Qt 6.4's text
// control crashes on data with no formats, which is what an X clipboard
// gives before anything was copied or after its owner ended; such a paste
// does nothing. Text more than the box holds: a line edit would keep only
// its start, an editor would freeze the window while it lays the text out;
// such a paste is refused whole, with a message. A text that fits but runs
// long without a blank or line break is laid out breaking anywhere
// (LongRunWrap), so that it too shows within a few seconds. Ctrl+V,
// Shift+Insert, a middle click, a drop and the context menu's Paste all go
// through it. Installed once, on the application, so that a box made
// anywhere is guarded.
class PasteGuard : public QObject {
    Q_OBJECT
public:
    // The most characters a text box holds after a paste, however it came.
    // Measured on eight processors all busy: a paste that makes a writer's
    // document of 490,000 characters lays it out in about 2 seconds, one of
    // 2 million in 10; one of 13 million froze the window for minutes. A box
    // this full still takes a paste within a few seconds, also of one run
    // without a break: the e-mail body 0.6 s, a multi-line box 0.4 s
    // (10 s and 21 s breaking at words only).
    static constexpr qsizetype kMaxChars = 500'000;

    static void install();

    // Whether data has nothing a text editor could take.
    static bool holdsNothing(const QMimeData *data);
    static bool clipboardHoldsNothing(QClipboard::Mode mode = QClipboard::Clipboard);

    // A box that bounds its pastes itself (with its own measure, by every
    // path) is left to do so.
    static void leaveToBox(QWidget *box);

    // A box with a key filter types what is pasted, dropped or middle-clicked
    // into it through the filter (TextBox), so that a number box shows what
    // typing the same characters gives, or nothing. A text box whose filter
    // guards typing only is marked to take such text as it is.
    static void takeAsPasted(QWidget *box);
    static bool takesAsPasted(const QWidget *box);

    // Tells the user that a box holds at most holds characters, too few for
    // the text that came, and that nothing was changed. how: "pasted", "dropped".
    static void tellTooLong(qsizetype holds, const QString &how = QStringLiteral("pasted"));

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PasteGuard(QObject *parent) : QObject(parent) {}
};
