/*
 * Tests the licence window: its wording and line ends, its resistance to typing and pasting, its
 * background when enlarged, and its two ways of closing. Each test gets a fresh data folder,
 * because the OK button brings up the estimate window. As closing defers the deletion, flush()
 * comes before each check that the window is gone.
 */
#include "app/frmLicenseAgreement.h"
#include "support/AppMain.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/forms.h"
#include "support/AppFolder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QtTest>

class tst_frmLicenseAgreement : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheAgreement();
    void typingChangesNothingAndEscapeCloses();
    void okClosesAndBringsTheEstimateWindow();
    void enlargedKeepsOneGradient();

private:
    TempFolder m_dir;
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The estimate window it brings keeps its files in a data folder of its own.
void tst_frmLicenseAgreement::init()
{
    QVERIFY(useAppFolder(m_dir, {}));
}

// The windows are deleted here rather than merely scheduled for it, so none is left when the next
// test sets up its folder.
void tst_frmLicenseAgreement::cleanup()
{
    Forms::unloadAll();
    flush();
}

void tst_frmLicenseAgreement::showsTheAgreement()
{
    frmLicenseAgreement *w = Forms::get<frmLicenseAgreement>();
    w->show();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tegwell"));
    QCOMPARE(w->Label1->Caption(),
             QStringLiteral("License Agreement\n Please read the following important information before continuing"));
    QCOMPARE(w->cmdAccept->Caption(), QStringLiteral("OK"));
    const QString text = frmLicenseAgreement::AgreementText();
    QVERIFY(text.startsWith(QLatin1String("TEGWELL END-USER LICENSE AGREEMENT\r\n\r\nThis End-User")));
    // Looks for a line feed with something other than a carriage return before it: "end\n" would
    // fail, "end\r\n" passes.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    // QPlainTextEdit returns its lines with a bare line feed, so the agreement's CRLF pairs are
    // reduced in a copy before comparing.
    QCOMPARE(w->Text1->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QVERIFY(!w->Image3->pixmap().isNull());
    // Resizable, never maximised.
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes would mean a fixed window.
    QVERIFY(w->minimumSize() != w->maximumSize());
    QVERIFY(!w->Clikpad1->Picture().isNull());
}

// Enlarged, the window's gradient runs on smoothly to its new bottom.
void tst_frmLicenseAgreement::enlargedKeepsOneGradient()
{
    frmLicenseAgreement *w = Forms::get<frmLicenseAgreement>();
    w->show();
    const int before = w->height();
    w->resize(w->width(), before + 200);
    const QImage shown = w->grab().toImage();
    // Adds up the red, green and blue differences between two rows at x = 5, giving 0 for equal
    // colours and at most 765.
    auto gap = [&](int y1, int y2) {
        const QColor a = shown.pixelColor(5, y1), b = shown.pixelColor(5, y2);
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // The two rows lie 4 pixels apart across the old bottom edge, where a gradient that started
    // again would show a jump. A step of 2 in each channel gives 6 and passes; 3 in each gives 9
    // and fails.
    QVERIFY2(gap(before - 2, before + 2) <= 6, qPrintable(QString::number(gap(before - 2, before + 2))));
    // A single flat colour would pass the check above, so the top and bottom rows must also differ
    // clearly.
    QVERIFY(gap(0, shown.height() - 1) > 20);
}

void tst_frmLicenseAgreement::typingChangesNothingAndEscapeCloses()
{
    frmLicenseAgreement *w = Forms::get<frmLicenseAgreement>();
    w->show();
    const QString before = w->Text1->toPlainText();
    // Gives Ctrl+V something to paste; with an empty clipboard that key would prove nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClicks(w->Text1, QStringLiteral("I agree"));
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    QTest::keyClick(w->Text1, Qt::Key_Delete);
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QTest::keyClick(w->Text1, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->Text1, Qt::Key_Down);
    QCOMPARE(w->Text1->toPlainText(), before);
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    flush();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmLicenseAgreement")));
}

void tst_frmLicenseAgreement::okClosesAndBringsTheEstimateWindow()
{
    // Loaded but not shown, so the estimate window can only become visible through the OK click
    // below.
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(!desk->isVisible());
    frmLicenseAgreement *w = Forms::get<frmLicenseAgreement>();
    w->show();
    QTest::mouseClick(w->cmdAccept, Qt::LeftButton);
    flush();
    QVERIFY(!IsFormLoaded(QStringLiteral("frmLicenseAgreement")));
    QVERIFY(desk->isVisible());
}

TEGWELL_TEST_MAIN(tst_frmLicenseAgreement)
#include "tst_frmLicenseAgreement.moc"
