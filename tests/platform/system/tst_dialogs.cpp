/*
 * The dialog functions are tested in two ways. While a ScriptedDialogs object is in scope,
 * requests take their answers from its list and are recorded; otherwise real Qt dialogs open. A
 * real dialog blocks its caller until it closes, so each such test first queues a zero timer,
 * whose callback runs in the dialog's own event loop, inspects the dialog and closes it. The
 * functions return an optional, which is empty after a cancel.
 */
#include "platform/runtime/AppError.h"
#include "support/AppMain.h"
#include "platform/system/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Dialogs;

class tst_dialogs : public QObject {
    Q_OBJECT
private slots:
    void nameFiltersFromPipes_data();
    void nameFiltersFromPipes();
    void scriptedFileDialogReplaysSelections();
    void scriptRunOutCancels();
    void cancelRaises32755();
    void realFileDialogTakesCaptionsAndAnswers();
    void realColorDialogRunsPrepareHook();
    void realFontDialogAlsoPicksColour();
    void realFontDialogOpensOnTheSelectionsFont();
    void realFontDialogListsEachFamilyOnce();
};

void tst_dialogs::nameFiltersFromPipes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // The parts are read in pairs, a caption and its patterns. Semicolons become spaces and the
    // patterns go in brackets after the caption; the bare "*." is kept as it stands.
    QTest::newRow("pictures") << "Graphic Files|*.bmp;*.gif;*.jpg;*.ico;*."
                              << QStringList{"Graphic Files (*.bmp *.gif *.jpg *.ico *.)"};
    QTest::newRow("two pairs") << "Text|*.txt|All Files|*.*"
                               << QStringList{"Text (*.txt)", "All Files (*.*)"};
    // Three parts make one pair, and "Lonely", having no patterns, yields no filter.
    QTest::newRow("odd part dropped") << "Text|*.txt|Lonely" << QStringList{"Text (*.txt)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_dialogs::nameFiltersFromPipes()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(nameFilters(filter), expected);
}

void tst_dialogs::scriptedFileDialogReplaysSelections()
{
    // The answer holds the final path, the selections to replay on the way to it, and the filter
    // index.
    ScriptedDialogs script({Answer::file("/tmp/b.bmp", {"/tmp/a.txt", "/tmp/b.bmp"}, 2)});
    QStringList seen;
    bool closed = false;
    FileRequest r;
    r.title = "Insert Picture";
    r.okText = "Insert";
    r.selectionChanged = [&](const QString &p) { seen << p; };
    r.closed = [&] { closed = true; };
    const auto answer = getFile(r);
    QVERIFY(answer);
    QCOMPARE(answer->path, QString("/tmp/b.bmp"));
    QCOMPARE(answer->filterIndex, 2);
    // Each replayed path reaches selectionChanged in list order, so code that previews a selection
    // can be tested without a window.
    QCOMPARE(seen, (QStringList{"/tmp/a.txt", "/tmp/b.bmp"}));
    QVERIFY(closed);
    QCOMPARE(script.asked().size(), 1);
    QCOMPARE(script.asked()[0].kind, Kind::File);
    QCOMPARE(script.asked()[0].file.okText, QString("Insert"));
}

void tst_dialogs::scriptRunOutCancels()
{
    // One answer serves four requests: the first gets red, and the other three find the list used
    // up and come back empty.
    ScriptedDialogs script({Answer::colour(Qt::red)});
    QCOMPARE(chooseColor({nullptr, Qt::blue, {}}), std::optional<QColor>(QColor(Qt::red)));
    QVERIFY(!chooseColor({nullptr, Qt::blue, {}}));
    QVERIFY(!chooseFont({}));
    QVERIFY(!choosePrint({}));
    // Requests are recorded even when no answer is left for them, so the print request is found at
    // index 3.
    QCOMPARE(script.asked().size(), 4);
    // The record keeps what was asked, the starting blue, and not what was answered.
    QCOMPARE(script.asked()[1].color.color, QColor(Qt::blue));
    QCOMPARE(script.asked()[3].kind, Kind::Print);
}

void tst_dialogs::cancelRaises32755()
{
    try {
        raiseCancel();
        QFAIL("no error");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 32755);
    }
}

void tst_dialogs::realFileDialogTakesCaptionsAndAnswers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("roof.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    FileRequest r;
    r.title = "Pick";
    r.initDir = dir.path();
    r.filter = "Text|*.txt|All|*.*";
    r.okText = "Insert";
    r.helpText = "Help me";
    r.position = QPoint(0, 200);
    bool prepared = false;
    // The hook finds "Insert" already on the button, so prepare must run after the captions are
    // set; it can then rely on them or change them.
    r.prepare = [&](QFileDialog &d) { prepared = d.labelText(QFileDialog::Accept) == "Insert"; };
    QString helpCaption;
    QPoint where;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        where = d->pos();
        // The button is found by its object name. If it is absent, helpCaption stays empty and the
        // comparison below fails.
        if (auto *help = d->findChild<QPushButton *>("cmdHelp"))
            helpCaption = help->text();
        d->selectFile(path);
        // QFileDialog declares accept() protected, so the call goes through the public one of
        // QDialog, which still runs the override.
        static_cast<QDialog *>(d)->accept();
    });
    const auto answer = getFile(r);
    QVERIFY(prepared);
    QCOMPARE(helpCaption, QString("Help me"));
    QCOMPARE(where, QPoint(0, 200));
    QVERIFY(answer);
    QCOMPARE(answer->path, path);
    // Filter indexes count from 1: "Text" is the first of the two pairs and the one in force.
    QCOMPARE(answer->filterIndex, 1);

    // Closing the window counts as a cancel. The request is used again, so its hook runs a second
    // time and the variables it refers to must still be alive.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QVERIFY(!getFile(r));
}

