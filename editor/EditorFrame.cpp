/*
 * Builds the word processor window around one rich text box, which is handed in through setBox.
 * The constructor makes the bars, menus and toolbar before that box exists, so layout code tests
 * documentBox and menu commands read it when they are triggered. View commands flip a global
 * switch; ApplySwitches copies the switches to check marks and bars, and Form_Resize stacks the
 * visible bars and gives the text box the remaining room. During load, lists and settings come
 * before ApplySwitches, and FinishLoading follows once the child controls exist. Layout lengths
 * are twips and are converted to pixels where Qt is called directly.
 */
#include "editor/EditorFrame.h"

#include "app/App.h"
#include "app/ModIniSettings.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "editor/clsSpell.h"
#include "estimate/TEGDESK.h"
#include "printing/modPrinter.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/basCenterForm.h"

#include <QActionGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

namespace {
// The bar fills its own background, which lets a window tint it later by changing its palette.
QFrame *bar(QWidget *parent, const char *name, bool border)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
    f->setAutoFillBackground(true);
    return f;
}

// The starting check is set before callers connect triggered. setChecked() does not emit triggered
// in any case, so building the menu runs no command.
QAction *checkable(QMenu *menu, const char *name, const QString &text, bool checked)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

// The object name is more than a label: the Ctrl+A handler in setBox finds its action by this
// name.
QAction *item(QMenu *menu, const QString &name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

// Heights of the bars as laid out, in twips.
constexpr int kToolbarHeight = 570;
// At 96 dots per inch a pixel is 15 twips, so this bar is 30 pixels high and the ruler below 27.
constexpr int kFormatbarHeight = 450;
constexpr int kRulerHeight = 405;
} // namespace

// The central widget must be set first because buildBars parents the bars to it. The resize comes
// before buildBars too, since the toolbar takes its width from the window.
EditorFrame::EditorFrame(QWidget *parent) : QMainWindow(parent)
{
    setCentralWidget(new QWidget(this));
    resize(twipsToPixels(11460), twipsToPixels(7095));
    buildBars();
    buildMenus();
    buildToolbar();
}


// Creates the bars, the font controls and two kinds of hidden helper box. The positions are
// starting values: once a text box is set, Form_Resize stacks the toolbar, format bar and ruler
// again by what is shown.
void EditorFrame::buildBars()
{
    QWidget *area = centralWidget();
    picToolbar = bar(area, "picToolbar", true);
    place(picToolbar, 0, 0, Width(this), kToolbarHeight);
    picFormatbar = bar(area, "picFormatbar", false);
    place(picFormatbar, 0, 600, 11145, kFormatbarHeight);
    RulerBar = bar(area, "RulerBar", false);
    place(RulerBar, -30, 1050, 15570, kRulerHeight);
    picSideRuler = bar(area, "picSideRuler", false);
    place(picSideRuler, 0, 1320, 255, 5685);
    buildRuler();

    cboFont = new ComboBox(picFormatbar, false);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    place(cboFont, 60, 90, 2055, 315);
    // Editable, as a word processor's: it shows sizes the list lacks
    // (12.5, 13) and takes a typed one.
    cboSize = new ComboBox(picFormatbar, true);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    place(cboSize, 2160, 90, 795, 315);
    lblFillColor = new Label(picFormatbar);
    lblFillColor->setObjectName(QStringLiteral("lblFillColor"));
    lblFillColor->setAutoFillBackground(true);
    lblFillColor->setFrameShape(QFrame::Box);
    place(lblFillColor, 6570, 330, 435, 105);
    connect(lblFillColor, &Label::Click, this, &EditorFrame::lblFillColor_Click);
    connect(cboFont, &ComboBox::Click, this, &EditorFrame::cboFont_Click);
    connect(cboSize, &ComboBox::Click, this, &EditorFrame::cboSize_Click);
    connect(cboSize, &ComboBox::KeyPress, this, &EditorFrame::cboSize_KeyPress);

    txtInsert = new RichTextBox(area);
    txtInsert->setObjectName(QStringLiteral("txtInsert"));
    txtInsert->hide();
    // The preview boxes form a list that starts with one hidden entry, and the index is part of
    // the object name.
    rtbPrintPreview.append(new RichTextBox(area));
    rtbPrintPreview[0]->setObjectName(QStringLiteral("rtbPrintPreview(0)"));
    rtbPrintPreview[0]->hide();
}

