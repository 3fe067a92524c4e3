// Save writes back only the settings the user changed: every other line of
// Appsettings.ini keeps its bytes (a value longer than a read gives, blanks
// after a value, a pair cut by the read), and a line the save adds is in the
// file's own encoding and ends as the file's lines end.
#include "OptionsControls.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "app/modText.h"
#include "options/frmOptions.h"
#include "options/OptionValues.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "support/EncodedText.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"

#include <QtTest>

namespace {
constexpr int kCodePage = -1;
const int kUtf8 = int(QStringConverter::Utf8);
const int kUtf16LE = int(QStringConverter::Utf16LE);

// The eight keys of the personal page, each value given.
QString personal(const QString &company, const QString &street, const QString &first = QStringLiteral("Ann"))
{
    return QStringLiteral("[RegCustomerSettings]\r\nFirst Name=%1\r\nLast Name=Lee\r\nCompany Name=%2\r\n"
                          "Street=%3\r\nCity = Reno \r\nState=NV\r\nZip2=89501\r\nFromEmail=ann@example.com\r\n"
                          "[Options]\r\nAutoCheckForUpdates=False\r\n")
        .arg(first, company, street);
}
} // namespace

class tst_frmOptionsUntouched : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveKeepsEveryUntouchedByte_data();
    void saveKeepsEveryUntouchedByte();
    void rateInAnotherFormIsKept();
    void saveIntoAFileReadNotSureAsksFirst_data();
    void saveIntoAFileReadNotSureAsksFirst();
    void closeOnAFileReadNotSure_data();
    void closeOnAFileReadNotSure();
    void changedTextIsWrittenAsTyped_data();
    void changedTextIsWrittenAsTyped();
    void openedAndClosedChangesNothing_data();
    void openedAndClosedChangesNothing();

private:
    TempFolder m_tmp;
    QString ini() const { return gMyPath + QStringLiteral("/Appsettings.ini"); }
    // UTF-8 an editor saved with one byte damaged: read as the code page,
    // not for sure.
    static QByteArray notSure()
    {
        QByteArray bytes = personal(QStringLiteral("Caf@ Toit"), QStringLiteral("1 #lm St")).toLatin1();
        return bytes.replace('@', "\xC3\xA9").replace('#', '\xE9');
    }
};

void tst_frmOptionsUntouched::init()
{
    QVERIFY(m_tmp.reset());
    gDataRoot = m_tmp.path();
    gMyPath = m_tmp.path() + "/Data";
    QDir().mkpath(gMyPath);
    gDetailPricingMode = false;
    gToolTipsOn = false;
    frmOptions::state() = {};
}

