// Another program on the same X display, for the paste tests:
//   ClipboardPeer own TEXT   copies TEXT (clipboard and selection), says
//                            "owned" and serves it until its input ends;
//                            then it ends, and the clipboard has no owner.
//   ClipboardPeer bare       pastes into a plain QTextEdit, unguarded, and
//                            says "survived" if it lives.
#include <QApplication>
#include <QClipboard>
#include <QSocketNotifier>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

int own(const QString &text)
{
    QClipboard *board = QGuiApplication::clipboard();
    board->setText(text, QClipboard::Clipboard);
    if (board->supportsSelection())
        board->setText(text, QClipboard::Selection);
    std::puts("owned");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            QCoreApplication::quit();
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
    if (argc == 3 && std::strcmp(argv[1], "own") == 0)
        return own(QString::fromUtf8(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0)
        return bare();
    return 2;
}
