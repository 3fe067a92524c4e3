// The frame's handling of the document box's events and the format bar.
#include "editor/EditorFrame.h"

#include "app/App.h"
#include "app/globals.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/basSendKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <cmath>
#include <utility>

namespace {
// Runs a step whose failure (a mixed value, a value the box refuses) is skipped.
template <typename F>
void skipping(F &&step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}

constexpr int vbRightButton = 2;
constexpr int vbCtrlMask = 2;
constexpr int vbCustom = 99;
} // namespace

void EditorFrame::UpdateFormatBar()
{
    if (!isVisible() || !documentBox)
        return;
    m_updatingBar = true;
    skipping([&] {
        if (const std::optional<QString> name = documentBox->SelFontName())
            cboFont->setText(*name);
    });
    skipping([&] {
        if (const std::optional<double> size = documentBox->SelFontSize())
            cboSize->setText(sizeText(*size));
    });
    m_updatingBar = false;
}

void EditorFrame::cboFont_Click()
{
    if (m_updatingBar || !documentBox)
        return;
    skipping([&] { documentBox->setSelFontName(cboFont->Text()); });
    if (isVisible())
        documentBox->setFocus();
}

void EditorFrame::cboSize_Click()
{
    if (m_updatingBar || mFormLoading || !documentBox)
        return;
    skipping([&] { documentBox->setSelFontSize(Val(cboSize->Text())); });
    if (isVisible())
        documentBox->setFocus();
}

void EditorFrame::cboSize_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13 || !documentBox)
        return;
    KeyAscii = 0;
    const double points = Val(cboSize->Text());
    skipping([&] { documentBox->setSelFontSize(points); });
    if (isVisible())
        documentBox->setFocus();
    // A size the text cannot take gives way to the size it has.
    UpdateFormatBar();
}

QString EditorFrame::sizeText(double points)
{
    return QString::number(std::round(points * 2) / 2);
}

void EditorFrame::lblFillColor_Click()
{
    if (!documentBox)
        return;
    if (documentBox->SelLength() == 0) {
        MsgBox(QStringLiteral("Select text to highlight"), MsgBoxStyle::vbOKOnly, App::Title());
        return;
    }
    skipping([&] { documentBox->SetSelectionBackColor(lblFillColor->palette().color(QPalette::Window)); });
}

void EditorFrame::mnuAttributes_Click(int index)
{
    if (!documentBox)
        return;
    if (index == 0) {
        cmdToolButton_Click(5);
        return;
    }
    // A selection that mixes the attribute takes it.
    skipping([&] {
        switch (index) {
        case 2: documentBox->setSelBold(!documentBox->SelBold().value_or(false)); break;
        case 3: documentBox->setSelItalic(!documentBox->SelItalic().value_or(false)); break;
        case 4: documentBox->setSelUnderline(!documentBox->SelUnderline().value_or(false)); break;
        case 5: documentBox->setSelStrikeThru(!documentBox->SelStrikeThru().value_or(false)); break;
        default: return;
        }
    });
    if (gShowFormatBar)
        UpdateFormatBar();
}

void EditorFrame::Form_KeyUp(int KeyCode, int Shift)
{
    if (KeyCode == 27) {
        escapePressed();
    } else if (KeyCode == 90 && Shift == vbCtrlMask) {
        cmdToolButton_Click(9);
        SendKeysInput(QStringLiteral("{END}"));
    }
}

bool EditorFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != documentBox && rulerMouseEvent(watched, event))
        return true;
    // Esc acts on its press, taken here so that it climbs no further: on a
    // real display its release need not come back to the control.
    if (event->type() == QEvent::KeyPress && escapePressedHere(watched, static_cast<QKeyEvent *>(event))) {
        escapePressed();
        return true;
    }
    if (event->type() == QEvent::KeyRelease && watched == QApplication::focusWidget()) {
        // A release no control takes climbs through its parents, each one
        // watched here: the window acts on it once, where it arrived first.
        auto *k = static_cast<QKeyEvent *>(event);
        if (!k->isAutoRepeat()) {
            const int code = k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z ? k->key() : 0;
            const int shift = (k->modifiers() & Qt::ShiftModifier ? 1 : 0)
                              | (k->modifiers() & Qt::ControlModifier ? 2 : 0)
                              | (k->modifiers() & Qt::AltModifier ? 4 : 0);
            if (code)
                Form_KeyUp(code, shift);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool EditorFrame::escapePressedHere(QObject *watched, const QKeyEvent *key) const
{
    if (key->key() != Qt::Key_Escape || key->isAutoRepeat() || key->modifiers() != Qt::NoModifier)
        return false;
    // Menus and drop-down lists are windows of their own, and a modal dialog
    // takes the keys while it is up.
    auto *w = qobject_cast<QWidget *>(watched);
    return w && w->window() == this && !QApplication::activePopupWidget()
           && (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == this);
}

void EditorFrame::box_Change()
{
    mTextChanged = true;
    if (!gPastePending || m_redoingPaste)
        return;
    // The first change after Ctrl+V is the box's own paste: redo it through
    // the bounded reader so the clipboard's rich text lands once, as rich text.
    gPastePending = false;
    // A paste refused as too large left the flag for this, a later edit. The
    // rich text is counted by its bytes, never fewer than its characters: a
    // redo that might not fit is left out, the box's own paste having taken
    // the same rich text already.
    const QByteArray rtf = Clipboard::rtfOf(QApplication::clipboard()->mimeData());
    if (rtf.isEmpty() || !documentBox->hasRoomFor(rtf.size()))
        return;
    m_redoingPaste = true;
    skipping([&] {
        documentBox->Undo();
        documentBox->Clear();
        documentBox->setSelRTF(QString::fromLatin1(rtf));
    });
    DoEvents();
    m_redoingPaste = false;
}

void EditorFrame::box_Click()
{
    if (const std::optional<QString> name = documentBox->SelFontName())
        mClickFontName = *name;
}

void EditorFrame::box_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode == 116) {
        InsertDateKey();
        KeyCode = 0;
    } else if (KeyCode == 86 && Shift == vbCtrlMask) {
        gPastePending = true;
    }
}

