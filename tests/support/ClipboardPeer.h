#pragma once

// Pastes on a real X server, with another program on the same display
// (ClipboardPeer, built in tests/platform/controls) to copy and to end.
// A test using it defines CLIPBOARD_PEER as the peer's path.

#include "support/TiedProcess.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QWidget>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <functional>

#include <memory>

// A real key or click brings this program the X server's time, and a
// clipboard owner serves only requests made after it took the clipboard.
// QTest's events carry no time: a property of one of this program's windows
// is changed instead, and its notice read, so that requests carry the time.
inline std::unique_ptr<QWidget> &serverClock()
{
    static std::unique_ptr<QWidget> clock;
    return clock;
}

inline void catchUpWithTheServer()
{
    std::unique_ptr<QWidget> &g_clock = serverClock();
    if (!g_clock) {
        g_clock = std::make_unique<QWidget>();
        g_clock->setGeometry(0, 0, 1, 1);
        g_clock->show();
    }
    g_clock->setWindowTitle(QString::number(g_clock->windowTitle().toInt() + 1));
    QGuiApplication::sync();
}

inline bool waitForText(QClipboard::Mode mode, const QString &text)
{
    QDeadlineTimer deadline(120000);
    while (QGuiApplication::clipboard()->text(mode) != text) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The other program on the display (ClipboardPeer): it copies, as often as
// asked, and ends. Started with the first copy and kept for the next.
class Peer {
public:
    bool own(const QString &text)
    {
        if (!request("text", text))
            return false;
        // This program learns of the new owner from the server's notices: on
        // a busy machine they may come after the paste would have asked.
        return waitForText(QClipboard::Clipboard, text)
            && (!QGuiApplication::clipboard()->supportsSelection() || waitForText(QClipboard::Selection, text));
    }
    // What the file holds, copied (as rich text when it is RTF). Seen here by
    // a small format that names the file: reading all of it to compare would
    // take longer than the paste.
    bool ownFile(const QString &path)
    {
        if (!request("file", path))
            return false;
        const auto named = [&](QClipboard::Mode mode) {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
            return data && data->data(QStringLiteral("application/x-clipboard-peer")) == path.toUtf8();
        };
        QDeadlineTimer deadline(120000);
        while (!named(QClipboard::Clipboard) || !named(QClipboard::Selection)) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }
    bool end()
    {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(120000) && m_process.exitStatus() == QProcess::NormalExit;
    }
    ~Peer()
    {
        if (m_process.state() != QProcess::NotRunning)
            end();
    }

private:
    bool request(const char *kind, const QString &argument)
    {
        if (m_process.state() == QProcess::NotRunning) {
            m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            tieToTest(m_process);
            m_process.start(QStringLiteral(CLIPBOARD_PEER), {QStringLiteral("serve")});
            if (!m_process.waitForStarted(120000))
                return false;
        }
        m_process.write(QByteArray(kind) + ' ' + argument.toUtf8().toPercentEncoding() + '\n');
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(120000))
                return false;
        if (m_process.readLine().trimmed() != "owned")
            return false;
        catchUpWithTheServer();
        return true;
    }

    QProcess m_process;
};

// A clipboard and selection that bring nothing to paste: "empty text"
// copied here, or "owner gone", the program that copied having ended.
inline bool holdNothing(const QString &how)
{
    if (how == QLatin1String("empty text")) {
        QGuiApplication::clipboard()->setText(QString(), QClipboard::Clipboard);
        QGuiApplication::clipboard()->setText(QString(), QClipboard::Selection);
        return true;
    }
    Peer peer;
    return peer.own(QStringLiteral("copied")) && peer.end();
}

// The ways a clipboard holds nothing, for a test's table.
inline const char *const kNothingCopied[] = {"empty text", "owner gone"};

// Where the mouse acts on a box: a text editor's viewport, or the line itself.
inline QWidget *surfaceOf(QWidget *box)
{
    if (auto *c = qobject_cast<QComboBox *>(box))
        return c->lineEdit();
    auto *area = qobject_cast<QAbstractScrollArea *>(box);
    return area ? area->viewport() : box;
}

// A text editor's menu names its entries; a line edit's has only their texts.
inline QAction *pasteEntryOf(const QMenu *menu)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == "edit-paste" || a->text().startsWith(QLatin1String("&Paste")))
            return a;
    return nullptr;
}

// Right click: the box's own menu pops up (and the event returns); its
// Paste is clicked, and the menu closed if that chose nothing. whileOpen
// runs first, with the entry as the menu showed it.
inline void pasteFromMenu(QWidget *box, const std::function<void(QAction *)> &whileOpen = {})
{
    QWidget *surface = surfaceOf(box);
    const QPoint center = surface->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, center, surface->mapToGlobal(center));
    QApplication::sendEvent(surface, &event);
    QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY2(menu, "no menu opened");
    QAction *paste = pasteEntryOf(menu);
    QVERIFY2(paste, "no Paste in the menu");
    if (whileOpen)
        whileOpen(paste);
    // The menu takes a release as a choice only once the pointer moved.
    const QPoint at = menu->actionGeometry(paste).center();
    for (int dy = -2; dy <= 2; ++dy)
        QTest::mouseMove(menu, at + QPoint(0, dy));
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    if (menu && menu->isVisible())
        menu->close();
}
