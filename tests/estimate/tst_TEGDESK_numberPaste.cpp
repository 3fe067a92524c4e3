// Numbers pasted into the estimate's number boxes, on a real X server with
// another program owning the clipboard: a paste passes the rule typing
// passes, so the figure shown is the one priced and printed.
#include "app/globals.h"
#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/printer/PdfPrinterDevice.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbformat.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/AppFolder.h"
#include "support/AppMain.h"
#include "support/ClipboardPeer.h"
#include "support/FreshRun.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/PdfText.h"
#include "support/TempFiles.h"

#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>

namespace {

void type(TextBox *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// One paste by the user's hand, with the box's text all selected first.
void paste(TextBox *box, const QString &path)
{
    box->setFocus();
    box->selectAll();
    if (path == "Ctrl+V")
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    else if (path == "Shift+Insert")
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    else
        pasteFromMenu(box);
}

double amount(QString text)
{
    return Val(text.remove(u'$').remove(u','));
}

} // namespace

class tst_TEGDESK_numberPaste : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { serverClock().reset(); }
    void init();
    void cleanup();
    void pastedNumberIsTheOnePriced_data();
    void pastedNumberIsTheOnePriced();
    void pastedPriceIsPrinted();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    TEGDESK *desk();
    // The box the user pastes into, made ready as the user would.
    TextBox *boxOf(TEGDESK *w, const QString &which);
};

void tst_TEGDESK_numberPaste::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void tst_TEGDESK_numberPaste::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "QuickGrid.dat", "rtfTemp.rtf"}));
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    startFreshRun();
    gRoundUpMaterials = gRoundUpBidPrice = gRoundUpSquares = false;
    QToolTip::hideText();
}

void tst_TEGDESK_numberPaste::cleanup()
{
    if (auto *w = qobject_cast<TEGDESK *>(Forms::find("TEGDESK")))
        w->mIsDirty = false;
    unloadAllAnsweringNo();
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
    m_clock.reset();
}

TEGDESK *tst_TEGDESK_numberPaste::desk()
{
    TEGDESK *w = Forms::get<TEGDESK>();
    if (!showActive(w))
        qWarning("estimate window not active");
    return w;
}

// A roof of 50 by 43.9 feet: 21.95 squares to price.
TextBox *tst_TEGDESK_numberPaste::boxOf(TEGDESK *w, const QString &which)
{
    QTest::mouseClick(w->OptField, Qt::LeftButton);
    if (which == "measurement")
        return w->Txtimes1;
    type(w->Txtimes1, QStringLiteral("50"));
    type(w->Txtimes2, QStringLiteral("43.9"));
    if (which == "per square")
        return w->txtRidgePerSq;
    if (which == "job-cost cell") {
        clickCell(w->Grid, 10, 2);
        return w->txtColTwo;
    }
    if (!clickMenu(w, "xxmnuView", "xxmnuQuickBid"))
        return nullptr;
    clickCell(w->GridQuick, 1, 3);
    type(w->txtQuickBid, QStringLiteral("4"));
    clickCell(w->GridQuick, 1, 2);
    return w->txtQuickBid;
}

void tst_TEGDESK_numberPaste::pastedNumberIsTheOnePriced_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("copied");
    for (const char *box : {"measurement", "per square", "job-cost cell", "quick bid"})
        for (const char *path : {"Ctrl+V", "Shift+Insert", "menu Paste"})
            for (const char *copied : {"12,5", "12.5"})
                QTest::addRow("%s, %s, %s", box, path, copied) << QString::fromLatin1(box)
                                                               << QString::fromLatin1(path)
                                                               << QString::fromLatin1(copied);
}

