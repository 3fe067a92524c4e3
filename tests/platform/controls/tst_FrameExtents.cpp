#include "platform/controls/FrameExtents.h"
#include "support/AppMain.h"

#include <QtTest>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

class tst_FrameExtents : public QObject {
    Q_OBJECT
private slots:
    void aManagersLaterWordIsSeen();
};

namespace {
// Says what a window manager says of the frame it put round the window.
void setExtents(QWidget &w, const QList<uint32_t> &leftRightTopBottom)
{
    xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (leftRightTopBottom.isEmpty())
        xcb_delete_property(c, xcb_window_t(w.winId()), atom->atom);
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(w.winId()), atom->atom, XCB_ATOM_CARDINAL,
                            32, 4, leftRightTopBottom.constData());
    std::free(atom);
    xcb_flush(c);
}
} // namespace

// Run on an X server of its own, without a window manager: the test stands in
// for one that frames a shown window late, then changes and drops its frame.
void tst_FrameExtents::aManagersLaterWordIsSeen()
{
    if (!FrameExtents::onX())
        QSKIP("needs an X server");
    QWidget w;
    w.resize(300, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QMargins none(-1, -1, -1, -1);
    QCOMPARE(FrameExtents::of(&w).value_or(none), none);
    const struct { QList<uint32_t> said; QMargins seen; } steps[] = {
        {{3, 5, 24, 6}, QMargins(3, 24, 5, 6)},
        {{1, 1, 30, 1}, QMargins(1, 30, 1, 1)},
        {{}, none},
    };
    for (const auto &step : steps) {
        setExtents(w, step.said);
        QTRY_COMPARE(FrameExtents::of(&w).value_or(none), step.seen);
    }
}

TEGWELL_TEST_MAIN(tst_FrameExtents)
#include "tst_FrameExtents.moc"
