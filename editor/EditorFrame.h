#pragma once

#include <QList>
#include <QMainWindow>
#include <QMimeData>
#include <functional>
#include <memory>
#include <optional>

class ClikpadButton;
class ComboBox;
class Grabpane;
class Label;
class QTimer;
class QLabel;
class QAction;
class QFrame;
class QMenu;
class QTextEdit;
class RichTextBox;
class clsSpell;
class clsRTFtable;

// What the document writer and the document designer share: the bars, the
// format bar's lists and highlight swatch, the View, Format and Edit
// commands, and the handling of the document box's events. Each editor adds
// its box and the rules that are its own.
class EditorFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorFrame(QWidget *parent = nullptr);
    ~EditorFrame() override;

    Label *lblFillColor;
    ComboBox *cboFont;
    ComboBox *cboSize;
    QFrame *picToolbar;
    QFrame *picFormatbar;
    QFrame *RulerBar;
    QFrame *picSideRuler;
    QLabel *picRuler;
    QLabel *imgHang;
    QLabel *imgLeft;
    QLabel *imgRight;
    QLabel *imgMargin = nullptr;
    // Element 0 is the hidden template; 1..mTabMarkerCount the loaded markers.
    QList<QLabel *> imgTab;
    // The inch and the centimetre scale.
    QList<QLabel *> imgRuler;
    // Indexed as the window numbers them; indices without a button in this window stay empty.
    QList<ClikpadButton *> cmdToolButton;
    QTimer *Timer1;
    Grabpane *MyCapx;
    bool mHighlightPick = false;
    int mTabMarkerCount = 0;
    bool mDragging = false;
    double mDragStartX = 0;
    RichTextBox *txtInsert;
    QList<RichTextBox *> rtbPrintPreview;
    QAction *xxxmnuTool;
    QAction *xxxmnuFormatBar;
    QAction *xxxmnuRuler;
    QAction *xxMnuSideRuler;
    QAction *xxmnuSideInches;
    QAction *xxmnuSIdeCentimeters;
    QAction *xxmnuCopyToClipBoard;
    QAction *xxMnuCaptionToDocument;
    QAction *mainForm;
    QAction *xxxmnuSpellCheck;
    QAction *xxxmnuTable;
    QAction *xxmnuTextPicture;
    QAction *xxxmnuCharMap;
    QAction *xxmnuInsertMarkers;
    QAction *xxxmnuParagraph;
    QAction *xxxmnuTabs;
    QMenu *xxxmnuEdit;
    // Cut, Copy and Delete: enabled while text is selected.
    QList<QAction *> editSelectionItems;
    // "Text Color...", -, "Bold", "Italic", "Underline", "strikethru", -.
    QList<QAction *> mnuAttributes;
    // "Wrap to Window", "Wrap to Ruler", "No Word Wrap".
    QList<QAction *> xxxmnuWordwrap;
    // The top ruler's "Inches" and "Centimeters".
    QList<QAction *> xxxmnuRulerOption;

    clsSpell *SpellChecker = nullptr;
    bool mFormLoading = false;
    bool mSuppressSelChange = false;
    bool mTextChanged = false;
    bool mPainterOn = false;
    QString mClickFontName;
    // The format the painter copies; a mixed value keeps the last capture.
    struct LineFormat {
        QString fontName;
        QString color;
        double size = 0;
        bool bold = false, italic = false, strikeThru = false, underline = false, bullet = false;
    } mLineFormat;

    RichTextBox *box() const { return documentBox; }

    // Every installed family once, foundry tags dropped, with the Windows
    // names the templates use, sorted without regard to case.
    static QStringList FontFamilies();

    // The window in neither minimised nor maximised state.
    bool isNormalState() const;

    // Keeps the window no taller than a maximised window less 160 twips.
    void BeSureFormIsNotToTall();

    virtual void Form_Resize();
    virtual void UpdateFormatBar();
    void cboFont_Click();
    void cboSize_Click();
    void cboSize_KeyPress(int &KeyAscii);
    // The picture of tool button `index` (of either bar).
    void setButtonPicture(ClikpadButton *button, int index);
    // Half points as the box keeps them: "12", "12.5".
    static QString sizeText(double points);
    // Highlights the selected text in the swatch's colour.
    virtual void lblFillColor_Click();
    void mnuAttributes_Click(int index);
    void mainForm_Click();
    void Form_KeyUp(int KeyCode, int Shift);
    // What Esc does in the window: Main, unless the window says otherwise.
    virtual void escapePressed() { cmdToolButton_Click(0); }
    void xxxmnuWordwrap_Click(int index);
    void xxxmnuRulerOption_Click(int index);
    void SpellCheck();
    void xxxmnuPaste_Click();
    void xxxmnuClearFormat_Click();
    void xxxmnuFont_Click();
    // Inserts the box picture (150 empty, 149 ticked) in place of the selection.
    void InsertBox(int resource);
    // Raises (positive) or lowers the selection's baseline, in twips.
    void ShiftBaseline(int twips);
    void xxxmnuPageSetup_Click();
    void xxxmnuPrintPreview_Click();
    void PrintRTF();
    void xxxmnuSend_Click();
    virtual void cmdToolButton_Click(int Index);
    // The colour dialog for text colour or, in highlight mode, the highlight.
    virtual void OpenColorDialog();
    // Opens the help file at a topic; 0 or less opens its contents.
    void GetHelp(int context);
    // Where the print and preview commands go until the printing windows
    // install themselves; each gets the window whose box is printed.
    using PrintCommand = std::function<void(EditorFrame &)>;
    static PrintCommand setPrintPreviewCommand(PrintCommand command);
    static PrintCommand setPageSetupCommand(PrintCommand command);
    virtual void ClearSelectionFormat() {}
    // Command states and ruler markers follow the selection.
    virtual void UpdateRulerMarkers();
    void ShowTabMarkers();
    void UnloadTabMarkers();
    // The margin shade and the right-indent marker for the page's text width.
    void PlaceMarginMarkers();
    // The margin shade runs from the page's text width to the window's right edge.
    void fitMarginShade();
    // Marker places in twips along the ruler strip, kept exact.
    static int markerLeft(const QWidget *marker);
    static void setMarkerLeft(QWidget *marker, int twips);
    virtual void imgHang_MouseDown(int Button, int Shift, double X, double Y);
    void imgLeft_MouseDown(int Button, int Shift, double X, double Y);
    void imgLeft_MouseMove(int Button, int Shift, double X, double Y);
    void imgLeft_MouseUp(int Button, int Shift, double X, double Y);
    void imgRight_MouseDown(int Button, int Shift, double X, double Y);
    void imgRight_MouseMove(int Button, int Shift, double X, double Y);
    void imgRight_MouseUp(int Button, int Shift, double X, double Y);
    void imgTab_MouseDown(int Index, int Button, int Shift, double X, double Y);
    void imgTab_MouseMove(int Index, int Button, int Shift, double X, double Y);
    void imgTab_MouseUp(int Index, int Button, int Shift, double X, double Y);
    void picRuler_MouseUp(int Button, int Shift, double X, double Y);

    // The shared insert dialogs: calendar, date and time, symbols, the F5 date.
    void ShowCalendar();
    void xxxmnuTimeDate_Click();
    void xxxmnuCharMap_Click();
    void InsertDateKey();
    // The box the shared dialogs act on: the writer's when gEditorFormName is
    // "frmRichText", else the designer's; null when that window is not loaded.
    static RichTextBox *boxInUse();
    static QWidget *editorInUse();

    // The shared format dialogs: table, paragraph, tab stops.
    void xxxmnuTable_Click();
    void xxxmnuParagraph_Click();
    void xxxmnuTabs_Click();
    // The tables' builder: the designer keeps one for its life; without one
    // each table is built afresh.
    std::shared_ptr<clsRTFtable> mRTFtable;
    // The Tabs dialog on this editor's box, then the markers redrawn.
    void OpenTabsDialog();

