#pragma once

#include "platform/richtext/RichTextLimits.h"
#include "platform/richtext/RtfModel.h"
#include "platform/controls/controls.h"

#include <QCursor>
#include <QPointer>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class RichTextDocument;
class RichTextPositions;
class RichTextPager;

class RenderTarget;
namespace EncodedFile {
struct Version;
}

// The request of EM_FORMATRANGE: lengths in twips, the origin the top-left of
// the printable area. Rendering goes to `target` (a printer page or a preview
// picture, drawn on in twips) or, without one, to `painter`.
struct FormatRangeRequest {
    RenderTarget *target = nullptr;
    QPainter *painter = nullptr;
    double devicePixelsPerTwip = 1.0 / 15.0;
    QRect rc;      // text rectangle
    QRect rcPage;  // the whole page
    int cpMin = 0;
    int cpMax = -1; // -1: to the end
};

// The rich-text box. Positions are counted as a Windows rich-text box counts them:
// a paragraph break is CR LF (two positions), a table cell boundary one TAB,
// a row end CR LF, a picture one character. Only the position mapper knows
// the document's own positions. Getters that can see mixed formats return
// an empty optional ("no single value").
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;
    // Run-time creation of a control array element: hidden, made like `design`.
    static RichTextBox *createLike(const RichTextBox &design, QWidget *parent);

    // Content
    QString Text() const;
    void setText(const QString &text);
    QString TextRTF() const;
    void setTextRTF(const QString &rtf);
    QByteArray TextRTFBytes() const;
    // The rich text with its pictures' bytes as themselves (\bin), as the
    // job file keeps it; setTextRTF and setTextRTFBytes read it back.
    QByteArray TextRTFBinaryBytes() const;
    // The whole text as a model, its pictures sharing the box's bytes: a
    // mark of the text as it stood that costs no copy of its photos.
    rtf::Document TextModel() const;
    void setTextModel(const rtf::Document &model);
    // Rich text read past the reader's limits raises 7 and leaves the box
    // as it was: a document is never shown cut.
    void setTextRTFBytes(const QByteArray &rtf);
    // The damage the last rich text read into the box held (see
    // rtf::CountDamage), kept through edits until its owner saves it.
    const QList<rtf::CountDamage> &ReadDamage() const { return m_readDamage; }
    void setReadDamage(const QList<rtf::CountDamage> &damage) { m_readDamage = damage; }
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &path);
    bool DataChanged() const { return m_dataChanged; }
    void setDataChanged(bool v) { m_dataChanged = v; }
    int ParagraphCount() const;
    QString ParagraphText(int index) const;

    // Selection
    int SelStart() const;
    void setSelStart(int p);
    int SelLength() const;
    void setSelLength(int n);
    QString SelText() const;
    void setSelText(const QString &text);
    QString SelRTF() const;
    // SelRTF as its bytes, without a copy as text of a photo's hex digits.
    QByteArray SelRTFBytes() const;
    // The same with its pictures' bytes as themselves (\bin): half the size
    // and quick, for moving a document between the program's own boxes.
    QString SelRTFBinary() const;
    void setSelRTF(const QString &rtf);
    // A stored section or document put in place of the selection: its last
    // paragraph keeps its own format, not the one of the line it lands in.
    void setSelRTFParagraphs(const QString &rtf);
    // The same two without writing rich text out and reading it back: the
    // selection's model, and a model put in as setSelRTFParagraphs puts it.
    rtf::Document selectionModel() const;
    void setSelParagraphs(const rtf::Document &model);
    // The content as it is, cheaply (pictures shared), and put back whole.
    std::shared_ptr<const QTextDocument> contentSnapshot() const;
    void restoreContent(const QTextDocument &snapshot);

    // Character format of the selection (or of the insertion point)
    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString &name);
    std::optional<double> SelFontSize() const;
    void setSelFontSize(double points);
    std::optional<bool> SelBold() const;
    void setSelBold(bool v);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool v);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool v);
    std::optional<bool> SelStrikeThru() const;
    void setSelStrikeThru(bool v);
    std::optional<QColor> SelColor() const; // automatic reads as black
    void setSelColor(const QColor &c);
    std::optional<int> SelCharOffset() const; // twips, positive up
    void setSelCharOffset(int twips);
    std::optional<bool> SelProtected() const;
    // A drag of the selection out of the box only copies when the box is
    // locked or the selection holds protected text.
    bool dragCopiesOnly() const;
    void setSelProtected(bool v);
    std::optional<bool> SelBullet() const;
    void setSelBullet(bool v);
    // EM_SETCHARFORMAT with CFM_BACKCOLOR on the selection
    void SetSelectionBackColor(const QColor &c);

    // Paragraph format of the touched paragraphs (twips)
    std::optional<int> SelIndent() const;
    void setSelIndent(int twips);
    std::optional<int> SelHangingIndent() const;
    void setSelHangingIndent(int twips);
    std::optional<int> SelRightIndent() const;
    void setSelRightIndent(int twips);
    std::optional<int> SelAlignment() const; // 0 left, 1 right, 2 centre
    void setSelAlignment(int a);
    std::optional<int> SelTabCount() const;
    void setSelTabCount(int n);
    std::optional<int> SelTabs(int i) const;
    void setSelTabs(int i, int twips);

    // Box properties
    int RightMargin() const { return m_rightMargin; }
    void setRightMargin(int twips);
    QFont Font() const { return m_font; }
    void setFont(const QFont &f); // default format only: existing text keeps its own
    QColor BackColor() const;
    void setBackColor(const QColor &c);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool v) { setReadOnly(v); }
    void Move(int left, int top, int width, int height); // twips
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool v);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int v); // 99: MouseIcon
    QCursor MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QCursor &icon);
    // The box's own settings, not its window's
    bool Visible() const { return !isHidden(); }
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void ZOrder(int position = 0); // 0 to the front, 1 to the back

    // Methods
    int Find(const QString &text, int start = -1, int end = -1, int options = 0);
    enum FindOptions { rtfWholeWord = 2, rtfMatchCase = 4, rtfNoHighlight = 8 };
    // A file of more than kMaxPasteBytes (of text that is no RTF, more than
    // textfile::kMaxBytes) raises 7, named, and leaves the box as it was.
    // version, when given, takes the version of exactly the bytes loaded,
    // for a save back over them (EncodedFile::rewrite).
    void LoadFile(const QString &path, int type = 0, EncodedFile::Version *version = nullptr);
    void SaveFile(const QString &path, int type = 0) const;
    int GetLineFromChar(int p) const { return LineFromChar(p); }
    void SetFocus();
    void Refresh() { viewport()->repaint(); }

    // Messages
    void Copy();                 // WM_COPY
    void Cut();                  // WM_CUT
    void Clear();                // WM_CLEAR
    bool Paste();                // WM_PASTE; false when nothing was pasted
    // The most rich text a paste, a drop or LoadFile reads: whatever the
    // boxes let a user make, pictures written as hex digits, so that a copy
    // or a saved file of anything a box took goes in again. What the box
    // then holds is bounded by PasteGuard::kMaxChars and its picture room.
    static constexpr qint64 kMaxPasteBytes = RichTextLimits::kMaxRtfBytes;
    // Whether the box, with what source holds in place of its selection,
    // holds no more than PasteGuard::kMaxChars characters (a picture is one),
    // and its rich text no more than kMaxPasteBytes; when not, the user is
    // told which and nothing is pasted.
    bool pasteFits(const QMimeData *source) const;
    // Whether that many characters more fit in the box, without a word.
    bool hasRoomFor(qsizetype characters) const;

    // Pictures: what the box's pictures hold, their bytes as kept.
    qint64 pictureBytes() const;
    // Those of the pictures between two positions.
    qint64 pictureBytes(int from, int to) const;
    // Where the box's pictures go: the most they hold there together, what
    // pictures kept there besides the box's own hold, and what the place
    // is called in a refusal. By default a job's documents.
    struct PictureRoom {
        qint64 most = RichTextLimits::kMaxPicturesBytes;
        qint64 elsewhere = 0;
        QString place = QStringLiteral("the documents");
    };
    void setPictureRoom(std::function<PictureRoom()> room) { m_pictureRoom = std::move(room); }
    // The most a picture put in without a size of its own (a file's, an
    // image pasted from another program) is shown at, in twips: the page's
    // text area. A larger one is shown smaller, its proportions and bytes
    // kept. By default pictures are shown at their own size.
    void setPictureFrame(std::function<QSize()> twips) { m_pictureFrame = std::move(twips); }
    // What pictures kept elsewhere with the box's own (a job's stored
    // documents, where the box's document goes) hold; by default nothing.
    void setPicturesKeptElsewhere(std::function<qint64()> bytes);
    // Whether a picture of that many bytes more (what, as the user knows
    // it) fits with the box's pictures and those kept elsewhere, together
    // no more than the room's most; when not, the user is told by how much
    // and what to do, and false is returned.
    bool pictureFits(qint64 bytes, const QString &what) const;
    // Puts the picture in place of the selection, as a paste would: false,
    // with the user told, when the box has no room for it.
    bool insertPicture(const rtf::Picture &picture, const QString &what);
    // Why a picture of the document cannot come in (its stated size, or the
    // memory it takes), or empty; and the picture-error box that says it of
    // `what`.
    static QString pictureProblem(const rtf::Document &d);
    static void tellPictureProblem(const QString &what, const QString &why);
    void Undo();                 // EM_UNDO
    int LineCount() const;       // EM_GETLINECOUNT
    int FirstVisibleLine() const;// EM_GETFIRSTVISIBLELINE
    QRect FormattingRectPixels() const; // EM_GETRECT
    std::pair<qint32, qint32> GetSel() const; // EM_GETSEL
    int LineFromChar(int p) const;  // EM_LINEFROMCHAR, EM_EXLINEFROMCHAR
    int LineIndex(int line) const;  // EM_LINEINDEX
    int LineLength(int p) const;    // EM_LINELENGTH
    QString GetLine(int line) const;// EM_GETLINE
    QPoint CaretPosPixels() const;  // GetCaretPos
    int FormatRange(const FormatRangeRequest &request, bool render); // EM_FORMATRANGE
    void FormatRangeDone();         // EM_FORMATRANGE with no request: drops the cached layout

    // LockWindowUpdate: the program's one paint lock, shared with every window.
    using PaintLock = WindowUpdateLock;

    // Positions between box and document, for paging and tests.
    int toDocumentPosition(int p) const;
    int fromDocumentPosition(int docPos) const;
    RichTextDocument *richDocument() const { return m_doc; }
    rtf::CharFormat defaultFormat() const;

