#include "editor/frmSymbols.h"

#include "ui/basCenterForm.h"
#include "editor/DialogKeys.h"

#include "app/App.h"
#include "editor/EditorFrame.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/keys.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"

namespace {
constexpr int vbKeyI = 73;
constexpr int vbKeyX = 88;
constexpr double GridFontSize = 12;

Label *label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new Label(parent, caption);
    l->setObjectName(name);
    return l;
}

} // namespace

frmSymbols::frmSymbols(QWidget *parent)
    : QDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmSymbols"));
    // Closing deletes the window, so a pointer to it must not be used after done() or close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Insert Symbols and Characters"));
    setFixedBorder(this, QSize(twipsToPixels(7920), twipsToPixels(6270)));
    setBackColor(this, Qt::white);
    setFont(QFont(QStringLiteral("Arial"), 9));

    // Label1[1] stays null because the window has no label of that number; code that walks the
    // list must test for it.
    Label1 = QList<Label *>(3, nullptr);
    Label1[0] = label(this, QStringLiteral("Label1(0)"), QStringLiteral("Font:"));
    place(Label1[0], 120, 165, 495, 255);
    cboFont = new ComboBox(this);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    place(cboFont, 660, 105, 3015, 330);
    Label1[2] = label(this, QStringLiteral("Label1(2)"), QStringLiteral("Keystroke:"));
    place(Label1[2], 3840, 165, 855, 255);
    lblKeyStroke = label(this, QStringLiteral("lblKeyStroke"), QStringLiteral(" Alt+0174 "));
    lblKeyStroke->setFrameShape(QFrame::Box);
    lblKeyStroke->setAlignment(Qt::AlignCenter);
    place(lblKeyStroke, 4740, 105, 1215, 330);
    cmdInsert = DialogKeys::Button(this, "cmdInsert", QStringLiteral("&Insert"), QStringLiteral("Insert selected symbol"));
    place(cmdInsert, 6120, 75, 795, 390);
    cmdClose = DialogKeys::Button(this, "cmdClose", QStringLiteral("E&xit"), QStringLiteral("Close and exit"));
    place(cmdClose, 6990, 75, 795, 390);
    Grid1 = new FlexGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // Without fixed rows and columns the first cell is row 0, column 0, so cellCode needs no
    // offset: that cell is code 32.
    Grid1->setFixedRows(0);
    Grid1->setFixedCols(0);
    Grid1->setRows(GridRows);
    Grid1->setCols(GridCols);
    Grid1->setScrollBars(2);
    place(Grid1, 120, 600, 7665, 4800);
    Label2 = label(this, QStringLiteral("Label2"),
                   QStringLiteral("Click on desired symbol.  Click Insert or double click symbol to insert in text.  "
                                  "Click on Close button to exit."));
    Label2->setWordWrap(true);
    place(Label2, 120, 5520, 7665, 495);

    connect(cboFont, &ComboBox::Click, this, &frmSymbols::cboFont_Click);
    connect(Grid1, &FlexGrid::Click, this, &frmSymbols::Grid1_Click);
    connect(Grid1, &FlexGrid::DblClick, this, &frmSymbols::cmdInsert_Click);
    connect(Grid1, &FlexGrid::KeyUp, this, &frmSymbols::Grid1_KeyUp);
    connect(cmdInsert, &ClikpadButton::Click, this, &frmSymbols::cmdInsert_Click);
    connect(cmdClose, &ClikpadButton::Click, this, &frmSymbols::cmdClose_Click);
    // Comes last because it writes to controls made above.
    Form_Load();
}

QString frmSymbols::KeyStroke(int code)
{
    // The leading 0 starts at 127: code 65 gives " Alt+65 " and 174 gives " Alt+0174 ".
    return (code <= 126 ? QStringLiteral(" Alt+") : QStringLiteral(" Alt+0")) + QString::number(code)
           + QLatin1Char(' ');
}

