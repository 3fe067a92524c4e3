/*
 * Checks the order in which a list box keeps its entries, sorted or not, and that item data stays
 * with its text. Entries go in one by one or as a batch, and texts reads the whole list back for
 * comparison. NewIndex links adding and data: after AddItem it gives the place the entry landed,
 * which a sorted list chooses itself.
 */
#include "platform/controls/ListBox.h"
#include "support/AppMain.h"

#include <QtTest>

class tst_ListBox : public QObject {
    Q_OBJECT
private slots:
    void sortedListKeepsTextOrderIgnoringCase();
    void batchAddSortsWithExistingEntries();
    void unsortedListKeepsAddOrder();
    void sortedListIgnoresHyphensAndApostrophes_data();
    void sortedListIgnoresHyphensAndApostrophes();
};

namespace {

QStringList texts(const ListBox &list)
{
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

} // namespace

void tst_ListBox::sortedListKeepsTextOrderIgnoringCase()
{
    ListBox list;
    list.setSorted(true);
    // -1 stands for nothing added yet.
    QCOMPARE(list.NewIndex(), -1);
    list.AddItem("bryant Lee");
    QCOMPARE(list.NewIndex(), 0);
    list.AddItem("Brisco Tom");
    QCOMPARE(list.NewIndex(), 0);
    list.AddItem("aldridge Ann");
    // Comparing by character code would put this lower-case name after "Brisco Tom"; landing at 0
    // shows that case is ignored.
    QCOMPARE(list.NewIndex(), 0);
    list.AddItem("Zed");
    QCOMPARE(list.NewIndex(), 3);
    // Equal texts keep the order they came in.
    list.AddItem("BRISCO TOM");
    QCOMPARE(list.NewIndex(), 2);
    list.setItemData(list.NewIndex(), 42);
    QCOMPARE(texts(list), QStringList({"aldridge Ann", "Brisco Tom", "BRISCO TOM", "bryant Lee", "Zed"}));
    QCOMPARE(list.ItemData(2), 42);
    // An explicit index is taken as given.
    list.AddItem("first", 0);
    QCOMPARE(list.NewIndex(), 0);
    QCOMPARE(list.List(0), QString("first"));
}

void tst_ListBox::batchAddSortsWithExistingEntries()
{
    ListBox list;
    list.setSorted(true);
    list.AddItem("m");
    list.setItemData(0, 7);
    list.setListIndex(0);
    int clicks = 0;
    // Connected after setListIndex, so the counter sees just what the batch causes.
    connect(&list, &ListBox::Click, [&] { ++clicks; });
    list.AddItems({{"Z", 1}, {"a", 2}, {"M", 3}});
    QCOMPARE(texts(list), QStringList({"a", "m", "M", "Z"}));
    QCOMPARE(list.ItemData(0), 2);
    // The older "m" keeps its data 7 and stays ahead of the equal "M" from the batch.
    QCOMPARE(list.ItemData(1), 7);
    QCOMPARE(list.ItemData(2), 3);
    // The batch drops the selection without raising Click.
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(clicks, 0);
}

void tst_ListBox::unsortedListKeepsAddOrder()
{
    ListBox list;
    list.AddItem("b");
    list.AddItem("a");
    QCOMPARE(list.NewIndex(), 1);
    list.AddItems({{"c", 0}});
    QCOMPARE(texts(list), QStringList({"b", "a", "c"}));
    // Turning sorting on orders what is there.
    list.setSorted(true);
    QCOMPARE(texts(list), QStringList({"a", "b", "c"}));
}

// Each row's entries are added in reverse and must come out as listed.
void tst_ListBox::sortedListIgnoresHyphensAndApostrophes_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::newRow("hyphen") << QStringList{"Install ridgeglass to all hips", "Install ridge-glass to all rakes"};
    // Without the apostrophe the fourth letters decide: s, t, u. Counted as a character, it would
    // put "Don't" first.
    QTest::newRow("apostrophe") << QStringList{"Dons shed", "Don't stop", "Donut"};
    QTest::newRow("case") << QStringList{"apple", "Banana", "cherry"};
    QTest::newRow("signs, digits, letters") << QStringList{"#30lb felt", "(new)", "30 year", "a"};
    QTest::newRow("blank first") << QStringList{"Install new", "Install newer"};
    // The accented letter ranks as a plain e, so the blank after it comes before the t of
    // "cafeteria".
    QTest::newRow("accent with its letter") << QStringList{"cafe", "caf\u00e9 noir", "cafeteria"};
}

void tst_ListBox::sortedListIgnoresHyphensAndApostrophes()
{
    QFETCH(QStringList, order);
    ListBox list;
    list.setSorted(true);
    // Adding backwards keeps plain add order from passing as sorted.
    for (qsizetype i = order.size() - 1; i >= 0; --i)
        list.AddItem(order[i]);
    QCOMPARE(texts(list), order);
}

TEGWELL_TEST_MAIN(tst_ListBox)
#include "tst_ListBox.moc"
