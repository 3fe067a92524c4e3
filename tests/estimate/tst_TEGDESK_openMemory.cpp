// A day of opening jobs in one run: what an open takes is given back when the
// next job takes its place, so the program's memory stays about where the
// first opens left it.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "platform/controls/TextBox.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/FileDialogTyping.h"
#include "support/MemoryUse.h"

#include <QFile>
#include <QPixmapCache>
#include <QtTest>

#include <malloc.h>

namespace {

QString fixtureText(const QString &name)
{
    QFile f(QStringLiteral(TEGWELL_FIXTURES "/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

class tst_TEGDESK_openMemory : public QObject {
    Q_OBJECT
private slots:
    void hundredOpensKeepNothing();
};

// A job with its proposal opened again and again by Ctrl+O, as a user goes
// from job to job, its name typed into the program's own file dialog; each
// open loads the writer afresh, and builds the dialog anew.
void tst_TEGDESK_openMemory::hundredOpensKeepNothing()
{
    if (heapInUse() == 0)
        QSKIP("the allocator does not count what it gives (a sanitized build)");
    DeskFixture fixture;
    const QString job = fixture.smallJob(fixtureText(QStringLiteral("documents/proposal.rtf")));
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    ScriptedMessageBoxes boxes;
    const auto openJob = [&] {
        desk->txtLname->setText(QString());
        FileDialogTyping dialog(job);
        QTest::keyClick(desk, Qt::Key_O, Qt::ControlModifier);
        // The program's loop runs between the user's commands: the windows
        // paint, and what was unloaded goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return dialog.typed() && desk->txtLname->Text() == QLatin1String("Small");
    };
    // The first opens fill what every later one reuses (fonts, the
    // dictionary, the shared pictures).
    const int cacheLimit = QPixmapCache::cacheLimit();
    for (int k = 0; k < 10; ++k)
        QVERIFY(openJob());
    // The windows' pictures are cached again once the dialog has gone.
    QCOMPARE(QPixmapCache::cacheLimit(), cacheLimit);
    const qint64 before = heapInUse();
    for (int k = 0; k < 100; ++k)
        QVERIFY(openJob());
    const qint64 grown = heapInUse() - before;
    // Each open once kept some 60 KB, then 16 KB (the dialog's drawn icons
    // in the pixmap cache); now less than 1 KB.
    QVERIFY2(grown < 100 * 1024, qPrintable(QStringLiteral("%1 bytes more after 100 opens").arg(grown)));
    QVERIFY(boxes.asked().isEmpty());
}

TEGWELL_TEST_MAIN(tst_TEGDESK_openMemory)
#include "tst_TEGDESK_openMemory.moc"
