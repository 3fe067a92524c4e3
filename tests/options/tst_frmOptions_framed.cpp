// The options window's help on an X server with a real window manager: what
// the user sees is the manager's stacking, not the program's own idea of
// which window owns which.
#include "options/frmOptions.h"
#include "support/AppMain.h"

#include "app/basNewFileName.h"
#include "app/globals.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/help/HelpWindow.h"
#include "platform/help/helpviewer.h"
#include "support/ActiveWindow.h"
#include "support/WindowManagerSync.h"

#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <xcb/xcb.h>

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The manager's stacking of the windows it manages, bottom first.
QList<xcb_window_t> stacking()
{
    QList<xcb_window_t> windows;
    xcb_connection_t *c = connection();
    if (!c)
        return windows;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return windows;
    xcb_get_property_reply_t *p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    free(atom);
    if (!p)
        return windows;
    const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(p));
    for (int i = 0; i < xcb_get_property_value_length(p) / 4; ++i)
        windows << ids[i];
    free(p);
    return windows;
}

// True when the manager stacks `front` above `behind`.
bool stackedAbove(const QWidget *front, const QWidget *behind)
{
    const QList<xcb_window_t> order = stacking();
    const qsizetype f = order.indexOf(xcb_window_t(front->winId()));
    const qsizetype b = order.indexOf(xcb_window_t(behind->winId()));
    return f >= 0 && b >= 0 && f > b;
}

} // namespace

class tst_frmOptions_framed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void invalidAddressHelpStaysInFront();

private:
    WindowManagerSync::Openbox m_windowManager;
    QTemporaryDir m_dir;
};

void tst_frmOptions_framed::initTestCase()
{
    QVERIFY2(m_windowManager.start(), "openbox did not take over the screen");
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    gToolTipsOn = false;
}

void tst_frmOptions_framed::cleanupTestCase()
{
    HelpWindow::closeAll();
    Forms::unloadAll();
    m_windowManager.stop();
}

// The box's Help, pressed while the box is up: the topic stands in front of
// the options window, with the box up and once the box is answered by a key.
void tst_frmOptions_framed::invalidAddressHelpStaysInFront()
{
    basNewFileName::UnPackFileFromResource(QStringLiteral("Tegwell.chm"), 119);
    gHelpFile = gMyPath + QStringLiteral("/Tegwell.chm");
    HelpViewer::OpenBoxHelpHere();
    frmOptions *w = Forms::get<frmOptions>();
    QVERIFY(showActive(w));
    QVERIFY(WindowManagerSync::settled(w));
    auto *email = w->findChild<TextBox *>(QStringLiteral("txtEmail"));
    QVERIFY(email);
    QTest::mouseClick(email, Qt::LeftButton);
    QTest::keyClicks(email, "ann@example");

    QPointer<QMessageBox> box;
    QPointer<QWidget> help;
    bool inFrontWithTheBox = false;
    bool answered = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, [&] {
        watch.stop();
        if (!box) {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && QTest::qWaitForWindowExposed(box, 60000) && WindowManagerSync::caughtUp())
                QTest::mouseClick(box->button(QMessageBox::Help), Qt::LeftButton);
            else
                box = nullptr;
        } else if (!help) {
            help = HelpWindow::instance(false);
            if (help && help->isVisible() && QTest::qWaitForWindowExposed(help, 60000)
                && WindowManagerSync::caughtUp()) {
                inFrontWithTheBox = stackedAbove(help, w);
                // Help has the focus (Return would press it again): Esc
                // answers the box's OK.
                QTest::keyClick(box, Qt::Key_Escape);
                answered = true;
                return;
            }
            help = nullptr;
        }
        watch.start();
    });
    watch.start();
    QTest::keyClick(email, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    QVERIFY(box.isNull() || !box->isVisible());
    QVERIFY(help && help->isVisible());
    QVERIFY(inFrontWithTheBox);
    QVERIFY(WindowManagerSync::caughtUp());
    QVERIFY(WindowManagerSync::caughtUp());
    QVERIFY(stackedAbove(help, w));
}

TEGWELL_TEST_MAIN(tst_frmOptions_framed)
#include "tst_frmOptions_framed.moc"
