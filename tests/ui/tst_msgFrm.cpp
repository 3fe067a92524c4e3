/*
 * Checks msgFrm, one form that serves three kinds of box: msg_Box in frame F1[0], input_box in
 * F1[1] and the timed MsgAuto_box in F1[2]. The first two return their answer only when the box
 * closes, so checks and clicks are queued with whenModalOpens before the call; MsgAuto_box returns
 * at once and its form is then looked up by name. The static buttonSet and buttonLefts are tested
 * alone. Layout is worked out in twips, 15 to a pixel, then rounded to whole pixels, so some
 * expected values are slightly off the computed ones.
 */
#include "ui/msgFrm.h"
#include "support/AppMain.h"

#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/controls/Translucency.h"
#include "support/ModalDriver.h"
#include "ui/BalloonShape.h"
#include "ui/ScriptedPrompts.h"

#include <QtTest>

namespace {
// A plain mouse move over a widget, as a hovering pointer gives it.
void hover(QWidget *widget)
{
    // No button is held, which makes this a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent returns only after the event is handled, so the event may live on the stack and a
    // check can follow at once.
    QApplication::sendEvent(widget, &move);
}
} // namespace

class tst_msgFrm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void buttonSets_data();
    void buttonSets();
    void buttonPlaces_data();
    void buttonPlaces();
    void answersByClick_data();
    void answersByClick();
    void escapeAnswersZero();
    void layoutAndIcon();
    void placedByPointOrCentred();
    void colourArgumentIsIgnored();
    void opaqueShadowIsNeverBlack();
    void inputBox();
    void inputBoxOkWithEmptyFieldStaysOpen();
    void inputBoxEscape();
    void inputBoxCheckCaptionWraps();
    void timedBox();
    void script();
};

void tst_msgFrm::init()
{
    // The balloon is filled with this global, and colourArgumentIsIgnored() compares a pixel with
    // it.
    gFormBackColor = QColor(0xE0, 0xE0, 0xE0);
}

void tst_msgFrm::buttonSets_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("captions");   // "" for a hidden place
    // A 0 marks a hidden place and is not compared, since only shown buttons have their code
    // checked.
    QTest::addColumn<QList<int>>("codes");
    // Counts positions up to the last shown button, not the buttons: a second caption alone gives
    // 2, and a first and third give 3 with a gap between them.
    QTest::addColumn<int>("places");
    const QStringList none{"", "", ""};
    QTest::newRow("0 OK") << 0 << none << QStringList{"OK", "", ""} << QList<int>{1, 0, 0} << 1;
    // Each standard button keeps its own code wherever it stands: Cancel is 2 as the second button
    // here and 2 as the third in set 3.
    QTest::newRow("1 OK Cancel") << 1 << none << QStringList{"OK", "Cancel", ""}
                                 << QList<int>{1, 2, 0} << 2;
    QTest::newRow("2 Abort Retry Ignore") << 2 << none << QStringList{"Abort", "Retry", "Ignore"}
                                          << QList<int>{3, 4, 5} << 3;
    QTest::newRow("3 Yes No Cancel") << 3 << none << QStringList{"Yes", "No", "Cancel"}
                                     << QList<int>{6, 7, 2} << 3;
    QTest::newRow("4 Yes No") << 4 << none << QStringList{"Yes", "No", ""}
                              << QList<int>{6, 7, 0} << 2;
    QTest::newRow("5 Retry Cancel") << 5 << none << QStringList{"Retry", "Cancel", ""}
                                    << QList<int>{4, 2, 0} << 2;
    // With set 6 the caller names the buttons, and the code is the button's position, 1 to 3,
    // whatever the caption says.
    QTest::newRow("6 own three") << 6 << QStringList{"Save", "Skip", "Stop"}
                                 << QStringList{"Save", "Skip", "Stop"} << QList<int>{1, 2, 3} << 3;
    QTest::newRow("6 second only") << 6 << QStringList{"", "Later", ""}
                                   << QStringList{"", "Later", ""} << QList<int>{0, 2, 0} << 2;
    QTest::newRow("6 first and third") << 6 << QStringList{"A", "", "C"}
                                       << QStringList{"A", "", "C"} << QList<int>{1, 0, 3} << 3;
    // Without captions set 6 would have nothing to press, so a plain OK with code 1 takes its
    // place.
    QTest::newRow("6 none falls back to OK") << 6 << none << QStringList{"OK", "", ""}
                                             << QList<int>{1, 0, 0} << 1;
    QTest::newRow("7 OK") << 7 << none << QStringList{"OK", "", ""} << QList<int>{1, 0, 0} << 1;
    // The flags add up to 0x1244; the last hex digit, 4, picks Yes and No, and the higher bits
    // leave the set unchanged.
    QTest::newRow("other bits ignored") << (4 | 0x40 | 0x200 | 0x1000) << none
                                        << QStringList{"Yes", "No", ""} << QList<int>{6, 7, 0} << 2;
}

