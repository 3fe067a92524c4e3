#pragma once

#include "platform/richtext/RichTextBox.h"

#include <QStringList>

// The paragraph format a user sees on a line: alignment, indents, bullet
// and tab stops, read at the line's start.
inline QString paragraphLookAt(RichTextBox *box, int position)
{
    box->setSelStart(position);
    box->setSelLength(0);
    QStringList tabs;
    for (int i = 0; i < box->SelTabCount().value_or(0); ++i)
        tabs << QString::number(box->SelTabs(i).value_or(-1));
    return QStringLiteral("align %1 indent %2/%3/%4 bullet %5 tabs %6")
        .arg(box->SelAlignment().value_or(-1))
        .arg(box->SelIndent().value_or(-1))
        .arg(box->SelHangingIndent().value_or(-1))
        .arg(box->SelRightIndent().value_or(-1))
        .arg(box->SelBullet().value_or(false) ? 1 : 0)
        .arg(tabs.join(QLatin1Char(',')));
}

// Each line of the text with its look.
inline QStringList paragraphLooks(RichTextBox *box)
{
    QStringList looks;
    const QString text = box->Text();
    int start = 0;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        looks << line + QStringLiteral(" | ") + paragraphLookAt(box, start);
        start += int(line.size()) + 2;
    }
    box->setSelStart(0);
    return looks;
}

// The look of the line that holds `text`, or an empty text without one.
inline QString paragraphLookOf(RichTextBox *box, const QString &text)
{
    const int at = int(box->Text().indexOf(text));
    return at < 0 ? QString() : paragraphLookAt(box, at);
}
