// Another program on the same X display, for the paste tests:
//   ClipboardPeer serve      reads requests from its input, one a line, and
//                            answers each with "owned" once it holds the copy
//                            (clipboard and selection), serving it until the
//                            next; when its input ends, so does it, and the
//                            clipboard has no owner:
//                              text TEXT   copies TEXT (percent-encoded);
//                              file PATH   what the file holds (PATH
//                                          percent-encoded): rich text (with a
//                                          plain twin) when it is RTF, else
//                                          text; a small
//                                          "application/x-clipboard-peer"
//                                          names PATH, so that a test sees the
//                                          copy without reading it all.
//                            One program serves a test's many copies: each
//                            start of a program costs the test seconds on a
//                            busy machine.
//   ClipboardPeer bare       pastes into a plain QTextEdit, unguarded, and
//                            says "survived" if it lives.
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

QMimeData *textData(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

QMimeData *fileData(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    auto *data = new QMimeData;
    if (bytes.startsWith("{\\rtf")) {
        data->setData(QStringLiteral("text/rtf"), bytes);
        data->setText(QStringLiteral("rich text"));
    } else {
        data->setText(QString::fromUtf8(bytes));
    }
    data->setData(QStringLiteral("application/x-clipboard-peer"), path.toUtf8());
    return data;
}

// The clipboard is taken at the time this program last heard from the
// server: a program that took it since, at a later time, would keep it. A
// property of a window of this one is changed, and its notice handled (it
// is what moves this program's time on) before the clipboard is taken.
void catchUpWithTheServer()
{
    static QWidget *clock = [] {
        auto *w = new QWidget;
        w->setGeometry(0, 0, 1, 1);
        w->show();
        return w;
    }();
    clock->setWindowTitle(QString::number(clock->windowTitle().toInt() + 1));
    QGuiApplication::sync();
    QEventLoop settle;
    QTimer::singleShot(20, &settle, &QEventLoop::quit);
    settle.exec();
}

// Whether a window of this program owns the selection: the server tells its
// owner, and every window of one client shares the client's id base.
bool ownedHere(const char *selection)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return true;
    const xcb_intern_atom_cookie_t atomCookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(selection)), selection);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(xcb_intern_atom_reply(c, atomCookie, nullptr),
                                                                        &std::free);
    if (!atom)
        return false;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &std::free);
    const xcb_setup_t *setup = xcb_get_setup(c);
    return owner && owner->owner != XCB_NONE
           && (owner->owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

// On a busy machine the other program's taking of the clipboard can reach
// the server after this one's time was read: then the server keeps it
// there, and the copy is tried again at a later time.
bool own(const std::function<QMimeData *()> &make)
{
    QClipboard *board = QGuiApplication::clipboard();
    for (int attempt = 0; attempt < 100; ++attempt) {
        catchUpWithTheServer();
        QMimeData *data = make();
        if (!data)
            return false;
        board->setMimeData(data, QClipboard::Clipboard);
        if (board->supportsSelection())
            board->setMimeData(make(), QClipboard::Selection);
        if (ownedHere("CLIPBOARD") && (!board->supportsSelection() || ownedHere("PRIMARY")))
            return true;
    }
    return false;
}

void answer(const QByteArray &request)
{
    const QString argument = QString::fromUtf8(QByteArray::fromPercentEncoding(request.mid(5)));
    bool owned = false;
    if (request.startsWith("text "))
        owned = own([&] { return textData(argument); });
    else if (request.startsWith("file "))
        owned = own([&] { return fileData(argument); });
    std::puts(owned ? "owned" : "refused");
    std::fflush(stdout);
}

int serve()
{
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [&] {
        char block[4096];
        const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(block, n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            answer(pending.left(end));
            pending.remove(0, end + 1);
        }
    });
    return QCoreApplication::exec();
}

int bare()
{
    QTextEdit box;
    box.show();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    std::puts("survived");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0)
        return serve();
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0)
        return bare();
    return 2;
}
