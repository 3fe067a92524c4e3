#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers the real message boxes the code opens, in order, one key each
// (Qt::Key_Y for Yes, Qt::Key_Return for the default button), as a user at
// the keyboard would. Each box runs its own event loop, so whatever was
// queued before it runs inside it, as in the program. Keeps what each box
// said. A box beyond the keys given is answered by Esc, so that the test
// fails on what was asked instead of waiting.
class KeyedBoxes {
public:
    struct Seen {
        QString title;
        QString text;
    };

    explicit KeyedBoxes(QList<Qt::Key> keys) : m_keys(std::move(keys))
    {
        m_watch.setInterval(0);
        QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this] { answer(); });
        m_watch.start();
    }
    // One box a letter: "Y" answers Yes, any other letter No.
    static QList<Qt::Key> yesNo(const QString &letters)
    {
        QList<Qt::Key> keys;
        for (QChar k : letters)
            keys << (k == u'Y' ? Qt::Key_Y : Qt::Key_N);
        return keys;
    }
    KeyedBoxes(const KeyedBoxes &) = delete;
    KeyedBoxes &operator=(const KeyedBoxes &) = delete;

    const QList<Seen> &seen() const { return m_seen; }
    QStringList titles() const
    {
        QStringList out;
        for (const Seen &s : m_seen)
            out << s.title;
        return out;
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const Seen &s : m_seen)
            out << s.text;
        return out;
    }

private:
    QList<Qt::Key> m_keys;
    QList<Seen> m_seen;
    QTimer m_watch;
    QPointer<QMessageBox> m_last;
    QPointer<QMessageBox> m_reading;
    int m_looks = 0;
    static constexpr int kLooks = 5;

    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_last || !box->isVisible())
            return;
        // A user reads the box first: what was queued before it runs in its
        // loop meanwhile.
        if (box != m_reading) {
            m_reading = box;
            m_looks = 0;
        }
        if (++m_looks < kLooks)
            return;
        m_last = box;
        m_seen.append({box->windowTitle(), box->text()});
        // A window manager gives the focus back to the box's window.
        QObject::connect(box, &QDialog::finished, box, [parent = QPointer<QWidget>(box->parentWidget())] {
            if (parent)
                QApplication::setActiveWindow(parent->window());
        });
        QTest::keyClick(box, m_keys.isEmpty() ? Qt::Key_Escape : m_keys.takeFirst());
    }
};
