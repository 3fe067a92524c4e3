/*
 * Refuses edits with characters the code page cannot hold and tells the user which one it was. The
 * line edit calls validate as its text changes; on Invalid it undoes the edit and signals
 * inputRejected, and rejected then takes the character validate left in m_refused and shows the
 * tip.
 */
#include "platform/controls/CodePageGuard.h"

#include "platform/controls/BoxTip.h"
#include "platform/runtime/codepage.h"

#include <QLineEdit>
#include <QTimer>
#include <utility>

CodePageGuard::CodePageGuard(QLineEdit *edit, QWidget *tipAt) : QValidator(edit), m_tipAt(tipAt), m_edit(edit)
{
    connect(edit, &QLineEdit::inputRejected, this, &CodePageGuard::rejected);
}

void CodePageGuard::attach(QLineEdit *edit, QWidget *tipAt)
{
    if (qobject_cast<const CodePageGuard *>(edit->validator()))
        return;
    edit->setValidator(new CodePageGuard(edit, tipAt));
}

void CodePageGuard::detach(QLineEdit *edit)
{
    auto *guard = qobject_cast<const CodePageGuard *>(edit->validator());
    if (!guard)
        return;
    edit->setValidator(nullptr);
    delete guard;
}

QValidator::State CodePageGuard::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    m_refused = codepage::firstUnrepresentable(input);
    return m_refused.isEmpty() ? Acceptable : Invalid;
}

void CodePageGuard::rejected()
{
    const QString refused = std::exchange(m_refused, QString());
    // Empty when the line edit rejected the input for another reason, such as its maximum length.
    if (refused.isEmpty())
        return;
    // Told once the edit is undone, which follows this signal. A text set by
    // code is rejected too but kept as it is: that is no refusal to tell.
    QTimer::singleShot(0, this, [this, refused] {
        // The guard is the timer's context, so the call is dropped if detach deletes it first;
        // m_tipAt is null once its control is gone.
        if (m_tipAt && codepage::isRepresentable(m_edit->text()))
            showTip(m_tipAt, refused);
    });
}

QString CodePageGuard::tip(const QString &character)
{
    return QStringLiteral("This box cannot hold \"%1\": its text is saved in a file that takes "
                          "Western European letters only.")
        .arg(character);
}

void CodePageGuard::showTip(QWidget *at, const QString &character)
{
    BoxTip::show(at, tip(character));
}
