// Qt's print support is in a module beside the core: the start to the
// estimate window does not map it, the first choice of a printer loads it
// and lists the printers as before, and a module missing or damaged gives
// a box where the printer was asked for while the estimate window and the
// job typed into it stay; put back, the next choice of a printer works.
#include "app/TegwellApplication.h"
#include "app/modText.h"
#include "platform/controls/forms.h"
#include "platform/files/folders.h"
#include "platform/system/components.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ChildOnCore.h"
#include "support/DamagedLibrary.h"
#include "support/StartInScratch.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class tst_PrintModule : public QObject {
    Q_OBJECT
private slots:
    void startMapsNoPrintSupportAndFirstChoiceOfPrinterLoadsIt();
    void damagedModuleIsToldWherePrintingWasAskedThenPutBackWorks();
    void printDialogComesFromTheModuleOverItsOwner_data();
    void printDialogComesFromTheModuleOverItsOwner();
};

namespace {

constexpr char kStartRole[] = "start, then choose a printer";
constexpr char kDamagedRole[] = "start, then choose a printer with the module damaged, then put back";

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

// The printer chooser shown now, if any.
QWidget *shownChooser()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPrnSet") && w->isVisible())
            return w;
    return nullptr;
}

// The child's part: the start, a name typed into the job, then File >
// Print and File > Choose Printer... with the module beside the core
// damaged in each way in turn, and the chooser once more with it put back. It prints the boxes each choice
// gave, what the chooser listed at last, and what became of the job.
int startThenChooseWithDamagedModule(const QString &module, const QString &whole)
{
    QFile source(whole);
    if (!source.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray bytes = source.readAll();
    StartInScratch start(QStringLiteral(TEGWELL_COMPONENTS_DIR));
    QWidget *desk = start.run();
    auto *name = desk ? desk->findChild<QLineEdit *>(QStringLiteral("txtLname")) : nullptr;
    auto *choose = desk ? desk->findChild<QAction *>(QStringLiteral("xxmnuChoosePrinter")) : nullptr;
    auto *print = desk ? desk->findChild<QAction *>(QStringLiteral("xxmnurint")) : nullptr;
    if (!name || !choose || !print)
        return 4;
    QTest::keyClicks(name, QStringLiteral("Whitfield"));
    QTextStream out(stdout);
    qsizetype seen = 0;
    auto told = [&] {
        QStringList prompts;
        for (; seen < start.boxes().asked().size(); ++seen)
            prompts << start.boxes().asked().at(seen).prompt.simplified();
        return QString::number(prompts.size()) + QLatin1String(" box ") + prompts.join(QLatin1String(" | "));
    };
    auto chooseOnce = [&](const QString &what) {
        choose->trigger();
        QString listed = QStringLiteral("nothing listed");
        if (QWidget *chooser = shownChooser()) {
            if (auto *list = chooser->findChild<QListWidget *>(); list && list->count() > 0)
                listed = QStringLiteral("listed ") + list->item(list->count() - 1)->text();
            chooser->close();
        }
        out << what << ": " << listed << "; " << told() << Qt::endl;
    };
    for (const LibraryDamage &damage : libraryDamages()) {
        if (!placeDamaged(module, damage, bytes))
            return 5;
        // File > Print (Ctrl+P).
        print->trigger();
        out << damage.name << ", print: " << told() << Qt::endl;
        chooseOnce(damage.name);
    }
    if (!placeWhole(module, bytes))
        return 6;
    chooseOnce(QStringLiteral("put back"));
    out << "job " << name->text() << (desk->isVisible() ? " still shown" : " gone") << Qt::endl;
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

// The core is run from a folder of its own, beside which the module is
// missing or damaged; the program's own loader looks for it there. On the
// old code a module cut at 1,000, 4,096 or 20,000 bytes ended the program
// with a bus error, and the module put back still failed until a restart.
void tst_PrintModule::damagedModuleIsToldWherePrintingWasAskedThenPutBackWorks()
{
    QTemporaryDir beside;
    QString builtCore;
    for (QDir dir(QCoreApplication::applicationDirPath()); builtCore.isEmpty() && !dir.isRoot(); dir.cdUp())
        if (dir.exists(QStringLiteral("libtegwell_core.so")))
            builtCore = dir.filePath(QStringLiteral("libtegwell_core.so"));
    const QString module = beside.filePath(QStringLiteral("libtegwell_print.so"));
    const QString whole = QFileInfo(builtCore).dir().filePath(QStringLiteral("libtegwell_print.so"));
    const auto started = childOnCoreIn(beside.path(), builtCore, QString::fromLatin1(kDamagedRole), {module, whole});
    QVERIFY(started);
    ChildProgram &start = *started;
    const QString told = QLatin1String("Printing could not be started: Cannot load library ") + module + QLatin1String(": ");
    for (const LibraryDamage &damage : libraryDamages()) {
        const QString printed = QString::fromLocal8Bit(start.readLine());
        QVERIFY2(printed.startsWith(damage.name + QLatin1String(", print: 1 box Error: 482 ") + told), qPrintable(printed));
        const QString chosen = QString::fromLocal8Bit(start.readLine());
        QVERIFY2(chosen.startsWith(damage.name + QLatin1String(": nothing listed; 1 box 482 ") + told), qPrintable(chosen));
    }
    QCOMPARE(start.readLine(), QByteArray("put back: listed Print to PDF; 0 box"));
    QCOMPARE(start.readLine(), QByteArray("job Whitfield still shown"));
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
    if (ChildProgram::role() == QLatin1String(kDamagedRole)) {
        TegwellApplication app(argc, argv);
        return startThenChooseWithDamagedModule(app.arguments().value(1), app.arguments().value(2));
    }
    TegwellApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    tst_PrintModule t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_PrintModule.moc"
