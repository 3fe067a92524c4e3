#pragma once

// What a contractor keeps with a job: phone photos made to size, inserted
// by Insert a picture, and the job opened again in a fresh run.
#include "costing/basCostingBlock.h"
#include "editor/frmRichText.h"
#include "estimate/DeskFixture.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RtfReader.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/ActiveWindow.h"
#include "support/DocumentFlags.h"
#include "support/FreshRun.h"
#include "support/MenuClicks.h"
#include "support/ProcessorTimer.h"
#include "support/TempFiles.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace JobPhotos {

// A phone photo of about the given megapixels (4:3): a sky-to-ground
// gradient under fine grain, which JPEG keeps at 3 to 5 MB for 12
// megapixels as a phone does. Seeds make each photo's bytes its own.
inline QByteArray photo(int megapixels, quint32 seed)
{
    const int w = int(std::lround(std::sqrt(megapixels * 1e6 * 4 / 3)));
    const int h = w * 3 / 4;
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        const int base = 60 + 150 * y / h;
        for (int x = 0; x < w; ++x) {
            const quint32 r = rng.generate();
            line[x] = qRgb(base + int(r & 63) / 2, base / 2 + int((r >> 8) & 63) / 2 + 40 * x / w,
                           200 - base / 2 + int((r >> 16) & 63) / 2);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 90);
    return bytes;
}

// The pictures of rich text, in order, as their bytes.
inline QList<QByteArray> picturesOf(const QByteArray &rtf)
{
    QList<QByteArray> out;
    for (const rtf::Block &b : rtf::RtfReader::read(rtf).blocks)
        for (const rtf::Run &r : b.paragraph.runs)
            if (r.isPicture)
                out << r.picture.data;
    return out;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Insert a picture clicked in the document writer, the file chosen; the
// processor time it took, in milliseconds.
inline qint64 insertPicture(const QString &path)
{
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(path)});
    ProcessorTimer took;
    took.start();
    QTest::mouseClick(Forms::get<frmRichText>()->cmdToolButton[12], Qt::LeftButton);
    return took.elapsed();
}

// The program closed, started again and the job opened by File > Open,
// without a word: whether the estimate shows the job's customer.
inline bool reopenInAFreshRun(const QString &job, const QString &lastName)
{
    startFreshRun();
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        return false;
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(job)});
    ScriptedMessageBoxes none;
    if (!clickMenu(desk, "xxmnuFile", "xxmnuOpen"))
        return false;
    if (!none.asked().isEmpty())
        qWarning() << none.asked()[0].prompt;
    return none.asked().isEmpty() && desk->txtLname->Text() == lastName;
}

inline frmRichText *writer()
{
    return Forms::get<frmRichText>();
}

// A text as a job's file holds it: UTF-16, low byte first.
inline QByteArray utf16le(const QString &text)
{
    QByteArray b(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian(quint16(text[i].unicode()), b.data() + 2 * i);
    return b;
}

// The job opened by File > Open in a fresh run; the boxes it showed (one
// saying what failed where the estimate or its menu could not be reached).
inline QList<AskedBox> openInAFreshRun(const QString &job)
{
    startFreshRun();
    basCostingBlock::InstallCostingBlockHooks();
    TEGDESK *desk = Forms::get<TEGDESK>();
    if (!showActive(desk))
        return {AskedBox{QStringLiteral("not shown"), 0, {}, {}, 0}};
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(job)});
    ScriptedMessageBoxes boxes;
    if (!clickMenu(desk, "xxmnuFile", "xxmnuOpen"))
        return {AskedBox{QStringLiteral("no menu"), 0, {}, {}, 0}};
    return boxes.asked();
}

// The document in the writer stored with the job, Yes to its question;
// each photo inserted just after the text's first colon.
inline void storeDocument(const QString &type, const QString &text, const QStringList &photos)
{
    frmRichText *w = writer();
    gDocumentType = type;
    gDocumentOpen = true;
    w->show();
    w->myrtf1->setText(text);
    gDocNeedsSaving = true;
    for (const QString &photo : photos) {
        w->myrtf1->setSelStart(int(text.indexOf(u':')) + 1);
        insertPicture(photo);
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
}

// Names the customer, so that a save goes through without a question.
inline void nameTheCustomer(TEGDESK *desk)
{
    desk->txtFname->setText(QStringLiteral("Rosa"));
    desk->txtLname->setText(QStringLiteral("Delgado"));
    desk->txtAddress->setText(QStringLiteral("41 Quarry Rd"));
}

// The customer's letter open in the writer holding text, as making it
// leaves it.
inline frmRichText *customersLetter(const QString &text)
{
    nameTheCustomer(Forms::get<TEGDESK>());
    frmRichText *w = writer();
    gDocumentType = QStringLiteral("Letter");
    gDocumentOpen = true;
    w->show();
    w->myrtf1->setText(text);
    gDocNeedsSaving = true;
    return w;
}

// The quick bid's tear-off row as a user types it, and the list's total
// when one is given.
inline void typeTearOffRow(TEGDESK *desk, const QString &total = {})
{
    const QStringList row{QStringLiteral("Tear-off"), QStringLiteral("12"), QStringLiteral("$25.00"),
                          QStringLiteral("$300.00")};
    for (int c = 0; c < 4; ++c)
        desk->GridQuick->setTextMatrix(1, c + 1, row[c]);
    if (!total.isEmpty())
        desk->GridQuick->setTextMatrix(16, 4, total);
}

// The customer's job, where a save puts it.
inline QString jobPath()
{
    return gDataRoot + QStringLiteral("/Delgado 41 Quarry Rd.bid");
}

// File > Save with its one question answered Yes or No, a No leaving the
// job's file byte for byte as `before`; what the file then holds. The
// caller returns when the test has failed.
inline QByteArray saveAnswering(TEGDESK *desk, bool yes, const QByteArray &before)
{
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    [&] {
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(boxes.asked().size(), 1);
        if (!yes)
            QCOMPARE(fileBytes(jobPath()), before);
    }();
    return fileBytes(jobPath());
}

// A data folder for the estimate and the writer, jobs saved in it, no
// document made yet, and a folder of the user's own files beside it.
class JobFixture {
public:
    JobFixture()
    {
        gDataRoot = gMyPath;
        gAutoFlashBidUpdates = false;
        clearDocumentFlags();
        m_ready = m_files.reset();
    }
    bool ready() const { return m_ready; }
    QString file(const QString &name) const { return m_files.filePath(name); }

private:
    DeskFixture m_desk;
    TempFolder m_files;
    bool m_ready = false;
};

} // namespace JobPhotos
