/*
 * Lets the user type plain text, choose a font and colour for it and hand it to the document
 * designer, which turns it into a picture. Shortcuts and toolbar buttons meet in cmdToolBar_Click,
 * keyed by the button index. cmdInsert_Click stores the text in gTextImageText and calls
 * ConvertImage; the designer then reads bold and italic from globals, but font family, size and
 * colour from this dialog, which has to be alive at that time.
 */
#include "editor/frmFormatText.h"

#include "ui/basCenterForm.h"
#include "app/globals.h"
#include "editor/frmHeadFoot.h"
#include "editor/ThemeIcons.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/screen.h"
#include "platform/help/helpviewer.h"
#include "platform/system/dialogs.h"
#include "ui/basColorDialog.h"
#include "ui/basGradientNew.h"

#include <QFrame>
#include <QKeyEvent>
#include <QTextEdit>

namespace {
struct ButtonDesign {
    int index;
    int left;
    int width;
    const char *tip;
};
// Positions and widths are twips inside Picture1. The index is the slot in cmdToolBar, so it must
// stay below the 21 slots made there, and also the number that iconOf and cmdToolBar_Click switch
// on.
const ButtonDesign kButtons[] = {{9, 60, 465, "Bold text"},  {10, 600, 465, "Italic text"},
                                 {11, 1140, 405, "Underline"}, {15, 1590, 465, "Color text"},
                                 {16, 2100, 465, "Fonts"},     {20, 2640, 495, "Help"}};

QStringList iconOf(int index)
{
    switch (index) {
    case 9: return {"format-text-bold"};
    case 10: return {"format-text-italic"};
    case 11: return {"format-text-underline"};
    case 15: return {"format-text-color"};
    case 16: return {"preferences-desktop-font"};
    default: return {"help-browser", "help-contents"};
    }
}

ClikpadButton *button(QWidget *parent, const QString &name, const QString &tip)
{
    auto *b = new ClikpadButton(parent);
    b->setObjectName(name);
    b->setTipTitle(QStringLiteral("Information"));
    b->setTipStyle(1);
    b->setToolTipText(tip);
    return b;
}
} // namespace

// The designer is kept as a bare pointer that may be null, and each use tests it first.
frmFormatText::frmFormatText(frmHeadFoot *designer, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_designer(designer)
{
    setObjectName(QStringLiteral("frmFormatText"));
    setWindowTitle(QStringLiteral("  Text to Image"));
    setBackColor(this, QColor(192, 192, 192));
    resize(twipsToPixels(5520), twipsToPixels(3900));
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    place(Picture1, 0, 0, 5520, 525);
    // Slots without a button stay null, so a caller has to check before using one.
    cmdToolBar = QList<ClikpadButton *>(21, nullptr);
    for (const ButtonDesign &d : kButtons) {
        ClikpadButton *b = button(Picture1, QStringLiteral("cmdToolBar(%1)").arg(d.index), QLatin1String(d.tip));
        place(b, d.left, 60, d.width, 375);
        ThemeIcons::setPicture(b, iconOf(d.index), 16);
        const int index = d.index;
        connect(b, &ClikpadButton::Click, this, [this, index] { cmdToolBar_Click(index); });
        cmdToolBar[d.index] = b;
    }
    Label2 = new Label(this, QStringLiteral("Enter Text as an image"));
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont verdana(QStringLiteral("Verdana"), 12);
    verdana.setBold(true);
    Label2->setFont(verdana);
    place(Label2, 855, 945, 3120, 330);
    cmdInsert = button(this, QStringLiteral("cmdInsert"), QStringLiteral("Transfer"));
    place(cmdInsert, 4110, 840, 525, 465);
    ThemeIcons::setPicture(cmdInsert, {QStringLiteral("insert-image")}, 22);
    connect(cmdInsert, &ClikpadButton::Click, this, &frmFormatText::cmdInsert_Click);
    txtFormatText = new QTextEdit(this);
    txtFormatText->setObjectName(QStringLiteral("txtFormatText"));
    // Pasted text loses its formatting, which fits a picture drawn in one font and one colour.
    txtFormatText->setAcceptRichText(false);
    txtFormatText->setFont(QFont(QStringLiteral("Times New Roman"), 12));
    txtFormatText->setMouseTracking(true);
    // Key presses arrive at the edit and mouse moves at its viewport, so the filter sits on both.
    txtFormatText->installEventFilter(this);
    txtFormatText->viewport()->installEventFilter(this);
    place(txtFormatText, 195, 1485, 5190, 2265);

    // Form_Load: each step may fail on its own.
    setForeColor(Label2, QColor(0, 0, 255));
    // Stays hidden until eventFilter sees the first key that yields a character.
    cmdInsert->hide();
    bool flip = false;
    GradObj(this, flip);
    // Centred across the screen, above its middle, whole on the work area.
    const QRect screen = Screen::screenTwips();
    // Reckoned in twips: on a screen 16200 high, a window 3900 high would be centred at 6150 and
    // is raised by 3000 to 3150.
    PlaceForm(this, QPoint(twipsToPixels((screen.width() - Width(this)) / 2),
                           twipsToPixels((screen.height() - Height(this)) / 2 - 3000)));
    txtFormatText->setTextColor(Qt::black);
}

// ConvertTextToImage splits at CR LF and cmdInsert_Click cuts off two characters, so both depend
// on this conversion from Qt's single line feeds.
QString frmFormatText::Text() const
{
    return txtFormatText->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QColor frmFormatText::TextColor() const
{
    return txtFormatText->textColor();
}

// Swallows Tab, so that it neither types a tab nor moves the focus, and the five Ctrl shortcuts,
// which run the toolbar command instead. Other keys go on to the edit; those with text are noted
// in m_lastKey and bring up the insert button.
bool frmFormatText::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        txtFormatText->setToolTip(QStringLiteral("The text you enter will be transfered to your designer"));
    if (watched != txtFormatText || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Tab)
        return true;
    if (k->modifiers() == Qt::ControlModifier) {
        const std::pair<int, int> keys[] = {{Qt::Key_B, 9}, {Qt::Key_I, 10}, {Qt::Key_U, 11}, {Qt::Key_L, 15}, {Qt::Key_D, 16}};
        for (auto [key, index] : keys) {
            if (k->key() == key) {
                cmdToolBar_Click(index);
                return true;
            }
        }
    }
    // Both Enter keys count as 13; keys without text, such as the arrows, give 0 and leave
    // m_lastKey as it was.
    const int code = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? 13
                     : k->text().isEmpty()                                   ? 0
                                                                             : k->text().at(0).unicode();
    if (code) {
        m_lastKey = code;
        cmdInsert->show();
    }
    return QDialog::eventFilter(watched, event);
}

void frmFormatText::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Bold, italic and underline flip the font of the whole edit and record the new state in a global.
// The other commands return early: after chooseFont, setting f would put the old font back.
void frmFormatText::cmdToolBar_Click(int Index)
{
    QTextCursor all(txtFormatText->document());
    all.select(QTextCursor::Document);
    QFont f = txtFormatText->font();
    switch (Index) {
    case 9:
        f.setBold(!f.bold());
        gTextImageBold = f.bold();
        break;
    case 10:
        f.setItalic(!f.italic());
        gTextImageItalic = f.italic();
        break;
    case 11:
        f.setUnderline(!f.underline());
        gTextImageUnderline = f.underline();
        break;
    case 15: OpenColorDialog(); return;
    case 16: chooseFont(); return;
    case 20: HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::HelpContext, quint32(84)); return;
    default: return;
    }
    txtFormatText->setFont(f);
}

