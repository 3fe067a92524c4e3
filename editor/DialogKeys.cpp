#include "editor/DialogKeys.h"

#include "platform/controls/ClikpadButton.h"
#include "platform/controls/keys.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace DialogKeys {

void NumbersOnly(int &KeyAscii, const QLineEdit *box)
{
    // Ctrl with a letter (select all, copy, paste) is no typed character.
    if (keys::isShortcut(KeyAscii))
        return;
    if (KeyAscii == '.') {
        // A typed key replaces the selection: only what stays outside it counts.
        QString kept = box->text();
        if (box->hasSelectedText())
            kept.remove(box->selectionStart(), box->selectedText().size());
        if (kept.contains(u'.'))
            KeyAscii = 0;
        return;
    }
    if (KeyAscii == '-' || KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9'))
        return;
    KeyAscii = 0;
    MsgBox(QStringLiteral("Numbers only!"), MsgBoxStyle::vbInformation, QStringLiteral("Enter a number"));
}

bool LeavingWithin(const QWidget *window)
{
    const QWidget *now = QApplication::focusWidget();
    return window->isVisible() && now && now->window() == window;
}

double Value(const QString &text)
{
    try {
        return Val(text);
    } catch (const AppError &) {
        // A pasted number too large to hold passes no range check.
        return qQNaN();
    }
}

ClikpadButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setToolTipText(tip);
    b->setAutoDefault(false);
    return b;
}

} // namespace DialogKeys