protected:
    QMenu *fileMenu;
    QMenu *editMenu;
    QMenu *viewMenu;
    QMenu *insertMenu;
    QMenu *formatMenu;
    QMenu *sideRulerMenu;
    QMenu *rulerMenu;
    QMenu *helpMenu;
    QMenu *captureMenu;
    // The document box of the editor, set by the window through setBox.
    RichTextBox *documentBox = nullptr;
    // True while the format bar follows the selection: its lists raise no command.
    bool m_updatingBar = false;
    // The side ruler's offset above the box after a View command.
    int mSideRulerOffset = 40;

    void setBox(RichTextBox *box);
    void FillLists();
    // The loading steps both editors take before their own settings: the
    // switch defaults, GetOptions, the page defaults and the print settings.
    void LoadSharedSettings();
    void ApplySwitches();
    // The loading's last steps: the height limit and centring in the work area.
    void FinishLoading();
    // Whether typed characters may enter the box; the designer asks for a section.
    virtual bool TypingAllowed() { return true; }
    // The check before a toolbar command; the designer asks for a section.
    virtual bool CommandAllowed() { return true; }
    // The same check before a menu command, with a plain box.
    virtual bool MenuAllowed() { return TypingAllowed(); }
    // The commands one editor has and the other has not (13 text as picture).
    virtual void runOwnCommand(int Index) { Q_UNUSED(Index); }
    void buildToolbar();
    void runCommand(int Index);
    // The chosen file's path, empty when nothing was inserted.
    QString InsertPicture();
    // A picture file put into the box at its cursor as Insert Picture puts
    // the chosen one; false, said in a box, when nothing went in.
    bool insertPictureFile(const QString &path);
    void ToggleBullets(int hanging);
    void CaptureAfterDelay(bool toClipboard);
    void Capture();
    // The close question; sets cancel to keep the window open.
    virtual void Form_QueryUnload(bool &cancel) { Q_UNUSED(cancel); }
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void box_Change();
    void box_Click();
    virtual void box_KeyDown(int &KeyCode, int Shift);
    virtual void box_KeyPress(int &KeyAscii);
    void box_MouseMove(int Button, int Shift, double X, double Y);
    void box_MouseUp(int Button, int Shift, double X, double Y);
    void box_SelChange();
    void box_OLEDragOver(const QMimeData *Data, int &Effect, int Button, int Shift, double X, double Y,
                         int State);

private:
    struct FontMemory;
    std::shared_ptr<FontMemory> m_font;
    static PrintCommand &previewHook();
    static PrintCommand &pageSetupHook();
    bool m_redoingPaste = false;
    // An Esc pressed in this window itself; one that closes a menu, a
    // drop-down or a dialog belongs to that.
    bool escapePressedHere(QObject *watched, const QKeyEvent *key) const;
    void xxxmnuTool_Click();
    void xxxmnuFormatBar_Click();
    void xxxmnuRuler_Click();
    void afterViewCommand();
    void applyPainter();
    void capturePainter();
    void buildMenus();
    void buildBars();
    void buildRuler();
    QLabel *loadTabMarker(int index, int left);
    void dragMarker(QWidget *marker, double x, int least, int most);
    bool rulerMouseEvent(QObject *watched, QEvent *event);
};
