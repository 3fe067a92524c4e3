// A day's work in one run: a job opened by Ctrl+O, a measurement changed,
// Ctrl+S, the estimate printed to PDF, the detail costing opened and closed,
// two hundred times over. What a cycle takes is given back by the next, so
// the program's memory stays where the first cycles left it. Each step is
// also run alone; the figures are printed beside their bound.
#include "estimate/DeskFixture.h"
#include "support/AppMain.h"

#include "costing/frmDetailCost.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/FileDialogTyping.h"
#include "support/MemoryUse.h"

#include <QFile>
#include <QScopeGuard>
#include <QtTest>
#include <functional>

#include <malloc.h>

namespace {

QString fixtureText(const QString &name)
{
    QFile f(QStringLiteral(TEGWELL_FIXTURES "/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The offscreen platform's word on each raise of a window, a thousand times
// over, would push the figures past the test's count of messages.
QtMessageHandler g_shown = nullptr;
void quietRaise(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.startsWith(QLatin1String("This plugin does not support")))
        g_shown(type, context, text);
}

// The goal: under 1 KB kept by a cycle or by a step.
constexpr qint64 kBoundPerCycle = 1024;

} // namespace

class tst_TEGDESK_cycleMemoryBenchmark : public QObject {
    Q_OBJECT
private slots:
    void workingCyclesKeepNothing();
};

void tst_TEGDESK_cycleMemoryBenchmark::workingCyclesKeepNothing()
{
    if (heapInUse() == 0)
        QSKIP("the allocator does not count what it gives (a sanitized build)");
    g_shown = qInstallMessageHandler(quietRaise);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(g_shown); });
    DeskFixture fixture;
    for (const auto &file : basNewFileName::DefaultDataFiles())
        basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    Clock::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    // A job priced in detail, with its proposal.
    const QString job = fixture.smallJob(fixtureText(QStringLiteral("documents/proposal.rtf")));
    {
        basRtfRandom::BidRecord r;
        QString quick, documents, costing;
        basRtfRandom::ReadJobFileStrings(job, r, quick, documents, costing);
        r.DetailPricingMode = true;
        basRtfRandom::WriteJobFileStrings(job, r, quick, documents, costing);
    }
    const QByteArray jobBytes = fixture.bytes(QStringLiteral("jobs/Small 2 Short Rd.bid"));
    const QString pdf = fixture.path(QStringLiteral("Estimate.pdf"));
    // "Print to PDF", which asks for its file at each print.
    Printers::setDevice(std::make_shared<PdfPrinterDevice>());
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    ScriptedMessageBoxes boxes;
    // The program's loop runs between the user's commands: the windows
    // paint, and what was unloaded goes.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    const auto open = [&] {
        // The job as it was first saved, so that each cycle's change is its first.
        fixture.write(QStringLiteral("jobs/Small 2 Short Rd.bid"), jobBytes);
        desk->txtLname->setText(QString());
        FileDialogTyping dialog(job);
        QTest::keyClick(desk, Qt::Key_O, Qt::ControlModifier);
        settle();
        return dialog.typed() && desk->txtLname->Text() == QLatin1String("Small");
    };
    const auto change = [&] {
        QTest::mouseClick(desk->OptField, Qt::LeftButton);
        QTest::keyClicks(desk->Txtimes1, "40");
        QTest::keyClick(desk->Txtimes1, Qt::Key_Return);
        QTest::keyClicks(desk->Txtimes2, "36");
        QTest::keyClick(desk->Txtimes2, Qt::Key_Return);
        settle();
        return desk->mIsDirty;
    };
    const auto save = [&] {
        QTest::keyClick(desk, Qt::Key_S, Qt::ControlModifier);
        settle();
        return !desk->mIsDirty;
    };
    const auto print = [&] {
        QFile::remove(pdf);
        // The save's notice has gone; the user is back in the estimate.
        if (!showActive(desk))
            return false;
        FileDialogTyping dialog(pdf);
        QTest::keyClick(desk, Qt::Key_P, Qt::ControlModifier);
        settle();
        return dialog.typed() && QFile::exists(pdf);
    };
    const auto costing = [&] {
        if (!showActive(desk))
            return false;
        QTest::keyClick(desk, Qt::Key_F6);
        auto *w = qobject_cast<frmDetailCost *>(Forms::find(QStringLiteral("frmDetailCost")));
        if (!w || !showActive(w))
            return false;
        // Closed by its title bar's button.
        w->close();
        settle();
        return !w->isVisible() && showActive(desk);
    };
    // A cycle names the step that failed.
    const auto cycle = [&] {
        const QList<std::pair<const char *, std::function<bool()>>> parts{
            {"open", open}, {"change", change}, {"save", save}, {"print", print}, {"costing", costing}};
        for (const auto &[name, run] : parts)
            if (!run()) {
                qWarning("the cycle's %s failed", name);
                return false;
            }
        return true;
    };
    struct Step {
        const char *name;
        std::function<bool()> run;
        int times;
    };
    const QList<Step> steps{{"Ctrl+O open", open, 50},
                            {"open, change, save", [&] { return open() && change() && save(); }, 50},
                            {"save", save, 50},
                            {"print to PDF", print, 50},
                            {"detail costing", costing, 50},
                            {"whole cycle", cycle, 200}};
    QVERIFY(open());
    qint64 cycleGrown = 0;
    for (const Step &step : steps) {
        // The first runs fill what every later one reuses.
        for (int k = 0; k < 10; ++k)
            QVERIFY2(step.run(), step.name);
        const qint64 before = heapInUse();
        for (int k = 0; k < step.times; ++k)
            QVERIFY2(step.run(), step.name);
        const qint64 grown = heapInUse() - before;
        qInfo("%-18s %6lld bytes kept each over %d (bound %lld)", step.name, grown / step.times, step.times,
              kBoundPerCycle);
        cycleGrown = grown / step.times;
    }
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    QVERIFY2(cycleGrown < kBoundPerCycle, qPrintable(QStringLiteral("%1 bytes kept by each cycle").arg(cycleGrown)));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_cycleMemoryBenchmark)
#include "tst_TEGDESK_cycleMemoryBenchmark.moc"
