#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers the program's real message boxes as a user does, one key each in
// the order given (a button's letter, Return, Esc), while each box's own
// event loop runs; keeps the titles of the boxes it answered. A box beyond
// the keys is answered by Esc, so that the test fails on the titles instead
// of waiting.
class RealBoxKeys : public QObject {
public:
    explicit RealBoxKeys(QList<Qt::Key> keys) : m_keys(std::move(keys))
    {
        connect(&m_poll, &QTimer::timeout, this, &RealBoxKeys::answer);
        m_poll.start(5);
    }
    const QStringList &titles() const { return m_titles; }
    const QStringList &prompts() const { return m_prompts; }

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_last)
            return;
        m_last = box;
        m_titles << box->windowTitle();
        m_prompts << box->text();
        QTest::keyClick(box, m_keys.isEmpty() ? Qt::Key_Escape : m_keys.takeFirst());
    }

    QList<Qt::Key> m_keys;
    QStringList m_titles, m_prompts;
    QPointer<QMessageBox> m_last;
    QTimer m_poll;
};
