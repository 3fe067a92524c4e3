#pragma once

#include <QList>
#include <QMainWindow>
#include <optional>

class ComboBox;
class Label;
class QAction;
class QFrame;
class QMenu;
class QTextEdit;

// What the document writer and the document designer share: the format
// bar's lists and highlight swatch, the tool and format bars, the ruler
// and their View items. The editors proper fill the rest.
class EditorFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorFrame(QWidget *parent = nullptr);

    Label *lblFillColor;
    ComboBox *cboFont;
    ComboBox *cboSize;
    QFrame *picToolbar;
    QFrame *picFormatbar;
    QFrame *RulerBar;
    QAction *xxxmnuTool;
    QAction *xxxmnuFormatBar;
    QAction *xxxmnuRuler;
    QAction *xxmnuSideInches;
    QAction *xxmnuSIdeCentimeters;
    // "Wrap to Window", "Wrap to Ruler", "No Word Wrap".
    QList<QAction *> xxxmnuWordwrap;
    // The top ruler's "Inches" and "Centimeters".
    QList<QAction *> xxxmnuRulerOption;

    // Whether the selection of a text box is bold: no value when it mixes
    // bold and regular text.
    static std::optional<bool> SelBold(const QTextEdit *box);

    // The window in neither minimised nor maximised state.
    bool isNormalState() const;

    // Keeps the window no taller than a maximised window less 160 twips.
    void BeSureFormIsNotToTall();

    // Highlights the selected text in the swatch's colour.
    void lblFillColor_Click();
    void xxxmnuWordwrap_Click(int index);
    void xxxmnuRulerOption_Click(int index);

protected:
    QMenu *viewMenu;
    QMenu *insertMenu;
    QMenu *formatMenu;
    QMenu *sideRulerMenu;
    // The document box of the editor, set by the window that adds it.
    QTextEdit *documentBox = nullptr;
    void FillLists();
    // The loading steps both editors take before their own settings: the
    // switch defaults, GetOptions, the page defaults and the print settings.
    void LoadSharedSettings();
    void ApplySwitches();
    // The loading's last steps: the height limit and centring in the work area.
    void FinishLoading();
    void resizeEvent(QResizeEvent *event) override;

private:
    void xxxmnuTool_Click();
    void xxxmnuFormatBar_Click();
    void xxxmnuRuler_Click();
};
