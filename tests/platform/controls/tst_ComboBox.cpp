#include "platform/controls/ComboBox.h"
#include "support/Bench.h"
#include "support/AppMain.h"

#include "support/Floor.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QtTest>

class tst_ComboBox : public QObject {
    Q_OBJECT
private slots:
    void sortedComboPlacesEntriesInListOrder();
    void turningSortingOnKeepsTheChosenEntry();
    void typedTextOfASortedComboPicksNothing();
    void collationOfAccentsCaseAndSigns_data();
    void collationOfAccentsCaseAndSigns();
    void longAccentedEntryIsPlacedInLinearTime();
    void editableListIsMadeOnFirstDropDownAsAnEditableBoxMakesIt();
};

namespace {

QStringList texts(const ComboBox &combo)
{
    QStringList out;
    for (int i = 0; i < combo.ListCount(); ++i)
        out << combo.List(i);
    return out;
}

} // namespace

void tst_ComboBox::sortedComboPlacesEntriesInListOrder()
{
    ComboBox combo;
    combo.setSorted(true);
    QVERIFY(combo.Sorted());
    QCOMPARE(combo.NewIndex(), -1);
    const QStringList added{"Remove solar", "Install ridge-glass to all rakes", "Clean-up and haul away",
                            "install ridgeglass to all hips", "Don't leave nails", "Donut shop"};
    for (const QString &s : added)
        combo.AddItem(s);
    QCOMPARE(texts(combo), QStringList({"Clean-up and haul away", "Don't leave nails", "Donut shop",
                                        "install ridgeglass to all hips",
                                        "Install ridge-glass to all rakes", "Remove solar"}));
    // Equal in the collation: after the one already there.
    combo.AddItem("DONT LEAVE NAILS");
    QCOMPARE(combo.NewIndex(), 2);
    combo.AddItem("Clean up and haul away");
    QCOMPARE(combo.NewIndex(), 0);
    // Adding picks nothing and keeps the text.
    QCOMPARE(combo.ListIndex(), -1);
    // An explicit index is taken as given.
    combo.AddItem("zzz", 0);
    QCOMPARE(combo.NewIndex(), 0);
    QCOMPARE(combo.List(0), QString("zzz"));
}

void tst_ComboBox::turningSortingOnKeepsTheChosenEntry()
{
    ComboBox combo;
    combo.AddItem("b");
    combo.AddItem("C");
    combo.AddItem("a");
    combo.setItemData(2, 7);
    combo.setListIndex(1);
    int clicks = 0;
    connect(&combo, &ComboBox::Click, [&] { ++clicks; });
    combo.setSorted(true);
    QCOMPARE(texts(combo), QStringList({"a", "b", "C"}));
    QCOMPARE(combo.ItemData(0), 7);
    QCOMPARE(combo.ListIndex(), 2);
    QCOMPARE(combo.Text(), QString("C"));
    QCOMPARE(clicks, 0);
    // Without sorting, entries go to the end.
    ComboBox plain;
    plain.AddItem("b");
    plain.AddItem("a");
    QCOMPARE(plain.NewIndex(), 1);
    QCOMPARE(texts(plain), QStringList({"b", "a"}));
}

void tst_ComboBox::typedTextOfASortedComboPicksNothing()
{
    ComboBox combo;
    combo.setSorted(true);
    combo.AddItem("Install new drip edge");
    combo.AddItem("Install new gutters");
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    int clicks = 0;
    connect(&combo, &ComboBox::Click, [&] { ++clicks; });
    combo.setFocus();
    // The prefix of an entry, then Enter: the typed text stays, nothing is picked.
    QTest::keyClicks(&combo, "Install new");
    QTest::keyClick(&combo, Qt::Key_Return);
    QCOMPARE(combo.Text(), QString("Install new"));
    QCOMPARE(combo.ListIndex(), -1);
    QCOMPARE(clicks, 0);
    QCOMPARE(combo.ListCount(), 2);
}

void tst_ComboBox::collationOfAccentsCaseAndSigns_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // sign of compare(a, b)
    QTest::newRow("case") << "École" << "école" << 0;
    QTest::newRow("accent breaks a tie") << "ecole" << "école" << -1;
    QTest::newRow("accent stands with its letter") << "Ärger" << "Arzt" << -1;
    QTest::newRow("base letter first") << "Ärger" << "Apfel" << 1;
    QTest::newRow("hyphen and apostrophe") << "co-op" << "Coop" << 0;
    QTest::newRow("apostrophe beside an accent") << "Zoë's" << "zoes" << 1;
    QTest::newRow("combining mark") << "cafe\u0301" << "café" << -1;
    QTest::newRow("combining mark, base") << "cafe\u0301z" << "cafes" << 1;
    QTest::newRow("digits before letters") << "1 pack" << "a" << -1;
    QTest::newRow("blanks before digits") << " x" << "1" << -1;
    QTest::newRow("accent mid-word, longer") << "naïves" << "naive" << 1;
    // Long runs are worked out a piece at a time; the order is the same.
    const QString accents(1000, u'é');
    const QString plain(1000, u'e');
    QTest::newRow("long accented run, base") << accents + "z" << plain + "s" << 1;
    QTest::newRow("long accented run, tie") << accents << plain << 1;
    QTest::newRow("long run, same text") << accents + "ü" << accents + "Ü" << 0;
    const QString pair = QStringLiteral("\U0001D400"); // a letter outside the 16-bit range
    QTest::newRow("alike in the first 4,096 characters")
        << QString(4096, u'x') + "a" << QString(4096, u'X') + "b" << 0;
    QTest::newRow("differ within the first 4,096") << QString(4095, u'x') + "b" << QString(4095, u'x') + "a" << 1;
    QTest::newRow("surrogate pair at a piece's end")
        << QString(255, u'é') + pair + "b" << QString(255, u'e') + pair + "a" << 1;
}

