/*
 * Lets a save write its own changes without losing those another writer made to the same file.
 * versionRead identifies the bytes the window's read was based on, merged combines the rows, and
 * SaveOverAnswer remembers a Yes so the same clash is not asked about twice.
 */
#include "estimate/RowsChangedElsewhere.h"

#include "app/cInifile.h"
#include "platform/files/IniEncoding.h"
#include "platform/files/ProfileTransaction.h"
#include "platform/files/privateprofile.h"

#include <algorithm>


namespace RowsChangedElsewhere {

EncodedFile::Version versionRead(const QString &path)
{
    ProfileTransaction::Text *text = ProfileTransaction::pending(path);
    if (!text)
        return EncodedFile::versionOf(path);
    // The names are not wanted; the call is made for its side effect of loading the text.
    if (!text->loaded)
        privateprofile::GetPrivateProfileSectionNames(2, path);
    if (!text->existed) {
        EncodedFile::Version missing;
        missing.known = true;
        return missing;
    }
    if (!text->readable)
        return EncodedFile::versionOf(path);
    // The engine's text is the file's bytes less their mark (UTF-16: as
    // UTF-8), and gives them back whole.
    const QByteArray bytes = IniEncoding::toFile(text->encoding, text->original);
    return EncodedFile::versionOf(path, &bytes);
}

QStringList merged(const QStringList &base, const QStringList &mine, const QStringList &theirs, bool &clash)
{
    clash = false;
    // Both sides making the same change is no clash.
    if (mine == base || mine == theirs)
        return theirs;
    if (theirs == base)
        return mine;
    clash = true;
    QStringList out = theirs;
    // Base a,b with mine a,x and theirs c,b gives c,x. Where both changed one field, mine wins,
    // which is why clash is set for the caller to ask first.
    for (qsizetype i = 0; i < mine.size(); ++i) {
        if (i >= out.size())
            out.append(mine[i]);
        else if (mine[i] != base.value(i))
            out[i] = mine[i];
    }
    return out;
}

bool askToSaveOver(const QString &path, const QString &what, const QStringList &rows)
{
    return EncodedFile::mayWriteOverChange(
        path, what + QStringLiteral(" was read"),
        QStringLiteral(", and what you changed in %1 was changed there too. Yes writes your changes over those and "
                       "keeps the file's other changes.")
            .arg(cInifile::FewNamed(rows)),
        what);
}

bool SaveOverAnswer::needed(const QString &path, const QStringList &clashes) const
{
    if (clashes.isEmpty())
        return false;
    if (!m_file || EncodedFile::changedSince(path, *m_file))
        return true;
    // An earlier Yes covers only the rows it named, so one new row brings the question back.
    return std::any_of(clashes.begin(), clashes.end(), [&](const QString &row) { return !m_rows.contains(row); });
}

bool SaveOverAnswer::ask(const QString &path, const EncodedFile::Version &version, const QString &what,
                         const QStringList &rows)
{
    EncodedFile::Version asked = version;
    // The version is taken before the question shows, so a change that lands while it is open is
    // not covered by the Yes.
    EncodedFile::changedSince(path, version, &asked);
    if (!askToSaveOver(path, what, rows))
        return false;
    m_file = asked;
    m_rows = rows;
    return true;
}

} // namespace RowsChangedElsewhere
