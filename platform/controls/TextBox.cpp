#include "platform/controls/TextBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

TextBox::TextBox(QWidget *parent) : QLineEdit(parent), Control(this)
{
    // 0 means no limit, as in the original.
    QLineEdit::setMaxLength(32767);
    connect(this, &QLineEdit::textEdited, this, &TextBox::Change);
}

void TextBox::setText(const QString &text)
{
    if (text == QLineEdit::text())
        return;
    QLineEdit::setText(text);
    // The caret starts at the beginning, as the original's does.
    setCursorPosition(0);
    emit Change();
}

int TextBox::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::setSelStart(int start)
{
    setCursorPosition(qBound(0, start, int(text().size())));
}

int TextBox::SelLength() const
{
    return int(selectedText().size());
}

void TextBox::setSelLength(int length)
{
    const int start = SelStart();
    setSelection(start, qBound(0, length, int(text().size()) - start));
}

void TextBox::setSelText(const QString &text)
{
    const QString before = QLineEdit::text();
    insert(text);
    if (QLineEdit::text() != before)
        emit Change();
}

int TextBox::MaxLength() const
{
    return QLineEdit::maxLength() == 32767 ? 0 : QLineEdit::maxLength();
}

void TextBox::setMaxLength(int length)
{
    QLineEdit::setMaxLength(length <= 0 ? 32767 : length);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    std::unique_ptr<QKeyEvent> replaced;
    if (keyPressed(event, replaced))
        QLineEdit::keyPressEvent(replaced ? replaced.get() : event);
}

void TextBox::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    keyReleased(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}