void frmFormatText::OpenColorDialog()
{
    QColor start = TextColor();
    // Black text makes the dialog start from the designer's fill colour instead.
    if (start == QColor(Qt::black) && m_designer)
        start = m_designer->lblFillColor->palette().color(QPalette::Window);
    Dialogs::ColorRequest request;
    request.owner = this;
    request.color = start;
    request.prepare = [](QColorDialog &dialog) { ColorDialogHookProc(dialog); };
    if (const std::optional<QColor> chosen = Dialogs::chooseColor(request)) {
        // The colour is set twice: over the whole selection for the text already there, then, with
        // the selection cleared, for what is typed next, which is also what TextColor reports.
        txtFormatText->selectAll();
        txtFormatText->setTextColor(*chosen);
        QTextCursor c = txtFormatText->textCursor();
        c.clearSelection();
        txtFormatText->setTextCursor(c);
        txtFormatText->setTextColor(*chosen);
    }
}

void frmFormatText::chooseFont()
{
    const QFont f = txtFormatText->font();
    Dialogs::FontRequest request;
    request.owner = this;
    request.font.name = f.family();
    request.font.size = std::nearbyint(f.pointSizeF());
    request.font.bold = f.bold();
    request.font.italic = f.italic();
    request.font.underline = f.underline();
    request.font.color = TextColor();
    const std::optional<Dialogs::FontChoice> chosen = Dialogs::chooseFont(request);
    if (!chosen)
        return;
    QFont next(chosen->name);
    // A size of zero or less keeps the present one, as QFont takes only positive sizes.
    next.setPointSizeF(chosen->size > 0 ? chosen->size : f.pointSizeF());
    next.setBold(chosen->bold);
    next.setItalic(chosen->italic);
    next.setUnderline(chosen->underline);
    txtFormatText->setFont(next);
    if (chosen->color.isValid())
        txtFormatText->setTextColor(chosen->color);
}

// "Total" followed by Enter is stored as "Total"; of two line breaks at the end one stays. The
// global must be set before ConvertImage, which reads the text from there. The dialog stays open
// for another text.
void frmFormatText::cmdInsert_Click()
{
    QString text = Text();
    // Enter just typed left a line break at the end: only that is dropped.
    if (m_lastKey == 13 && text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    gTextImageText = text;
    if (m_designer)
        m_designer->ConvertImage();
}