// Creates the menus and joins their commands. The lambdas capture `this` and look up documentBox
// at the time of the click, so the menus can be built before setBox is called.
void EditorFrame::buildMenus()
{
    fileMenu = menuBar()->addMenu(QStringLiteral("File"));
    mainForm = item(fileMenu, QStringLiteral("mainForm"), QStringLiteral("Main "));
    connect(mainForm, &QAction::triggered, this, &EditorFrame::mainForm_Click);
    QAction *pageSetup = item(fileMenu, QStringLiteral("xxxmnuPageSetup"), QStringLiteral("Page Setup..."));
    connect(pageSetup, &QAction::triggered, this, &EditorFrame::xxxmnuPageSetup_Click);
    QAction *preview = item(fileMenu, QStringLiteral("xxxmnuPrintPreview"), QStringLiteral("Print Preview"));
    connect(preview, &QAction::triggered, this, &EditorFrame::xxxmnuPrintPreview_Click);
    QAction *print = item(fileMenu, QStringLiteral("xxxmnuPrint"), QStringLiteral("Print"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, &EditorFrame::PrintRTF);
    fileMenu->addSeparator();
    QAction *send = item(fileMenu, QStringLiteral("xxxmnuSend"), QStringLiteral("Local Emai"));
    send->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(send, &QAction::triggered, this, &EditorFrame::xxxmnuSend_Click);
    fileMenu->addSeparator();
    // The 51 spaces push the key name to the right of the menu entry. "Esc" is plain label text
    // here; no shortcut is set on this action.
    QAction *exit = item(fileMenu, QStringLiteral("xxxmnuExit"),
                         QStringLiteral("Exit") + QString(51, QLatin1Char(' ')) + QStringLiteral("Esc"));
    // Exit goes through close(), so a derived window's closeEvent can still ask about unsaved text
    // and refuse.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    editMenu = xxxmnuEdit = menuBar()->addMenu(QStringLiteral("Edit"));
    xxxmnuEdit->setObjectName(QStringLiteral("xxxmnuEdit"));
    // In this menu the key names are part of the captions and no shortcuts are set on the actions.
    // A pressed Ctrl+Z or Ctrl+C therefore goes to the control that has the focus.
    QAction *undo = item(editMenu, QStringLiteral("xxxmnuUndo"), QStringLiteral("Undo-Redo            Ctrl+Z      "));
    connect(undo, &QAction::triggered, this, [this] {
        documentBox->Undo();
        // Undo can bring back other paragraph formatting, so the ruler markers are brought in line
        // with the text afterwards.
        UpdateRulerMarkers();
        documentBox->setFocus();
    });
    editMenu->addSeparator();
    // Holds the commands that act on a selection: 0 is Cut, 1 is Copy and, added below, 2 is
    // Delete. The connections use these positions, so a new entry in between would shift them.
    // Paste is left out because it works without a selection.
    editSelectionItems = {item(editMenu, QStringLiteral("xxxmnuCut"), QStringLiteral("Cut to clipboard     Ctrl+X")),
                          item(editMenu, QStringLiteral("xxxmnuCopy"), QStringLiteral("Copy                      Ctrl+C"))};
    QAction *paste = item(editMenu, QStringLiteral("xxxmnuPaste"), QStringLiteral("Paste                     Ctrl+V"));
    editSelectionItems << item(editMenu, QStringLiteral("xxxmnuDelete"), QStringLiteral("Delete                    Del"));
    connect(editSelectionItems[0], &QAction::triggered, this, [this] { documentBox->Cut(); });
    connect(editSelectionItems[1], &QAction::triggered, this, [this] { documentBox->Copy(); });
    connect(paste, &QAction::triggered, this, &EditorFrame::xxxmnuPaste_Click);
    connect(editSelectionItems[2], &QAction::triggered, this, [this] { documentBox->Clear(); });
    editMenu->addSeparator();
    QAction *all = item(editMenu, QStringLiteral("xxxmnuSelectAll"), QStringLiteral("Select All                Ctrl+A"));
    connect(all, &QAction::triggered, this, [this] {
        documentBox->setSelStart(0);
        documentBox->setSelLength(static_cast<int>(documentBox->Text().size()));
    });

    viewMenu = menuBar()->addMenu(QStringLiteral("View"));
    xxxmnuTool = checkable(viewMenu, "xxxmnuTool", QStringLiteral("Tool Bar"), true);
    xxxmnuFormatBar = checkable(viewMenu, "xxxmnuFormatBar", QStringLiteral("Format Bar"), true);
    xxxmnuRuler = checkable(viewMenu, "xxxmnuRuler", QStringLiteral("Ruler"), true);
    xxMnuSideRuler = checkable(viewMenu, "xxMnuSideRuler", QStringLiteral("Side Ruler"), true);
    viewMenu->addSeparator();
    xxxmnuSpellCheck = item(viewMenu, QStringLiteral("xxxmnuSpellCheck"), QStringLiteral("Spell Check"));
    xxxmnuSpellCheck->setShortcut(Qt::Key_F7);
    // Text of fewer than two characters is answered with a message and does not reach
    // SpellCheck().
    connect(xxxmnuSpellCheck, &QAction::triggered, this, [this] {
        if (documentBox->Text().size() < 2)
            MsgBox(QStringLiteral("Nothing to spellcheck"), MsgBoxStyle::vbInformation, App::Title());
        else
            SpellCheck();
    });
    viewMenu->addSeparator();
    rulerMenu = viewMenu->addMenu(QStringLiteral("Top Ruler Measurement"));
    const QStringList measures = {QStringLiteral("Inches"), QStringLiteral("Centimeters")};
    // These two entries are in no action group. xxxmnuRulerOption_Click sets both check marks
    // itself, and the index doubles as the value of gMetricUnits: 0 inches, 1 centimetres.
    for (int i = 0; i < measures.size(); ++i) {
        QAction *a = checkable(rulerMenu, "", measures[i], i == 0);
        a->setObjectName(QStringLiteral("xxxmnuRulerOption(%1)").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { xxxmnuRulerOption_Click(i); });
        xxxmnuRulerOption.append(a);
    }
    QMenu *side = sideRulerMenu = viewMenu->addMenu(QStringLiteral("Side Ruler Measurment"));
    xxmnuSideInches = checkable(side, "xxmnuSideInches", QStringLiteral("Inches"), true);
    xxmnuSIdeCentimeters = checkable(side, "xxmnuSIdeCentimeters", QStringLiteral("Centimeters"), false);
    // An action group is exclusive by default, so choosing one unit unchecks the other and each
    // handler needs to set just the one global.
    auto *units = new QActionGroup(this);
    units->addAction(xxmnuSideInches);
    units->addAction(xxmnuSIdeCentimeters);
    connect(xxmnuSideInches, &QAction::triggered, this, [] { gSideRulerInches = true; });
    connect(xxmnuSIdeCentimeters, &QAction::triggered, this, [] { gSideRulerInches = false; });

    insertMenu = menuBar()->addMenu(QStringLiteral("Insert"));
    QAction *picture = item(insertMenu, QStringLiteral("xxmnuInsertPic"), QStringLiteral("Insert Picture..."));
    picture->setShortcut(Qt::Key_F3);
    // The clipboard is emptied before the tool command runs, so whatever the user had copied is
    // gone after this command.
    connect(picture, &QAction::triggered, this, [this] {
        Clipboard::Clear();
        cmdToolButton_Click(12);
    });
    xxxmnuTable = item(insertMenu, QStringLiteral("xxxmnuTable"), QStringLiteral("Table..."));
    connect(xxxmnuTable, &QAction::triggered, this, &EditorFrame::xxxmnuTable_Click);
    xxmnuTextPicture = item(insertMenu, QStringLiteral("xxmnuTextPicture"), QStringLiteral("Text as a Picture"));
    connect(xxmnuTextPicture, &QAction::triggered, this, [this] { cmdToolButton_Click(13); });
    insertMenu->addSeparator();
    xxxmnuCharMap = item(insertMenu, QStringLiteral("xxxmnuCharMap"), QStringLiteral("Symbols/Character..."));
    connect(xxxmnuCharMap, &QAction::triggered, this, &EditorFrame::xxxmnuCharMap_Click);
    QAction *blank = item(insertMenu, QStringLiteral("xxmnuBlankBox"), QStringLiteral("Blank Box"));
    connect(blank, &QAction::triggered, this, [this] { InsertBox(150); });
    QAction *check = item(insertMenu, QStringLiteral("xxmnuCheckBox"), QStringLiteral("Check Box"));
    connect(check, &QAction::triggered, this, [this] { InsertBox(149); });
    xxmnuInsertMarkers = item(insertMenu, QStringLiteral("xxmnuInsertMarkers"), QStringLiteral("Insert Markers.."));
    captureMenu = insertMenu->addMenu(QStringLiteral("Capture a picture...    "));
    xxmnuCopyToClipBoard = checkable(captureMenu, "xxmnuCopyToClipBoard", QStringLiteral("Copy to Clipboard"), true);
    xxMnuCaptionToDocument =
        checkable(captureMenu, "xxMnuCaptionToDocument", QStringLiteral("Insert into Document"), false);
    // The exclusive group keeps one of the two capture targets checked; copying to the clipboard
    // is the starting choice.
    auto *choice = new QActionGroup(this);
    choice->addAction(xxmnuCopyToClipBoard);
    choice->addAction(xxMnuCaptionToDocument);
    xxmnuCopyToClipBoard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    xxMnuCaptionToDocument->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));

    formatMenu = menuBar()->addMenu(QStringLiteral("Format"));
    QAction *font = item(formatMenu, QStringLiteral("xxxmnuFont"), QStringLiteral("Font..."));
    connect(font, &QAction::triggered, this, &EditorFrame::xxxmnuFont_Click);
    QMenu *attributes = formatMenu->addMenu(QStringLiteral("Attributes"));
    // Names and keys are parallel lists, and an empty name stands for a separator. Separators keep
    // their place in mnuAttributes, so Bold is index 2 and Underline index 4, which is what
    // mnuAttributes_Click receives. An entry added to one list must be added to the other.
    const QStringList names = {QStringLiteral("Text Color..."), QString(), QStringLiteral("Bold"),
                               QStringLiteral("Italic"), QStringLiteral("Underline"),
                               QStringLiteral("strikethru"), QString()};
    const QList<QKeySequence> keys = {{}, {}, QKeySequence(Qt::CTRL | Qt::Key_B), QKeySequence(Qt::CTRL | Qt::Key_I),
                                      QKeySequence(Qt::CTRL | Qt::Key_U), QKeySequence(Qt::CTRL | Qt::Key_Y), {}};
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = names[i].isEmpty() ? attributes->addSeparator() : attributes->addAction(names[i]);
        a->setObjectName(QStringLiteral("mnuAttributes(%1)").arg(i));
        a->setShortcut(keys[i]);
        connect(a, &QAction::triggered, this, [this, i] { mnuAttributes_Click(i); });
        mnuAttributes.append(a);
    }
    const std::pair<const char *, const char *> aligns[] = {
        {"xxmnuLeftAlign", "Left Align"}, {"xxmnuCenterAlign", "Center Align"}, {"xxMnuRightAlign", "Right Align"}};
    for (int i = 0; i < 3; ++i) {
        QAction *a = item(attributes, QLatin1String(aligns[i].first), QLatin1String(aligns[i].second));
        // The alignments reuse the toolbar commands by offset: left is 22, centre 23 and right 24.
        // The order of the table above must match the order of those commands.
        connect(a, &QAction::triggered, this, [this, i] { cmdToolButton_Click(22 + i); });
    }
    attributes->addSeparator();
    QAction *super = item(attributes, QStringLiteral("xxxmnuSuperScript"), QStringLiteral("SuperScript"));
    super->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F7));
    // Superscript and subscript share one method and differ by sign: a positive value raises the
    // text, a negative one lowers it.
    connect(super, &QAction::triggered, this, [this] { ShiftBaseline(55); });
    QAction *sub = item(attributes, QStringLiteral("xxxmnuSubScript"), QStringLiteral("SubScript"));
    sub->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    connect(sub, &QAction::triggered, this, [this] { ShiftBaseline(-55); });
    formatMenu->addSeparator();
    QAction *bullet = item(formatMenu, QStringLiteral("xxxmnuBullet"), QStringLiteral("Bullet Style"));
    // The guard leaves before anything is changed. After an AppError the format bar is still
    // updated, so its buttons show what the text really has.
    connect(bullet, &QAction::triggered, this, [this] {
        if (!MenuAllowed())
            return;
        try {
            ToggleBullets(-2);
        } catch (const AppError &e) {
            ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub xxxmnuBullet"), 0, e.number(),
                        e.description());
        }
        UpdateFormatBar();
    });
    QAction *highlight = item(formatMenu, QStringLiteral("xxxmnuHighlight"), QStringLiteral("Highlight"));
    highlight->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(highlight, &QAction::triggered, this, [this] { cmdToolButton_Click(27); });
    QAction *painter = item(formatMenu, QStringLiteral("xxMnuPainter"), QStringLiteral("Format Painter"));
    painter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(painter, &QAction::triggered, this, [this] { cmdToolButton_Click(26); });
    formatMenu->addSeparator();
    xxxmnuParagraph = item(formatMenu, QStringLiteral("xxxmnuParagraph"), QStringLiteral("Paragraph..."));
    xxxmnuTabs = item(formatMenu, QStringLiteral("xxxmnuTabs"), QStringLiteral("Tabs..."));
    xxxmnuTabs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(xxxmnuParagraph, &QAction::triggered, this, &EditorFrame::xxxmnuParagraph_Click);
    connect(xxxmnuTabs, &QAction::triggered, this, &EditorFrame::xxxmnuTabs_Click);
    QAction *clear = item(formatMenu, QStringLiteral("xxxmnuClearFormat"), QStringLiteral("Clear Formatting"));
    connect(clear, &QAction::triggered, this, &EditorFrame::xxxmnuClearFormat_Click);
    formatMenu->addSeparator();
    // The index is also the value of gWordWrapMode. Entry 1 is checked at the start, which matches
    // the default LoadSharedSettings sets before reading the stored options.
    const QStringList wraps = {QStringLiteral("Wrap to Window"), QStringLiteral("Wrap to Ruler"),
                               QStringLiteral("No Word Wrap")};
    for (int i = 0; i < wraps.size(); ++i) {
        QAction *a = checkable(formatMenu, "", wraps[i], i == 1);
        a->setObjectName(QStringLiteral("xxxmnuWordwrap(%1)").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { xxxmnuWordwrap_Click(i); });
        xxxmnuWordwrap.append(a);
    }

    helpMenu = menuBar()->addMenu(QStringLiteral("Help"));
    QAction *help = item(helpMenu, QStringLiteral("xxxmnuHelp"), QStringLiteral("Help"));
    help->setShortcut(Qt::Key_F1);
    connect(help, &QAction::triggered, this, [this] { GetHelp(85); });

    // These are joined to triggered and not to toggled. ApplySwitches calls setChecked on the same
    // actions, and with toggled that would run the commands again and flip the switches back.
    connect(xxxmnuTool, &QAction::triggered, this, &EditorFrame::xxxmnuTool_Click);
    connect(xxxmnuFormatBar, &QAction::triggered, this, &EditorFrame::xxxmnuFormatBar_Click);
    connect(xxxmnuRuler, &QAction::triggered, this, &EditorFrame::xxxmnuRuler_Click);
}

