#include "platform/runtime/AppError.h"
#include "support/AppMain.h"
#include "platform/system/dialogs.h"
#include "platform/help/helpviewer.h"
#include "ui/clsCommonDialog.h"

#include <QTest>

using namespace Dialogs;

class tst_clsCommonDialog : public QObject {
    Q_OBJECT
private slots:
    void colour();
    void colourCancelWithCancelError();
    void fontSizeRounding_data();
    void fontSizeRounding();
    void otherCancelsReturnNormally();
    void printerPages();
    void printerValueBeyond16BitsEndsQuietly();
    void openCutsFileNameAndSetsTitle();
    void helpOpensHelpFile();
};

void tst_clsCommonDialog::colour()
{
    ScriptedDialogs script({Answer::colour(QColor(1, 2, 3))});
    clsCommonDialog d;
    // Red sits in the lowest byte, so 0x0000FF goes out as QColor(255, 0, 0), and the answer 1, 2,
    // 3 comes back as 0x030201.
    d.setColor(0x0000FF);
    d.ShowColor();
    QCOMPARE(script.asked()[0].color.color, QColor(255, 0, 0));
    QCOMPARE(d.Color(), 0x030201);
    QCOMPARE(d.action(), 3);
    QCOMPARE(d.APIReturn(), 1);
}

void tst_clsCommonDialog::colourCancelWithCancelError()
{
    ScriptedDialogs script;
    clsCommonDialog d;
    d.setCancelError(true);
    try {
        d.ShowColor();
        QFAIL("no error");
    } catch (const AppError &e) {
        // The literal is too large for a signed int, so the cast yields the negative number that
        // the error carries.
        QCOMPARE(e.number(), int(0x8004037E));
        QCOMPARE(e.description(), QString("Cancel Pressed"));
    }
}

void tst_clsCommonDialog::fontSizeRounding_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("size");
    // Halves round to the even neighbour: 10.5 gives 10 and 11.5 gives 12.
    QTest::newRow("10.5") << 10.5 << 10;
    QTest::newRow("11.5") << 11.5 << 12;
    QTest::newRow("9") << 9.0 << 9;
}

void tst_clsCommonDialog::fontSizeRounding()
{
    QFETCH(double, points);
    QFETCH(int, size);
    ScriptedDialogs script({Answer::fontChoice({"Arial", points, true, false, false, true, {}})});
    clsCommonDialog d;
    d.setFontSize(8);
    d.ShowFont();
    // The request holds the size set beforehand, not the one chosen in the dialog.
    QCOMPARE(script.asked()[0].font.font.size, 8.0);
    QCOMPARE(d.FontSize(), size);
    QCOMPARE(d.FontName(), QString("Arial"));
    QVERIFY(d.FontBold() && d.FontStrikethru() && !d.FontItalic());
    QCOMPARE(d.action(), 4);
}

void tst_clsCommonDialog::otherCancelsReturnNormally()
{
    ScriptedDialogs script;
    clsCommonDialog d;
    // Even with this on, cancelling these four dialogs raises nothing; the colour dialog does
    // raise an error.
    d.setCancelError(true);
    d.setFileName("old.txt");
    d.ShowFont();
    d.ShowPrinter();
    d.ShowOpen();
    d.ShowSave();
    QCOMPARE(script.asked().size(), 4);
    QCOMPARE(d.APIReturn(), 0);
    QCOMPARE(d.FileName(), QString("old.txt"));
    QCOMPARE(d.action(), 5); // open and save leave it
}

void tst_clsCommonDialog::printerPages()
{
    ScriptedDialogs script({Answer::print({2, 3, 1, 9, 2})});
    clsCommonDialog d;
    d.setMin(1);
    d.setMax(9);
    d.setCopies(1);
    d.ShowPrinter();
    QCOMPARE(script.asked()[0].print.pages.maxPage, 9);
    QCOMPARE(d.FromPage(), 2);
    QCOMPARE(d.ToPage(), 3);
    QCOMPARE(d.Copies(), 2);
}

void tst_clsCommonDialog::printerValueBeyond16BitsEndsQuietly()
{
    ScriptedDialogs script({Answer::print({2, 3, 1, 9, 2})});
    clsCommonDialog d;
    // 40000 is above 32767, the largest signed 16-bit value, so the call ends before any dialog is
    // asked and the page stays 0.
    d.setMax(40000);
    d.ShowPrinter();
    QVERIFY(script.asked().isEmpty());
    QCOMPARE(d.FromPage(), 0);
}

void tst_clsCommonDialog::openCutsFileNameAndSetsTitle()
{
    ScriptedDialogs script({Answer::file("/data/jobs/Smith.est")});
    clsCommonDialog d;
    // A size of 6 leaves room for five characters, so abcdefgh goes out as abcde. The limit does
    // not shorten the name that comes back.
    d.setMaxFileSize(6);
    d.setFileName("abcdefgh");
    d.setFilter("Estimates|*.est");
    d.setDialogTitle("Open");
    d.ShowOpen();
    const FileRequest &r = script.asked()[0].file;
    QCOMPARE(r.fileName, QString("abcde"));
    QVERIFY(!r.save);
    QCOMPARE(r.title, QString("Open"));
    QCOMPARE(d.FileName(), QString("/data/jobs/Smith.est"));
    QCOMPARE(d.FileTitle(), QString("Smith.est"));
    QCOMPARE(d.APIReturn(), 1);
}

void tst_clsCommonDialog::helpOpensHelpFile()
{
    RecordingHelpViewer viewer;
    clsCommonDialog d;
    d.setHelpFile("/opt/tegwell/Tegwell.chm");
    d.ShowHelp();
    QCOMPARE(d.action(), 6);
    QCOMPARE(d.APIReturn(), 1);
    QCOMPARE(viewer.calls().size(), 1);
    QCOMPARE(viewer.calls()[0].file, std::optional<QString>("/opt/tegwell/Tegwell.chm"));
    // With no help command set, the table of contents is shown.
    QCOMPARE(viewer.calls()[0].command, HelpCommand::DisplayToc);
    // The quit command closes the help window.
    d.setHelpCommand(2);
    d.ShowHelp();
    QCOMPARE(viewer.calls().size(), 2);
    QCOMPARE(viewer.calls()[1].command, HelpCommand::CloseAll);
    QCOMPARE(d.APIReturn(), 1);
    // A help file that cannot be shown answers 0.
    viewer.setHandle(0);
    d.setHelpCommand(3);
    d.ShowHelp();
    QCOMPARE(d.APIReturn(), 0);
}

TEGWELL_TEST_MAIN(tst_clsCommonDialog)
#include "tst_clsCommonDialog.moc"