void tst_msgFrm::buttonSets()
{
    QFETCH(int, flags);
    QFETCH(QStringList, given);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, codes);
    QFETCH(int, places);
    // No count can be -1, so an out argument left unwritten would fail the comparison.
    int gotPlaces = -1;
    const auto set = msgFrm::buttonSet(flags, given[0], given[1], given[2], &gotPlaces);
    QCOMPARE(gotPlaces, places);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(set[k].shown, !captions[k].isEmpty());
        if (set[k].shown) {
            QCOMPARE(set[k].caption, captions[k]);
            QCOMPARE(set[k].code, codes[k]);
        }
    }
}

void tst_msgFrm::buttonPlaces_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<QList<double>>("lefts");
    // The numbers fit buttons 1200 twips wide, centred as a group: (4665 - 1200) / 2 = 1732.5.
    QTest::newRow("one") << 1 << QList<double>{1732.5};
    // Two buttons start 1555 twips apart: (4665 - 1555 - 1200) / 2 = 955.
    QTest::newRow("two") << 2 << QList<double>{955, 2510};
    // Three start 1425 apart, closer than two do: (4665 - 2 * 1425 - 1200) / 2 = 307.5.
    QTest::newRow("three") << 3 << QList<double>{307.5, 1732.5, 3157.5};
    QTest::newRow("none") << 0 << QList<double>{};
}

void tst_msgFrm::buttonPlaces()
{
    QFETCH(int, places);
    QFETCH(QList<double>, lefts);
    // The expected values are whole or half numbers, which a double holds exactly, so they can be
    // compared without a tolerance.
    QCOMPARE(msgFrm::buttonLefts(places, 4665), lefts);
}

void tst_msgFrm::answersByClick_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("checkbox");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("focused");   // index of the button holding the focus
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("result");
    const QStringList none{"", "", ""};
    QTest::newRow("OK alone") << 0 << none << "" << false << 0 << 0 << 1;
    QTest::newRow("7 OK alone") << 7 << none << "" << false << 0 << 0 << 1;
    // 0x200 makes the third button the default, index 2; 0x100, used further down, makes it the
    // second.
    QTest::newRow("Yes No Cancel, Cancel default") << (3 | 0x200) << none << "" << false << 2 << 2
                                                   << 2;
    // A ticked check box adds 100 to the button's code, so No, 7, comes back as 107. Shown but not
    // ticked, it adds nothing, and Yes stays 6 in the next row.
    QTest::newRow("ticked then No") << 4 << none << "Do not show again" << true << 0 << 1 << 107;
    QTest::newRow("shown unticked then Yes") << 4 << none << "Do not show again" << false << 0 << 0
                                             << 6;
    // The only button shown keeps index 1, so 0x100 finds it and its code is 2.
    QTest::newRow("own second caption") << (6 | 0x100) << QStringList{"", "Later", ""} << ""
                                        << false << 1 << 1 << 2;
    QTest::newRow("no captions, OK") << 6 << none << "" << false << 0 << 0 << 1;
    // 0x200 asks for a third button that set 1 does not show, so the focus falls back to the
    // first. The press goes to the second, Cancel, which gives the 2.
    QTest::newRow("default 3 names hidden button") << (1 | 0x200) << none << "" << false << 0 << 1
                                                   << 2;
}

