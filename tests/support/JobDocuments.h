#pragma once

// A customer's job and its documents as the Document Manager and the job
// file hold them: Rosa Delgado's letter with two photos, each part of a job
// file read byte for byte, and the writer closed as the user closes it.
#include "estimate/basRtfRandom.h"
#include "platform/controls/FlexGrid.h"
#include "platform/richtext/RichTextBox.h"
#include "support/DeskTyping.h"
#include "support/JobPhotos.h"

#include <QWindow>
#include <QtEndian>
#include <QtTest>

namespace JobDocuments {

using namespace JobPhotos;

inline const QString kLetter = QStringLiteral("Dear Rosa,\r\nThe valley before and after: \r\nYours, Sam");
inline const QString kTyped = QStringLiteral("Gutters next week.");
inline constexpr int kDocuments = 0; // the first part after the record

// A part's bytes, where the record's lengths put it.
inline QByteArray partBytes(const QByteArray &job, int part)
{
    qint64 at = BidRecord::Size;
    for (int k = 0;; ++k) {
        const qint64 end = at + 2 * qint64(qFromLittleEndian<qint32>(job.constData() + 3040 + 4 * k));
        if (k == part)
            return job.mid(at, end - at);
        at = end;
    }
}

// The pictures of a documents part, its rich text one byte to a unit.
inline qsizetype picturesIn(const QByteArray &part)
{
    QByteArray rtf(part.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < rtf.size(); ++i)
        rtf[i] = part[2 * i];
    return picturesOf(rtf).size();
}

// The documents no longer start as rich text: the reader keeps them unread.
inline QByteArray unreadable(QByteArray job)
{
    return job.replace(BidRecord::Size, 6, utf16le(QStringLiteral("z\\q")));
}

inline QString briscoJob()
{
    return gDataRoot + QStringLiteral("/Brisco 2 B St.bid");
}

// The Document Manager as the user reads it: name, amount, date.
inline QStringList listed(TEGDESK *desk)
{
    QStringList rows;
    for (int r = 1; r <= 5; ++r)
        rows << QStringList{desk->DocGrid->TextMatrix(r, 0), desk->DocGrid->TextMatrix(r, 1),
                            desk->DocGrid->TextMatrix(r, 2)}
                    .join(u'|');
    return rows;
}

inline bool listsNone(TEGDESK *desk)
{
    for (int r = 1; r <= 5; ++r)
        if (!desk->DocGrid->TextMatrix(r, 2).isEmpty())
            return false;
    return true;
}

inline void typeOver(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(box, text);
}

// The writer closed as the user closes it; Alt+F4 as the window system
// sends it.
inline void closeWriter(frmRichText *w, const QString &way)
{
    if (way == QLatin1String("close box"))
        w->close();
    else if (way == QLatin1String("Alt+F4"))
        w->windowHandle()->close();
    else if (way == QLatin1String("home button"))
        QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
    else
        QTest::keyClick(w->myrtf1, Qt::Key_Escape); // File > Exit
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The documents part of a job saved with none.
inline QByteArray noDocuments(const QString &scratch)
{
    BidRecord r;
    r.LayoutMark = QStringLiteral("10");
    basRtfRandom::WriteJobFileRichText(scratch, r, QString(), writer()->EmptyStoreBytes(), QString());
    return partBytes(fileBytes(scratch), kDocuments);
}

inline QString prompts(const QList<AskedBox> &asked)
{
    QStringList all;
    for (const AskedBox &b : asked)
        all << b.title + QStringLiteral(": ") + b.prompt;
    return all.join(QStringLiteral("\n----\n"));
}

// Rosa Delgado's 40 x 30 roof and her letter with two photos, made once as
// a user makes them and saved from the writer; the job file's bytes.
inline QByteArray delgadoJob(const JobFixture &files)
{
    static QByteArray made;
    if (!made.isEmpty())
        return made;
    ScriptedMessageBoxes none;
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        return {};
    enter(desk->Txtimes1, QStringLiteral("40"));
    enter(desk->Txtimes2, QStringLiteral("30"));
    frmRichText *w = customersLetter(kLetter);
    for (const QRgb colour : {qRgb(200, 120, 40), qRgb(40, 90, 160)}) {
        QImage img(24, 18, QImage::Format_RGB32);
        img.fill(colour);
        const QString photo = files.file(QStringLiteral("photo%1.png").arg(colour, 0, 16));
        img.save(photo, "PNG");
        w->myrtf1->setSelStart(int(kLetter.indexOf(QStringLiteral("after: ")) + 7));
        insertPicture(photo);
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
    made = fileBytes(jobPath());
    return made;
}

} // namespace JobDocuments
