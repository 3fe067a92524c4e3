#include "app/TegwellApplication.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/controls/DeferredIconStyle.h"
#include "platform/controls/PasteGuard.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/files/RegularFile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/NestedWait.h"
#include "platform/system/msgbox.h"

#include <QMetaObject>


namespace {

// The runtime's number for a failure that is none of its own.
constexpr int kInternalError = 51;

// The window and the control the event was meant for, as the error box
// names a place; a menu counts as part of the window that holds it.
QString placeOf(const QObject *receiver)
{
    if (!receiver)
        return QStringLiteral("Application");
    QString name = receiver->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(receiver->metaObject()->className());
    const QObject *window = nullptr;
    for (const QObject *o = receiver->parent(); o; o = o->parent())
        if (o->isWidgetType() && !o->objectName().isEmpty())
            window = o;
    return window ? window->objectName() + QLatin1Char('.') + name : name;
}

// What the handler that failed left undone. A failure between hiding one
// window and showing the next would leave the program running with nothing
// on screen, the estimate and its unsaved job out of reach: the estimate
// window comes back.
void afterEscape()
{
    // The busy pointer of the work that failed goes with it.
    setScreenMousePointer(0);
    QWidget *desk = Forms::find(QStringLiteral("TEGDESK"));
    if (gStartingUp || !desk || desk->isVisible())
        return;
    for (const QPointer<QWidget> &w : Forms::loaded())
        if (w && w->isVisible())
            return;
    desk->show();
    desk->raise();
    desk->activateWindow();
}

// The error box of a failure that escaped, on the GUI thread. A failure
// while the box is up (its own painting, a timer) is written down but not
// shown again over it.
void showEscaped(const QString &where, int number, const QString &description)
{
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    try {
        basErrorHandler::ShowErrorBox(where, QString::number(number), description);
    } catch (const std::exception &) {
        // The box itself failed: the line in error.log stays.
    }
    showing = false;
}

// A data file that is a pipe, a folder or a device, refused unopened. A
// file opened on another thread (the error log) is told by the GUI thread.
void tellRefusedFile(const QString &message)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) // the run is over: no box can show
        return;
    const auto tell = [message] { MsgBox(message, MsgBoxStyle::vbExclamation); };
    if (NestedWait::onGuiThread())
        tell();
    else
        QMetaObject::invokeMethod(app, tell, Qt::QueuedConnection);
}

} // namespace

TegwellApplication::TegwellApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    DeferredIconStyle::install();
    PasteGuard::install();
    RegularFile::setTeller(tellRefusedFile);
}

bool TegwellApplication::notify(QObject *receiver, QEvent *event)
{
    // Every thread with an event loop delivers through here (Qt's network
    // thread, its host lookups): only the GUI thread's events touch the
    // windows' marks and the windows.
    const bool guiThread = NestedWait::onGuiThread();
    // A window whose deletion Qt asks for (deleteLater, a close of a window
    // that deletes itself on close) while code may still run for it goes
    // once that code has returned.
    if (guiThread && event->type() == QEvent::DeferredDelete && Forms::holdDeletion(receiver))
        return true;
    const Forms::Delivery delivery(receiver);
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError &e) {
        if (guiThread)
            afterEscape();
        reportEscaped(placeOf(receiver), e.number(), e.description());
    } catch (const std::exception &e) {
        if (guiThread)
            afterEscape();
        reportEscaped(placeOf(receiver), kInternalError, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void TegwellApplication::reportEscaped(const QString &where, int number, const QString &description)
{
    basErrorHandler::WriteErrorLog(number, description, where, 0);
    if (NestedWait::onGuiThread()) {
        showEscaped(where, number, description);
        return;
    }
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [where, number, description] { showEscaped(where, number, description); },
                                  Qt::QueuedConnection);
}
