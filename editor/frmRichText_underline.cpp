// Where the caret stands, and writing over underlined blanks.
#include "editor/frmRichText.h"

#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"

#include <QAction>

qint16 frmRichText::GetNuLinesinRTB() const
{
    return static_cast<qint16>(1 + myrtf1->GetLineFromChar(myrtf1->SelStart()));
}

qint32 frmRichText::GetTCursX() const
{
    return myrtf1->CaretPosPixels().x();
}

qint32 frmRichText::GetTCursY() const
{
    return myrtf1->CaretPosPixels().y();
}

void frmRichText::xxmnuUnderlineTyping_Click(bool ticked)
{
    // Switching the mode off also ends underline at the caret.
    if (ticked)
        return;
    try {
        myrtf1->setSelUnderline(false);
    } catch (const AppError &) {
    }
}

void frmRichText::ConfigreUnderline(const QString &Text)
{
    RichTextBox *b = myrtf1;
    const int n = static_cast<int>(Text.size());
    const int c = b->SelStart();
    b->setSelLength(0);
    b->setSelStart(c + 1);
    const int p = b->SelStart();
    bool underlined = false;
    try {
        underlined = p > c && b->SelUnderline().value_or(false);
    } catch (const AppError &) {
    }
    if (underlined) {
        // As many underlined characters as the text is long, no more: a
        // short underlined stretch is replaced, what follows it stays.
        int k = 0;
        while (k < n) {
            b->setSelStart(p + k);
            b->setSelLength(1);
            const QString next = b->SelText();
            if (next.size() != 1 || next == QLatin1String("\r") || next == QLatin1String("\n")
                || !b->SelUnderline().value_or(false))
                break;
            ++k;
        }
        b->setSelStart(p);
        b->setSelLength(k);
        if (k > 0)
            b->setSelText(QString());
        b->setSelStart(c);
        b->setSelUnderline(true);
    } else {
        b->setSelStart(c);
    }
    b->setSelText(Text);
}