// The keys a sorted box keeps and the plain comparison agree.
void tst_ComboBox::collationOfAccentsCaseAndSigns()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(sign(listcollation::compare(a, b)), order);
    QCOMPARE(sign(listcollation::compare(listcollation::key(a), listcollation::key(b))), order);
    QCOMPARE(sign(listcollation::compare(b, a)), -order);
}

// A sentence of 200,000 accented letters took seconds to find its place:
// eight times the letters must take about eight times as long, not 64 (a
// benchmark's figure: the smaller side takes milliseconds).
void tst_ComboBox::longAccentedEntryIsPlacedInLinearTime()
{
    // A placing takes well under a millisecond: a benchmark repeats it.
    const int rounds = benchSize(1, 500);
    const auto place = [rounds](int letters) {
        const QString sentence = QString(letters, u'é');
        qint64 ns = 0;
        for (int r = 0; r < rounds; ++r) {
            ComboBox combo;
            combo.setSorted(true);
            combo.AddItem(QStringLiteral("Remove solar"));
            ns += nsOf([&] { combo.AddItem(sentence); });
        }
        return ns;
    };
    const int letters = 50000;
    const FloorAndWork figures = bestOfEach([&] { return place(letters); }, [&] { return place(8 * letters); });
    BENCH_FIGURE("eight times the letters: " + figures.text(), figures.ratio(), linearBound(8));
    ComboBox combo;
    combo.setSorted(true);
    combo.AddItem(QStringLiteral("Remove solar"));
    const QString sentence = QString(400000, u'é');
    combo.AddItem(sentence);
    QCOMPARE(texts(combo), QStringList({sentence, QStringLiteral("Remove solar")}));
    // what the list keeps of it stays small
    QVERIFY(listcollation::key(sentence).base.size() <= 4096);
}

TEGWELL_TEST_MAIN(tst_ComboBox)
// An editable box's drop-down list is made when it first drops down, and it
// shows and picks its entries as a list made with the box does.
void tst_ComboBox::editableListIsMadeOnFirstDropDownAsAnEditableBoxMakesIt()
{
    QWidget form;
    // The focus stays here, so that both boxes are drawn without it.
    (new QLineEdit(&form))->setGeometry(10, 100, 50, 15);
    ComboBox *box = new ComboBox(&form, true);
    auto *made = new QComboBox(&form);
    made->setEditable(true);
    // More entries than the list shows at once: it scrolls.
    QStringList entries{"3-tab shingles", "Architectural", "Metal", "Tile"};
    for (int i = 1; i <= 10; ++i)
        entries << QStringLiteral("Roof type %1").arg(i);
    for (QComboBox *b : {static_cast<QComboBox *>(box), made}) {
        b->setGeometry(10, b == made ? 60 : 10, 200, 21);
        b->addItems(entries);
        b->setCurrentIndex(-1);
    }
    QVERIFY(box->isEditable());
    QVERIFY(!box->findChild<QAbstractItemView *>());
    form.resize(240, 120);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->grab().toImage(), [&] {
        made->move(box->pos());
        return made->grab().toImage();
    }());

    // Each list as it drops down under a click on its box's arrow.
    const auto dropDown = [](QComboBox *b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 5, b->height() / 2));
        if (!QTest::qWaitFor([b] { return b->view()->isVisible(); }))
            return QImage();
        const QImage shown = b->view()->window()->grab().toImage();
        b->hidePopup();
        return shown;
    };
    const QImage ordinary = dropDown(made);
    QVERIFY(!ordinary.isNull());
    int drops = 0, clicks = 0;
    connect(box, &ComboBox::DropDown, [&] { ++drops; });
    connect(box, &ComboBox::Click, [&] { ++clicks; });
    QCOMPARE(dropDown(box), ordinary);
    QCOMPARE(drops, 1);
    QAbstractItemView *list = box->view();
    box->showPopup();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(box->Text(), QString("Architectural"));
    QCOMPARE(clicks, 1);
}

#include "tst_ComboBox.moc"