void tst_dialogs::realColorDialogRunsPrepareHook()
{
    ColorRequest r;
    r.color = Qt::green;
    r.prepare = [](QColorDialog &d) { d.setWindowTitle("Choose a Color"); };
    QString title;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        title = d->windowTitle();
        static_cast<QDialog *>(d)->accept();
    });
    const auto c = chooseColor(r);
    QCOMPARE(title, QString("Choose a Color"));
    // Accepting without touching anything returns the colour the request started with.
    QCOMPARE(c, std::optional<QColor>(QColor(Qt::green)));
}

void tst_dialogs::realFontDialogAlsoPicksColour()
{
    FontRequest r;
    r.font = {"Arial", 12, true, false, false, false, QColor(Qt::black)};
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        auto *colour = d->findChild<QPushButton *>("cmdFontColor");
        QVERIFY(colour);
        // Queued before the click, because click() does not return until the colour dialog is
        // closed. The order is: click, the colour dialog opens, this callback picks (0, 128, 0)
        // and accepts, click() returns, and only then is the font changed.
        QTimer::singleShot(0, [] {
            auto *c = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            QVERIFY(c);
            c->setCurrentColor(QColor(0, 128, 0));
            c->accept();
        });
        colour->click();
        QFont f = d->currentFont();
        // As a user picks "Bold Italic": the dialog's font names its style.
        f.setStyleName(QString());
        f.setItalic(true);
        d->setCurrentFont(f);
        d->accept();
    });
    const auto chosen = chooseFont(r);
    QVERIFY(chosen);
    QVERIFY(chosen->italic);
    QCOMPARE(chosen->size, 12.0);
    // The colour picked in the inner dialog comes back in the same result as the font.
    QCOMPARE(chosen->color, QColor(0, 128, 0));
    // The Windows name comes back for the face that stands in for it.
    QCOMPARE(chosen->name, QString("Arial"));
}

void tst_dialogs::realFontDialogOpensOnTheSelectionsFont()
{
    FontRequest r;
    r.font = {"Times New Roman", 14, false, false, false, false, QColor(Qt::black)};
    QFont shown;
    QTimer::singleShot(0, [&shown] {
        auto *d = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // Read while the dialog is open, since a rejected dialog returns nothing to look at.
        shown = d->currentFont();
        d->reject();
    });
    QVERIFY(!chooseFont(r));
    // QFontInfo names the family the system really uses for the request, so the test also holds on
    // a machine that lacks the font and puts another in its place.
    QCOMPARE(shown.family(), QFontInfo(QFont("Times New Roman")).family());
    QCOMPARE(shown.pointSizeF(), 14.0);
}

// Families made by several foundries ("Nimbus Sans [urw]", "Nimbus Sans
// [UKWN]") are listed once, by name, and a family so listed can be chosen.
void tst_dialogs::realFontDialogListsEachFamilyOnce()
{
    FontRequest r;
    r.font = {"Arial", 10, false, false, false, false, QColor(Qt::black)};
    QStringList listed;
    QString current;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // Takes the first list view in the font dialog as the list of families; value(0) gives
        // null instead of reading past the end when there is none.
        QListView *families = d->findChildren<QListView *>().value(0);
        QVERIFY(families);
        for (int row = 0; row < families->model()->rowCount(); ++row)
            listed << families->model()->index(row, 0).data().toString();
        current = families->currentIndex().data().toString();
        const int nimbus = int(listed.indexOf(QStringLiteral("Nimbus Sans")));
        // indexOf gives -1 when this machine lacks the family; the selection then stays as it was,
        // and the last check is skipped too.
        if (nimbus >= 0)
            families->setCurrentIndex(families->model()->index(nimbus, 0));
        d->accept();
    });
    const auto chosen = chooseFont(r);
    QVERIFY(chosen);
    QVERIFY(!listed.isEmpty());
    for (const QString &family : listed) {
        QVERIFY2(!family.endsWith(QLatin1Char(']')), qPrintable(family));
        QCOMPARE(listed.count(family), 1);
    }
    // The row selected at the start must carry the plain name of the face used for Arial, or the
    // dialog would open on no family or on the wrong one.
    QCOMPARE(current, QFontInfo(QFont("Arial")).family());
    if (listed.contains(QStringLiteral("Nimbus Sans")))
        QCOMPARE(chosen->name, QStringLiteral("Nimbus Sans"));
}

TEGWELL_TEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
