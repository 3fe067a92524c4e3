#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

// The program-wide values the options window sets, taken whole so that a
// save the settings file refused can put every one of them back.
struct OptionValues {
    // Estimate squares and waste.
    bool roundUpSquares = false;
    bool addForValleyWaste = false, addForHipWaste = false, addForRakeWaste = false;
    Currency valleyWaste, hipWaste, rakeWaste;
    // Job cost and the detail costing's totals.
    bool roundUpMaterials = false, roundUpBidPrice = false;
    bool addSalesTax = false, addPayRollTax = false;
    Currency salesTaxAmount, payRollTaxAmount, profitRate, overheadRate;
    // Maps and weather.
    QString mapProvider, weatherProvider, defaultCity, mapStateText;
    qint16 mapStateIndex = 0;
    // The rest.
    QString companyFirstName, companyLastName, companyName, companyStreet, companyCity, companyState, companyZip;
    QString fromEmail;
    bool autoCheckForUpdates = false, autoFlashBidUpdates = false, autoFlashDataUpdates = false;
    QString fixedWidthFontName;
    qint16 fixedWidthFontIndex = 0, fixedWidthFontSize = 0;

    bool operator==(const OptionValues &) const = default;

    static OptionValues take();
    void putBack() const;

    bool sameSquares(const OptionValues &other) const;
    bool sameCosting(const OptionValues &other) const;
    bool sameMapWeather(const OptionValues &other) const;
    // The squares, waste and costing values taken from job.
    void keepJobValues(const OptionValues &job);
};