void tst_frmOptionsUntouched::cleanup()
{
    ScriptedMessageBoxes boxes;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_frmOptionsUntouched::saveKeepsEveryUntouchedByte_data()
{
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding, or the code page
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // typed at the end of the box's text
    QTest::addColumn<QString>("after");
    const QString longName = QStringLiteral("Smith & Sons Roofing, ").repeated(14); // 308 characters
    const QString street = QStringLiteral("1 Elm St  ");
    // The read cuts at 254 units: the 254th is the first half of the emoji.
    const QString atCut = QString(253, u'x') + QStringLiteral("\U0001F3E0 Roofing");

    QTest::newRow("untouched long value") << kCodePage << personal(longName, street) << "txtFirstName" << "e"
                                          << personal(longName, street, QStringLiteral("Anne"));
    QTest::newRow("untouched long value, UTF-16") << kUtf16LE << personal(longName, street) << "txtFirstName"
                                                  << QStringLiteral("\u00EF") << personal(longName, street, QStringLiteral("Ann\u00EF"));
    QTest::newRow("untouched emoji at the cut") << kUtf8 << personal(atCut, street) << "txtFirstName" << "e"
                                                << personal(atCut, street, QStringLiteral("Anne"));
    // The box shows the value as a read gives it, without half the pair;
    // what the user typed after it is stored, with no U+FFFD.
    QTest::newRow("changed value with an emoji at the cut")
        << kUtf8 << personal(atCut, street) << "txtCompanyName" << "!"
        << personal(QString(253, u'x') + u'!', street);
    QTest::newRow("changed value with an emoji at the cut, UTF-16")
        << kUtf16LE << personal(atCut, street) << "txtCompanyName" << "!"
        << personal(QString(253, u'x') + u'!', street);

    // Keys the file lacks are added after its last key, with its line end.
    const QString lf = QStringLiteral("[RegCustomerSettings]\nFirst Name=Ann\nStreet=%1\n[Options]\nCboFontIndex=2\n")
                           .arg(street);
    const QString lfAfter = QStringLiteral("[RegCustomerSettings]\nFirst Name=Ann\nStreet=%1\nLast Name=L\u00E9e\n"
                                           "Company Name=\nCity=\nState=\nZip2=\nFromEmail=\n"
                                           "[Options]\nCboFontIndex=2\n")
                                .arg(street);
    QTest::newRow("LF file with new keys") << kCodePage << lf << "txtLastName" << QStringLiteral("L\u00E9e") << lfAfter;
    QTest::newRow("LF file with new keys, UTF-16") << kUtf16LE << lf << "txtLastName" << QStringLiteral("L\u00E9e") << lfAfter;
    QString cr = lf, crAfter = lfAfter;
    QTest::newRow("CR file with new keys")
        << kUtf8 << cr.replace(u'\n', u'\r') << "txtLastName" << QStringLiteral("L\u00E9e") << crAfter.replace(u'\n', u'\r');
}

void tst_frmOptionsUntouched::saveKeepsEveryUntouchedByte()
{
    QFETCH(int, encoding);
    QFETCH(QString, before);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    putFile(ini(), encodedIn(encoding, before, true));
    ScriptedMessageBoxes boxes;
    // As the program's start reads the file.
    LoadGlobalVariables();
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *t = child<TextBox>(w, box);
    t->setFocus();
    QTest::keyClick(t, Qt::Key_End);
    typeLetters(t, typed);
    click(child<ClikpadButton>(w, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!IsFormLoaded("frmOptions"));
    const QByteArray saved = fileBytes(ini());
    QCOMPARE(saved, encodedIn(encoding, after, true));
}

// The payroll switch clicked off and on again saves the rate the box shows:
// a file that holds it as "0.0750" already holds that rate, and keeps it
// as it is written.
void tst_frmOptionsUntouched::rateInAnotherFormIsKept()
{
    const QByteArray before = "[DetailCost]\r\nAddPayRollTax=True\r\nPayRollTaxAmount=0.0750\r\n";
    putFile(ini(), before);
    ScriptedMessageBoxes boxes;
    LoadGlobalVariables();
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    click(child<ClikpadButton>(w, "cmdTab4"));
    auto *payroll = child<CheckBox>(w, "ckPayrollTax");
    click(payroll);
    click(payroll);
    QCOMPARE(payroll->Value(), 1);
    click(child<ClikpadButton>(w, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(fileBytes(ini()), before);
}

void tst_frmOptionsUntouched::saveIntoAFileReadNotSureAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// UTF-8 an editor saved with one byte damaged reads as the code page, not
// for sure: Save asks first, naming the kind it writes. No writes nothing
// and keeps the window; Yes changes only the key edited, every other byte
// (the damaged one too) kept.
void tst_frmOptionsUntouched::saveIntoAFileReadNotSureAsksFirst()
{
    QFETCH(bool, yes);
    const QByteArray before = notSure();
    putFile(ini(), before);
    frmOptions *w = nullptr;
    {
        ScriptedMessageBoxes told; // the doubt, told as the file is read
        LoadGlobalVariables();
        w = Forms::get<frmOptions>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    auto *t = child<TextBox>(w, "txtFirstName");
    t->setFocus();
    QTest::keyClick(t, Qt::Key_End);
    typeLetters(t, QStringLiteral("\u00EB"));
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    click(child<ClikpadButton>(w, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.contains(QStringLiteral("in Windows-1252")), qPrintable(boxes.asked()[0].prompt));
    QVERIFY(boxes.asked()[0].style & MsgBoxStyle::vbDefaultButton2);
    QCOMPARE(IsFormLoaded("frmOptions"), !yes);
    QCOMPARE(fileBytes(ini()), yes ? QByteArray(before).replace("=Ann\r", "=Ann\xEB\r") : before);
}

// Leaving Options on a settings file read not sure: untouched, no way out
// asks or writes anything; changed, the file's question comes first, its No
// drops the change and the window goes with every byte kept, its Yes leads
// to the topic's own question and writes in the kind read. A choice in
// force at its click goes back to the saved one.
void tst_frmOptionsUntouched::closeOnAFileReadNotSure_data()
{
    QTest::addColumn<QString>("way"); // cmdCancel, cmdSave, close box or Esc
    QTest::addColumn<QString>("change"); // "", a name typed or a rounding clicked
    QTest::addColumn<bool>("yes");
    for (const char *way : {"cmdCancel", "close box", "Esc", "cmdSave"})
        QTest::addRow("untouched, %s", way) << QString::fromLatin1(way) << "" << false;
    for (const char *way : {"cmdCancel", "close box", "Esc"}) {
        QTest::addRow("name typed, %s, No", way) << QString::fromLatin1(way) << "typed" << false;
        QTest::addRow("name typed, %s, Yes", way) << QString::fromLatin1(way) << "typed" << true;
        QTest::addRow("rounding clicked, %s, No", way) << QString::fromLatin1(way) << "clicked" << false;
    }
}

void tst_frmOptionsUntouched::closeOnAFileReadNotSure()
{
    QFETCH(QString, way);
    QFETCH(QString, change);
    QFETCH(bool, yes);
    const bool changed = !change.isEmpty();
    const QByteArray before = notSure();
    putFile(ini(), before);
    frmOptions *w = nullptr;
    {
        ScriptedMessageBoxes told;
        LoadGlobalVariables();
        w = Forms::get<frmOptions>();
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    const bool roundUpMaterials = gRoundUpMaterials;
    auto *first = child<TextBox>(w, "txtFirstName");
    first->setFocus();
    if (change == QLatin1String("typed")) {
        QTest::keyClick(first, Qt::Key_End);
        typeLetters(first, QStringLiteral("\u00EB"));
    } else if (change == QLatin1String("clicked")) {
        click(child<ClikpadButton>(w, "cmdTab2"));
        click(child<OptionButton>(w, roundUpMaterials ? "OptRoundMaterials(1)" : "OptRoundMaterials(0)"));
        QCOMPARE(gRoundUpMaterials, !roundUpMaterials);
    }
    // The file's question, then the topic's.
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No, MsgBoxResult::Yes});
    if (way == QLatin1String("close box"))
        w->close();
    else if (way == QLatin1String("Esc"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        click(child<ClikpadButton>(w, way));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QStringList asked;
    for (const AskedBox &b : boxes.asked())
        asked << b.prompt.section(QStringLiteral("\r\n"), -1);
    if (!changed) {
        QCOMPARE(asked, QStringList());
        QCOMPARE(fileBytes(ini()), before);
        return;
    }
    const QString fileQuestion = QStringLiteral("Write your options into it in Windows-1252? No leaves the file as it is.");
    QCOMPARE(boxes.asked()[0].style & MsgBoxStyle::vbDefaultButton2, MsgBoxStyle::vbDefaultButton2);
    if (yes) {
        QCOMPARE(asked, (QStringList{fileQuestion, QStringLiteral("Save these changes ?")}));
        QCOMPARE(fileBytes(ini()), QByteArray(before).replace("=Ann\r", "=Ann\xEB\r"));
        QCOMPARE(gCompanyFirstName, QStringLiteral("Ann\u00EB"));
        return;
    }
    QCOMPARE(asked, QStringList{fileQuestion});
    QCOMPARE(fileBytes(ini()), before);
    QCOMPARE(gCompanyFirstName, QStringLiteral("Ann"));
    QCOMPARE(gRoundUpMaterials, roundUpMaterials);
    // The change is dropped: opened again, the window shows the file and
    // leaves without a question.
    w = Forms::get<frmOptions>();
    w->show();
    QCOMPARE(child<TextBox>(w, "txtFirstName")->Text(), QStringLiteral("Ann"));
    QVERIFY(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(fileBytes(ini()), before);
}

// A box retyped to another text that reads as the same number: a text key
// (a zip with its leading zero) is written as typed and shown so at the
// next start, a rate key keeps the file's form of the same rate. A save made
// on leaving a box and put back by Cancel gives back the text as it was.
void tst_frmOptionsUntouched::changedTextIsWrittenAsTyped_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // over the whole of the box's text
    QTest::addColumn<bool>("cancel");   // the e-mail box left, then Cancel
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("shown"); // in the box at the next start
    const QByteArray zip = "[RegCustomerSettings]\r\nFirst Name=Ann\r\nLast Name=Lee\r\nCompany Name=\r\n"
                           "Street=\r\nCity=\r\nState=\r\nZip2=%1\r\nFromEmail=ann@example.com\r\n";
    const QByteArray zip4 = QByteArray(zip).replace("%1", "2134"), zip5 = QByteArray(zip).replace("%1", "02134");
    QTest::newRow("zip 2134 -> 02134") << zip4 << "cmdTab1" << "txtZip2" << "02134" << false << zip5 << "02134";
    QTest::newRow("zip 02134 -> 2134") << zip5 << "cmdTab1" << "txtZip2" << "2134" << false << zip4 << "2134";
    QTest::newRow("zip 2134 -> 02134, put back") << zip4 << "cmdTab1" << "txtZip2" << "02134" << true << zip4
                                                 << "2134";
    QTest::newRow("zip 02134 -> 2134, put back") << zip5 << "cmdTab1" << "txtZip2" << "2134" << true << zip5
                                                 << "02134";
    // Text that is no number, or a number only with its blanks, is text too.
    const QByteArray street = QByteArray(zip4).replace("Street=", "Street=%1");
    QTest::newRow("phone 5550100 -> 555-0100")
        << QByteArray(street).replace("%1", "5550100") << "cmdTab1" << "txtAddress" << "555-0100" << false
        << QByteArray(street).replace("%1", "555-0100") << "555-0100";
    QTest::newRow("phone 555-0100 -> 5550100")
        << QByteArray(street).replace("%1", "555-0100") << "cmdTab1" << "txtAddress" << "5550100" << false
        << QByteArray(street).replace("%1", "5550100") << "5550100";
    QTest::newRow("street 12 -> 12 with a blank after")
        << QByteArray(street).replace("%1", "12") << "cmdTab1" << "txtAddress" << "12 " << false
        << QByteArray(street).replace("%1", "12 ") << "12";
    const QByteArray company = QByteArray(zip4).replace("Company Name=", "Company Name=%1");
    QTest::newRow("company with a blank after")
        << QByteArray(company).replace("%1", "Acme") << "cmdTab1" << "txtCompanyName" << "Acme " << false
        << QByteArray(company).replace("%1", "Acme ") << "Acme";
    QTest::newRow("company with a blank before")
        << QByteArray(company).replace("%1", "Acme") << "cmdTab1" << "txtCompanyName" << " Acme" << false
        << QByteArray(company).replace("%1", " Acme") << "Acme";
    const QByteArray rate = "[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0750\r\n";
    QTest::newRow("rate 0.0750 -> .075") << rate << "cmdTab4" << "txtTaxRate" << ".075" << false << rate << ".0750";
    const QByteArray profit = "[DetailCost]\r\nProfit=0.075\r\n";
    QTest::newRow("rate 0.075 -> .0750") << profit << "cmdTab4" << "txtProfit" << ".0750" << false << profit
                                         << "0.075";
    QTest::newRow("rate 0.0750 -> .0751")
        << rate << "cmdTab4" << "txtTaxRate" << ".0751" << false
        << QByteArray("[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0751\r\n") << ".0751";
}

void tst_frmOptionsUntouched::changedTextIsWrittenAsTyped()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, tab);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(QByteArray, after);
    QFETCH(QString, shown);
    putFile(ini(), before);
    ScriptedMessageBoxes boxes;
    LoadGlobalVariables();
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    click(child<ClikpadButton>(w, tab));
    auto *t = child<TextBox>(w, box);
    const QString was = t->Text();
    t->setFocus();
    t->selectAll();
    typeLetters(t, typed);
    if (cancel) {
        // Leaving the e-mail box with a valid address saves the page at once.
        auto *email = child<TextBox>(w, "txtEmail");
        email->setFocus();
        t->setFocus();
        QCOMPARE(fileBytes(ini()), QByteArray(before).replace("=" + was.toLatin1() + "\r", "=" + typed.toLatin1() + "\r"));
        click(child<ClikpadButton>(w, "cmdCancel"));
    } else {
        click(child<ClikpadButton>(w, "cmdSave"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(fileBytes(ini()), after);

    // A fresh start reads what was written.
    frmOptions::state() = {};
    LoadGlobalVariables();
    w = Forms::get<frmOptions>();
    w->show();
    QCOMPARE(child<TextBox>(w, box)->Text(), shown);
}

// Opening the window and leaving it untouched, by any way out, leaves every
// setting in force and every byte of the file as they were, whatever the
// file holds or lacks.
void tst_frmOptionsUntouched::openedAndClosedChangesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("way"); // cmdCancel, cmdSave, the close box or Esc
    const QList<QPair<const char *, QByteArray>> files{
        {"no settings", QByteArray()},
        {"state by text alone", "[DetailCost]\r\nMapStateText=TX\r\n"},
        {"state and its row", "[DetailCost]\r\nMapStateIndex=44\r\nMapStateText=TX\r\n"},
        {"row of another state", "[DetailCost]\r\nMapStateIndex=0\r\nMapStateText=WY\r\n"},
        {"state the list lacks", "[DetailCost]\r\nMapStateIndex=4\r\nMapStateText=ON\r\n"},
        {"row beyond the list", "[DetailCost]\r\nMapStateIndex=99\r\nMapStateText=NV\r\n"},
        {"every topic set",
         "[RegCustomerSettings]\r\nFirst Name=Ann\r\nZip2=02134\r\nFromEmail=ann@example.com\r\n"
         "[DetailCost]\r\nMapProvider=Yahoo\r\nWeatherProvider=Weatherbug\r\nDefaultCity= Reno \r\n"
         "MapStateIndex=28\r\nMapStateText=NV\r\nRoundUpSquares=True\r\nRoundUpMaterials=False\r\n"
         "RoundUpBidPrice=False\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0750\r\nAddPayRollTax=True\r\n"
         "PayRollTaxAmount=0.12\r\nProfit=0.10\r\nOverHead=0.2\r\nbAddForValleyWaste=True\r\nValleyWaste=5\r\n"
         "bAddForHipWaste=True\r\nHipWaste=4\r\nbAddForRakeWaste=True\r\nRakeWaste=3\r\n"
         "[Options]\r\nAutoCheckForUpdates=True\r\nAutoFlashBidUpdates=True\r\nCboFontIndex=4\r\n"}};
    for (const auto &[name, bytes] : files) {
        for (const char *way : {"cmdCancel", "cmdSave", "close box", "Esc"})
            QTest::addRow("%s, %s", name, way) << bytes << QString::fromLatin1(way);
    }
}

void tst_frmOptionsUntouched::openedAndClosedChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, way);
    putFile(ini(), file);
    ScriptedMessageBoxes boxes;
    LoadGlobalVariables();
    const OptionValues before = OptionValues::take();
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(gMapStateText, before.mapStateText);
    if (way == QLatin1String("close box"))
        w->close();
    else if (way == QLatin1String("Esc"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        click(child<ClikpadButton>(w, way));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!IsFormLoaded("frmOptions"));
    const OptionValues after = OptionValues::take();
    QCOMPARE(after.mapStateText, before.mapStateText);
    QCOMPARE(after.mapStateIndex, before.mapStateIndex);
    QVERIFY(after == before);
    QCOMPARE(fileBytes(ini()), file);
}

TEGWELL_TEST_MAIN(tst_frmOptionsUntouched)
#include "tst_frmOptionsUntouched.moc"