void tst_msgFrm::answersByClick()
{
    QFETCH(int, flags);
    QFETCH(QStringList, given);
    QFETCH(QString, checkbox);
    QFETCH(bool, tick);
    QFETCH(int, focused);
    QFETCH(int, press);
    QFETCH(int, result);
    bool acted = false;
    whenModalOpens<msgFrm>([&](msgFrm *w) {
        acted = true;
        QCOMPARE(w->focusWidget(), w->cmd1[focused]);
        // Exactly one button may be the default, and it must be the one that holds the focus.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(w->cmd1[k]->isDefault(), k == focused);
        QCOMPARE(w->Check1->isVisible(), !checkbox.isEmpty());
        // Clicked near its left edge, as the widget's centre can lie beyond a short caption.
        if (tick)
            QTest::mouseClick(w->Check1, Qt::LeftButton, {}, QPoint(6, w->Check1->height() / 2));
        QVERIFY(w->cmd1[press]->isVisible());
        QTest::mouseClick(w->cmd1[press], Qt::LeftButton);
    });
    // The icon flag 0x20 rides along on every row and must change neither the button set nor the
    // default.
    const int got = msg_Box("Save the mail?", flags | 0x20, "Question", true, checkbox, given[0],
                            given[1], given[2], 0, 0, 0, 60);
    // Fails if msg_Box came back without the lambda having run, even if its number happened to
    // match.
    QVERIFY(acted);
    QCOMPARE(got, result);
    QVERIFY(!IsFormLoaded("msgFrm"));
}