void frmSymbols::Form_Load()
{
    try {
        // Nothing has been picked yet; Grid1_Click enables the button once a filled cell is
        // clicked.
        cmdInsert->setEnabled(false);
        if (QWidget *editor = EditorFrame::editorInUse())
            PlaceForm(this, editor->pos() + QPoint(twipsToPixels(1800), twipsToPixels(300)));
        lblKeyStroke->setCaption(QString());
        // The first family is not offered, as in the editors' font lists.
        const QStringList families = EditorFrame::FontFamilies();
        for (qsizetype i = 1; i < families.size(); ++i)
            if (!families[i].isEmpty())
                cboFont->AddItem(families[i]);
        // A selection of several fonts shows the box's own font.
        RichTextBox *box = EditorFrame::boxInUse();
        QString font = box ? box->SelFontName().value_or(box->Font().family()) : QString();
        // Reached when no editor box is in use or when neither the selection nor the box names a
        // font.
        if (font.isEmpty())
            font = QStringLiteral("Arial");
        cboFont->setText(font);
        Grid1->setFontName(font);
        Grid1->setFontSize(GridFontSize);
        FillGrid();
    } catch (const AppError &) {
        MsgBox(QStringLiteral("error"), MsgBoxStyle::vbOKOnly, App::Title());
    }
    // The pointer the opening command set goes back in any case.
    setScreenMousePointer(0);
}

void frmSymbols::FillGrid()
{
    for (int c = 0; c < GridCols; ++c) {
        Grid1->setColWidth(c, 720);
        Grid1->setColAlignment(c, FlexGridModel::CenterCenter);
    }
    for (int r = 0; r < GridRows; ++r) {
        for (int c = 0; c < GridCols; ++c) {
            // The 23 rows of 10 give codes 32 to 261, so the last row has characters in its first
            // four cells (252 to 255) and none in the other six.
            const int code = cellCode(r, c);
            // The range test comes before the cast, since 256 as an unsigned char would wrap to 0
            // and 261 to 5.
            const QChar ch = code <= 255 ? QChar(codepage::byteToChar(static_cast<unsigned char>(code))) : QChar();
            // Codes the code page leaves undefined, and the soft hyphen, have
            // no glyph in any font: their cells stay empty rather than show a box.
            if (code <= 255 && ch.isPrint())
                Grid1->setTextMatrix(r, c, QString(ch));
        }
    }
}

void frmSymbols::cboFont_Click()
{
    Grid1->setFontName(cboFont->Text());
    Grid1->setFontSize(GridFontSize);
    Grid1->Refresh();
    // Form_Load sets the font before the window is shown; the focus moves to the grid only when
    // the user can see it, ready for Ctrl+I.
    if (isVisible())
        Grid1->setFocus();
}

void frmSymbols::Grid1_Click()
{
    // An empty cell (the last row's, or a code without a glyph) has nothing to insert.
    const int code = cellCode(Grid1->Row(), Grid1->Col());
    const bool filled = code <= 255 && !Grid1->Text().isEmpty();
    cmdInsert->setEnabled(filled);
    if (filled)
        lblKeyStroke->setCaption(KeyStroke(code));
}

void frmSymbols::cmdInsert_Click()
{
    const QString symbol = Grid1->Text();
    RichTextBox *box = EditorFrame::boxInUse();
    if (symbol.isEmpty() || !box)
        return;
    try {
        // The font goes first so that the symbol inserted next takes it.
        box->setSelFontName(cboFont->Text());
        box->setSelText(symbol);
    } catch (const AppError &) {
        // The insertion reports nothing: protected text simply stays.
    }
}

void frmSymbols::cmdClose_Click()
{
    done(Rejected);
}

void frmSymbols::Grid1_KeyUp(int &KeyCode, int Shift)
{
    if (Shift != keys::CtrlMask)
        return;
    if (KeyCode == vbKeyI)
        cmdInsert_Click();
    else if (KeyCode == vbKeyX)
        cmdClose_Click();
}
