// A job file that is there but may not be read, run as a user whose file
// permissions hold: opened through the real Open dialog or the recent
// files, it is said to be unreadable, never missing, and the estimate
// stays as it was.
#include "app/globals.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "app/basNewFileName.h"
#include "editor/frmRichText.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/MenuClicks.h"
#include "support/ModalDriver.h"
#include "support/PlainUser.h"
#include "support/TempFiles.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

class tst_TEGDESK_unreadable : public QObject {
    Q_OBJECT
private slots:
    void unreadableJobIsSaidSo_data();
    void unreadableJobIsSaidSo();
    void unreadableLibraryIsNamed_data();
    void unreadableLibraryIsNamed();
};

void tst_TEGDESK_unreadable::unreadableJobIsSaidSo_data()
{
    QTest::addColumn<bool>("lockedFolder"); // else the file itself
    QTest::addColumn<bool>("recent");       // else File > Open
    QTest::addColumn<QString>("told");      // by the dialog, which stays open; else by the open
    QTest::newRow("file, Open") << false << false << QString();
    // Listed, but the system will not reach it: the dialog itself says so.
    QTest::newRow("folder, Open") << true << false
                                  << QStringLiteral("Small 2 Short Rd.bid\r\nThis file cannot be read: Permission denied.");
    QTest::newRow("file, recent files") << false << true << QString();
    QTest::newRow("folder, recent files") << true << true << QString();
}

void tst_TEGDESK_unreadable::unreadableJobIsSaidSo()
{
    QFETCH(bool, lockedFolder);
    QFETCH(bool, recent);
    QFETCH(QString, told);
    if (!PlainUser::holds())
        QSKIP("file permissions do not stop this user");
    DeskFixture desk;
    const QString folder = desk.path(QStringLiteral("Shared jobs"));
    const QString job = desk.smallJob(QString());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Small 2 Short Rd.bid");
    QVERIFY(QFile::copy(job, path));
    const QFile::Permissions readable = QFile::permissions(lockedFolder ? folder : path);
    // Readable names in a folder that may not be searched; or no read right.
    QVERIFY(QFile::setPermissions(lockedFolder ? folder : path,
                                  lockedFolder ? QFile::ReadOwner | QFile::WriteOwner : QFile::WriteOwner));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(lockedFolder ? folder : path, readable); });

    TEGDESK *w = Forms::get<TEGDESK>();
    w->show();
    w->txtLname->setText(QStringLiteral("Kept"));
    w->mIsDirty = false;
    ScriptedMessageBoxes boxes;
    QStringList qtBoxes;
    if (recent) {
        Dialogs::ScriptedDialogs noDialog;
        w->AddToRecentFileList(path);
        w->mnuRecentFiles[1]->trigger();
        QCOMPARE(noDialog.asked().size(), 0);
    } else {
        gDataRoot = folder;
        whenModalOpens<QFileDialog>([&](QFileDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            // Qt's own box, if the dialog refuses the name, is read and closed.
            whenModalOpens<QMessageBox>([&](QMessageBox *box) {
                qtBoxes << box->text();
                box->close();
            });
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(dialog->isVisible(), !told.isEmpty());
            if (dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(clickMenu(w, "xxmnuFile", "xxmnuOpen"));
    }
    QCOMPARE(qtBoxes, QStringList());
    QCOMPARE(boxes.asked().size(), 1);
    if (!told.isEmpty()) {
        QCOMPARE(boxes.asked()[0].prompt, told);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Select a Bid File to Open"));
        QCOMPARE(boxes.asked()[0].style, int(MsgBoxStyle::vbExclamation));
    } else {
        QVERIFY2(boxes.asked()[0].prompt.contains(
                     QStringLiteral("The job file \"%1\" cannot be opened: the file cannot be read.").arg(path)),
                 qPrintable(boxes.asked()[0].prompt));
    }
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Kept"));
}

void tst_TEGDESK_unreadable::unreadableLibraryIsNamed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::newRow("sentences") << QStringLiteral("Sentences.dat") << QStringLiteral("sentence list");
    QTest::newRow("paragraphs") << QStringLiteral("Paragraphs.rtf") << QStringLiteral("paragraph library");
}

// The letter window's sentence list or paragraph library that may not be
// read: opened and its sentences shown for editing, one box names the file
// and the system's reason, and the file stays as it was.
void tst_TEGDESK_unreadable::unreadableLibraryIsNamed()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    if (!PlainUser::holds())
        QSKIP("file permissions do not stop this user");
    DeskFixture desk;
    UnPackFileFromResource(QStringLiteral("Sentences.dat"), 120);
    const QString path = desk.path(file);
    const QByteArray before = desk.bytes(file);
    const QFile::Permissions readable = QFile::permissions(path);
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(path, readable); });
    ScriptedMessageBoxes boxes;
    auto *w = Forms::get<frmRichText>();
    w->show();
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    QTest::mouseClick(w->Option1[1], Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    const QString said = boxes.asked()[0].prompt;
    QVERIFY2(said.contains(QStringLiteral("The %1 \"%2\" cannot be read: permission denied. It was left unchanged.")
                               .arg(kind, QDir::toNativeSeparators(path))),
             qPrintable(said));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::setPermissions(path, readable);
    QCOMPARE(desk.bytes(file), before);
}

int main(int argc, char **argv)
{
    PlainUser::enter(argc, argv);
    QApplication app(argc, argv);
    tst_TEGDESK_unreadable t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_TEGDESK_unreadable.moc"
