// Qt's print support is in a module beside the core: the start to the
// estimate window does not map it, the first choice of a printer loads it
// and lists the printers as before, and a module missing or damaged gives
// a box where the printer was asked for while the estimate window stays.
#include "app/TegwellApplication.h"
#include "app/modText.h"
#include "platform/controls/forms.h"
#include "platform/files/folders.h"
#include "platform/system/components.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ChildProgram.h"
#include "support/StartInScratch.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class tst_PrintModule : public QObject {
    Q_OBJECT
private slots:
    void startMapsNoPrintSupportAndFirstChoiceOfPrinterLoadsIt();
    void missingOrDamagedModuleIsToldWherePrintingWasAsked_data();
    void missingOrDamagedModuleIsToldWherePrintingWasAsked();
    void printDialogComesFromTheModuleOverItsOwner_data();
    void printDialogComesFromTheModuleOverItsOwner();
};

namespace {

constexpr char kStartRole[] = "start, then choose a printer";

void tell(QTextStream &out, const QString &what, const QStringList &lines)
{
    out << what << '\n';
    for (const QString &line : lines)
        out << line << '\n';
    out << "end" << Qt::endl;
}

// The child's part: the program's start on a data folder of its own up to
// the estimate window shown; what of the print support is mapped then;
// File > Choose Printer... clicked; then what is mapped, the printers the
// chooser lists and the boxes shown, and whether the estimate window stays.
int startThenChoosePrinter()
{
    StartInScratch start(QStringLiteral(TEGWELL_COMPONENTS_DIR));
    QWidget *desk = start.run();
    QTextStream out(stdout);
    tell(out, desk && desk->isVisible() ? QStringLiteral("shown") : QStringLiteral("not shown"),
         StartInScratch::mapped({"PrintSupport", "tegwell_print"}));
    auto *choose = desk ? desk->findChild<QAction *>(QStringLiteral("xxmnuChoosePrinter")) : nullptr;
    if (!choose)
        return 4;
    choose->trigger();
    QWidget *chooser = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPrnSet") && w->isVisible())
            chooser = w;
    QStringList listed;
    if (chooser)
        if (auto *list = chooser->findChild<QListWidget *>())
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
    tell(out, QStringLiteral("chosen"), StartInScratch::mapped({"PrintSupport", "tegwell_print"}));
    tell(out, QStringLiteral("listed"), listed);
    QStringList asked;
    for (const AskedBox &box : start.boxes().asked())
        asked << box.title + QLatin1String(": ") + QString(box.prompt).replace(QLatin1Char('\n'), QLatin1Char(' '));
    tell(out, QStringLiteral("boxes"), asked);
    out << (desk->isVisible() ? "still shown" : "gone") << Qt::endl;
    return 0;
}

// The lines the child prints from what up to its "end".
QStringList section(ChildProgram &child, const QByteArray &what)
{
    if (child.readLine() != what)
        return {QStringLiteral("no %1").arg(QString::fromLatin1(what))};
    QStringList lines;
    for (QByteArray line = child.readLine(); !line.isEmpty() && line != "end"; line = child.readLine())
        lines << QString::fromLatin1(line);
    return lines;
}

} // namespace

// On the old code the core linked Qt's print support: it was mapped at start.
void tst_PrintModule::startMapsNoPrintSupportAndFirstChoiceOfPrinterLoadsIt()
{
    ChildProgram start(QString::fromLatin1(kStartRole), {});
    QCOMPARE(section(start, "shown"), QStringList());
    const QStringList loaded = section(start, "chosen");
    QVERIFY2(loaded.join(QLatin1Char('\n')).contains(QLatin1String("libQt6PrintSupport")), qPrintable(loaded.join(QLatin1Char('\n'))));
    const QStringList listed = section(start, "listed");
    QVERIFY(!listed.isEmpty());
    QCOMPARE(listed.last(), QStringLiteral("Print to PDF"));
    QCOMPARE(section(start, "boxes"), QStringList());
    QCOMPARE(start.readLine(), QByteArray("still shown"));
    QVERIFY(start.finished());
}

void tst_PrintModule::missingOrDamagedModuleIsToldWherePrintingWasAsked_data()
{
    QTest::addColumn<QByteArray>("module");   // what lies where the module should be
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("damaged") << QByteArray("\x7f" "ELF\x02\x01\x01 cut short");
}

// The core is run from a folder of its own, beside which the module is
// missing or damaged; the program's own loader looks for it there.
void tst_PrintModule::missingOrDamagedModuleIsToldWherePrintingWasAsked()
{
    QFETCH(QByteArray, module);
    QTemporaryDir beside;
    const QString core = QCoreApplication::applicationDirPath();
    QString builtCore;
    for (QDir dir(core); builtCore.isEmpty() && !dir.isRoot(); dir.cdUp())
        if (dir.exists(QStringLiteral("libtegwell_core.so")))
            builtCore = dir.filePath(QStringLiteral("libtegwell_core.so"));
    QVERIFY(QFile::copy(builtCore, beside.filePath(QStringLiteral("libtegwell_core.so"))));
    if (!module.isEmpty()) {
        QFile damaged(beside.filePath(QStringLiteral("libtegwell_print.so")));
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(module) == module.size());
    }
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(beside.path()));
    ChildProgram start(QString::fromLatin1(kStartRole), {});
    qunsetenv("LD_LIBRARY_PATH");
    QCOMPARE(section(start, "shown"), QStringList());
    QCOMPARE(section(start, "chosen"), QStringList());
    QCOMPARE(section(start, "listed"), QStringList());
    const QStringList boxes = section(start, "boxes");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith(QLatin1String("Error!: 482 Printing could not be started: ")), qPrintable(boxes.first()));
    QVERIFY2(boxes.first().contains(beside.filePath(QStringLiteral("libtegwell_print.so"))), qPrintable(boxes.first()));
    QCOMPARE(start.readLine(), QByteArray("still shown"));
    QVERIFY(start.finished());
}

void tst_PrintModule::printDialogComesFromTheModuleOverItsOwner_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Print") << true;
    QTest::newRow("Cancel") << false;
}

// The dialog the user answers, loaded with the module: its Cancel gives no
// choice, its Print gives back the pages and copies it was opened on.
void tst_PrintModule::printDialogComesFromTheModuleOverItsOwner()
{
    QFETCH(bool, accept);
    QWidget owner;
    QByteArray shown;
    QWidget *over = nullptr;
    QTimer::singleShot(0, &owner, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        shown = dialog->metaObject()->className();
        over = dialog->parentWidget();
        QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject");
    });
    const auto chosen = Dialogs::choosePrint({&owner, {2, 3, 1, 5, 2}});
    QCOMPARE(shown, QByteArray("QPrintDialog"));
    QCOMPARE(over, &owner);
    QCOMPARE(chosen.has_value(), accept);
    if (accept) {
        QCOMPARE(chosen->fromPage, 2);
        QCOMPARE(chosen->toPage, 3);
        QCOMPARE(chosen->minPage, 1);
        QCOMPARE(chosen->maxPage, 5);
        QCOMPARE(chosen->copies, 2);
    }
}

int main(int argc, char **argv)
{
    if (ChildProgram::role() == QLatin1String(kStartRole)) {
        TegwellApplication app(argc, argv);
        return startThenChoosePrinter();
    }
    TegwellApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_PrintModule t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_PrintModule.moc"
