#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// Answers the next file dialog the program opens, for as long as it lives,
// as a user does: once the dialog shows and has painted, the name is typed
// into its box and Return pressed. A dialog without a name box is cancelled.
class FileDialogTyping {
public:
    explicit FileDialogTyping(const QString &path)
    {
        m_poll.setInterval(1);
        QObject::connect(&m_poll, &QTimer::timeout, [this, path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_poll.stop();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name || !QTest::qWaitForWindowExposed(dialog))
                return dialog->reject();
            dialog->repaint();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
            m_typed = true;
        });
        m_poll.start();
    }
    FileDialogTyping(const FileDialogTyping &) = delete;
    FileDialogTyping &operator=(const FileDialogTyping &) = delete;

    bool typed() const { return m_typed; }

private:
    QTimer m_poll;
    bool m_typed = false;
};