void tst_msgFrm::escapeAnswersZero()
{
    // Even with the box ticked, Escape gives plain 0 and not 100, so a caller can test for 0
    // alone.
    for (bool tick : {false, true}) {
        whenModalOpens<msgFrm>([&](msgFrm *w) {
            if (tick)
                w->Check1->setValue(1);
            QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(msg_Box("m", 4, "t", true, "tick me"), 0);
    }
}

void tst_msgFrm::layoutAndIcon()
{
    Screen::FakeScreen screen(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740));
    int shortHeight = 0;
    // The short message must come first: its height is kept in shortHeight for the long one to
    // exceed.
    for (const QString &message : {QString("One line."), QString("Long message. ").repeated(60)}) {
        for (int icon : {0, 0x40}) {
            whenModalOpens<msgFrm>([&](msgFrm *w) {
                QCOMPARE(Width(w), 5115);
                // 311 pixels is 4665 twips, the width that buttonPlaces() spreads its buttons
                // over.
                QCOMPARE(w->F1[0]->geometry(), QRect(8, 30, 311, w->F1[0]->height()));
                QCOMPARE(Width(w->lblmsg), 4530);   // 4535 twips to whole pixels
                // The frame takes 660 twips above the message and 900 below. A message 300 twips
                // high would give 1860 / 15 = 124 pixels, and a window 65 pixels taller, 189.
                const int frame = qRound((660 + Height(w->lblmsg) + 900) / 15.0);
                QCOMPARE(w->F1[0]->height(), frame);
                QCOMPARE(Height(w), (frame + 65) * 15);
                // The button's bottom stands 100 twips above the frame's bottom.
                QCOMPARE(w->cmd1[0]->y(), twipsToPixels(frame * 15 - 375 - 100));
                QCOMPARE(Left(w->cmd1[0]), 1740);   // 1732.5 twips to whole pixels
                QCOMPARE(w->P1->isVisible(), icon != 0);
                // An icon moves the title 570 twips to the right, clear of the 24-pixel picture.
                QCOMPARE(Left(w->LblTitle), icon ? 705 : 135);
                if (icon)
                    QCOMPARE(w->P1->size(), QSize(24, 24));
                if (message.size() < 20)
                    shortHeight = Height(w);
                else
                    QVERIFY(Height(w) > shortHeight);
                QTest::mouseClick(w->cmd1[0], Qt::LeftButton);
            });
            QCOMPARE(msg_Box(message, icon, "Title"), 1);
        }
    }
}

void tst_msgFrm::placedByPointOrCentred()
{
    Screen::FakeScreen screen(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740));
    whenModalOpens<msgFrm>([&](msgFrm *w) {
        QCOMPARE(w->pointerCorner(), 0);
        // The division is in whole numbers: 15360 - 5115 = 10245, halved to 5122, and 5122 / 15
        // gives pixel 341.
        QCOMPARE(w->x(), (1024 * 15 - 5115) / 2 / 15);
        // Centred on the full 768 rows of the screen, not on the 740 of its work area.
        QCOMPARE(w->y(), qRound((768 * 15 - Height(w)) / 2 / 15.0));
        // Without a pointer, the top 20 pixels of the window stay outside its shape.
        QCOMPARE(w->shapeRegion().boundingRect().top(), 20);
        QTest::keyClick(w->cmd1[0], Qt::Key_Space);
    });
    QCOMPARE(msg_Box("Centred", 0x40, "Info", true), 1);

    whenModalOpens<msgFrm>([&](msgFrm *w) {
        // The point (900, 700) lies towards the screen's lower right, so the box opens above it
        // and mostly to its left.
        QCOMPARE(w->pointerCorner(), 1);
        // The window's bottom right at (P.x + 42, P.y).
        QCOMPARE(w->geometry().right() + 1, 900 + 42);
        // QRect gives the last pixel inside, one short of the edge, hence the + 1.
        QCOMPARE(w->geometry().bottom() + 1, 700);
        QVERIFY(!w->mPointerRgn.isEmpty());
        QTest::mouseClick(w->cmd1[0], Qt::LeftButton);
    });
    QCOMPARE(msg_Box("Pointing", 0x40, "Info", false, "", "", "", "", 0, 900, 700, 60), 1);

    // Dragging drops the pointer and keeps the shadow.
    whenModalOpens<msgFrm>([&](msgFrm *w) {
        // The point (100, 100) lies towards the upper left of the screen, and the pointer goes to
        // a different corner than for (900, 700).
        QCOMPARE(w->pointerCorner(), 4);
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(100, 40));
        // While the button is held the shape is the bare balloon; on release the shadow returns
        // and the pointer does not.
        QCOMPARE(w->shapeRegion(), w->mMainRgn);
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(100, 40));
        QCOMPARE(w->pointerCorner(), 0);
        QVERIFY(w->shapeRegion().boundingRect().width() > w->mMainRgn.boundingRect().width());
        QCOMPARE(w->shapeRegion().boundingRect().top(), 20);
        // The shadow comes back with the lightness the box was shown with.
        const int H = w->height();
        // Samples the outer edge of the shadow near the window's foot. The 40 has to match the
        // last argument of the msg_Box call below.
        QCOMPARE(qAlpha(w->balloonImage().pixel(150, H - 23 - 1)),
                 BalloonShape::shadowAlpha(BalloonShape::layerStep(1), 40));
        QTest::mouseClick(w->cmd1[0], Qt::LeftButton);
    });
    QCOMPARE(msg_Box("Drag me", 0, "Info", false, "", "", "", "", 0, 100, 100, 40), 1);
}

