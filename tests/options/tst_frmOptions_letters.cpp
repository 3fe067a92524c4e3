// Appsettings.ini is 8-bit text: every box of the options window refuses a
// letter the file has no byte for, typed or pasted, and a number box's key
// filter refuses it as it refuses any letter; what Save writes holds no "?".
#include "OptionsControls.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "options/frmOptions.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"

#include <QtTest>

class tst_frmOptions_letters : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boxRefusesTheLetter_data();
    void boxRefusesTheLetter();
    void unicodeFileTakesAnyLetter_data();
    void unicodeFileTakesAnyLetter();

private:
    TempFolder m_tmp;
    QString ini() const { return gMyPath + QStringLiteral("/Appsettings.ini"); }
};

void tst_frmOptions_letters::init()
{
    QVERIFY(m_tmp.reset());
    gDataRoot = m_tmp.path();
    gMyPath = m_tmp.path() + "/Data";
    QDir().mkpath(gMyPath);
    putFile(ini(), "");
    gDefaultCity = "Sacramento";
    gAddForValleyWaste = false;
    gValleyWaste = Currency();
    gAutoFlashBidUpdates = gAutoFlashDataUpdates = gAutoCheckForUpdates = false;
    gDetailPricingMode = false;
    gToolTipsOn = false;
    frmOptions::state() = {};
}

void tst_frmOptions_letters::cleanup()
{
    ScriptedMessageBoxes boxes;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_frmOptions_letters::boxRefusesTheLetter_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("check"); // a check box that opens the box, or none
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // typed key by key over the box's text
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("line");
    const QString name = QStringLiteral("\u0141ukasz \u03A9mega");
    auto text = [&](const char *box, const char *line) {
        QTest::newRow(box) << "picTab1" << "" << box << name << "ukasz mega" << QByteArray(line) + "=ukasz mega\r\n";
    };
    text("txtFirstName", "First Name");
    text("txtLastName", "Last Name");
    text("txtCompanyName", "Company Name");
    text("txtAddress", "Street");
    text("txtCity2", "City");
    text("txtState", "State");
    text("txtZip2", "Zip2");
    QTest::newRow("txtEmail") << "picTab1" << "" << "txtEmail" << QStringLiteral("ann\u0142@example.com")
                              << "ann@example.com" << QByteArray("FromEmail=ann@example.com\r\n");
    QTest::newRow("txtMapCity") << "picTab3" << "" << "txtMapCity" << QStringLiteral("\u0141\u00F3d\u017A")
                                << QStringLiteral("\u00F3d") << QByteArray("DefaultCity=\xF3" "d\r\n");
    // The key filters see a letter outside the code page and refuse it as
    // they refuse any letter; a digit of another script is no digit here.
    QTest::newRow("proposal copies") << "picTab6" << "" << "txtProposalCopies" << QStringLiteral("\u03A9\u0662" "2")
                                     << "2" << QByteArray("PrintProposalCopies=2\r\n");
    QTest::newRow("valley waste") << "picTab2" << "ckValleyWaste" << "txtValleyWaste"
                                  << QStringLiteral("\u03A9\u0662" "40") << "40" << QByteArray("ValleyWaste=40\r\n");
    QTest::newRow("profit") << "picTab4" << "" << "txtProfit" << QStringLiteral(".\u03A9\u0662" "1") << ".1"
                            << QByteArray("Profit=0.1\r\n");
}

void tst_frmOptions_letters::boxRefusesTheLetter()
{
    QFETCH(QString, tab);
    QFETCH(QString, check);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, line);
    ScriptedMessageBoxes boxes;
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const qint64 lost = codepage::substitutions();
    w->ManagePics(tab);
    if (!check.isEmpty())
        click(child<CheckBox>(w, check));
    auto *t = child<TextBox>(w, box);
    t->setFocus();
    QCoreApplication::processEvents();
    t->selectAll();
    typeLetters(t, typed);
    QCOMPARE(t->Text(), shown);
    // A number box's filter takes Ctrl+V for a key: its menu pastes.
    QVERIFY(pasteIsRefused(t, QStringLiteral("5\u0141"), QStringLiteral("\u0141"), true));
    click(child<ClikpadButton>(w, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!IsFormLoaded("frmOptions"));
    const QByteArray saved = fileBytes(ini());
    QVERIFY2(saved.contains(line), saved.constData());
    QVERIFY2(!saved.contains('?'), saved.constData());
    QCOMPARE(codepage::substitutions(), lost);
}

namespace {

// text in an encoding as an editor saves it, its mark first where it has one.
QByteArray inEncoding(const QString &text, const QString &encoding)
{
    if (encoding == QLatin1String("UTF-8"))
        return "\xEF\xBB\xBF" + text.toUtf8();
    const bool big = encoding.startsWith(QLatin1String("UTF-16BE"));
    QByteArray out = encoding.endsWith(QLatin1String("without a mark")) ? QByteArray() : big ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        out += big ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return out;
}

} // namespace

void tst_frmOptions_letters::unicodeFileTakesAnyLetter_data()
{
    QTest::addColumn<QString>("encoding");
    for (const char *encoding : {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-16LE without a mark"})
        QTest::newRow(encoding) << QString::fromLatin1(encoding);
}

// Appsettings.ini that an editor saved in Unicode holds any letter: the
// boxes take "İ" and letters of every script, typed key by key, and Save
// writes them in the file's own encoding, the rest of it byte for byte.
void tst_frmOptions_letters::unicodeFileTakesAnyLetter()
{
    QFETCH(QString, encoding);
    const QString before = QStringLiteral("[RegCustomerSettings]\r\nFirst Name=Ann\r\n");
    putFile(ini(), inEncoding(before, encoding));
    // As the start reads the file.
    gCompanyFirstName = QStringLiteral("Ann");
    gCompanyLastName = gCompanyName = gCompanyStreet = gCompanyCity = gCompanyState = gCompanyZip = gFromEmail = QString();
    ScriptedMessageBoxes boxes;
    frmOptions *w = Forms::get<frmOptions>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *first = child<TextBox>(w, "txtFirstName");
    first->setFocus();
    first->selectAll();
    const QString name = QStringLiteral("\u0130pek \u03A9mega \u4E0A");
    typeLetters(first, name);
    QCOMPARE(first->Text(), name);
    auto *city = child<TextBox>(w, "txtCity2");
    city->setFocus();
    city->selectAll();
    pasteInto(city, QStringLiteral("\u0130stanbul"));
    QCOMPARE(city->Text(), QStringLiteral("\u0130stanbul"));
    click(child<ClikpadButton>(w, "cmdSave"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!IsFormLoaded("frmOptions"));
    QCOMPARE(fileBytes(ini()), inEncoding(QStringLiteral("[RegCustomerSettings]\r\nFirst Name=%1\r\nLast Name=\r\n"
                                                         "Company Name=\r\nStreet=\r\nCity=\u0130stanbul\r\n"
                                                         "State=\r\nZip2=\r\nFromEmail=\r\n")
                                              .arg(name),
                                          encoding));
}

TEGWELL_TEST_MAIN(tst_frmOptions_letters)
#include "tst_frmOptions_letters.moc"
