/*
 * Carries out HtmlHelp-style calls with the program's own help window and pop-ups. HtmlHelp()
 * either notes the call in the active recorder or passes it to show(), which picks the action by
 * command. Commands that need the window first open the archive through windowFor() and set the
 * owner, then move to a page, a list or a search. Closing everything needs no file, and a text
 * pop-up can do without the window. The result is a handle or pop-up number, or 0 when nothing was
 * shown or all was closed.
 */
#include "platform/help/helpviewer.h"

#include "platform/help/HelpWindow.h"
#include "platform/help/helppopup.h"
#include "platform/system/msgbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QWindow>

namespace {
RecordingHelpViewer *g_recorder = nullptr;

struct FileText {
    QString file;
    QString inner; // after "::/"
};

// Splits "a.chm::/b.html>main" into file "a.chm" and inner path "b.html"; what follows ">" is
// dropped. Without "::" the inner path stays empty.
FileText splitFileText(const QString &text)
{
    FileText out;
    QString rest = text.section(u'>', 0, 0);
    const qsizetype inner = rest.indexOf(QStringLiteral("::"));
    out.file = inner < 0 ? rest : rest.left(inner);
    if (inner >= 0) out.inner = rest.mid(inner + 2);
    while (out.inner.startsWith(u'/')) out.inner.remove(0, 1);
    return out;
}

void warn(const QString &text)
{
    MsgBox(text, MsgBoxStyle::vbExclamation, QStringLiteral("Tegwell Help"));
}

// Warns the user itself when the archive cannot be opened, so a caller only has to stop on null.
HelpWindow *windowFor(const QString &file)
{
    HelpWindow *w = HelpWindow::instance();
    QString reason;
    if (!w->openFile(file, &reason)) {
        warn(QStringLiteral("The help file %1 cannot be shown: %2.").arg(file, reason));
        return nullptr;
    }
    return w;
}

// Pop-up files hold ".topic <number>" lines, each followed by its text.
QString popupText(const QByteArray &body, int id)
{
    QStringList lines = QString::fromUtf8(body).split(u'\n');
    QStringList found;
    bool inTopic = false;
    for (QString line : lines) {
        line.remove(u'\r');
        if (line.startsWith(QStringLiteral(".topic"))) {
            // The next topic line ends the wanted text, so of two topics with the same number the
            // first one counts.
            if (inTopic) break;
            inTopic = line.mid(6).trimmed().section(u' ', 0, 0).toInt() == id;
            continue;
        }
        if (inTopic) found.append(line);
    }
    return found.join(u'\n').trimmed();
}

// Tries the keywords in order and stops at the first that has a page, then falls back to the
// address, the message and the index, in that order. A message returns 0, since no page was shown,
// and keeps the index from being tried.
quint32 lookup(HelpWindow *w, const HelpLookup &req)
{
    for (const QString &keyword : req.keywords.split(u';', Qt::SkipEmptyParts)) {
        const QList<int> pages = w->archive().lookupKeyword(keyword);
        if (!pages.isEmpty()) {
            w->showPage(w->archive().pages[pages.first()].path);
            return w->handle();
        }
    }
    if (req.url && w->showPage(*req.url)) return w->handle();
    if (req.msgText) {
        MsgBox(*req.msgText, MsgBoxStyle::vbOKOnly, req.msgTitle.value_or(QStringLiteral("Tegwell Help")));
        return 0;
    }
    if (req.indexOnFail) {
        w->showIndex(req.keywords.section(u';', 0, 0).trimmed());
        return w->handle();
    }
    return 0;
}

quint32 popup(const std::optional<QString> &file, const HelpPopupRequest &req)
{
    QString text = req.text.value_or(QString());
    if (file) {
        const FileText ft = splitFileText(*file);
        // Asks for an existing window only, so that a pop-up does not bring up the help window.
        HelpWindow *w = HelpWindow::instance(false);
        QString reason;
        // Must live as long as the pointer below, which may point into it.
        std::optional<HelpArchive> own;
        const HelpArchive *archive = nullptr;
        // The archive already loaded is used again when it is the same file by absolute path.
        if (w && w->fileName() == QFileInfo(ft.file).absoluteFilePath()) {
            archive = &w->archive();
        } else if ((own = HelpArchive::load(ft.file, &reason))) {
            archive = &*own;
        } else {
            warn(QStringLiteral("The help file %1 cannot be shown: %2.").arg(ft.file, reason));
            return 0;
        }
        const int page = archive->pageOfPath(ft.inner);
        // A named file takes precedence: its text replaces the one in the request, even when the
        // page is not found.
        text = page < 0 ? QString() : popupText(archive->pages[page].body, req.idString);
    }
    if (text.isEmpty()) return 0;
    static quint32 popups = 0x5000;
    HelpPopup::popUp(text, req.pt, req.foreground, req.background, req.font);
    // A running number for the pop-up, 0x5001 for the first, not the handle of a window.
    return ++popups;
}

// An owner keeps the help window in front of it. A window manager stacks a
// window above another only for a window of a dialog's kind, told as it is
// shown: a window shown for another owner is shown afresh.
void setOwner(HelpWindow *w, QWidget *owner)
{
    // Null when there is no owner or its window has no native window yet; the help window is then
    // an ordinary one.
    QWindow *behind = owner ? owner->window()->windowHandle() : nullptr;
    const Qt::WindowType kind = behind ? Qt::Dialog : Qt::Window;
    // Makes Qt create the native window, without which windowHandle() would be null on the next
    // line.
    w->winId();
    if (w->windowHandle()->transientParent() == behind && w->windowType() == kind) return;
    // Remembered before hiding, so a window that was not visible is not brought up here.
    const bool shown = w->isVisible();
    if (shown) w->hide();
    if (w->windowType() != kind)
        w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | kind | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Changing the flags can replace the native window, so one is made sure of again before the
    // owner is set on it.
    w->winId();
    w->windowHandle()->setTransientParent(behind);
    if (shown) w->show();
}

quint32 show(QWidget *owner, const std::optional<QString> &fileText, int command, const HelpData &data)
{
    // Handled before the file is looked at, because this command may come without one.
    if (command == HelpCommand::CloseAll) {
        HelpPopup::closeCurrent();
        HelpWindow::closeAll();
        return 0;
    }
    if (command == HelpCommand::DisplayTextPopup) {
        const auto *req = std::get_if<HelpPopupRequest>(&data);
        return req ? popup(fileText, *req) : 0;
    }
    if (!fileText) return 0;
    const FileText ft = splitFileText(*fileText);
    HelpWindow *w = windowFor(ft.file);
    if (!w) return 0;
    setOwner(w, owner);
    switch (command) {
    case HelpCommand::DisplayTopic: {
        const QString *path = std::get_if<QString>(&data);
        // A path in the data wins over the one written after "::" in the file text.
        const QString wanted = path && !path->isEmpty() ? *path : ft.inner;
        if (!w->showPage(wanted)) w->showPage(QString());
        return w->handle();
    }
    case HelpCommand::DisplayToc: w->showContents(); return w->handle();
    case HelpCommand::DisplayIndex: w->showIndex(); return w->handle();
    case HelpCommand::DisplaySearch: {
        const auto *q = std::get_if<HelpFtsQuery>(&data);
        w->showSearch(q ? q->searchQuery : QString());
        return w->handle();
    }
    case HelpCommand::HelpContext: {
        // Data of another type gives null, which counts as a missing topic and is reported as
        // number 0.
        const auto *n = std::get_if<quint32>(&data);
        if (n && w->showTopic(*n)) return w->handle();
        warn(QStringLiteral("Help topic %1 is not in the help file.").arg(n ? *n : 0));
        return 0;
    }
    case HelpCommand::KeywordLookup:
    case HelpCommand::ALinkLookup: {
        const auto *req = std::get_if<HelpLookup>(&data);
        return req ? lookup(w, *req) : 0;
    }
    default: return 0;
    }
}
} // namespace