void EditorFrame::box_KeyPress(int &KeyAscii)
{
    if (!TypingAllowed()) {
        KeyAscii = 0;
        return;
    }
    skipping([&] {
        if (KeyAscii == 32 && documentBox->SelUnderline().value_or(false)) {
            // Underlined blanks keep one width: the fixed-width font, once chosen.
            if (!gFixedWidthFontName.isEmpty()) {
                documentBox->setSelFontName(gFixedWidthFontName);
                if (gFixedWidthFontSize > 0)
                    documentBox->setSelFontSize(gFixedWidthFontSize);
            }
        } else if (!mClickFontName.isEmpty()) {
            documentBox->setSelFontName(mClickFontName);
        }
    });
}

void EditorFrame::box_MouseMove(int, int, double, double)
{
    if (mPainterOn && documentBox->SelLength() > 0 && documentBox->MousePointer() != vbCustom) {
        documentBox->setMouseIcon(QCursor(QPixmap(QStringLiteral(":/cursor/103")), 0, 0));
        documentBox->setMousePointer(vbCustom);
    }
}

void EditorFrame::box_MouseUp(int Button, int, double, double)
{
    if (Button == vbRightButton) {
        xxxmnuEdit->popup(QCursor::pos());
        return;
    }
    if (mPainterOn) {
        if (documentBox->SelLength() > 0) {
            applyPainter();
            mPainterOn = false;
        }
    } else if (documentBox->SelLength() > 0) {
        capturePainter();
    }
    documentBox->setMousePointer(0);
}

void EditorFrame::applyPainter()
{
    const LineFormat &f = mLineFormat;
    RichTextBox *b = documentBox;
    skipping([&] {
        if (!f.fontName.isEmpty())
            b->setSelFontName(f.fontName);
    });
    skipping([&] {
        if (!f.color.isEmpty())
            b->setSelColor(QColor(f.color));
    });
    skipping([&] {
        if (f.size > 0)
            b->setSelFontSize(f.size);
    });
    skipping([&] { b->setSelBold(f.bold); });
    skipping([&] { b->setSelItalic(f.italic); });
    skipping([&] { b->setSelStrikeThru(f.strikeThru); });
    skipping([&] { b->setSelUnderline(f.underline); });
    skipping([&] { b->setSelBullet(f.bullet); });
}

void EditorFrame::capturePainter()
{
    LineFormat &f = mLineFormat;
    const RichTextBox *b = documentBox;
    skipping([&] {
        if (auto v = b->SelFontName()) f.fontName = *v;
        if (auto v = b->SelColor()) f.color = v->name();
        if (auto v = b->SelFontSize()) f.size = *v;
        if (auto v = b->SelBold()) f.bold = *v;
        if (auto v = b->SelItalic()) f.italic = *v;
        if (auto v = b->SelStrikeThru()) f.strikeThru = *v;
        if (auto v = b->SelUnderline()) f.underline = *v;
        if (auto v = b->SelBullet()) f.bullet = *v;
    });
}

void EditorFrame::box_SelChange()
{
    if (mSuppressSelChange)
        return;
    skipping([&] { UpdateRulerMarkers(); });
    if (gShowFormatBar)
        UpdateFormatBar();
}

void EditorFrame::box_OLEDragOver(const QMimeData *Data, int &Effect, int, int, double, double, int)
{
    if (!Data || !Data->hasUrls())
        Effect = 0;
}
