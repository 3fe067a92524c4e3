/*
 * Hands URLs to the desktop's handler or, while a recorder lives, to its list; files take the same
 * path as local URLs. Invalid URLs are refused before recording, and recorders must end in reverse
 * order.
 */
#include "platform/system/shell.h"

#include <QDesktopServices>

namespace Shell {

namespace {
RecordingShell *g_recorder = nullptr;
}

bool openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (g_recorder) {
        g_recorder->m_opened.append(url);
        return g_recorder->m_answer;
    }
    return QDesktopServices::openUrl(url);
}

bool openFile(const QString &path)
{
    return !path.isEmpty() && openUrl(QUrl::fromLocalFile(path));
}

RecordingShell::RecordingShell(bool answer) : m_answer(answer), m_previous(g_recorder)
{
    g_recorder = this;
}

RecordingShell::~RecordingShell()
{
    g_recorder = m_previous;
}

} // namespace Shell
