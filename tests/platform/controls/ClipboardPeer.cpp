// Another program on the same X display, for the paste tests:
//   ClipboardPeer own TEXT   copies TEXT (clipboard and selection), says
//                            "owned" and serves it until its input ends;
//                            then it ends, and the clipboard has no owner.
//   ClipboardPeer own-file PATH  the same with what the file holds: rich
//                            text (with a plain twin) when it is RTF, else
//                            text; a small "application/x-clipboard-peer"
//                            names PATH, so that a test sees the copy
//                            without reading it all.
//   ClipboardPeer bare       pastes into a plain QTextEdit, unguarded, and
//                            says "survived" if it lives.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <cstring>
#include <functional>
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

int own(const std::function<QMimeData *()> &make)
{
    QClipboard *board = QGuiApplication::clipboard();
    QMimeData *data = make();
    if (!data)
        return 2;
    board->setMimeData(data, QClipboard::Clipboard);
    if (board->supportsSelection())
        board->setMimeData(make(), QClipboard::Selection);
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
        return own([text = QString::fromUtf8(argv[2])] { return textData(text); });
    if (argc == 3 && std::strcmp(argv[1], "own-file") == 0)
        return own([path = QString::fromUtf8(argv[2])] { return fileData(path); });
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0)
        return bare();
    return 2;
}
