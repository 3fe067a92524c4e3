/*
 * Asks the desktop to open a bare mailto: address, which starts an empty message, and falls back
 * to a log entry and a message box when that fails.
 */
#include "ui/basLocalEmail.h"

#include "app/basErrorHandler.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "platform/system/shell.h"

#include <QUrl>

namespace basLocalEmail {

void OpenLocalEmail(const QString &procedure)
{
    if (Shell::openUrl(QUrl(QStringLiteral("mailto:"))))
        return;
    // Not a fault of the program: the user is told what to do, in words.
    const QString said = QStringLiteral("No e-mail program is set up on this computer, so Local Email cannot open a "
                                        "new message.");
    // The log gets only the sentence saying what happened; the advice on installing a mail program
    // is added for the box alone.
    basErrorHandler::WriteErrorLog(ErrNo::CannotCreateObject, said, procedure, 0);
    MsgBox(said + QStringLiteral("\r\n\r\nInstall a mail program (Thunderbird or Evolution, for example) and make "
                                 "it the desktop's default for e-mail, then choose Local Email again.\r\nTegwell's "
                                 "own Send Email window mails through your mail server without one."),
           MsgBoxStyle::vbExclamation, QStringLiteral("No e-mail program"));
}

} // namespace basLocalEmail