void tst_msgFrm::colourArgumentIsIgnored()
{
    QImage images[2];
    for (int k = 0; k < 2; ++k) {
        whenModalOpens<msgFrm>([&](msgFrm *w) {
            images[k] = w->balloonImage();
            QTest::mouseClick(w->cmd1[0], Qt::LeftButton);
        });
        // The two calls differ in the colour argument alone.
        msg_Box("Same", 0x30, "Box", true, "", "", "", "", k ? 0x0000FF : 0xFF0000, 0, 0, 60);
    }
    QCOMPARE(images[0], images[1]);
    // Equal images could share the same wrong colour; this point inside the balloon ties the fill
    // to the global set in init().
    QCOMPARE(images[0].pixelColor(160, 60), gFormBackColor);
}

// Without a compositing manager the shadow is made from the screen beneath,
// as the box is drawn: no pixel of the window is black or see-through.
void tst_msgFrm::opaqueShadowIsNeverBlack()
{
    // Has to stand before msg_Box builds the form, and stays in force until the test ends.
    Translucency::FakeTranslucency noCompositor(false);
    // A white window fills the screen beneath the box.
    QWidget beneath(nullptr, Qt::FramelessWindowHint);
    beneath.setAutoFillBackground(true);
    beneath.setPalette(QPalette(Qt::white));
    beneath.setGeometry(QGuiApplication::primaryScreen()->geometry());
    beneath.show();
    // The shadow is mixed from what the screen shows, so the white window must be up before the
    // box opens; otherwise the pixels would depend on whatever lies there.
    QVERIFY(QTest::qWaitForWindowExposed(&beneath));
    whenModalOpens<msgFrm>([&](msgFrm *w) {
        QVERIFY(w->isOpaque());
        QVERIFY(!w->testAttribute(Qt::WA_TranslucentBackground));
        const QImage image = w->balloonImage();
        const QRegion band = BalloonShape::shadowRegion(w->size()) - w->mMainRgn;
        // An empty band would let the loops below pass without checking a single pixel.
        QVERIFY(!band.isEmpty());
        for (const QRect &r : band) {
            // bottom() and right() of a QRect are still inside it, so both loops run with <=.
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb px = image.pixel(x, y);
                    QVERIFY2(qAlpha(px) == 255 && qRed(px) + qGreen(px) + qBlue(px) > 0,
                             qPrintable(QString("%1,%2 %3").arg(x).arg(y).arg(px, 8, 16)));
                }
            }
        }
        // Darker next to the balloon than at the band's outer edge.
        const int H = w->height();
        // Over white a lower red value means a darker shadow, so one channel is enough.
        QVERIFY(qRed(image.pixel(150, H - 23 - 9)) < qRed(image.pixel(150, H - 23 - 1)));
        QTest::mouseClick(w->cmd1[0], Qt::LeftButton);
    });
    QCOMPARE(msg_Box("No compositor", 0x40, "Info", true), 1);
}

