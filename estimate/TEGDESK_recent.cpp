// The recent-files list of the File menu.
#include "estimate/TEGDESK.h"

#include "app/globals.h"

void TEGDESK::AddToRecentFileList(const QString &FileName) { Q_UNUSED(FileName) }
void TEGDESK::GetRecent() {}
void TEGDESK::ShowRecent() {}
void TEGDESK::SaveRecent() {}
QString TEGDESK::RecentIniPath() const { return gMyPath + QStringLiteral("/Recent.ini"); }
QString TEGDESK::RecentFullPath(const QString &path) const { return path; }
void TEGDESK::mnuRecentFiles_Click(int Index) { Q_UNUSED(Index) }
