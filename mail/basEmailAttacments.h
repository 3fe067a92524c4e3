#pragma once

#include <QString>

class QWidget;
class frmMain;

// Mailing the open document, and the openers of the e-mail window.
namespace basEmailAttacments {

// Saves the writer's document under "Emailed Documents" and opens the
// e-mail window with it attached and the customer in To.
void EmailCurrentDocument();
// The path unchanged when no file has it, else the first free
// "name[n].ext"; the marker goes before the file name's last ".".
QString GetUniqueFileName(const QString &path);
// A typed part of a document's name with every character that could make
// a path, or that no file name may hold, turned into "_".
QString SafeNamePart(const QString &typed);
// "Emailed Documents" under the root folder.
QString EmailedDocumentsFolder();

// Opens the e-mail window for an opener ("Tegdesk", "frmPhone",
// "frmRichText"), with recipient in To unless it is null; null when the
// window refused to open.
frmMain *OpenEmailWindow(const QString &caller, const QString &recipient, QWidget *owner = nullptr);
// Gives the address book and the document writer their e-mail commands.
void InstallEmailOpeners();

} // namespace basEmailAttacments

using basEmailAttacments::EmailCurrentDocument;
using basEmailAttacments::GetUniqueFileName;