void tst_msgFrm::inputBox()
{
    // Default text kept, then OK.
    whenModalOpens<msgFrm>([&](msgFrm *w) {
        QVERIFY(w->F1[1]->isVisible());
        QVERIFY(!w->F1[0]->isVisible());
        QCOMPARE(w->iTxt->Text(), QString("Proposal"));
        // The field keeps 300 twips below the prompt, however tall the prompt is.
        QCOMPARE(Top(w->iTxt), Top(w->iMsg) + Height(w->iMsg) + 300);
        // iCmd[1] is OK and iCmd[0] is Cancel; OK ends level with the right edge of the field.
        QCOMPARE(Left(w->iCmd[1]) + Width(w->iCmd[1]), Left(w->iTxt) + Width(w->iTxt));
        QVERIFY(!w->Check2->isVisible());
        QVERIFY(w->iPic->isVisible());
        QCOMPARE(w->iCmd[0]->ToolTipText(), QString("Close and exit"));
        QCOMPARE(w->iCmd[1]->ToolTipText(), QString("Use the email address entered"));
        for (ClikpadButton *b : w->iCmd) {
            QCOMPARE(b->TipTitle(), QString("Information"));
            QCOMPARE(b->TipStyle(), 1);
        }
        QTest::mouseClick(w->iCmd[1], Qt::LeftButton);
    });
    QCOMPARE(input_box("Title of the document?", 0x20, "Document", "Proposal"), QString("Proposal"));

    // Typed text with the check box ticked ends in the not sign.
    whenModalOpens<msgFrm>([&](msgFrm *w) {
        QVERIFY(w->Check2->isVisible());
        // Flags 0 ask for no icon, so the title starts near the left edge.
        QCOMPARE(Left(w->iTitle), 75);
        w->iTxt->clear();
        QTest::keyClicks(w->iTxt, "abc");
        w->Check2->setValue(1);
        QTest::mouseClick(w->iCmd[1], Qt::LeftButton);
    });
    // The tick travels inside the returned string as one extra character, so "abc" comes back four
    // characters long. A caller that offers the check box has to take that character off to get
    // the text alone.
    QCOMPARE(input_box("Name?", 0, "Ask", "", true, "Remember"), QString("abc") + QChar(0xAC));

    // Cancel gives the empty text even with the box ticked.
    whenModalOpens<msgFrm>([&](msgFrm *w) {
        w->Check2->setValue(1);
        QTest::mouseClick(w->iCmd[0], Qt::LeftButton);
    });
    // QString() equals any empty string, so this does not tell a null result from an empty one.
    QCOMPARE(input_box("Name?", 0, "Ask", "xyz", true, "Remember"), QString());
}

// OK on an empty field does nothing, which keeps the empty result free to mean Cancel or Escape.
void tst_msgFrm::inputBoxOkWithEmptyFieldStaysOpen()
{
    bool stillOpen = false;
    whenModalOpens<msgFrm>([&](msgFrm *w) {
        w->iTxt->clear();
        QTest::mouseClick(w->iCmd[1], Qt::LeftButton);
        // Sampled before the text is typed, since the second OK does close the box.
        stillOpen = w->isVisible();
        QTest::keyClicks(w->iTxt, "late");
        QTest::mouseClick(w->iCmd[1], Qt::LeftButton);
    });
    QCOMPARE(input_box("Name?", 0, "Ask", "x"), QString("late"));
    QVERIFY(stillOpen);
}

// A long check-box caption breaks into lines before Cancel; every line ticks it.
void tst_msgFrm::inputBoxCheckCaptionWraps()
{
    const QString caption = "Use this title for every document I send to this customer from now on";
    whenModalOpens<msgFrm>([&](msgFrm *w) {
        CheckBox *check = w->Check2;
        QVERIFY(check->geometry().right() < w->iCmd[0]->x());
        QVERIFY(check->heightForWidth(check->width()) <= check->height());
        // More than 465 twips, 31 pixels, is the sign that the caption really took several lines.
        QVERIFY(check->height() > twipsToPixels(465));
        QVERIFY(check->geometry().bottom() < w->F1[1]->height());
        // Clicks four pixels above the foot, on the caption's last line.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() / 2, check->height() - 4));
        QCOMPARE(check->Value(), 1);
        QTest::mouseClick(w->iCmd[1], Qt::LeftButton);
    });
    QCOMPARE(input_box("Title?", 0, "Ask", "Proposal", true, caption), QString("Proposal") + QChar(0xAC));
}

void tst_msgFrm::inputBoxEscape()
{
    // Escape pressed in the field drops the default text "keep" as well, just as Cancel does.
    whenModalOpens<msgFrm>([&](msgFrm *w) { QTest::keyClick(w->iTxt, Qt::Key_Escape); });
    QCOMPARE(input_box("Name?", 0, "Ask", "keep"), QString());
}

