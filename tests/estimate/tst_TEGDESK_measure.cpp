/*
 * Drives the estimate window as a user does, typing roof pairs and lengths, and checks the list,
 * the labels, the number object and the job-cost grid. Enter lists an entry, leaving a kind stores
 * its list in mMeasurements, and the sums go to mNumbers and to Grid, where column 2 shows a sum
 * divided by the divisor in column 3. The kinds run in the order Roof Area, Hip, Top, Rake, Eave,
 * Valley, so a test must press Next often enough before it types into TextboxAdd. Waste and
 * rounding options are globals, which init resets along with the divisors before each test and
 * data row.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "estimate/CommaTip.h"
#include "estimate/TEGDESK.h"
#include "estimate/cNumber.h"
#include "estimate/frmNumberDetails.h"
#include "estimate/frmPitchDetails.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "support/KeyedBoxes.h"
#include "support/TempFiles.h"

#include <QToolTip>
#include <QtTest>

namespace {

// Expected amounts are given as text, so a value such as 31.808 never passes through a binary
// fraction before it is compared.
Currency cur(const char *text)
{
    return CCur(QString::fromLatin1(text));
}

QStringList listOf(const ListBox *l)
{
    QStringList out;
    for (int i = 0; i < l->ListCount(); ++i)
        out << l->List(i);
    return out;
}

} // namespace

class tst_TEGDESK_measure : public QObject {
    Q_OBJECT
private:
    TempFolder m_dir;
    TEGDESK *d = nullptr;
    // Counted by the handler that init installs. Tests set it back to zero just before the keys
    // they judge.
    int m_beeps = 0;
    // The handler found by init. cleanup puts it back, because the one installed there captures
    // this test object.
    keys::BeepHandler m_oldBeep;

    // The user's entries: Enter after each, as typed.
    void type(TextBox *box, const QString &text)
    {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void pair(const char *length, const char *width)
    {
        // Enter in the length box only moves on to the width. The pair is committed by the second
        // Enter, so the order of these two lines matters.
        type(d->Txtimes1, QString::fromLatin1(length));
        type(d->Txtimes2, QString::fromLatin1(width));
    }
    void numbers(const QStringList &values)
    {
        // Goes to the single box, which shows for the lineal kinds; on Roof Area the pair boxes
        // are used instead.
        for (const QString &v : values)
            type(d->TextboxAdd, v);
    }
    void next() { QTest::mouseClick(d->CmdNext, Qt::LeftButton); }
    QString units(int row) const { return d->Grid->TextMatrix(row, 2); }
    QStringList units(int from, int to) const
    {
        // Both ends are included, so units(1, 8) gives eight texts and leaves out row 9, the total
        // squares.
        QStringList out;
        for (int r = from; r <= to; ++r)
            out << units(r);
        return out;
    }
    QStringList labels() const
    {
        // The order is that of the entry, Roof Area to Valley. exampleD relies on it when it skips
        // the first label with mid(1).
        return {d->LabelField->Caption(), d->LabelHip->Caption(), d->LabelTop->Caption(),
                d->LabelRake->Caption(), d->LabelEave->Caption(), d->LabelValley->Caption()};
    }

    // Job A of the examples, typed from Roof Area to Valley.
    void enterJobA()
    {
        // The pairs make 1000 + 592 + 135 = 1727 square feet. The lengths add up to 65.5 for hips,
        // 21.75 for top ridges, 32 for rakes, 105 for eaves and 25 for valleys.
        pair("40", "25");
        pair("32", "18.5");
        pair("12.5", "10.8");
        next();
        numbers({"18.5", "18.5", "14.25", "14.25"});
        next();
        numbers({"21.75"});
        next();
        numbers({"16", "16"});
        next();
        numbers({"40", "40", "25"});
        next();
        // There is no Next after the valleys, so the entry stays on that kind and its two lengths
        // are still in the list when the caller looks.
        numbers({"12.5", "12.5"});
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.reset());
        gMyPath = m_dir.path();
        for (const auto &file : basNewFileName::DefaultDataFiles())
            if (file.name == QLatin1String("JCGrid.ini"))
                basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
        gFirstRun = false;
        // These globals outlive the window, so a value left by an earlier test would change the
        // quantities here unless it were cleared.
        gRoundUpMaterials = false;
        gRoundUpSquares = false;
        gAddForValleyWaste = gAddForHipWaste = gAddForRakeWaste = false;
        gValleyWaste = gHipWaste = gRakeWaste = Currency();
        m_beeps = 0;
        // setBeepHandler hands back the handler it replaces, which is kept for cleanup.
        m_oldBeep = keys::setBeepHandler([this] { ++m_beeps; });
        d = Forms::get<TEGDESK>();
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        d->activateWindow();
        // Rows 1 to 8 get fixed divisors, so the expected quantities do not hang on the numbers in
        // the shipped JCGrid.ini. Column 2 is emptied along with them to start without old units.
        const char *divisors[] = {"100", "33", "36", "400", "10", "32", "10", "10"};
        for (int r = 1; r <= 8; ++r) {
            d->Grid->setTextMatrix(r, 3, QString::fromLatin1(divisors[r - 1]));
            d->Grid->setTextMatrix(r, 2, QString());
        }
        d->Grid->setTextMatrix(9, 2, QString());
        d->txtRidgePerSq->setText(QString());
        d->txtStarterPerSq->setText(QString());
        d->ckRidgeOnRakes->setValue(0);
        d->ckStarterOnRakes->setValue(0);
        // Every test counts its Next presses from Roof Area, so a window opened on another kind
        // fails here and not somewhere later.
        QVERIFY(d->OptField->Value());
    }

    void cleanup()
    {
        // The old handler returns before the windows unload, so a beep during the unloading no
        // longer reaches this object.
        keys::setBeepHandler(m_oldBeep);
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        d = nullptr;
    }

    void exampleA()
    {
        enterJobA();
        // Row 2 is hips and top ridges, 87.25 / 33 = 2.64; row 3 is eaves, 105 / 36 = 2.92. Rows 4
        // and 6 divide the 1727 square feet by 400 and 32, giving 4.32 and 53.97. With no waste
        // and no ridge or starter per square, row 9 equals row 1.
        QCOMPARE(units(1, 9), QStringList({"17.27", "2.64", "2.92", "4.32", "2.50", "53.97", "10.50", "3.20", "17.27"}));
        // While typing, the first label shows squares, 17.27, and not square feet. After reopening
        // a job it shows 1727, as exampleD checks.
        QCOMPARE(labels(), QStringList({"17.27", "65.50", "21.75", "32.00", "105.00", "25.00"}));
        QCOMPARE(d->mNumbers->RoofTotSqFt(), cur("1727"));
        QCOMPARE(listOf(d->ListBoxdetail), QStringList({"12.5", "12.5"}));
        QCOMPARE(d->Labeltotal->Caption(), QStringLiteral("25.00"));
        // The sketch marks the valleys.
        QCOMPARE(d->findChild<Line *>("Line15")->BorderColor(), 0x0000FF);
        QCOMPARE(d->findChild<Line *>("Line17")->BorderColor(), 0);
        QCOMPARE(m_beeps, 0);
    }

    void exampleBAndC()
    {
        // Entry 4 is 6/12, a factor of 1.12. Choosing it adds nothing until the box is ticked.
        d->cboPitch->setListIndex(4);
        QTest::mouseClick(d->ckPitch, Qt::LeftButton);
        QCOMPARE(d->ckPitch->Value(), 1);
        QCOMPARE(d->mpitchamount, cur("1.12"));
        QTest::mouseClick(d->ckRidgeOnRakes, Qt::LeftButton);
        QTest::mouseClick(d->ckStarterOnRakes, Qt::LeftButton);
        // Each of the three ticks moved the entry on by one kind: Hip, Top, then Rake. That is why
        // Roof Area has to be chosen again before the pairs are typed.
        QVERIFY(d->OptRake->Value());
        QTest::keyClicks(d->txtRidgePerSq, "3");
        // Rake waste stays off, so the 42 feet of rakes add nothing to the waste squares checked
        // below.
        gAddForValleyWaste = gAddForHipWaste = true;
        gValleyWaste = cur("20");
        gHipWaste = cur("30");
        QTest::mouseClick(d->OptField, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(d->OptField->Value());
        QVERIFY(d->Txtimes1->isVisible());

        pair("48", "30");
        pair("36.5", "24");
        pair("18", "16.25");
        next();
        numbers({"20.5", "20.5", "20.5", "20.5"});
        next();
        numbers({"36"});
        next();
        numbers({"18.75", "18.75"});
        next();
        numbers({"48", "48", "36.5"});
        next();
        numbers({"14.2", "14.2"});

        cNumber &n = *d->mNumbers;
        // gRoofArea keeps the flat area, 1440 + 876 + 292.5 = 2608.5, while RoofTotSqFt has the
        // pitch in it: 2608.5 x 1.12 = 2921.52.
        QCOMPARE(gRoofArea, cur("2608.5"));
        QCOMPARE(n.RoofTotSqFt(), cur("2921.52"));
        QCOMPARE(n.Squares(), cur("29.2152"));
        // Hips, rakes and valleys are multiplied by the pitch: 82 x 1.12 = 91.84, 37.5 x 1.12 = 42
        // and 28.4 x 1.12 = 31.808. Top ridges and eaves lie level and keep their typed lengths.
        QCOMPARE(n.Hip(), cur("91.84"));
        QCOMPARE(n.Gable(), cur("42"));
        QCOMPARE(n.Valley(), cur("31.808"));
        // Waste comes from the pitched lengths: 31.808 / 20 = 1.5904 and 91.84 / 30 = 3.0613,
        // together 4.6517 squares.
        QCOMPARE(d->mValleyWasteSq, cur("1.5904"));
        QCOMPARE(d->mHipWasteSq, cur("3.0613"));
        QCOMPARE(d->mTotalWasteSq, cur("4.6517"));
        // Row 1 is 29.2152 squares plus 4.6517 of waste. With both rake boxes ticked, the 42 feet
        // of rakes join row 2, (91.84 + 36 + 42) / 33 = 5.15, and row 3, (132.5 + 42) / 36 = 4.85.
        QCOMPARE(units(1, 8), QStringList({"33.87", "5.15", "4.85", "7.30", "3.18", "91.30", "13.25", "4.20"}));
        QCOMPARE(units(9), QStringLiteral("35.59"));
        // The total also takes in the squares covered by the ridge: 5.15 units at 3 per square
        // make 1.72, and 29.2152 + 4.6517 + 1.72 = 35.5869.
        QCOMPARE(n.totsquares(), cur("35.5869"));
        QCOMPARE(d->lblJobCostPitch->Caption(), QStringLiteral("6/12 Pitch + 0.12"));

        // Rounded up: squares to the next whole one, units to whole units.
        gRoundUpSquares = true;
        // The option alone changes nothing on show; the total has to be worked out again before
        // row 9 reads 36.00.
        d->CalculateTotalSquares();
        QCOMPARE(units(9), QStringLiteral("36.00"));
        QCOMPARE(n.totsquares(), cur("36"));
        d->RoundUnitsUp();
        // Every fraction goes up, however small: 3.18 becomes 4 and 13.25 becomes 14.
        QCOMPARE(units(1, 8), QStringList({"34", "6", "5", "8", "4", "92", "14", "5"}));
    }

    // The job's eight texts, and the same quantities after reopening them.
    void exampleD()
    {
        enterJobA();
        d->LoadStringsFromArray();
        // A lineal list puts a comma after each entry and one more at the end. The pair texts
        // below have no such extra comma, so the two forms are read by different methods.
        QCOMPARE(d->mHipString, QStringLiteral("18.5,18.5,14.25,14.25,,"));
        QCOMPARE(d->mTopString, QStringLiteral("21.75,,"));
        QCOMPARE(d->mRakeString, QStringLiteral("16,16,,"));
        QCOMPARE(d->mEaveString, QStringLiteral("40,40,25,,"));
        QCOMPARE(d->mValleyString, QStringLiteral("12.5,12.5,,"));
        QCOMPARE(d->mbox1String, QStringLiteral("40,32,12.5,"));
        QCOMPARE(d->mbox2String, QStringLiteral("25,18.5,10.8,"));
        QCOMPARE(d->mColTotalString, QStringLiteral("40 x 25 = 1000,32 x 18.5 = 592,12.5 x 10.8 = 135,"));

        // Copies are taken because the clearing and reopening below work on the same window
        // members. Their order is that of the columns, 0 for hips to 4 for valleys, which the loop
        // relies on.
        const QStringList saved = {d->mHipString, d->mTopString, d->mRakeString, d->mEaveString, d->mValleyString};
        const QString box1 = d->mbox1String, box2 = d->mbox2String;
        // A fresh estimate, then the open's reading of the texts.
        d->mMeasurements.clear();
        // This destroys the old number object. A reference to it taken earlier would dangle, which
        // is why n is bound only after the reopening.
        d->mNumbers = std::make_unique<cNumber>();
        d->mRoofAreaTotal = Currency();
        d->ListBoxdetail->Clear();
        // The pairs are read first, then the five lineal columns. mMeasureColumn tells
        // OpenNumberStrings2 which column a text belongs to, so it must be set before each call.
        // The list shows the roof pairs afterwards, not the last column read.
        d->OpenTimesStrings2(box1, box2);
        for (int c = 0; c < 5; ++c) {
            d->mMeasureColumn = c;
            d->OpenNumberStrings2(saved[c]);
        }
        QCOMPARE(listOf(d->ListBoxdetail),
                 QStringList({"40 x 25 = 1000", "32 x 18.5 = 592", "12.5 x 10.8 = 135"}));
        QCOMPARE(d->Labeltotal->Caption(), QStringLiteral("1727"));
        QCOMPARE(d->LabelField->Caption(), QStringLiteral("1727"));
        QCOMPARE(labels().mid(1), QStringList({"65.5", "21.75", "32", "105", "25"}));
        cNumber &n = *d->mNumbers;
        QCOMPARE(n.Squares(), cur("17.27"));
        QCOMPARE(n.Hip(), cur("65.5"));
        QCOMPARE(n.TopRidge(), cur("21.75"));
        QCOMPARE(n.Gable(), cur("32"));
        QCOMPARE(n.Eave(), cur("105"));
        QCOMPARE(n.Valley(), cur("25"));
        QCOMPARE(units(1), QStringLiteral("17.27"));
        QCOMPARE(units(4), QStringLiteral("4.32"));
        QCOMPARE(units(6), QStringLiteral("53.97"));
        QCOMPARE(units(9), QStringLiteral("17.27"));
        // Saving again gives the same texts.
        d->LoadStringsFromArray();
        // A round trip must not alter the text, or a job would change a little each time it was
        // opened and saved.
        QCOMPARE(d->mHipString, saved[0]);
        QCOMPARE(d->mbox1String, box1);
    }
    void keyFilter_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("beeps");
        QTest::newRow("minus into empty") << "TextboxAdd" << "" << false << "-" << "-" << 0;
        QTest::newRow("minus after text, silent") << "TextboxAdd" << "3" << false << "-" << "3" << 0;
        // The same refused minus is silent in TextboxAdd and txtStarterPerSq but beeps in the pair
        // box and in txtRidgePerSq. A filter shared by all the boxes would have to keep that
        // difference.
        QTest::newRow("minus after text in a pair box beeps") << "Txtimes1" << "3" << false << "-" << "3" << 1;
        QTest::newRow("letter beeps") << "TextboxAdd" << "3" << false << "a" << "3" << 1;
        QTest::newRow("second point, silent") << "Txtimes2" << "2.5" << false << "." << "2.5" << 0;
        // The old point is selected and about to be replaced, so it does not count as a first one.
        QTest::newRow("point over a selected point") << "TextboxAdd" << "2.5" << true << "." << "." << 0;
        // 25 takes no further digit, yet 20 still takes a 9 and becomes 209, so the limit is not a
        // cap of 25 on the result.
        QTest::newRow("ridge limit") << "txtRidgePerSq" << "25" << false << "1" << "25" << 1;
        QTest::newRow("ridge below limit") << "txtRidgePerSq" << "20" << false << "9" << "209" << 0;
        QTest::newRow("ridge minus after text") << "txtRidgePerSq" << "2" << false << "-" << "2" << 1;
        QTest::newRow("starter minus after text, silent") << "txtStarterPerSq" << "2" << false << "-" << "2" << 0;
    }
    void keyFilter()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(bool, selectAll);
        QFETCH(QString, key);
        if (box == QLatin1String("TextboxAdd"))
            next();   // to Hip, where the single box shows
        auto *b = d->findChild<TextBox *>(box);
        QVERIFY(b);
        b->setText(before);
        if (selectAll)
            b->selectAll();
        else
            b->setCursorPosition(before.size());
        // Reset after the preparation, so only the beeps of the key under test are counted.
        m_beeps = 0;
        QTest::keyClicks(b, key);
        QTEST(b->Text(), "after");
        QTEST(m_beeps, "beeps");
    }

    void droppedCommaIsToldAtTheBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("lineal, decimal comma") << "TextboxAdd" << "12,5" << "125";
        // The point is accepted and only the comma falls out, so 1.234,50 becomes 1.23450, with
        // one beep for the one refused key.
        QTest::newRow("lineal, both separators") << "TextboxAdd" << "1.234,50" << "1.23450";
        QTest::newRow("length") << "Txtimes1" << "12,5" << "125";
        QTest::newRow("width") << "Txtimes2" << "1.234,50" << "1.23450";
        QTest::newRow("ridge per square") << "txtRidgePerSq" << "1,5" << "15";
        QTest::newRow("a letter says nothing of commas") << "TextboxAdd" << "12a" << "12";
    }
    // The comma is still dropped, with its beep; the box says so where the
    // user looks, as a box says of a letter it refuses.
    void droppedCommaIsToldAtTheBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        if (box == QLatin1String("TextboxAdd"))
            next();
        auto *b = d->findChild<TextBox *>(box);
        QVERIFY(b);
        // A tip left from before would spoil the check below, most of all in the row where no
        // comma tip may appear.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
        m_beeps = 0;
        QTest::keyClicks(b, typed);
        QTEST(b->Text(), "after");
        QCOMPARE(m_beeps, 1);
        // Comparing two truth values tests both directions: the tip must appear when a comma was
        // typed and must not when a letter was.
        QCOMPARE(QToolTip::text() == CommaTip::text(), typed.contains(u','));
    }

    // A point stays possible after a number was committed by a click.
    void pointAfterCommitByClick()
    {
        next();
        QTest::keyClicks(d->TextboxAdd, "1.5");
        // The click commits 1.5. If the filter still remembered its point, the one in 2.5 would be
        // refused and the box would read 25.
        QTest::mouseClick(d->TextboxAdd, Qt::LeftButton);
        QCOMPARE(listOf(d->ListBoxdetail), QStringList({"1.5"}));
        QTest::keyClicks(d->TextboxAdd, "2.5");
        QCOMPARE(d->TextboxAdd->Text(), QStringLiteral("2.5"));
    }

    void commitForms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("total");
        // The list rounds to two decimals and drops trailing zeros, while the label always has
        // two: 12.50 is listed as 12.5 but totalled as 12.50.
        QTest::newRow("four decimals") << "12.3456" << QStringList{"12.35"} << "12.35";
        QTest::newRow("trailing zero") << "12.50" << QStringList{"12.5"} << "12.50";
        // Rounding half to even would give 2.12 here, so the row tells the two rules apart.
        QTest::newRow("half away from zero") << "2.125" << QStringList{"2.13"} << "2.13";
        QTest::newRow("negative") << "-4" << QStringList{"-4"} << "-4.00";
        // A lone point is no number: nothing is listed and the total stays at zero, but the box is
        // emptied as after any commit.
        QTest::newRow("lone point") << "." << QStringList{} << "0.00";
    }
    void commitForms()
    {
        next();
        QFETCH(QString, typed);
        type(d->TextboxAdd, typed);
        QTEST(listOf(d->ListBoxdetail), "listed");
        QTEST(d->LabelHip->Caption(), "total");
        QVERIFY(d->TextboxAdd->Text().isEmpty());
    }

    void pairCommits()
    {
        type(d->Txtimes1, "25");
        QVERIFY(d->Txtimes2->hasFocus());
        QVERIFY(d->ListBoxdetail->ListCount() == 0);
        type(d->Txtimes2, "30");
        // A pair just typed shows its width and product with two decimals. The same pair listed
        // from the stored table reads 25 x 30 = 750, as checked further down.
        QCOMPARE(listOf(d->ListBoxdetail), QStringList({"25 x 30.00 = 750.00"}));
        QCOMPARE(d->Labeltotal->Caption(), QStringLiteral("750.00"));
        // A width of zero makes no area. The pair is not listed, but the length box is still
        // cleared for the next one.
        pair("10", "0");
        QCOMPARE(d->ListBoxdetail->ListCount(), 1);
        QVERIFY(d->Txtimes1->Text().isEmpty());
        // Tab from the width box commits the pair and returns to the length.
        QTest::keyClicks(d->Txtimes1, "2");
        QTest::keyClick(d->Txtimes1, Qt::Key_Tab);
        QVERIFY(d->Txtimes2->hasFocus());
        QTest::keyClicks(d->Txtimes2, "3");
        QTest::keyClick(d->Txtimes2, Qt::Key_Tab);
        QCOMPARE(d->ListBoxdetail->ListCount(), 2);
        QVERIFY(d->Txtimes1->hasFocus());
        // Next stores the pairs; Calc with empty boxes brings them back.
        next();
        QVERIFY(d->OptHip->Value());
        QTest::mouseClick(d->OptField, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(listOf(d->ListBoxdetail), QStringList({"25 x 30 = 750", "2 x 3 = 6"}));
        QCOMPARE(d->Labeltotal->Caption(), QStringLiteral("756"));
    }

    // Moving between kinds keeps every kind's entries and total.
    void kindsKeepTheirEntries()
    {
        next();
        numbers({"10", "12.5"});
        // The 7 is typed without Enter. Choosing another kind has to commit it to the hips before
        // the list changes, so it turns up in column 0 and not among the valleys.
        QTest::keyClicks(d->TextboxAdd, "7");
        QTest::mouseClick(d->OptValley, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(d->OptValley->Value());
        QCOMPARE(d->LblEnter->Caption(), QStringLiteral(" Valley"));
        QCOMPARE(d->mMeasurements.columnText(0), QStringLiteral("10,12.5,7,,"));
        QTest::mouseClick(d->OptHip, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(listOf(d->ListBoxdetail), QStringList({"10", "12.5", "7"}));
        QCOMPARE(d->Labeltotal->Caption(), QStringLiteral("29.5"));
        // CE removes the last entry, then a chosen one.
        QTest::mouseClick(d->CmdCe, Qt::LeftButton);
        QCOMPARE(listOf(d->ListBoxdetail), QStringList({"10", "12.5"}));
        // With an entry selected, CE removes that one, so 10 goes and 12.5 stays. The stored
        // column changes at once, without leaving the kind.
        d->ListBoxdetail->setListIndex(0);
        QTest::mouseClick(d->CmdCe, Qt::LeftButton);
        QCOMPARE(listOf(d->ListBoxdetail), QStringList({"12.5"}));
        QCOMPARE(d->LabelHip->Caption(), QStringLiteral("12.50"));
        QCOMPARE(d->mMeasurements.columnText(0), QStringLiteral("12.5,,"));
    }

    // A job file keeps 75 characters of a list: the entry that would pass
    // them is refused and stays typed.
    void fullListIsRefused()
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::OK});
        next();
        // One entry too many on purpose: 15 x 5 + 1 = 76 characters, one past the limit.
        for (int i = 0; i < 15; ++i)
            type(d->TextboxAdd, QStringLiteral("12.5"));
        QCOMPARE(d->ListBoxdetail->ListCount(), 14);   // 14 x "12.5," + "," = 71
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked().first().prompt,
                 QStringLiteral("This list is full: a job file keeps 75 characters of each measurement list."));
        // The refused length is left in the box for the user. It is cleared here before the
        // strings are built.
        QCOMPARE(d->TextboxAdd->Text(), QStringLiteral("12.5"));
        d->TextboxAdd->setText(QString());
        d->LoadStringsFromArray();
        QVERIFY(d->mHipString.size() <= 75);
    }

    // The refused entry answered in a real box, then the focus moved away
    // and back by clicks: the box is said once, the entry stays typed.
    void fullListIsSaidOnce_data()
    {
        QTest::addColumn<bool>("roofArea");
        QTest::newRow("lengths") << false;
        QTest::newRow("roof area pairs") << true;
    }
    void fullListIsSaidOnce()
    {
        QFETCH(bool, roofArea);
        // Focus changes only arrive in an active window, and this test is about what happens when
        // the focus leaves the box.
        QVERIFY(QTest::qWaitForWindowActive(d));
        // For pairs the refusal comes at the width, so that is the box that keeps its text and is
        // clicked again.
        TextBox *box = roofArea ? d->Txtimes2 : d->TextboxAdd;
        if (!roofArea)
            next();
        KeyedBoxes boxes({Qt::Key_Return});
        int fits = 0;
        // The loop stops at the first message and the 40 is only a stop for a run that never shows
        // one. fits is read before each entry, so it ends as the count the list had when the last
        // entry was refused.
        for (int i = 0; i < 40 && boxes.seen().isEmpty(); ++i) {
            fits = d->ListBoxdetail->ListCount();
            roofArea ? pair("123456.75", "12.5") : numbers({"12.5"});
            QTest::qWait(20);
        }
        QTRY_COMPARE(boxes.seen().size(), 1);
        // Leaving a box tries to commit what it holds. The two trips away and back repeat that
        // with the refused text, and then Enter tries it once more; none of them may bring up a
        // second message.
        for (QWidget *elsewhere : {static_cast<QWidget *>(d->txtFname), static_cast<QWidget *>(box),
                                   static_cast<QWidget *>(d->txtLname), static_cast<QWidget *>(box)}) {
            QTest::mouseClick(elsewhere, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        QTest::keyClick(box, Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(boxes.seen().size(), 1);
        QVERIFY(boxes.seen()[0].text.startsWith(QStringLiteral("This list is full")));
        QCOMPARE(d->ListBoxdetail->ListCount(), fits);
        QCOMPARE(box->Text(), QStringLiteral("12.5"));
    }

    // Opening a job keeps the total the listed sum: no doubling.
    void relistingKeepsTheListedSum()
    {
        d->mMeasurements.storePairs({{30, 20, 600}});
        // A total left over from before must be replaced by the listed sum. Adding to it would
        // give 1100 instead of 600.
        d->mRoofAreaTotal = cur("500");
        d->ArrayToListbox();
        QCOMPARE(d->mRoofAreaTotal, cur("600"));
        QCOMPARE(d->mMeasurements.pairs().size(), 1);
    }

    void pitchRows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("jobCost");
        QTest::addColumn<QString>("title");
        const char *titles[] = {"2/12", "3/12", "4/12", "5/12", "6/12", "7/12", "8/12", "9/12", "10/12", "12/12"};
        // The amounts are the slope factor less one: for 6/12, the root of 1 + 0.25 is 1.118,
        // hence 0.12.
        const char *amounts[] = {"0.01", "0.03", "0.05", "0.08", "0.12", "0.16", "0.20", "0.25", "0.30", "0.41",
                                 "0.54", "0.67", "0.80", "0.94", "1.09", "1.24"};
        for (int i = 0; i < 16; ++i) {
            // The list has no 11/12 and goes up in twos after 12/12: index 10 gives 14/12 and
            // index 15 gives 24/12.
            const QString name = i < 10 ? QString::fromLatin1(titles[i]) : QStringLiteral("%1/12").arg(14 + 2 * (i - 10));
            // Index 9 has no "Pitch" in its job-cost text, and from index 10 on the title has two
            // spaces after the colon. Both are expected as they stand.
            const QString prefix = i == 9 ? QStringLiteral("12/12 + ") : name + QStringLiteral(" Pitch + ");
            const QString title = (i < 10 ? QStringLiteral("Roof Pitch: ") : QStringLiteral("Roof Pitch:  ")) + name;
            QTest::addRow("%d", i) << i << prefix + QString::fromLatin1(amounts[i]) << title;
        }
    }
    void pitchRows()
    {
        QCOMPARE(d->cboPitch->ListCount(), 16);
        d->ckPitch->setValue(1);
        QFETCH(int, index);
        d->cboPitch->setListIndex(index);
        QTEST(d->lblJobCostPitch->Caption(), "jobCost");
        QTEST(d->lblPitch->Caption(), "title");
        QCOMPARE(gPitchIndex, qint16(index));
        QCOMPARE(d->lblJobCostPitch->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }

    void pitchOnAndOff()
    {
        next();
        numbers({"50"});
        d->cboPitch->setListIndex(4);   // unticked: shown, not added
        QCOMPARE(d->lblJobCostPitch->Caption(), QStringLiteral("6/12 Pitch"));
        QCOMPARE(d->mNumbers->Hip(), cur("50"));
        // Picking while ticked stores the list being typed first.
        numbers({"10"});
        // Ticking counts the 10 just typed as well: (50 + 10) x 1.12 = 67.2. Unticking brings back
        // the plain 60, so the typed lengths are kept apart from the pitched sum.
        d->ckPitch->setValue(1);
        QCOMPARE(d->mNumbers->Hip(), cur("67.2"));
        d->ckPitch->setValue(0);
        QCOMPARE(d->mpitchamount, Currency());
        QCOMPARE(d->lblPitch->Caption(), QStringLiteral("No Pitch"));
        QCOMPARE(d->mNumbers->Hip(), cur("60"));
        // Typing into the list changes nothing.
        int k = 'x';
        d->cboPitch_KeyPress(k);
        // The handler takes the key by reference, and setting it to 0 swallows it.
        QCOMPARE(k, 0);
    }

    void restoredPitchIsApplied()
    {
        next();
        numbers({"50"});
        d->cboPitch->setListIndex(2);
        d->mpitchamount = Currency();
        // With its signals blocked, the box becomes ticked without the handling a user's tick
        // would start, so only applyRestoredPitch can bring the factor back to 1.05.
        d->ckPitch->blockSignals(true);
        d->ckPitch->setValue(1);
        d->ckPitch->blockSignals(false);
        d->applyRestoredPitch();
        QCOMPARE(d->mpitchamount, cur("1.05"));
        QCOMPARE(d->lblJobCostPitch->Caption(), QStringLiteral("4/12 Pitch + 0.05"));
    }

    void roundUpsquares_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("rounded");
        // A remainder under a thousandth is dropped instead of costing a whole square: 12.0009
        // gives 12, 12.001 already gives 13.
        QTest::newRow("below a thousandth") << "12.0009" << "12";
        QTest::newRow("a thousandth") << "12.001" << "13";
        QTest::newRow("whole") << "12" << "12";
        QTest::newRow("fraction") << "35.5869" << "36";
    }
    void roundUpsquares()
    {
        QFETCH(QString, total);
        QTEST(d->RoundUpsquares(CCur(total)).toString(), "rounded");
    }

    void resetOptionValues()
    {
        putFile(m_dir.filePath("Appsettings.ini"),
                "[DetailCost]\r\nbAddForValleyWaste=True\r\nValleyWaste=abc\r\nbAddForHipWaste=True\r\n"
                "HipWaste=abc\r\nbAddForRakeWaste=1\r\nRakeWaste=12\r\nRoundUpSquares=true\r\n");
        // Two answers are ready although one message is expected, so a second one would show up in
        // the count.
        ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::OK});
        gRoundUpMaterials = false;
        d->ResetOptionValues();
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY(boxes.asked().first().prompt.contains(QLatin1String("Sub ResetOptionValues")));
        // Both unreadable wastes end at zero and share one message, while the readable 12 for
        // rakes is still taken.
        QCOMPARE(gValleyWaste, Currency());
        QCOMPARE(gHipWaste, Currency());
        QCOMPARE(gRakeWaste, cur("12"));
        QVERIFY(gRoundUpSquares);
        // The file says nothing of these two options, so they come out on even though rounding of
        // materials was switched off just before.
        QVERIFY(gRoundUpMaterials);
        QVERIFY(gRoundUpBidPrice);
    }

    void rowHints_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("onRakes");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QList<int>>("red");
        QTest::newRow("ridge divisor on rakes") << 2 << 3 << true
            << "Hips + Top Ridges + Rakes total feet\r\nEnter your division number"
            << QList<int>{34, 36, 37, 38, 43, 44, 47};
        QTest::newRow("starter material on rakes") << 3 << 1 << true
            << "Material\r\nEaves total feet + Rakes total feet" << QList<int>{35, 39, 40, 41, 42, 45, 46, 47};
        QTest::newRow("ridge units") << 2 << 2 << false << "Ridge\r\nSystem Maintaineed"
                                     << QList<int>{34, 36, 37, 38, 43, 44};
        QTest::newRow("valley label column") << 5 << 0 << false << "Valleys total feet" << QList<int>{32, 33};
        QTest::newRow("extras divisor") << 12 << 3 << false << "" << QList<int>{};
        QTest::newRow("price per square") << 10 << 2 << false << "Enter your price per square" << QList<int>{};
        QTest::newRow("heading") << 0 << 1 << false << "" << QList<int>{};
    }
    void rowHints()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(bool, onRakes);
        d->ckRidgeOnRakes->setValue(onRakes ? 1 : 0);
        d->ckStarterOnRakes->setValue(onRakes ? 1 : 0);
        d->ColorRoofPlanLines(5);   // outside a grid click nothing changes
        QCOMPARE(d->findChild<Line *>("Line32")->BorderColor(), 0);
        d->mFromGridClick = true;
        // The valley lines are painted red first, so every row but the valley one also proves that
        // old red lines are turned back.
        d->ColorRoofPlanLines(5);
        // The hint depends on the column as well as the row, so the column is set before the call.
        d->Grid->setCol(col);
        d->ColorRoofPlanLines(row);
        d->mFromGridClick = false;
        QTEST(d->lblRoofPlan->Caption(), "hint");
        QFETCH(QList<int>, red);
        // All lines from 25 to 47 are checked both ways, so a line wrongly red fails as surely as
        // one left out.
        for (int n = 25; n <= 47; ++n) {
            auto *l = d->findChild<Line *>(QStringLiteral("Line%1").arg(n));
            QVERIFY2(l, qPrintable(QString::number(n)));
            QCOMPARE(l->BorderColor() == 0x0000FF, red.contains(n));
        }
    }

    void tearOffChoosesALayer()
    {
        // Tear-off needs a number of layers. With none chosen, the tick picks the first entry of
        // the list and also opens the sheathing box.
        d->cboLayers->setListIndex(-1);
        d->ckTearoff->setValue(1);
        QCOMPARE(d->cboLayers->ListIndex(), 0);
        QVERIFY(d->ckSheathing->isEnabled());
        d->ckTearoff->setValue(0);
        QVERIFY(!d->ckSheathing->isEnabled());
    }
    // The pitch picked while hips are being typed counts the typed ones.
    void pitchPickCountsTheListBeingTyped()
    {
        d->ckPitch->setValue(1);   // no pitch yet: nothing added, entry moves on
        QVERIFY(d->OptHip->Value());
        numbers({"50"});
        d->cboPitch->setListIndex(4);
        // The 50 was only in the list and not yet left with Next, but the pick still counts it: 50
        // x 1.12 = 56.
        QCOMPARE(d->mNumbers->Hip(), cur("56"));
        QCOMPARE(d->LabelHip->Caption(), QStringLiteral("56.00"));
        QCOMPARE(d->lblPitch->Caption(), QStringLiteral("Roof Pitch: 6/12"));
    }

    // Waste follows the pitched lengths on every path that changes the
    // pitch: the total squares never keep the waste of the pitch before.
    void pitchChangeRecomputesWaste_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("tick, then choose") << "tick-choose";
        QTest::newRow("choose, then tick") << "choose-tick";
        QTest::newRow("untick") << "untick";
    }
    void pitchChangeRecomputesWaste()
    {
        QFETCH(QString, path);
        // With 8/12 the waste is 30 / 40 + 78.6 / 60 + 38.4 / 80 = 2.54 squares. Added to 20.724
        // this makes 23.264, so row 1 shows 23.26 and row 9 shows 24.00.
        gAddForValleyWaste = gAddForHipWaste = gAddForRakeWaste = true;
        gValleyWaste = cur("40");
        gHipWaste = cur("60");
        gRakeWaste = cur("80");
        gRoundUpSquares = true;
        enterJobA();
        // Looked up by its text, so the test does not depend on the place of 8/12 in the list.
        const int eight = d->cboPitch->findText(QStringLiteral("8/12 Pitch"));
        if (path == QLatin1String("tick-choose")) {
            QTest::mouseClick(d->ckPitch, Qt::LeftButton);
            d->cboPitch->setListIndex(eight);
        } else {
            d->cboPitch->setListIndex(eight);
            QTest::mouseClick(d->ckPitch, Qt::LeftButton);
            if (path == QLatin1String("untick"))
                QTest::mouseClick(d->ckPitch, Qt::LeftButton);
        }
        const cNumber &n = *d->mNumbers;
        // The expected waste is built from the lengths the number object holds now. After
        // unticking they are the flat ones, about 2.12 squares, and a waste kept from the pitch,
        // 2.54, would not match.
        const Currency waste = n.Valley() / gValleyWaste + n.Hip() / gHipWaste + n.Gable() / gRakeWaste;
        QCOMPARE(d->mTotalWasteSq, waste);
        const Currency total = d->RoundUpsquares(n.Squares() + waste);
        QCOMPARE(n.totsquares().toString(), total.toString());
        QCOMPARE(units(9), Format(total, QStringLiteral("Fixed")));
        QCOMPARE(units(1), Format(n.Squares() + waste, QStringLiteral("Fixed")));
    }

    void putSums_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<int>("divisorRow");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<bool>("onRakes");
        QTest::addColumn<int>("unitsRow");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("units");
        QTest::newRow("valley without divisor") << 19 << "25" << 5 << "" << false << 5 << "3.00" << "";
        // Without a divisor a hip leaves the cell's own number and only formats it. A zero becomes
        // an empty cell, as the next row shows.
        QTest::newRow("hip without divisor keeps its text") << 15 << "40" << 2 << "" << false << 2 << "1.5" << "1.50";
        QTest::newRow("hip without divisor, on rakes") << 15 << "40" << 2 << "" << true << 2 << "0.00" << "";
        // The 30 feet of rakes from the setup join the 10 of ridge: 40 / 33 = 1.21.
        QTest::newRow("ridge on rakes adds the rakes") << 16 << "10" << 2 << "33" << true << 2 << "" << "1.21";
        // The 24 replaces the 30 set up before: (12 + 24) / 36 = 1.00. Adding to it would give
        // 1.83. Without the tick only the eaves count, 12 / 36 = 0.33.
        QTest::newRow("rakes to the starter") << 17 << "24" << 3 << "36" << true << 3 << "" << "1.00";
        QTest::newRow("rakes without starter") << 17 << "24" << 3 << "36" << false << 3 << "" << "0.33";
        // 0.04 / 10 is 0.004, which shows as 0.00 at two decimals, and a zero is shown as an empty
        // cell.
        QTest::newRow("tiny quotient emptied") << 19 << "0.04" << 5 << "10" << false << 5 << "9" << "";
        QTest::newRow("negative hip") << 15 << "-33" << 2 << "33" << false << 2 << "" << "-1.00";
        QTest::newRow("roof area, zero row-1 divisor") << 14 << "0" << 1 << "0" << false << 4 << "5" << "";
    }
    void putSums()
    {
        QFETCH(int, mode);
        QFETCH(QString, sum);
        QFETCH(int, divisorRow);
        QFETCH(QString, divisor);
        QFETCH(bool, onRakes);
        QFETCH(int, unitsRow);
        QFETCH(QString, before);
        // A tick would move the entry on and recalculate, so the signals stay blocked while both
        // boxes are set.
        d->ckRidgeOnRakes->blockSignals(true);
        d->ckStarterOnRakes->blockSignals(true);
        d->ckRidgeOnRakes->setValue(onRakes ? 1 : 0);
        d->ckStarterOnRakes->setValue(onRakes ? 1 : 0);
        d->ckRidgeOnRakes->blockSignals(false);
        d->ckStarterOnRakes->blockSignals(false);
        d->mNumbers->setEave(cur("12"));
        d->mNumbers->setGable(cur("0"));
        // The rakes are stored through the method under test. mMeasureMode tells it which kind a
        // sum belongs to: 14 is the roof area, 15 hips, 16 top ridges, 17 rakes and 19 valleys.
        d->mMeasureMode = 17;
        d->PutSumsInNumbers(cur("30"));   // rakes of 30
        d->Grid->setTextMatrix(divisorRow, 3, divisor);
        d->Grid->setTextMatrix(unitsRow, 2, before);
        d->mMeasureMode = mode;
        d->mRoofAreaTotal = Currency();
        if (mode == 17)
            d->mNumbers->setEave(cur("12"));
        d->PutSumsInNumbers(CCur(sum));
        QTEST(units(unitsRow), "units");
        if (mode == 14)
            QCOMPARE(d->Grid->TextMatrix(1, 3), QString());
    }

    // Number Details open while the last entry is cleared with none
    // selected: the window shows the kind's new total at once.
    void clearEntryShowsTheNewTotalInNumberDetails_data()
    {
        QTest::addColumn<bool>("roofArea");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("total");
        // The third pair, 30 x 10, is removed from 600 and leaves 300. For the hips, 60 less 30
        // leaves 30.
        QTest::newRow("roof area pairs") << true << 1 << "300.00";
        QTest::newRow("hip lengths") << false << 2 << "30.00";
    }
    void clearEntryShowsTheNewTotalInNumberDetails()
    {
        QFETCH(bool, roofArea);
        QFETCH(int, col);
        QFETCH(QString, total);
        QTest::keyClick(d, Qt::Key_I, Qt::ControlModifier);
        auto *numbersWindow = qobject_cast<frmNumberDetails *>(Forms::find(QStringLiteral("frmNumberDetails")));
        QVERIFY(numbersWindow && numbersWindow->isVisible());
        if (roofArea) {
            pair("10", "10");
            pair("20", "10");
            pair("30", "10");
        } else {
            next();
            numbers({"10", "20", "30"});
        }
        QCOMPARE(d->ListBoxdetail->ListCount(), 3);
        // Nothing may be selected here, because a selected entry would be removed in place of the
        // last one.
        QCOMPARE(d->ListBoxdetail->ListIndex(), -1);
        QTest::mouseClick(d->CmdCe, Qt::LeftButton);
        QCOMPARE(d->ListBoxdetail->ListCount(), 2);
        FlexGrid *shown = numbersWindow->g2;
        QCOMPARE(shown->TextMatrix(shown->Rows() - 1, col), total);
        QCOMPARE(d->g2->TextMatrix(d->g2->Rows() - 1, col), total);
        QVERIFY(shown->TextMatrix(4, col).isEmpty());
    }

    // The two detail windows come from the window's commands and follow it.
    void detailWindowsFromTheCommands()
    {
        QTest::mouseClick(d->cmdViewNumberColumns, Qt::LeftButton);
        auto *numbersWindow = qobject_cast<frmNumberDetails *>(Forms::find(QStringLiteral("frmNumberDetails")));
        QVERIFY(numbersWindow && numbersWindow->isVisible());
        // As a child of the main window, the details window is destroyed along with it.
        QCOMPARE(numbersWindow->parentWidget(), d);
        QTest::mouseClick(d->cmdViewMeasurments, Qt::LeftButton);
        auto *pitchWindow = qobject_cast<frmPitchDetails *>(Forms::find(QStringLiteral("frmPitchDetails")));
        QVERIFY(pitchWindow && pitchWindow->isVisible());
        QTest::mouseClick(pitchWindow->cmdHidePicRecap, Qt::LeftButton);
        QVERIFY(!pitchWindow->isVisible());
        QVERIFY(d->isVisible());
    }
    // Column sums: a changed divisor or pitch re-sums every stored entry.
    void columnSums()
    {
        d->mNumbers->setEave(cur("12"));
        // Stored straight into the table, column 2 for rakes and column 0 for hips, so nothing is
        // summed until UpdateArrayToClass runs.
        d->mMeasurements.storeLineal(2, {"10", "14"});
        d->mMeasurements.storeLineal(0, {"33"});
        d->UpdateArrayToClass();
        QCOMPARE(d->mNumbers->Gable(), cur("24"));
        // The eaves set by hand are the whole starter for now, 12 / 36 = 0.33. Once the rakes are
        // counted in, it is (12 + 24) / 36 = 1.00.
        QCOMPARE(units(3), QStringLiteral("0.33"));
        QCOMPARE(units(2), QStringLiteral("1.00"));
        QCOMPARE(units(8), QStringLiteral("2.40"));
        QCOMPARE(d->LabelRake->Caption(), QStringLiteral("24.00"));
        d->ckStarterOnRakes->blockSignals(true);
        d->ckStarterOnRakes->setValue(1);
        d->ckStarterOnRakes->blockSignals(false);
        d->UpdateArrayToClass();
        QCOMPARE(units(3), QStringLiteral("1.00"));
        // An emptied table leaves no lengths and no valley units.
        d->Grid->setTextMatrix(5, 2, QStringLiteral("4"));
        d->mMeasurements.clear();
        d->UpdateArrayToClass();
        QCOMPARE(d->mNumbers->Hip(), Currency());
        QCOMPARE(d->mNumbers->Gable(), Currency());
        // The 4 put there by hand must go too, so units are cleared even when the valley column
        // has no entries.
        QCOMPARE(units(5), QString());
        QCOMPARE(d->LabelHip->Caption(), QStringLiteral("0.00"));
    }

    void priceGridLayout()
    {
        QCOMPARE(d->GridTotalPrice->Rows(), 10);
        QCOMPARE(d->GridTotalPrice->Cols(), 11);
        // Row 0 has no height and column 0 is 1 wide, so the rows and columns a user sees start at
        // 1.
        QCOMPARE(d->GridTotalPrice->RowHeight(0), 0);
        QCOMPARE(d->GridTotalPrice->ColWidth(0), 1);
        QCOMPARE(d->GridTotalPrice->ColWidth(1), 2500);
        QCOMPARE(d->GridTotalPrice->ColWidth(10), 940);
        QCOMPARE(d->GridTotalPrice->RowHeight(9), 250);
        QCOMPARE(d->GridTotalPrice->backColorAt(1, 5), 0xEBEBEB);
    }
    void copyButtonTips()
    {
        d->GridTotalPrice->setTextMatrix(1, 4, QStringLiteral("Tile"));
        d->GridTotalPrice->setTextMatrix(8, 4, QStringLiteral("412.50"));
        // Button 2 answers for column 4: its tip takes the name from row 1 and the price from row
        // 8 of that column.
        QCOMPARE(d->cmdBottomRowTip(2), QStringLiteral("Copy $412.50 per square for Tile to job cost"));
        QCOMPARE(d->cmdBottomRowTip(9), QString());
        gToolTipsOn = true;
        // Cleared first, so the flag can only be set by the mouse move that follows.
        d->mTipShown = false;
        QVERIFY(d->cmdBottomRow.size() > 2);
        d->cmdBottomRow_MouseMove(2);
        QVERIFY(d->mTipShown);
    }
    // A restart with "Add Pitch ?" ticked and a pitch saved adds that pitch:
    // the pitch shown is the pitch used.
    void restartAddsTheSavedPitch()
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Written after the old window is gone and before the new one is made, so nothing the old
        // one saves can overwrite it.
        putFile(m_dir.filePath("Appsettings.ini"), "[CkPitch]\r\nChecked=1\r\n[Pitch]\r\ncboPitch=4\r\n");
        d = Forms::get<TEGDESK>();
        QCOMPARE(d->ckPitch->Value(), 1);
        QCOMPARE(d->cboPitch->ListIndex(), 4);
        QCOMPARE(d->mpitchamount, cur("1.12"));
        QCOMPARE(d->lblJobCostPitch->Caption(), QStringLiteral("6/12 Pitch + 0.12"));
        // A tick by the user moves the entry on to Hip, but a tick restored at the start must
        // leave it on Roof Area.
        QVERIFY(d->OptField->Value());
    }
};

TEGWELL_TEST_MAIN(tst_TEGDESK_measure)
#include "tst_TEGDESK_measure.moc"
