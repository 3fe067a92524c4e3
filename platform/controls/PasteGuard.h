#pragma once

#include <QClipboard>
#include <QObject>

class QMimeData;

// Keeps every editable text editor (QTextEdit, QPlainTextEdit and theirs)
// from pasting a clipboard that holds nothing: Qt 6.4's text control
// crashes on data with no formats, which is what an X clipboard gives
// before anything was copied or after its owner ended. Ctrl+V, Shift+Insert,
// a middle click, a drop and the context menu's Paste then do nothing;
// a paste of real data goes on as Qt does it. Installed once, on the
// application, so that a box made anywhere is guarded.
class PasteGuard : public QObject {
    Q_OBJECT
public:
    static void install();

    // Whether data has nothing a text editor could take.
    static bool holdsNothing(const QMimeData *data);
    static bool clipboardHoldsNothing(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PasteGuard(QObject *parent) : QObject(parent) {}
};
