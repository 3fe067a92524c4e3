#pragma once

#include "calculators/CalculatorWindow.h"

// The price-per-square calculator: the tape panel alone, serving the
// price-per-square worksheet's material prices.
class frmCalculatorPricePerSq : public CalculatorWindow {
    Q_OBJECT
public:
    frmCalculatorPricePerSq();

    static frmCalculatorPricePerSq *Open(const CalculatorTarget &target = {});

    void cmdTransfer_Click() override;

private:
    void Form_Load();
    void showTarget(const QString &cellName);
};