// Makes the given box the one the commands and the layout work on, and joins its signals. Nothing
// here undoes the connections to an earlier box, so a window is expected to call it once.
void EditorFrame::setBox(RichTextBox *box)
{
    documentBox = box;
    place(box, 240, 1470, 7095, 4635);
    // A photo goes in whole on the page: no wider than the text between the
    // margins, and short enough to leave its line's descent on the page.
    box->setPictureFrame([] {
        constexpr int kLineBelow = 360;
        return QSize(modPrinter::PrintableWidth(), modPrinter::PrintableHeight() - kLineBelow);
    });
    connect(box, &RichTextBox::Change, this, &EditorFrame::box_Change);
    // A refused Ctrl+V changes nothing: the next edit is no paste to redo.
    connect(box, &RichTextBox::PasteRefused, this, [] { gPastePending = false; });
    connect(box, &RichTextBox::Click, this, &EditorFrame::box_Click);
    connect(box, &RichTextBox::KeyDown, this, &EditorFrame::box_KeyDown);
    // The key the Edit menu shows for Select All works in the text too.
    connect(box, &RichTextBox::KeyDown, this, [this](int &KeyCode, int Shift) {
        // Qt calls slots in the order they were connected, so box_KeyDown has already seen the
        // key. The mask is compared for equality, which means Ctrl+Shift+A does not count as
        // Ctrl+A.
        constexpr int vbKeyA = 65, vbCtrlMask = 2;
        if (KeyCode != vbKeyA || Shift != vbCtrlMask)
            return;
        if (QAction *all = findChild<QAction *>(QStringLiteral("xxxmnuSelectAll"))) {
            all->trigger();
            // KeyCode is a reference; setting it to zero marks the key as used up.
            KeyCode = 0;
        }
    });
    connect(box, &RichTextBox::KeyPress, this, &EditorFrame::box_KeyPress);
    connect(box, &RichTextBox::MouseMove, this, &EditorFrame::box_MouseMove);
    connect(box, &RichTextBox::MouseUp, this, &EditorFrame::box_MouseUp);
    connect(box, &RichTextBox::SelChange, this, &EditorFrame::box_SelChange);
    connect(box, &RichTextBox::OLEDragOver, this, &EditorFrame::box_OLEDragOver);
    // Key preview: the window sees every key release first.
    box->installEventFilter(this);
}