quint32 HelpViewer::HtmlHelp(QWidget *owner, const std::optional<QString> &file, int command, const HelpData &data)
{
    // With a recorder active nothing is shown. The call is stored as it came, and the recorder's
    // handle stands in for a real result.
    if (g_recorder) {
        g_recorder->m_calls.append({owner, file, command, data});
        return command == HelpCommand::CloseAll ? 0 : g_recorder->m_handle;
    }
    return show(owner, file, command, data);
}

void HelpViewer::OpenBoxHelpHere()
{
    setMsgBoxHelpOpener([](const QString &file, int context) {
        // The topic belongs to the window the box speaks for: the window
        // manager keeps it in front of that window, also once the box is
        // answered and the window has the focus again.
        QWidget *box = QApplication::activeModalWidget();
        // A box without a parent becomes the owner itself; with no modal window the owner is null.
        QWidget *owner = box && box->parentWidget() ? box->parentWidget()->window() : box;
        HtmlHelp(owner, file, HelpCommand::HelpContext, quint32(context));
    });
}

// Recorders nest: the newest takes the calls and its end brings back the one before, so they must
// be destroyed in reverse order.
RecordingHelpViewer::RecordingHelpViewer(quint32 handle) : m_handle(handle), m_previous(g_recorder)
{
    g_recorder = this;
}

RecordingHelpViewer::~RecordingHelpViewer()
{
    g_recorder = m_previous;
}
