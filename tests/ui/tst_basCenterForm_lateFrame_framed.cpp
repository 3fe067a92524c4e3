// A window manager that tells a window's frame only after the window is
// shown and painted, with no move of the window to go with it, and tells a
// new one later. The test plays that manager on an X server of its own: it
// writes the frame's extents on the window as a manager does.
#include "platform/controls/WindowFrame.h"
#include "support/AppMain.h"
#include "platform/controls/screen.h"
#include "ui/basCenterForm.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

class tst_basCenterForm_lateFrame_framed : public QObject {
    Q_OBJECT
private slots:
    void frameToldAfterTheFirstPaint_data();
    void frameToldAfterTheFirstPaint();
};

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Writes _NET_FRAME_EXTENTS (left, right, top, bottom, screen pixels).
void tellFrame(const QWidget *window, const QList<int> &extents)
{
    xcb_connection_t *c = connection();
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const uint32_t values[4] = {uint32_t(extents[0]), uint32_t(extents[1]), uint32_t(extents[2]), uint32_t(extents[3])};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()), atom->atom, XCB_ATOM_CARDINAL,
                        32, 4, values);
    std::free(atom);
    xcb_flush(c);
}

} // namespace

void tst_basCenterForm_lateFrame_framed::frameToldAfterTheFirstPaint_data()
{
    QTest::addColumn<QList<QList<int>>>("told"); // each: left, right, top, bottom
    QTest::newRow("once") << QList<QList<int>>{{1, 1, 20, 5}};
    QTest::newRow("then a larger one") << QList<QList<int>>{{1, 1, 20, 5}, {6, 6, 48, 10}};
    QTest::newRow("then a smaller one") << QList<QList<int>>{{4, 4, 30, 4}, {1, 1, 2, 1}};
}

// Each time the manager tells the frame, the window is centred again by it.
void tst_basCenterForm_lateFrame_framed::frameToldAfterTheFirstPaint()
{
    QFETCH(QList<QList<int>>, told);
    if (!connection())
        QSKIP("needs an X server");
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    QWidget w;
    w.resize(400, 300);
    CenterForm(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, 60000));
    QCoreApplication::processEvents();
    const qreal scale = 1.0 / w.windowHandle()->devicePixelRatio();
    for (const QList<int> &extents : told) {
        const QMargins frame(qRound(extents[0] * scale), qRound(extents[2] * scale), qRound(extents[1] * scale),
                             qRound(extents[3] * scale));
        const QSize outer = w.size().grownBy(frame);
        const QPoint wanted = area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2)
                              + QPoint(frame.left(), frame.top());
        tellFrame(&w, extents);
        const bool placed = QTest::qWaitFor([&] {
            return (w.geometry().topLeft() - wanted).manhattanLength() <= 1;
        }, 60000);
        QVERIFY2(placed, qPrintable(QStringLiteral("told %1,%2,%3,%4: at %5,%6, wanted %7,%8")
                                        .arg(extents[0]).arg(extents[1]).arg(extents[2]).arg(extents[3])
                                        .arg(w.geometry().x()).arg(w.geometry().y()).arg(wanted.x()).arg(wanted.y())));
        QCOMPARE(WindowFrame::margins(&w), frame);
    }
}

TEGWELL_TEST_MAIN(tst_basCenterForm_lateFrame_framed)
#include "tst_basCenterForm_lateFrame_framed.moc"