// Returns the family names without foundry suffixes, sorted and free of duplicates. Where several
// foundries supply a family, Qt lists it as "Name [Foundry]", and the pattern cuts the bracket at
// the end together with the blanks before it.
QStringList EditorFrame::FontFamilies()
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    // These six names are offered even if the system lacks the fonts, so a document that names
    // them finds its entry in the list.
    QStringList families = {QStringLiteral("Arial"), QStringLiteral("Courier New"),
                            QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"),
                            QStringLiteral("Times New Roman"), QStringLiteral("Verdana")};
    for (QString family : QFontDatabase::families())
        families << family.remove(foundry);
    // Names are compared without regard to case first, and case breaks a tie. That puts "Arial"
    // directly before "arial", which std::unique needs, as it drops only neighbours; the
    // capitalised form comes first and is the one kept.
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    families.erase(std::unique(families.begin(), families.end(),
                               [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                   families.end());
    return families;
}

// AddItem appends and nothing is cleared here, so this is meant for one call per window. The sizes
// are points.
void EditorFrame::FillLists()
{
    for (const QString &family : FontFamilies())
        cboFont->AddItem(family);
    for (int size : {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        cboSize->AddItem(QString::number(size));
}

// Writes defaults to the globals first and then lets the stored options and print options replace
// them. A setting left from an earlier window therefore does not carry over where it is reset
// here.
void EditorFrame::LoadSharedSettings()
{
    gShowToolBar = gShowFormatBar = gShowRuler = true;
    gMetricUnits = 0;
    gWordWrapMode = 1;
    ModIniSettings::GetOptions(*this);
    gTopMargin = gLeftMargin = gRightMargin = gBottomMargin = 1440;
    gPaperSize = 1;
    gPaperWidth = 8.5;
    gPaperHeight = 11;
    gPageOrientation = 1;
    gHeaderText.clear();
    gFooterText.clear();
    ModIniSettings::LoadPrintOptions();
    // Needs the paper size and margins in their final state, so it comes after LoadPrintOptions.
    // xxxmnuWordwrap_Click reads the result, so ApplySwitches must not run before this method.
    gPrintableWidth = modPrinter::PrintableWidth();
    PlaceMarginMarkers();
}

// Brings check marks, bars, wrapping and ruler in line with the globals. It reads the switches and
// does not flip them, so it can be repeated after each change.
void EditorFrame::ApplySwitches()
{
    // A stored mode outside the menu leaves the window as laid out.
    if (gWordWrapMode >= 0 && gWordWrapMode < xxxmnuWordwrap.size())
        xxxmnuWordwrap_Click(gWordWrapMode);
    // The value is used as an index into the menu and the ruler pictures, so one outside the list
    // is passed over.
    if (gMetricUnits >= 0 && gMetricUnits < xxxmnuRulerOption.size())
        xxxmnuRulerOption_Click(gMetricUnits);
    xxxmnuTool->setChecked(gShowToolBar);
    picToolbar->setVisible(gShowToolBar);
    xxxmnuFormatBar->setChecked(gShowFormatBar);
    picFormatbar->setVisible(gShowFormatBar);
    xxxmnuRuler->setChecked(gShowRuler);
    RulerBar->setVisible(gShowRuler);
    // The wrap command above has already laid the window out if it ran. This call is still needed
    // for a stored wrap mode outside the menu, when that command was skipped.
    Form_Resize();
}

void EditorFrame::xxxmnuTool_Click()
{
    // The global is what counts, not the action's own check mark. afterViewCommand then sets the
    // mark from the global, so the two cannot drift apart.
    gShowToolBar = !gShowToolBar;
    afterViewCommand();
}

void EditorFrame::xxxmnuFormatBar_Click()
{
    gShowFormatBar = !gShowFormatBar;
    afterViewCommand();
    // Called once the bar is showing again, so its controls match the text at the cursor.
    if (gShowFormatBar)
        UpdateFormatBar();
}

void EditorFrame::xxxmnuRuler_Click()
{
    gShowRuler = !gShowRuler;
    afterViewCommand();
}

void EditorFrame::afterViewCommand()
{
    // Must come first: it moves the text box, and the side ruler is then placed from the box's new
    // top.
    ApplySwitches();
    if (documentBox)
        place(picSideRuler, Left(picSideRuler), Top(documentBox) - mSideRulerOffset, Width(picSideRuler),
              Height(picSideRuler));
}

// Stacks the visible bars from the top and gives the text box what is left. It reads the global
// switches, not the widgets' visibility, so the switches must be set before the call.
void EditorFrame::Form_Resize()
{
    if (windowState() & Qt::WindowMinimized)
        return;
    int line = 0;
    try {
        line = 10;
        // A side below 3000 twips is raised to that size, while max() keeps the other as it is. On
        // a visible window resize() leads to resizeEvent and so into this method again; by then
        // both sides are large enough and the nesting ends.
        if (Height(this) < 3000 || Width(this) < 3000)
            resize(std::max(width(), twipsToPixels(3000)), std::max(height(), twipsToPixels(3000)));
        // Resize events can arrive before setBox has been called; there is nothing to lay out yet.
        if (!documentBox)
            return;
        line = 20;
        place(picToolbar, 0, 0, Width(this), kToolbarHeight);
        // Plain int sums: a tall window on a large screen passes 32767 twips.
        int top = 0;
        // `top` is where the text box will start, `next` is where the following bar goes and
        // `bars` is their total height. With all three bars the toolbar is at 0, the format bar at
        // 570 - 10 = 560, the ruler at 1020 - 10 = 1010 and the box at 1425. Without the format
        // bar, the ruler moves to 560 and the box to 975.
        int next = 0;
        int bars = 0;
        if (gShowToolBar) {
            top = next = Height(picToolbar);
            bars += Height(picToolbar);
        }
        line = 30;
        if (gShowFormatBar) {
            place(picFormatbar, Left(picFormatbar), next - 10, Width(picFormatbar), Height(picFormatbar));
            top += Height(picFormatbar);
            next += Height(picFormatbar);
            bars += Height(picFormatbar);
        }
        line = 40;
        if (gShowRuler) {
            place(RulerBar, Left(RulerBar), next - 10, Width(RulerBar), Height(RulerBar));
            top += Height(RulerBar);
            bars += Height(RulerBar);
        }
        line = 50;
        // With all bars shown and a height of 7095 this gives 7095 - (820 + 1425) = 4850. At the
        // minimum of 3000 it still leaves 755, and max() keeps a negative height from reaching
        // place().
        const int height = std::max(0, Height(this) - (820 + bars));
        place(documentBox, Left(documentBox), top, std::max(0, Width(this) - 450), height);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Resize"), line, e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Resize"), line);
    }
}

// Serves both the menu and ApplySwitches. The mode is recorded before the test for the box, so a
// choice made without one is kept for later.
void EditorFrame::xxxmnuWordwrap_Click(int index)
{
    gWordWrapMode = static_cast<qint16>(index);
    for (int i = 0; i < xxxmnuWordwrap.size(); ++i)
        xxxmnuWordwrap[i]->setChecked(i == index);
    if (!documentBox)
        return;
    // A right margin of 0 makes the text wrap at the window's edge. Mode 1 wraps at the printable
    // width plus 90, so 9360 gives 9450. The last mode sets a margin so wide that ordinary lines
    // do not reach it.
    if (index == 0)
        documentBox->setRightMargin(0);
    else if (index == 1)
        documentBox->setRightMargin(gPrintableWidth + 90);
    else
        documentBox->setRightMargin(200000);
    Form_Resize();
}

// The index goes straight into imgRuler, so callers must pass one that lies in the menu;
// ApplySwitches checks this for stored values.
void EditorFrame::xxxmnuRulerOption_Click(int index)
{
    gMetricUnits = static_cast<qint16>(index);
    for (int i = 0; i < xxxmnuRulerOption.size(); ++i)
        xxxmnuRulerOption[i]->setChecked(i == index);
    picRuler->setPixmap(imgRuler[index]->pixmap());
}

void EditorFrame::BeSureFormIsNotToTall()
{
    // The limit holds for the whole window: its title bar and borders count.
    const QMargins frame = WindowFrame::margins(this);
    // With a work area of 15600 twips and a frame of 450, the limit is 15600 - 160 - 450 = 14990.
    // The frame is subtracted because resize() sets the size without it.
    const int limit = Screen::workAreaTwips().height() - 160 - pixelsToTwips(frame.top() + frame.bottom());
    if (Height(this) > limit)
        resize(width(), twipsToPixels(limit));
}

// Last step of loading. findChildren sees the controls that exist now, so one created later does
// not get the event filter. Installing the filter again on the text box does no harm, as Qt moves
// an existing filter and does not add a second.
void EditorFrame::FinishLoading()
{
    // Key preview: every control's key releases reach the window first.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // Centred with its frame, again once the window manager's frame is known.
    WindowFrame::placeNowAndWhenFramed(this, [this] {
        // The height is limited before centring, because the centred position depends on the final
        // size.
        BeSureFormIsNotToTall();
        CenterForm(this);
    });
    Form_Resize();
}

void EditorFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
    // Runs after Form_Resize, once the text box has its new place and size.
    fitMarginShade();
}

