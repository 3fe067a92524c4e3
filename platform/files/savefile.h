#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Every file the program saves is written beside the old one and renamed
// over it, so a failed save never damages the previous copy; every file it
// appends to is cut back to its old length when the append fails. Both
// sync the file to the disk once and check that before they count a write
// as done.
namespace savefile {

// Why a write failed: the system's error number and its text.
struct Failure {
    int code = 0;
    QString reason;
};

// False (with the system's reason in *error) when the file could not be
// written; the old file is then untouched.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr);
bool writeWhole(const QString &path, const QByteArray &bytes, Failure &failure);

// Writes path anew as its old bytes with the length bytes from offset
// replaced by bytes (offset + length within the file). The old bytes are
// copied file to file, never read into memory; the new copy replaces the
// old file as writeWhole's does.
bool replaceRange(const QString &path, qint64 offset, qint64 length, const QByteArray &bytes, Failure &failure);
void replaceRangeOrRaise(const QString &path, qint64 offset, qint64 length, const QByteArray &bytes);

// writeWhole with the bytes of the file source: a file another writer made
// takes its place as a save would, and so does a copy of a file.
bool copyWhole(const QString &path, const QString &source, Failure &failure);

// writeWhole, raising AppError 61 (disk full) or 75 (path/file access) on
// failure, with a description that names the file.
void writeWholeOrRaise(const QString &path, const QByteArray &bytes);

// writeWholeOrRaise with the bytes made piece by piece, so that a large
// file is never held whole a second time: next fills piece with the next
// bytes and returns false once there are none.
void writePiecesOrRaise(const QString &path, const std::function<bool(QByteArray &piece)> &next);

// A document saved as the rich-text box saves it: error 76 when its folder
// is gone and 75 when the file may not be written, before a byte is
// written; otherwise writeWholeOrRaise.
void saveDocumentOrRaise(const QString &path, const QByteArray &bytes);

// Adds bytes at the end of path, creating it. False when they could not
// all reach the disk: the file then holds its old bytes again (a file the
// call created is removed).
bool appendWhole(const QString &path, const QByteArray &bytes, Failure &failure);

// "<file> could not be written: <reason>", the file as the user knows it.
QString failureText(const QString &path, const Failure &failure);
// 61 when the disk (or the user's quota) is full, else 75.
int errorNumber(const Failure &failure);

// For tests where no full file system can be made: while one lives, every
// write of a file under folder stops after room bytes with "no space".
class FullDiskSeam {
public:
    FullDiskSeam(const QString &folder, qint64 room);
    ~FullDiskSeam();
    FullDiskSeam(const FullDiskSeam &) = delete;
    FullDiskSeam &operator=(const FullDiskSeam &) = delete;
};

} // namespace savefile
