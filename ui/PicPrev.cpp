/*
 * Copies the dialog's properties into a file request, hooks in the preview callbacks and stores
 * the chosen path and name back. Opening and saving share this one path and differ only in the
 * save flag. The same list of picture kinds serves the filter text and the name test, so a kind
 * added there reaches both.
 */
#include "ui/PicPrev.h"

#include "app/globals.h"
#include "platform/system/dialogs.h"
#include "ui/basPicPrev.h"

#include <QFileInfo>

void PicPrev::ShowOpen() { show(false); }
void PicPrev::ShowSave() { show(true); }

void PicPrev::show(bool save)
{
    Dialogs::FileRequest r;
    r.save = save;
    r.owner = m_hOwner;
    r.title = m_DialogTitle;
    r.initDir = m_InitDir.isEmpty() ? gMyPath : m_InitDir;
    r.fileName = m_FileName;
    r.filter = m_Filter;
    r.filterIndex = m_FilterIndex;
    r.defaultExt = m_DefaultExt;
    if (m_Flags & ShowHelpFlag)
        r.helpText = QStringLiteral("&Help");
    r.prepare = basPicPrev::PicPreviewHookProc;
    r.selectionChanged = basPicPrev::PreviewSelection;
    r.closed = basPicPrev::PreviewClosed;
    const auto chosen = Dialogs::getFile(r);
    // Leaving here keeps the earlier FileName and FileTitle, since both are written only after a
    // choice.
    if (!chosen) {
        if (m_CancelError)
            Dialogs::raiseCancel();
        return;
    }
    m_FileName = chosen->path;
    m_FileTitle = QFileInfo(chosen->path).fileName();
}

namespace {
const char *const kPictureKinds[] = {"bmp", "gif", "ico", "jpeg", "jpg", "png"};
} // namespace

bool PicPrev::IsPictureName(const QString &path)
{
    // Only the part after the last dot counts, in either case: "a.b.PNG" passes, a name without a
    // dot does not.
    const QString suffix = QFileInfo(path).suffix();
    for (const char *kind : kPictureKinds)
        if (suffix.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString PicPrev::PicturesFilter()
{
    const auto &kinds = kPictureKinds;
    QStringList patterns;
    for (const char *kind : kinds)
        patterns << QStringLiteral("*.") + QLatin1String(kind);
    // Six kinds give twelve patterns, from *.bmp to *.PNG, joined by semicolons.
    for (const char *kind : kinds)
        patterns << QStringLiteral("*.") + QString::fromLatin1(kind).toUpper();
    return QStringLiteral("Graphic Files|") + patterns.join(QLatin1Char(';'));
}
