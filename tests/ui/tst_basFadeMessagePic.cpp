#include "ui/basFadeMessagePic.h"
#include "support/AppMain.h"

#include "platform/runtime/AppError.h"
#include "platform/controls/Label.h"
#include "platform/runtime/clock.h"
#include "platform/controls/controls.h"

#include <QtTest>

using namespace basFadeMessagePic;

class tst_basFadeMessagePic : public QObject {
    Q_OBJECT
private slots:
    void init();
    void bottomRight();
    void informationIconComesWithTheFirstNotice();
    void middle();
    void secondNoticeStartsFromRemembered();
    void anotherWindowForgets();
    void controlsFoundWithoutRegardToCase();
    void missingLabelIsAnError();

private:
    // Returns a pointer the caller must not delete, as the window stays in m_windows. The panel
    // comes back through the second parameter.
    QWidget *makeWindow(const QString &name, QWidget **panel);
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

QWidget *tst_basFadeMessagePic::makeWindow(const QString &name, QWidget **panel)
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName(name);
    w->resize(800, 600);
    *panel = makeNoticePanel(w.get(), 4140, 60);
    w->show();
    m_windows.push_back(std::move(w));
    return m_windows.back().get();
}

void tst_basFadeMessagePic::init()
{
    // The record outlives a test, so without this reset a notice could start from the geometry an
    // earlier test left behind.
    record() = NoticeRecord{};
    m_windows.clear();
}

void tst_basFadeMessagePic::bottomRight()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    QWidget *panel = nullptr;
    QWidget *w = makeWindow("TEGDESK", &panel);
    auto *label = w->findChild<Label *>("lblMsg");
    bool shownWhileSet = false;
    // The panel is hidden both before and after the call, so only a look at the moment the caption
    // changes can prove that it was shown with its text.
    connect(label, &Label::Change, this, [&] { shownWhileSet = panel->isVisible(); });
    QVERIFY(!panel->isVisible());
    ShowNoticePicture(w, panel, "Smith Has been saved", true);
    QVERIFY(shownWhileSet);
    QVERIFY(!panel->isVisible());
    QCOMPARE(clock.pauses(), QList<int>{2200});
    QCOMPARE(label->Caption(), QString("Smith Has been saved"));
    // 10 twips inside the bottom right corner (whole pixels).
    QCOMPARE(panel->geometry(), QRect(800 - 349 - 1, 600 - 81 - 1, 349, 81));
    QCOMPARE(w->findChild<QWidget *>("picTipBorder")->palette().color(QPalette::Window),
             QColor(36, 94, 220));
    // The geometry it had before it moved is remembered.
    QCOMPARE(record().remembered, 1);
    QCOMPARE(record().windowName, QString("TEGDESK"));
    QCOMPARE(record().left, 4140);
    QCOMPARE(record().top, 60);
}

// The icon is fetched from the icon theme only when a notice first shows.
void tst_basFadeMessagePic::informationIconComesWithTheFirstNotice()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    QWidget *panel = nullptr;
    QWidget *w = makeWindow("TEGDESK", &panel);
    QLabel *icon = nullptr;
    // The icon's label has no name to find it by. It is known by having neither an object name nor
    // text, which lblMsg does not match because it is named.
    for (QLabel *l : panel->findChildren<QLabel *>()) {
        if (l->objectName().isEmpty() && l->text().isEmpty())
            icon = l;
    }
    QVERIFY(icon);
    QVERIFY(icon->pixmap().isNull());
    ShowNoticePicture(w, panel, "Smith Has been saved", true);
    QCOMPARE(icon->pixmap().size(), QSize(24, 24));
    // The size alone would also fit a fully transparent picture, so a pixel at the centre must
    // have some colour.
    QVERIFY(icon->pixmap().toImage().pixelColor(12, 12).alpha() > 0);
}

void tst_basFadeMessagePic::middle()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    QWidget *panel = nullptr;
    QWidget *w = makeWindow("frmDetailCost", &panel);
    ShowNoticePicture(w, panel, "", false);
    QCOMPARE(w->findChild<Label *>("lblMsg")->Caption(), QString());
    QCOMPARE(clock.pauses(), QList<int>{2200});
    // Half of 349 by 81 is 174 by 40 in whole pixels, so the panel's corner is at 226, 260 in the
    // window of 800 by 600.
    QCOMPARE(panel->geometry(), QRect(400 - 174, 300 - 40, 349, 81));
    QCOMPARE(record().left, Left(panel));
    QCOMPARE(record().top, Top(panel));
}

void tst_basFadeMessagePic::secondNoticeStartsFromRemembered()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    QWidget *panel = nullptr;
    QWidget *w = makeWindow("frmRichText", &panel);
    ShowNoticePicture(w, panel, "Paragraph updated ", true);
    // Spoils the size between two notices in the same window. The second must bring back 349 by 81
    // from the record, not keep 100 by 30.
    panel->resize(100, 30);
    ShowNoticePicture(w, panel, "Paragraph updated ", true);
    QCOMPARE(panel->size(), QSize(349, 81));
    QCOMPARE(clock.pauses(), (QList<int>{2200, 2200}));
}

void tst_basFadeMessagePic::anotherWindowForgets()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    QWidget *first = nullptr, *second = nullptr;
    QWidget *a = makeWindow("frmNewPricePerSq", &first);
    QWidget *b = makeWindow("frmWishList", &second);
    // A size unlike the first panel's shows which one is used: at 15 twips a pixel, 373 gives the
    // 5595 expected in the record. Had the first window's geometry been kept, the panel would be
    // 349 wide.
    second->resize(373, 93);   // 5595 x 1395 twips
    ShowNoticePicture(a, first, "one", true);
    ShowNoticePicture(b, second, "Sent succesfully", true);
    QCOMPARE(record().windowName, QString("frmWishList"));
    QCOMPARE(record().width, 5595);
    QCOMPARE(second->geometry(), QRect(800 - 373 - 1, 600 - 93 - 1, 373, 93));
}

void tst_basFadeMessagePic::controlsFoundWithoutRegardToCase()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    QWidget *panel = nullptr;
    QWidget *w = makeWindow("frmHeadFoot", &panel);
    // Qt's findChild minds the case of names, so the renamed controls are found only if the notice
    // code does its own search. The check below must use the new spelling for the same reason.
    w->findChild<QWidget *>("picTipBorder")->setObjectName("PICTIPBORDER");
    w->findChild<QWidget *>("lblMsg")->setObjectName("LblMSG");
    ShowNoticePicture(w, panel, "Saved", false);
    QCOMPARE(w->findChild<Label *>("LblMSG")->Caption(), QString("Saved"));
}

void tst_basFadeMessagePic::missingLabelIsAnError()
{
    Clock::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    QWidget window;
    window.setObjectName("frmBare");
    auto *panel = new QWidget(&window);
    // The border is the panel's only child, which is why the first child can be named on the next
    // line. With the border present, the label is the one control lacking.
    new QWidget(panel);
    panel->children().first()->setObjectName("picTipBorder");
    try {
        ShowNoticePicture(&window, panel, "x", true);
        QFAIL("no error");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 730);
    }
    // The error has to come before the pause, so a failed notice does not hold up the program.
    QVERIFY(clock.pauses().isEmpty());
}

TEGWELL_TEST_MAIN(tst_basFadeMessagePic)
#include "tst_basFadeMessagePic.moc"
