#include "costing/frmNewPricePerSq.h"

#include "estimate/TEGDESK.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/forms.h"

frmNewPricePerSq::frmNewPricePerSq(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmNewPricePerSq"));
    cboPitch = new ComboBox(this, false);
    cboPitch->setObjectName(QStringLiteral("cboPitch"));
    cboPitch->AddItem(QStringLiteral("Flat"));
    cboPitch->AddItem(QStringLiteral("1/12 Pitch"));
    for (int i = 2; i <= 12; ++i)
        cboPitch->AddItem(QStringLiteral("%1/12").arg(i));
    cboPitch->AddItem(QStringLiteral("Over 12/12"));
    place(cboPitch, 120, 120, 1500, 315);
    cboLayers = new ComboBox(this, false);
    cboLayers->setObjectName(QStringLiteral("cboLayers"));
    for (const char *item : {"1 Layer", "2 Layers", "3 Layers", "Over 3 Layers"})
        cboLayers->AddItem(QLatin1String(item));
    place(cboLayers, 1740, 120, 1500, 315);
    ckTearoff = new CheckBox(this, QStringLiteral("Tear off?"));
    ckTearoff->setObjectName(QStringLiteral("ckTearoff"));
    place(ckTearoff, 3360, 120, 1200, 315);
    ckSheathing = new CheckBox(this, QStringLiteral("Sheathing?"));
    ckSheathing->setObjectName(QStringLiteral("ckSheathing"));
    place(ckSheathing, 4680, 120, 1335, 315);
    Label6 = new Label(this, QStringLiteral("No pitch Selected"));
    Label6->setObjectName(QStringLiteral("Label6"));
    place(Label6, 120, 540, 6000, 255);
    GridTotalPrice = new FlexGrid(this);
    GridTotalPrice->setObjectName(QStringLiteral("GridTotalPrice"));
    GridTotalPrice->setRows(10);
    GridTotalPrice->setCols(11);
    place(GridTotalPrice, 120, 900, 11325, 2235);
    resize(twipsToPixels(11700), twipsToPixels(3400));
}

void frmNewPricePerSq::ClipGrid()
{
    auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    if (!desk)
        return;
    FlexGrid *target = desk->GridTotalPrice;
    for (int r = 0; r < GridTotalPrice->Rows() && r < target->Rows(); ++r)
        for (int c = 0; c < GridTotalPrice->Cols() && c < target->Cols(); ++c)
            target->setTextMatrix(r, c, GridTotalPrice->TextMatrix(r, c));
    GridTotalPrice->setRow(8);
    GridTotalPrice->setCol(1);
    target->setRow(8);
    target->setCol(1);
}