void tst_msgFrm::timedBox()
{
    // The call returns an empty string while the box is still open.
    QCOMPARE(MsgAuto_box("Saved", 0x40, "Note", 5), QString());
    auto *w = qobject_cast<msgFrm *>(Forms::find("msgFrm"));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->F1[2]->isVisible());
    QVERIFY(w->Timer1->isActive());
    // The time is given in seconds and the timer runs in milliseconds: 5 becomes 5000.
    QCOMPARE(w->Timer1->interval(), 5000);
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // There are no buttons to make room for: 555 twips above the text and 300 below. Text 300
    // twips high would give a frame of 1155 / 15 = 77 pixels and a window of 30 + 77 + 40 = 147.
    const int frame = (555 + Height(w->aMsg) + 300) / 15;
    QCOMPARE(Height(w), (30 + frame + 40) * 15);
    // It cannot be dragged.
    const QRegion before = w->shapeRegion();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(100, 40));
    QCOMPARE(w->shapeRegion(), before);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(100, 40));
    // The close picture marks the hover state in its Tag.
    const QImage rest = w->command1->pixmap().toImage();
    hover(w->command1);
    QCOMPARE(w->command1->property("Tag").toString(), QString("1"));
    QVERIFY(w->command1->pixmap().toImage() != rest);
    // The hover ends when the frame behind the picture gets a mouse move, which empties the Tag
    // and brings the resting picture back.
    hover(w->F1[2]);
    QCOMPARE(w->command1->property("Tag").toString(), QString());
    QCOMPARE(w->command1->pixmap().toImage(), rest);
    // Clicking the close picture closes it; the timer is stopped.
    QPointer<msgFrm> closing(w);
    QTest::mouseClick(w->command1, Qt::LeftButton);
    // The form can still be read here because unloading deletes it later, from the event loop; the
    // wait on the QPointer below sees it go.
    QVERIFY(!w->Timer1->isActive());
    QVERIFY(!IsFormLoaded("msgFrm"));
    QTRY_VERIFY(closing.isNull());

    // The timer closes it too.
    MsgAuto_box("Bye", 0, "Note", 1);
    QVERIFY(IsFormLoaded("msgFrm"));
    auto *again = qobject_cast<msgFrm *>(Forms::find("msgFrm"));
    QCOMPARE(Left(again->aTitle), 75);
    // Setting the interval restarts a running timer, so the box closes after a millisecond and the
    // test need not wait out the second.
    again->Timer1->setInterval(1);
    QTRY_VERIFY(!IsFormLoaded("msgFrm"));

    // nTime 0 never closes by itself; 33 overflows the interval.
    MsgAuto_box("Stay", 0, "Note", 0);
    QVERIFY(!qobject_cast<msgFrm *>(Forms::find("msgFrm"))->Timer1->isActive());
    // 33 seconds would be 33000 milliseconds, more than the 32767 a signed 16-bit integer holds,
    // and the call throws AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, MsgAuto_box("Too long", 0, "Note", 33));
    // No timer runs for the "Stay" box, so without this it would still be loaded when script()
    // starts.
    Forms::unloadAll();
}

void tst_msgFrm::script()
{
    // Answers are used in the order of asking, a number for msg_Box and a string for input_box.
    // The 107 is No with the check box ticked.
    ScriptedPrompts script({107, QString("Title")});
    QCOMPARE(msg_Box("First?", 4, "Ask", true, "Again"), 107);
    QCOMPARE(input_box("Name?", 0x20, "Ask", "x"), QString("Title"));
    QCOMPARE(msg_Box("Next?", 3, "Ask"), 6);   // out of answers: the first button
    // The call that found no answer left is recorded too, which makes three.
    QCOMPARE(script.asked().size(), 3);
    QCOMPARE(script.asked()[0].box, QString("msg_Box"));
    QCOMPARE(script.asked()[1].prompt, QString("Name?"));
}

TEGWELL_TEST_MAIN(tst_msgFrm)
#include "tst_msgFrm.moc"
