#include "editor/EditorFrame.h"

#include "app/App.h"
#include "app/ModIniSettings.h"
#include "app/globals.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/system/msgbox.h"
#include "platform/controls/screen.h"
#include "ui/basCenterForm.h"

#include <QActionGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QFrame *bar(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFixedHeight(28);
    return f;
}

QAction *checkable(QMenu *menu, const char *name, const QString &text, bool checked)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}
} // namespace

EditorFrame::EditorFrame(QWidget *parent) : QMainWindow(parent)
{
    auto *area = new QWidget(this);
    setCentralWidget(area);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    picToolbar = bar(area, "picToolbar");
    picFormatbar = bar(area, "picFormatbar");
    RulerBar = bar(area, "RulerBar");
    layout->addWidget(picToolbar);
    layout->addWidget(picFormatbar);
    layout->addWidget(RulerBar);

    cboFont = new ComboBox(picFormatbar, false);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    place(cboFont, 60, 30, 2700, 315);
    cboSize = new ComboBox(picFormatbar, false);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    place(cboSize, 2820, 30, 780, 315);
    lblFillColor = new Label(picFormatbar);
    lblFillColor->setObjectName(QStringLiteral("lblFillColor"));
    lblFillColor->setAutoFillBackground(true);
    place(lblFillColor, 3700, 60, 255, 255);
    connect(lblFillColor, &Label::Click, this, &EditorFrame::lblFillColor_Click);

    viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    xxxmnuTool = checkable(viewMenu, "xxxmnuTool", QStringLiteral("Tool Bar"), true);
    xxxmnuFormatBar = checkable(viewMenu, "xxxmnuFormatBar", QStringLiteral("Format Bar"), true);
    xxxmnuRuler = checkable(viewMenu, "xxxmnuRuler", QStringLiteral("Ruler"), true);
    QMenu *side = sideRulerMenu = viewMenu->addMenu(QStringLiteral("Side Ruler Measurment"));
    xxmnuSideInches = checkable(side, "xxmnuSideInches", QStringLiteral("Inches"), true);
    xxmnuSIdeCentimeters = checkable(side, "xxmnuSIdeCentimeters", QStringLiteral("Centimeters"), false);
    auto *units = new QActionGroup(this);
    units->addAction(xxmnuSideInches);
    units->addAction(xxmnuSIdeCentimeters);
    connect(xxmnuSideInches, &QAction::triggered, this, [] { gSideRulerInches = true; });
    connect(xxmnuSIdeCentimeters, &QAction::triggered, this, [] { gSideRulerInches = false; });
    QMenu *measure = viewMenu->addMenu(QStringLiteral("Ruler Measurment"));
    const QStringList measures = {QStringLiteral("Inches"), QStringLiteral("Centimeters")};
    for (int i = 0; i < measures.size(); ++i) {
        QAction *a = checkable(measure, "", measures[i], i == 0);
        a->setObjectName(QStringLiteral("xxxmnuRulerOption(%1)").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { xxxmnuRulerOption_Click(i); });
        xxxmnuRulerOption.append(a);
    }
    insertMenu = menuBar()->addMenu(QStringLiteral("&Insert"));
    formatMenu = menuBar()->addMenu(QStringLiteral("F&ormat"));
    const QStringList wraps = {QStringLiteral("Wrap to Window"), QStringLiteral("Wrap to Ruler"),
                               QStringLiteral("No Word Wrap")};
    for (int i = 0; i < wraps.size(); ++i) {
        QAction *a = checkable(formatMenu, "", wraps[i], i == 1);
        a->setObjectName(QStringLiteral("xxxmnuWordwrap(%1)").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { xxxmnuWordwrap_Click(i); });
        xxxmnuWordwrap.append(a);
    }
    connect(xxxmnuTool, &QAction::triggered, this, &EditorFrame::xxxmnuTool_Click);
    connect(xxxmnuFormatBar, &QAction::triggered, this, &EditorFrame::xxxmnuFormatBar_Click);
    connect(xxxmnuRuler, &QAction::triggered, this, &EditorFrame::xxxmnuRuler_Click);
}