// "12,5" is refused whole with the tip typing shows, the box keeps its
// number and the price stays; "12.5" lands, and is the figure priced.
void tst_TEGDESK_numberPaste::pastedNumberIsTheOnePriced()
{
    QFETCH(QString, box);
    QFETCH(QString, path);
    QFETCH(QString, copied);
    Peer peer;
    QVERIFY(peer.own(copied));
    TEGDESK *w = desk();
    TextBox *b = boxOf(w, box);
    QVERIFY(b && b->isVisible());
    const QString before = b->Text();
    const double squares = Val(w->Grid->TextMatrix(9, 2));
    ScriptedMessageBoxes boxes;
    QToolTip::hideText();
    paste(b, path);
    if (box == "measurement" && path == "Ctrl+V") {
        // There Ctrl+V is the Valley key: it pastes nothing.
        QVERIFY(w->OptValley->Value());
        QCOMPARE(b->text(), before);
        return;
    }
    const bool refused = copied.contains(u',');
    QCOMPARE(b->text(), refused ? before : copied);
    QCOMPARE(b->Text(), b->text());
    QCOMPARE(QToolTip::isVisible() && QToolTip::text() == CommaTip::text(), refused);
    QVERIFY(boxes.asked().isEmpty());
    QTest::keyClick(b, Qt::Key_Return);
    const double priced = refused ? Val(before) : 12.5;
    if (box == "measurement") {
        QCOMPARE(Val(w->Txtimes1->Text()), priced);
    } else if (box == "per square") {
        QCOMPARE(Val(w->txtRidgePerSq->Text()), priced);
    } else if (box == "job-cost cell") {
        QCOMPARE(Val(w->Grid->TextMatrix(10, 2)), priced);
        QCOMPARE(amount(w->Grid->TextMatrix(11, 2)), std::round(squares * priced * 100) / 100);
    } else {
        QCOMPARE(Val(w->GridQuick->TextMatrix(1, 2)), priced);
        QCOMPARE(amount(w->GridQuick->TextMatrix(1, 4)), 4 * priced);
    }
}

// The price per square pasted by the menu is the one on paper; a refused
// one leaves none there.
void tst_TEGDESK_numberPaste::pastedPriceIsPrinted()
{
    for (const QString copied : {QStringLiteral("12,5"), QStringLiteral("12.5")}) {
        const QString pdf = m_dir.filePath(QStringLiteral("Estimate.pdf"));
        Peer peer;
        QVERIFY(peer.own(copied));
        TEGDESK *w = desk();
        TextBox *b = boxOf(w, QStringLiteral("job-cost cell"));
        QVERIFY(b);
        paste(b, QStringLiteral("menu Paste"));
        QTest::keyClick(b, Qt::Key_Return);
        const QString bid = w->Grid->TextMatrix(11, 2);
        QFile::remove(pdf);
        Printers::setDevice(std::make_shared<PdfPrinterDevice>(pdf));
        {
            ScriptedMessageBoxes boxes;
            QVERIFY(clickMenu(w, "xxmnuFile", "xxmnurint"));
        }
        const PdfReadBack back = pdfText(pdf);
        QVERIFY2(back.ran && back.errors.isEmpty(), qPrintable(back.errors));
        // Each line ends with its job-cost row: its label, then its figure.
        const auto printed = [&](const QString &label) {
            const QRegularExpression row(QRegularExpression::escape(label) + QStringLiteral(" *(\\S*)\n"));
            return row.match(back.text).captured(1);
        };
        if (copied == "12.5") {
            QCOMPARE(printed(QStringLiteral("Bid price per square")), QStringLiteral("12.5"));
            QCOMPARE(bid, Format(std::round(Val(w->Grid->TextMatrix(9, 2)) * 12.5 * 100) / 100, QStringLiteral("Currency")));
            QCOMPARE(printed(QStringLiteral("Bid Price")), bid);
        } else {
            QCOMPARE(printed(QStringLiteral("Bid price per square")), QString());
            QCOMPARE(printed(QStringLiteral("Bid Price")), QString());
        }
        cleanup();
        init();
    }
}

TEGWELL_TEST_MAIN(tst_TEGDESK_numberPaste)
#include "tst_TEGDESK_numberPaste.moc"
