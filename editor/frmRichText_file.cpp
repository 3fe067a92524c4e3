// Saving the writer's document to a file of the user's choosing.
#include "editor/frmRichText.h"

#include "platform/files/EncodedFile.h"
#include "app/App.h"
#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "options/basAutoBackUp.h"
#include "platform/files/RegularFile.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/savefile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfModel.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"

#include <QDir>

namespace {
void copyLibraryToFlash()
{
    try {
        if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
            SaveDataFileToFlash(QStringLiteral("Paragraphs.rtf"));
    } catch (const AppError &) {
        // The copy reports its own failures.
    }
}

void notSaved(const AppError &e)
{
    const QString text = e.number() == ErrNo::PathFileAccess
                             ? QStringLiteral("This document is Read-Only and cannot be modified.")
                             : QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" - ")
                                   + e.description();
    MsgBox(text, MsgBoxStyle::vbCritical, QStringLiteral("File not saved!"));
}
} // namespace

bool frmRichText::SaveCurrentFile()
{
    if (gEditorFileName.isEmpty() || gEditorFileName == QLatin1String("Untitled"))
        return SaveFileAs();
    MsgBox(gEditorFileName, MsgBoxStyle::vbOKOnly, App::Title());
    const bool rich = gEditorFileName.right(3).toLower() == QLatin1String("rtf");
    // A text file is written in its own encoding: in the code page a letter
    // it cannot hold would be written as "?" (pictures are left out of it).
    const QString text = myrtf1->Text().remove(QChar(rtf::kPictureChar));
    const TextEncoding::Kind kind = m_textFileRead.kind;
    const QString letter =
        rich || TextEncoding::holds(text, kind) ? QString() : codepage::firstUnrepresentable(text);
    if (!letter.isEmpty()) {
        MsgBox(QStringLiteral("This document holds \"%1\", which a text file cannot hold.\r\n"
                              "Save it as a rich-text file (.rtf) to keep it.")
                   .arg(letter),
               MsgBoxStyle::vbCritical, QStringLiteral("File not saved!"));
        return false;
    }
    if (!rich && !textFileMayBeWritten())
        return false;
    const QString path = gEditorFileName;
    EncodedFile::Rewrite written;
    try {
        // Last: another program's change since the file was opened is asked
        // about. Rich text is its own bytes whatever the kind; text is
        // written in the kind and line end Yes chose.
        written = EncodedFile::rewrite(
            path, m_openedFileVersion, rich ? TextEncoding::Kind::CodePage : kind, rich ? QString() : text,
            QStringLiteral("the document"),
            [&](const EncodedFile::Target &target) -> std::optional<QByteArray> {
                if (rich)
                    return myrtf1->TextRTFBytes();
                return EncodedFile::bytesOf(target.ended(text), target.kind);
            },
            [&](const QByteArray &bytes) {
                savefile::saveDocumentOrRaise(path, bytes);
                return true;
            });
    } catch (const AppError &e) {
        notSaved(e);
        return false;
    }
    if (!written.written)
        return false;
    m_openedFileVersion = written.version;
    // Written whole now, in the order it shows in.
    if (!rich)
        m_textFileRead.kind = written.target.kind;
    m_textFileRead.sure = m_textFileRead.clean = true;
    copyLibraryToFlash();
    myrtf1->setDataChanged(false);
    myrtf1->setFocus();
    return true;
}

// A text file whose bytes did not all read as text, or whose byte order
// they did not tell, is written over only on the user's word.
bool frmRichText::textFileMayBeWritten()
{
    QString said;
    if (!m_textFileRead.sure)
        said = EncodedFile::doubtBeforeWrite(m_textFileRead.kind, QStringLiteral("it"));
    else if (!m_textFileRead.clean)
        said = QStringLiteral("It holds bytes that are no %1 text; saving writes each as the sign \uFFFD.")
                   .arg(TextEncoding::name(m_textFileRead.kind));
    if (said.isEmpty())
        return true;
    const MsgBoxResult answer =
        MsgBox(QStringLiteral("The text file \"%1\" cannot be saved whole. %2\r\n\r\nSave it anyway?")
                   .arg(QDir::toNativeSeparators(gEditorFileName), said),
               MsgBoxStyle::vbYesNo | MsgBoxStyle::vbExclamation | MsgBoxStyle::vbDefaultButton2, App::Title());
    return answer == MsgBoxResult::Yes;
}

bool frmRichText::SaveFileAs()
{
    std::optional<Dialogs::FileAnswer> answer;
    try {
        Dialogs::FileRequest request;
        request.save = true;
        request.owner = this;
        request.title = QStringLiteral("Select a rtf File to save");
        request.initDir = QDir::currentPath();
        request.filter = QStringLiteral("Rtf Files (*.rtf)|*.rtf|rtf Files (*.rtf)|*.*");
        request.filterIndex = 1;
        answer = Dialogs::getFile(request);
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("saveas ") + QString::number(e.number()) + QLatin1Char(' ') + e.description(),
               MsgBoxStyle::vbOKOnly, App::Title());
        return false;
    }
    if (!answer)
        return false;
    QString name = answer->path;
    name = name.left(name.indexOf(QChar(0)) < 0 ? name.size() : name.indexOf(QChar(0))).trimmed();
    return FileSave(name);
}

bool frmRichText::FileSave(QString &FileName)
{
    if (!FileName.endsWith(QLatin1String(".rtf")))
        FileName += QStringLiteral(".rtf");
    // The ending added may name a pipe or a folder, which is no read-only file.
    if (RegularFile::isSpecial(FileName)) {
        MsgBox(RegularFile::refusal(FileName), MsgBoxStyle::vbCritical, QStringLiteral("File not saved!"));
        return false;
    }
    try {
        myrtf1->SaveFile(FileName, 0);
    } catch (const AppError &e) {
        // A write that failed is said, not passed over, and counts as no save.
        notSaved(e);
        return false;
    }
    copyLibraryToFlash();
    return true;
}