// True when the window is neither minimised, maximised nor full screen. Other state bits, such as
// being the active window, do not matter.
bool EditorFrame::isNormalState() const
{
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Hides the writer and does not close it, so its text stays and no save question is put. If the
// desk window is not found, the writer is hidden all the same. The cast relies on the name TEGDESK
// belonging to that class.
void EditorFrame::mainForm_Click()
{
    if (QWidget *desk = Forms::find(QStringLiteral("TEGDESK")))
        static_cast<TEGDESK *>(desk)->Show();
    hide();
}

// Checks the current text box. Without a box or a spell checker it does nothing. Handing over the
// box and running the check are tried separately, so the request to wait is shown for a failure of
// the first step alone.
void EditorFrame::SpellCheck()
{
    if (!documentBox || !SpellChecker)
        return;
    // Records which window asked for the check, before the checker is given the box.
    gEditorFormName = objectName();
    try {
        SpellChecker->setTextBox(documentBox);
    } catch (const AppError &) {
        MsgBox(QStringLiteral("Please wait until the dictionary loads"), MsgBoxStyle::vbOKOnly, App::Title());
        return;
    }
    // The flag is set here for text that begins with a line break, and this method does not clear
    // it for other text.
    if (documentBox->Text().startsWith(QLatin1String("\r\n")))
        gSpellTextStartsWithBreak = true;
    try {
        SpellChecker->SpellCheck(true);
    } catch (const AppError &e) {
        // A missing word list passes silently: the next check tries the
        // load again. One that cannot be read is named.
        if (e.number() != ErrNo::FileNotFound)
            LogError(e.number(), e.description(), QStringLiteral("Sub SpellCheck"), 0);
    }
}
