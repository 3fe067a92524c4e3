#pragma once

#include "platform/controls/controls.h"

#include <QLineEdit>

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

    void raiseValidate(bool &cancel) override { emit Validate(cancel); }
    void raiseGotFocus() override { emit GotFocus(); }
    void raiseLostFocus() override { emit LostFocus(); }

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
    void keyPressEvent(QKeyEvent *event) override;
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
    void setLinesText(const QString &text);
    void refuseLongerLines();
};
