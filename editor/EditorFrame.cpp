#include "editor/EditorFrame.h"

#include "app/ModIniSettings.h"
#include "app/globals.h"
#include "platform/ComboBox.h"
#include "platform/Label.h"
#include "platform/controls.h"

#include <QActionGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QMenuBar>
#include <QTextBlock>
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

    viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    xxxmnuTool = checkable(viewMenu, "xxxmnuTool", QStringLiteral("Tool Bar"), true);
    xxxmnuFormatBar = checkable(viewMenu, "xxxmnuFormatBar", QStringLiteral("Format Bar"), true);
    xxxmnuRuler = checkable(viewMenu, "xxxmnuRuler", QStringLiteral("Ruler"), true);
    QMenu *side = viewMenu->addMenu(QStringLiteral("Side Ruler Measurment"));
    xxmnuSideInches = checkable(side, "xxmnuSideInches", QStringLiteral("Inches"), true);
    xxmnuSideCentimeters = checkable(side, "xxmnuSideCentimeters", QStringLiteral("Centimeters"), false);
    auto *units = new QActionGroup(this);
    units->addAction(xxmnuSideInches);
    units->addAction(xxmnuSideCentimeters);
    insertMenu = menuBar()->addMenu(QStringLiteral("&Insert"));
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
