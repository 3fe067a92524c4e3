#pragma once

#include <QApplication>

// The program's application object. Every event of the GUI thread is
// marked as on its way (so that a window is never deleted under its own
// event or under a wait that code under an event runs), and a deletion of a
// window that Qt asks for meanwhile waits as well; events of other threads
// (Qt's network thread among them) pass without touching any of it. A failure
// that still escapes an event handler ends there: it is written to
// error.log, shown once in the program's error box, and the program runs
// on, so that unsaved work can still be saved: the busy pointer goes, and
// with no window left on screen the estimate window comes back. A failure on
// another thread is written down there and shown by the GUI thread. No text
// box pastes a clipboard that holds nothing (see PasteGuard).
class TegwellApplication : public QApplication {
    Q_OBJECT
public:
    TegwellApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // The last resort itself, for a failure caught outside an event.
    static void reportEscaped(const QString &where, int number, const QString &description);
};