void EditorFrame::FillLists()
{
    for (const QString &family : QFontDatabase::families())
        cboFont->AddItem(family);
    for (int size : {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        cboSize->AddItem(QString::number(size));
}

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
}

void EditorFrame::ApplySwitches()
{
    // A stored mode outside the menu leaves the window as designed.
    if (gWordWrapMode >= 0 && gWordWrapMode < xxxmnuWordwrap.size())
        xxxmnuWordwrap_Click(gWordWrapMode);
    if (gMetricUnits >= 0 && gMetricUnits < xxxmnuRulerOption.size())
        xxxmnuRulerOption_Click(gMetricUnits);
    xxxmnuTool->setChecked(gShowToolBar);
    picToolbar->setVisible(gShowToolBar);
    xxxmnuFormatBar->setChecked(gShowFormatBar);
    picFormatbar->setVisible(gShowFormatBar);
    xxxmnuRuler->setChecked(gShowRuler);
    RulerBar->setVisible(gShowRuler);
}

void EditorFrame::xxxmnuTool_Click()
{
    gShowToolBar = !gShowToolBar;
    ApplySwitches();
}

void EditorFrame::xxxmnuFormatBar_Click()
{
    gShowFormatBar = !gShowFormatBar;
    ApplySwitches();
}

void EditorFrame::xxxmnuRuler_Click()
{
    gShowRuler = !gShowRuler;
    ApplySwitches();
}

void EditorFrame::lblFillColor_Click()
{
    if (!documentBox)
        return;
    QTextCursor cursor = documentBox->textCursor();
    if (!cursor.hasSelection()) {
        MsgBox(QStringLiteral("Select text to highlight"), MsgBoxStyle::vbOKOnly, App::Title());
        return;
    }
    QTextCharFormat highlight;
    highlight.setBackground(lblFillColor->palette().color(QPalette::Window));
    cursor.mergeCharFormat(highlight);
}

void EditorFrame::xxxmnuWordwrap_Click(int index)
{
    gWordWrapMode = static_cast<qint16>(index);
    for (int i = 0; i < xxxmnuWordwrap.size(); ++i)
        xxxmnuWordwrap[i]->setChecked(i == index);
    if (!documentBox)
        return;
    if (index == 0) {
        documentBox->setLineWrapMode(QTextEdit::WidgetWidth);
    } else if (index == 1) {
        // The printable width of the page plus 90 twips.
        const double paper = gPageOrientation == 2 ? gPaperHeight : gPaperWidth;
        const int twips = static_cast<int>(paper * 1440) - gLeftMargin - gRightMargin + 90;
        documentBox->setLineWrapMode(QTextEdit::FixedPixelWidth);
        documentBox->setLineWrapColumnOrWidth(std::max(1, twipsToPixels(twips)));
    } else {
        documentBox->setLineWrapMode(QTextEdit::NoWrap);
    }
}

void EditorFrame::xxxmnuRulerOption_Click(int index)
{
    gMetricUnits = static_cast<qint16>(index);
    for (int i = 0; i < xxxmnuRulerOption.size(); ++i)
        xxxmnuRulerOption[i]->setChecked(i == index);
}

void EditorFrame::BeSureFormIsNotToTall()
{
    const int limit = Screen::workAreaTwips().height() - 160;
    if (Height(this) > limit)
        resize(width(), twipsToPixels(limit));
}

void EditorFrame::FinishLoading()
{
    BeSureFormIsNotToTall();
    CenterForm(this);
}

void EditorFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (windowState() & Qt::WindowMinimized)
        return;
    const int least = twipsToPixels(3000);
    if (width() < least || height() < least)
        resize(std::max(width(), least), std::max(height(), least));
}

bool EditorFrame::isNormalState() const
{
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

std::optional<bool> EditorFrame::SelBold(const QTextEdit *box)
{
    const QTextCursor cursor = box->textCursor();
    if (!cursor.hasSelection())
        return cursor.charFormat().fontWeight() >= QFont::Bold;
    std::optional<bool> seen;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = box->document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.position() + frag.length() <= start || frag.position() >= end)
                continue;
            const bool bold = frag.charFormat().fontWeight() >= QFont::Bold;
            if (seen && *seen != bold)
                return std::nullopt;
            seen = bold;
        }
    }
    return seen.value_or(false);
}
