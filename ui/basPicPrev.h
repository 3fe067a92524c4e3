#pragma once

#include "ui/PicPrev.h"

#include <QPointer>
#include <QString>

class QFileDialog;
class QTextEdit;

// The program's one picture dialog and the preview that follows the
// selected file: a picture is put on the clipboard and pasted into the
// preview box, so the picture last shown is the one the editor inserts.
namespace basPicPrev {

inline PicPrev gPicPrev;
// Set by the caller before the dialog shows; given back, hidden and without
// a parent, when it closes.
inline QPointer<QTextEdit> gPicPreviewTarget;
inline QPointer<QFileDialog> gPicPreviewDialog;
inline QString gPicPreviewPath;

// What the dialog runs: when it opens, on each selection, when it closes.
void PicPreviewHookProc(QFileDialog &dialog);
void PreviewSelection(const QString &path);
void PreviewClosed();

void MovePreviewDialog(QFileDialog &dialog);
void PreparePreviewDialog(QFileDialog &dialog);
void PreviewFile(const QString &path);

} // namespace basPicPrev

using basPicPrev::gPicPrev;
using basPicPrev::gPicPreviewDialog;
using basPicPrev::gPicPreviewPath;
using basPicPrev::gPicPreviewTarget;
