/*
 * Turns the document open in the writer into a file and hands it to the e-mail window as an
 * attachment. EmailCurrentDocument runs the steps in order: make the folder, choose a name from
 * the user's title or the estimate's fields, make it unique, save, check the file, then open the
 * window and attach. A failure before the window opens ends the job with that window untouched.
 * OpenEmailWindow is also the entry for the other openers, which reach this code through the
 * callbacks set by InstallEmailOpeners.
 */
#include "mail/basEmailAttacments.h"

#include "app/mBasVistaPaths.h"
#include "addressbook/frmPhone.h"
#include "app/App.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "mail/frmMain.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "ui/msgFrm.h"

#include <QDir>
#include <QFileInfo>

namespace basEmailAttacments {

QString EmailedDocumentsFolder()
{
    return RootFile(QStringLiteral("Emailed Documents"));
}

QString SafeNamePart(const QString &typed)
{
    QString out = typed;
    // Each bad character is replaced one for one, so "A/C: 5" becomes "A_C_ 5". This works on a
    // single part of a name: a whole path would lose its separators.
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return out;
}

QString GetUniqueFileName(const QString &path)
{
    if (!QFileInfo::exists(path))
        return path;
    // The last "." of the name itself: a dot in a folder is no extension.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The marker goes in at this index: "/a.b/Plan.rtf" gives "/a.b/Plan[1].rtf", while
    // "/a.b/Plan", whose last dot lies before the slash, gives "/a.b/Plan[1]". Without a dot or a
    // slash both are -1 and the end is taken.
    const qsizetype at = dot > slash ? dot : path.size();
    for (int n = 1;; ++n) {
        const QString candidate = path.left(at) + QLatin1Char('[') + QString::number(n)
                                  + QLatin1Char(']') + path.mid(at);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

namespace {

// The document's file name in the folder, or empty when the user gave none.
QString documentPath(TEGDESK *estimate)
{
    const QString folder = EmailedDocumentsFolder();
    if (gDocumentType.isEmpty()) {
        const QString title = input_box(
            QStringLiteral("You can add name for this document here:"), 32,
            QStringLiteral("Add a Document Title?"),
            QStringLiteral("Untitled ") + Clock::today().toString(QStringLiteral("MM_dd_yyyy")),
            false, QString(), 0xCCFFFF, 0, 0, 60);
        if (title.isEmpty()) {
            msg_Box(QStringLiteral(" No file name entered, mail cannot be sent without a name")
                        + QStringLiteral("\r\nMail not sent"),
                    48, App::Title(), false, QString(), QString(), QString(), QString(), 0xCCFFFF,
                    0, 0, 60);
            return QString();
        }
        // The title is kept as typed; only the file name gets the cleaned form. While it stays
        // set, another mailing does not ask and names the file from the estimate instead.
        gDocumentType = title;
        return folder + QLatin1Char('/') + SafeNamePart(title) + QStringLiteral(".rtf");
    }
    // Mode 0 names the file by company and job address, any other mode by last name and address:
    // "Acme" and "12 Elm St" give "Acme 12 Elm St", then the document's kind. Without an estimate
    // window both parts are empty.
    const bool byCompany = gSaveByMode == 0;
    const QString a = estimate ? (byCompany ? estimate->txtCompany : estimate->txtLname)->Text()
                               : QString();
    const QString b = estimate ? (byCompany ? estimate->txtJobAddress : estimate->txtAddress)->Text()
                               : QString();
    return folder + QLatin1Char('/') + SafeNamePart(a) + QLatin1Char(' ') + SafeNamePart(b)
           + QLatin1Char(' ') + SafeNamePart(frmRichText::DocumentKindName(gDocumentType))
           + QStringLiteral(".rtf");
}

} // namespace

void EmailCurrentDocument()
{
    auto *writer = qobject_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText")));
    if (!writer)
        return;
    auto *estimate = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    const QString folder = EmailedDocumentsFolder();
    if (!QDir().mkpath(folder)) {
        MsgBox(QStringLiteral("The folder for mailed documents cannot be made:\r\n") + folder,
               MsgBoxStyle::vbExclamation, App::Title());
        return;
    }
    const QString wanted = documentPath(estimate);
    if (wanted.isEmpty())
        return;
    // A second mailing under the same name gets its own file, so the copy attached earlier is not
    // overwritten.
    const QString path = GetUniqueFileName(wanted);
    // Saved before the e-mail window is touched: a document that cannot
    // be written leaves that window as it was.
    try {
        writer->myrtf1->SaveFile(path, 0);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("The document cannot be saved for mailing:\r\n") + path
                   + QStringLiteral("\r\n") + e.description() + QStringLiteral("\r\nMail not sent"),
               MsgBoxStyle::vbExclamation, App::Title());
        return;
    }
    // A save that raised no error is still not taken as proof: the file must exist before a mail
    // is built around it.
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("The document cannot be saved for mailing:\r\n") + path
                   + QStringLiteral("\r\nMail not sent"),
               MsgBoxStyle::vbExclamation, App::Title());
        return;
    }
    // Without an estimate window the recipient is a null string, which leaves To as it stands.
    frmMain *email = OpenEmailWindow(QStringLiteral("frmRichText"),
                                     estimate ? estimate->txtEmail->Text() : QString());
    if (!email)
        return;
    email->txtAttach->setText(QDir::toNativeSeparators(path));
    // AddAttachment takes no arguments, so the box and this field are filled first. The box shows
    // the system's separators; the field keeps the path as it was saved.
    email->mAttachmentName = path;
    email->AddAttachment();
    writer->myrtf1->setSelStart(0);
}

frmMain *OpenEmailWindow(const QString &caller, const QString &recipient, QWidget *owner)
{
    // Set before Load, so the caller's name is already in place while the window is being loaded.
    gEmailCallingForm = caller;
    frmMain *email = frmMain::Load();
    if (!email)
        return nullptr;
    // Null and empty differ here: an empty string that is not null clears To.
    if (!recipient.isNull())
        email->txtTo->setText(recipient);
    Q_UNUSED(owner)
    email->show();
    email->raise();
    email->activateWindow();
    return email;
}

void InstallEmailOpeners()
{
    frmPhone::setEmailHook([](const QString &recipient, QWidget *owner) {
        OpenEmailWindow(QStringLiteral("frmPhone"), recipient, owner);
    });
    frmRichText::setEmailCommand([] { EmailCurrentDocument(); });
}

} // namespace basEmailAttacments
