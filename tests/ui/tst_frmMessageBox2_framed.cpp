// The mail's result box under a real window manager: a caption and a fixed
// border, nothing in its title bar to minimise, maximise or close it by.
#include "ui/frmMessageBox2.h"
#include "support/AppMain.h"

#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "support/WindowHints.h"
#include "support/WindowManagerSync.h"

#include <QPointer>
#include <QtTest>

class tst_frmMessageBox2_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { Forms::unloadAll(); }
    void titleBarOffersOnlyAMove();

private:
    WindowManagerSync::Openbox m_windowManager;
};

void tst_frmMessageBox2_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
}

void tst_frmMessageBox2_framed::cleanupTestCase()
{
    m_windowManager.stop();
}

namespace {

// What the window manager was told and what it allows. Openbox offers
// minimise and close to every window it frames, whatever it is told; a
// fixed size is what takes its maximise and resize away.
QStringList frameFaults(frmMessageBox2 *w)
{
    QStringList faults;
    if (!QTest::qWaitFor([&] { return !WindowHints::allowedActions(w).isEmpty(); }, 60000))
        return {QStringLiteral("never framed")};
    if (!WindowManagerSync::settled(w))
        faults << QStringLiteral("never settled");
    const std::optional<quint32> functions = WindowHints::motifFunctions(w);
    const quint32 buttons = WindowHints::kMinimise | WindowHints::kMaximise | WindowHints::kClose;
    if (!functions || (*functions & buttons))
        faults << QStringLiteral("told functions %1").arg(functions ? QString::number(*functions) : QStringLiteral("all"));
    for (const QString &action : WindowHints::allowedActions(w))
        if (action.startsWith(QLatin1String("MAXIMIZE")) || action == QLatin1String("RESIZE"))
            faults << QStringLiteral("allowed ") + action;
    if (w->minimumSize() != w->maximumSize())
        faults << QStringLiteral("not a fixed size");
    return faults;
}

} // namespace

// As the e-mail window shows it: once per recipient while it sends (made
// topmost on the way), then unloaded and shown again with every result.
void tst_frmMessageBox2_framed::titleBarOffersOnlyAMove()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    gStatusMessageText = QStringLiteral("a@b.com: Sent");
    auto *w = Forms::get<frmMessageBox2>();
    w->Reload(false);
    QStringList faults = frameFaults(w);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("Processing: ") + faults.join(QStringLiteral(", "))));
    Forms::unload(w);
    gStatusMessageText = QStringLiteral("a@b.com: Sent\r\nc@d.com: Sent\r\ne@f.com: Failed");
    w = Forms::get<frmMessageBox2>();
    w->FinalMessage();
    QCOMPARE(w->windowTitle(), QStringLiteral("Process finished"));
    faults = frameFaults(w);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("Process finished: ") + faults.join(QStringLiteral(", "))));
    // OK is the way out.
    QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    QPointer<frmMessageBox2> gone(w);
    QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 60000);
}

TEGWELL_TEST_MAIN(tst_frmMessageBox2_framed)
#include "tst_frmMessageBox2_framed.moc"
