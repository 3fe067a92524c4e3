#pragma once

#include "platform/controls/controls.h"

#include <QDialog>

class ClikpadButton;
class ComboBox;
class Frame;
class Label;
class RichTextBox;
class TextBox;

// "Paragraph Alignment": the indents and alignment of the selected
// paragraphs of the editor named by gEditorFormName, typed in the ruler's
// unit. First Line is the first line's offset from the following lines,
// signed, so OK without a change leaves every paragraph as it was.
class frmParagraph : public QDialog, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit frmParagraph(QWidget *parent = nullptr);

    Frame *Frame1;
    Label *Label1;
    Label *Label2;
    Label *Label3;
    Label *Label4;
    TextBox *txtLeft;
    TextBox *txtRight;
    TextBox *txtHanging;
    ComboBox *cboAlignment;
    ClikpadButton *cmdOkay;
    ClikpadButton *cmdCancel;

    // Fills the window from the document writer's box.
    void ForfrmRichText();
    void cmdOkay_Click();
    void cmdCancel_Click();
    void Form_KeyPress(int &KeyAscii) override;

    // A measure in twips as the boxes show it in the unit of gMetricUnits:
    // cut after the second decimal, not rounded.
    static double CutMeasure(int twips);
    static QString MeasureText(double value);

protected:
    void reject() override;

private:
    RichTextBox *m_box = nullptr;
    void Form_Load();
    void fillFrom(RichTextBox *box);
    void box_KeyPress(TextBox *box, int &KeyAscii);
    // The leave check; false when the box was refused and reset.
    bool checkIndent(TextBox *box);
};
