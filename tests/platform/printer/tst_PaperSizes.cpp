/*
 * Checks the list of offered papers and the conversions between a Windows paper code and a
 * QPageSize. The data rows hold the expected list in its order, and one test function runs once
 * for each row, going from code to page size, back again, and on to the true size in twips. A
 * second test takes codes and sizes that are not in the list, and shows which of them still
 * convert and which come out as invalid or Custom.
 */
#include "platform/printer/PaperSizes.h"
#include "support/AppMain.h"

#include <QtTest>

class tst_PaperSizes : public QObject {
    Q_OBJECT
private slots:
    void offeredPapers_data();
    void offeredPapers();
    void codesOutsideTheList();
};

void tst_PaperSizes::offeredPapers_data()
{
    // The inches are the figures stored in the list, while trueMm is the real paper. They can
    // differ: Executive is stored as 7.5 in wide but measures 7.25 in, so neither column can be
    // worked out from the other.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shownAs");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("widthInches");
    QTest::addColumn<double>("heightInches");
    QTest::addColumn<int>("qtId");
    QTest::addColumn<QSizeF>("trueMm");
    auto inch = [](double w, double h) { return QSizeF(w * 25.4, h * 25.4); };
    QTest::newRow("A4") << 0 << "A4" << 9 << 8.2 << 11.7 << int(QPageSize::A4) << QSizeF(210, 297);
    QTest::newRow("Envelope #10") << 1 << "Envelope #10" << 20 << 4.18 << 9.5 << int(QPageSize::Comm10E)
                                  << inch(4.125, 9.5);
    QTest::newRow("Envelope B5") << 2 << "Envelope B5" << 34 << 6.9 << 9.8 << int(QPageSize::EnvelopeB5)
                                 << QSizeF(176, 250);
    QTest::newRow("Envelope C5") << 3 << "Envelope C5" << 28 << 6.4 << 9.02 << int(QPageSize::C5E) << QSizeF(162, 229);
    QTest::newRow("Envelope DL") << 4 << "Envelope DL" << 27 << 4.3 << 8.7 << int(QPageSize::DLE) << QSizeF(110, 220);
    QTest::newRow("Envelope Monarch") << 5 << "Envelope Monarch" << 37 << 3.78 << 7.5
                                      << int(QPageSize::EnvelopeMonarch) << inch(3.875, 7.5);
    QTest::newRow("Executive") << 6 << "Executive" << 7 << 7.5 << 10.5 << int(QPageSize::ExecutiveStandard)
                               << inch(7.25, 10.5);
    QTest::newRow("Legal") << 7 << "Legal" << 5 << 8.5 << 14.0 << int(QPageSize::Legal) << inch(8.5, 14);
    QTest::newRow("Letter") << 8 << "Letter" << 1 << 8.5 << 11.0 << int(QPageSize::Letter) << inch(8.5, 11);
}

// Each row both ways, and Qt's own Windows mapping agrees with ours.
void tst_PaperSizes::offeredPapers()
{
    QFETCH(int, index);
    QFETCH(QString, shownAs);
    QFETCH(int, code);
    QFETCH(double, widthInches);
    QFETCH(double, heightInches);
    QFETCH(int, qtId);
    QFETCH(QSizeF, trueMm);
    // The row's index is the position in the list, so a reordered list fails here even when each
    // paper in it is still right.
    const PaperSizes::Paper &paper = PaperSizes::offered().at(index);
    QCOMPARE(paper.shownAs, shownAs);
    QCOMPARE(paper.code, code);
    QCOMPARE(paper.widthInches, widthInches);
    QCOMPARE(paper.heightInches, heightInches);

    const QPageSize size = PaperSizes::pageSize(code);
    QCOMPARE(int(size.id()), qtId);
    QCOMPARE(PaperSizes::code(size), code);
    QCOMPARE(int(QPageSize::id(code)), qtId);
    QCOMPARE(QPageSize(QPageSize::PageSizeId(qtId)).windowsId(), code);

    const QSizeF twips = PaperSizes::trueSizeTwips(size);
    // Both sides are compared in whole hundredths of a millimetre, which hides the rounding of the
    // floating-point steps. For A4, 210 mm is about 11905.5 twips and comes back as 21000.
    QCOMPARE(qRound(twips.width() / 1440 * 25.4 * 100), qRound(trueMm.width() * 100));
    QCOMPARE(qRound(twips.height() / 1440 * 25.4 * 100), qRound(trueMm.height() * 100));
}

void tst_PaperSizes::codesOutsideTheList()
{
    QCOMPARE(PaperSizes::offered().size(), 9);
    QCOMPARE(PaperSizes::pageSize(8).id(), QPageSize::A3);   // known to the system, not offered
    QCOMPARE(PaperSizes::code(QPageSize(QPageSize::A3)), 8);
    // Neither zero nor 256 nor a large number has a page size, so a caller must test isValid()
    // before using the result.
    QVERIFY(!PaperSizes::pageSize(0).isValid());
    QVERIFY(!PaperSizes::pageSize(256).isValid());
    QVERIFY(!PaperSizes::pageSize(9999).isValid());
    // No standard paper measures 100 x 123 mm, so there is no code to find. The default-made,
    // invalid page size on the next line gives Custom as well.
    QCOMPARE(PaperSizes::code(QPageSize(QSizeF(100, 123), QPageSize::Millimeter)), PaperSizes::Custom);
    QCOMPARE(PaperSizes::code(QPageSize()), PaperSizes::Custom);
    // Qt's Executive (7.5 x 10 in) is not the Windows Executive.
    QVERIFY(PaperSizes::code(QPageSize(QPageSize::Executive)) != 7);
}

TEGWELL_TEST_MAIN(tst_PaperSizes)
#include "tst_PaperSizes.moc"
