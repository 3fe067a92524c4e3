// A data file of the program that is a named pipe, or a link to a file of
// the kernel's /proc: the program starts as a user starts it, every roof
// type is shown, the costing, the worksheet, the address book, the writer
// and the help open and close, the program ends, and none of it waits on
// the pipe or reads the kernel's file. The user is told once which file it
// is, however often it is read, and the file stays what it was. Before, the
// start hung at the splash, in filling the roof types, or at the costing
// window, and the address book showed an empty list unsaid; a link into
// /proc was read unsaid, called empty, or had the shipped file written
// through it, said to be written when nothing was.
#include "app/RunProgram.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/forms.h"
#include "platform/files/RegularFile.h"
#include "platform/files/folders.h"
#include "platform/system/components.h"
#include "support/AppMain.h"
#include "support/ComboPick.h"
#include "support/KeyedBoxes.h"
#include "support/MenuClicks.h"
#include "support/SpecialFiles.h"
#include "support/TempFiles.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class tst_SpecialDataFiles : public QObject {
    Q_OBJECT
private slots:
    void pipeIsNamedOnceAndNeverWaitedOn_data();
    void pipeIsNamedOnceAndNeverWaitedOn();
};

namespace {

// A window opened by a click on the estimate's toolbar and closed again.
void openAndClose(TEGDESK *desk, int button, const char *window)
{
    QTest::mouseClick(desk->cmdToolBar[button], Qt::LeftButton);
    QWidget *w = Forms::find(QLatin1String(window));
    QVERIFY2(w && w->isVisible(), window);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!desk->isVisible())
        desk->show();
}

// What a user does in the run: every roof type picked; the costing window
// opened from the menu, the worksheet, the address book and the writer
// from the toolbar, each closed; then the estimate window closed.
void useTheProgram()
{
    TEGDESK *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    QVERIFY(desk && desk->isVisible());
    for (int i = 0; i < desk->CboTemplates->count(); ++i)
        pick(desk->CboTemplates, desk->CboTemplates->itemText(i));
    QVERIFY(clickMenu(desk, "xxmnuView", "xxmnuDetaiCosting"));
    QWidget *costing = Forms::find(QStringLiteral("frmPricePerSqCosting"));
    QVERIFY(costing && costing->isVisible());
    costing->close();
    openAndClose(desk, 13, "frmNewPricePerSq");
    openAndClose(desk, 5, "frmPhone");
    openAndClose(desk, 8, "frmRichText");
    QVERIFY(clickMenu(desk, "xxmnuHelp", "xxmnuHelpContents"));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != desk && w->isVisible())
            w->close();
    desk->close();
}

} // namespace

void tst_SpecialDataFiles::pipeIsNamedOnceAndNeverWaitedOn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    for (const char *name : {"Appsettings.ini", "JCGrid.ini", "PriceList.ini", "Recent.ini", "QuickGrid.dat",
                             "PPSNumbers.dat", "Customer.dat", "Sentences.dat", "Tegwell.chm"})
        for (const char *kind : {"pipe", "link into /proc"})
            QTest::addRow("%s, %s", name, kind) << QString::fromLatin1(name) << QString::fromLatin1(kind);
}

void tst_SpecialDataFiles::pipeIsNamedOnceAndNeverWaitedOn()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QTemporaryDir scratch;
    const QString documents = scratch.filePath(QStringLiteral("home/Documents"));
    const QString data = documents + QStringLiteral("/Tegwell/AppFolder");
    QVERIFY(QDir().mkpath(data) && QDir().mkpath(scratch.filePath(QStringLiteral("prog"))));
    // A second start: the first one unpacked the shipped files and wrote
    // the settings.
    gMyPath = data;
    for (const auto &file : basNewFileName::DefaultDataFiles())
        basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    putFile(data + QStringLiteral("/Appsettings.ini"), "[Options]\r\nAutoCheckForUpdates=False\r\n");
    const QString pipe = data + u'/' + name;
    QFile::remove(pipe);
    QCOMPARE(SpecialFiles::make(kind, pipe), pipe);
    const auto before = SpecialFiles::node(pipe);
    const QStringList names = QDir(data).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    gMyPath.clear();
    gDataRoot.clear();
    Folders::FakeFolders folders(scratch.filePath(QStringLiteral("prog")), documents, scratch.path());
    components::setFolder(TEGWELL_COMPONENTS_DIR);

    KeyedBoxes boxes({}); // each box read and answered by Esc
    bool used = false;
    QTimer user;
    user.setInterval(20);
    connect(&user, &QTimer::timeout, this, [&] {
        // A settings file that is no file makes it the first start: the
        // user closes the quick-start guide it shows.
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("frmQuickStart"))
            modal->close();
        QWidget *desk = Forms::find(QStringLiteral("TEGDESK"));
        if (used || gStartingUp || !desk || !desk->isVisible() || QApplication::activeModalWidget())
            return;
        used = true;
        useTheProgram();
    });
    user.start();
    int code = -1;
    {
        StepDeadline deadline("a run with a data file that is a pipe", 60000);
        code = RunProgram();
    }
    user.stop();
    components::setFolder(QString());

    QVERIFY(used);
    QCOMPARE(code, 0);
    QStringList naming;
    for (const QString &prompt : boxes.prompts())
        if (prompt.contains(name))
            naming << prompt;
    QVERIFY2(naming.size() == 1, qPrintable(naming.join(QStringLiteral("\n----\n"))));
    const RegularFile::Kind named = kind == "pipe" ? RegularFile::Kind::Pipe : RegularFile::Kind::Generated;
    QVERIFY2(naming[0].contains(pipe) && naming[0].contains(RegularFile::why(named)), qPrintable(naming[0]));
    QVERIFY2(!naming[0].contains(QStringLiteral("..")), qPrintable(naming[0]));
    QCOMPARE(SpecialFiles::node(pipe), before);
    // Nothing written beside it in its place.
    for (const QString &left : QDir(data).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY2(names.contains(left) || !left.contains(name), qPrintable(left));
}

TEGWELL_TEST_MAIN(tst_SpecialDataFiles)
#include "tst_SpecialDataFiles.moc"