signals:
    void Change();
    // A paste the box refused (too large, a picture it cannot take): no
    // Change follows it.
    void PasteRefused();
    void SelChange();
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int Shift);
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void GotFocus();
    void LostFocus();
    void OLEDragOver(const QMimeData *Data, int &Effect, int Button, int Shift, double X, double Y, int State);
    void OLEDragDrop(const QMimeData *Data, int &Effect, int Button, int Shift, double X, double Y);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    friend class RichTextBoxOp;
    // The selection as the clipboard offers it.
    QMimeData *selectionMime() const;
    RichTextDocument *m_doc;
    mutable std::unique_ptr<RichTextPositions> m_positions;
    QString m_fileName;
    QList<rtf::CountDamage> m_readDamage;
    // The rich text pasteFits read, kept for the paste that follows it so
    // that a paste reads it once.
    struct ReadPaste {
        QByteArray rtf;
        rtf::Document model;
    };
    mutable std::optional<ReadPaste> m_readPaste;
    rtf::Document takeReadPaste(const QByteArray &rtf);
    std::function<PictureRoom()> m_pictureRoom;
    std::function<QSize()> m_pictureFrame;
    bool m_dataChanged = false;
    int m_rightMargin = 0;
    QFont m_font;
    int m_mousePointer = 0;
    QCursor m_mouseIcon;
    QPointer<const QMimeData> m_dragData; // of the drag over the box, for its leave
    QPointF m_dragPos;
    int m_dragButton = 0;
    int m_dragShift = 0;
    bool m_hideSelection = true;

    int m_opDepth = 0;
    bool m_opChanged = false;
    bool m_inChange = false;
    int m_lastAnchor = 0;
    int m_lastPosition = 0;
    bool m_typingRun = false;

    struct Snapshot;
    std::unique_ptr<Snapshot> m_undo;
    std::unique_ptr<RichTextPager> m_pager;

    const RichTextPositions &positions() const;
    std::pair<int, int> selectionDoc() const;
    void selectDoc(int anchor, int position);
    void checkSelection();
    void contentChanged();
    void raiseChange();
    void endOperation();

    void takeUndoSnapshot();
    void clearUndo();
    void replaceAll(const std::function<void(QTextCursor &)> &fill);
    bool rangeHasProtected(int from, int to) const;
    void requireUnprotected(int from, int to) const;
    void insertPlain(QTextCursor &c, const QString &text, const QTextCharFormat &f);
    static QString plainParagraph(const QString &text);
    static QByteArray rtfBytes(const QString &rtf);
    void insertRtf(const QByteArray &rtf, bool wholeParagraphs = false);
    void insertModel(const rtf::Document &model, bool wholeParagraphs, bool busy);
    void insertImage(const QImage &image);
    // Another program's picture file at the selection; false where the
    // bytes are no picture Qt reads.
    bool insertPictureFile(const QByteArray &bytes);
    void insertPictureRun(rtf::Picture picture);
    void deleteSelection(bool copyFirst);
    void applyLayoutWidth();
    // Layout while nothing shows the text: a hidden box only stores and
    // splices it, and a line query lays it out for as long as it asks.
    void suspendLayout();

    using CharGetter = std::function<QVariant(const rtf::CharFormat &)>;
    QVariant charValue(const CharGetter &get) const;
    void changeChars(const std::function<void(QTextCharFormat &)> &apply, bool checkProtection = true);
    using ParaGetter = std::function<QVariant(const rtf::ParaFormat &)>;
    QVariant paraValue(const ParaGetter &get) const;
    void changeParagraphs(const std::function<void(rtf::ParaFormat &)> &apply);

    struct Line {
        int start;
        int length;
        QString text;
    };
    QList<Line> lines() const;
    double hiddenTextWidth() const;
    int lineOf(const QList<Line> &ls, int p) const;

    bool userEditAllowed(QKeyEvent *e);
    QTextCharFormat insertionFormat() const;
    bool inputMethodEditAllowed(const QInputMethodEvent *e) const;
    void applyPointer();
    void offerDrag(QDragMoveEvent *e, int state);
    static int vbKeyCode(const QKeyEvent *e);
    static int vbShift(Qt::KeyboardModifiers m);
    static int vbButton(Qt::MouseButtons b);
};
