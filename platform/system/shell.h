#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Opens web addresses and files with the desktop's own handler; never
// through a command line, so no part of an address can become a command.
namespace Shell {

// True when the desktop accepted the request.
bool openUrl(const QUrl &url);
bool openFile(const QString &path);

// Records what was asked instead of opening it, for as long as it lives.
class RecordingShell {
public:
    explicit RecordingShell(bool answer = true);
    ~RecordingShell();
    RecordingShell(const RecordingShell &) = delete;
    RecordingShell &operator=(const RecordingShell &) = delete;

    const QList<QUrl> &opened() const { return m_opened; }
    void setAnswer(bool answer) { m_answer = answer; }

private:
    friend bool openUrl(const QUrl &);
    QList<QUrl> m_opened;
    bool m_answer;
    RecordingShell *m_previous;
};

} // namespace Shell
