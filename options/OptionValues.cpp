/*
 * Holds a snapshot of the option globals: take() fills it, putBack() writes it to the globals
 * again, and the comparisons tell which group of options differs between two snapshots. Both
 * directions run through eachPair, so they cover the same values.
 */
#include "options/OptionValues.h"

#include "app/globals.h"

#include <tuple>

namespace {
// Each value with the global it stands for, in one list for both ways.
template<typename V, typename F>
void eachPair(V &v, F &&f)
{
    // An option missing from this list would be neither taken nor put back. putBack() is const, so
    // V is then a const type and only the globals can be written.
    f(v.roundUpSquares, gRoundUpSquares);
    f(v.addForValleyWaste, gAddForValleyWaste);
    f(v.addForHipWaste, gAddForHipWaste);
    f(v.addForRakeWaste, gAddForRakeWaste);
    f(v.valleyWaste, gValleyWaste);
    f(v.hipWaste, gHipWaste);
    f(v.rakeWaste, gRakeWaste);
    f(v.roundUpMaterials, gRoundUpMaterials);
    f(v.roundUpBidPrice, gRoundUpBidPrice);
    f(v.addSalesTax, gAddSalesTax);
    f(v.addPayRollTax, gAddPayRollTax);
    f(v.salesTaxAmount, gSalesTaxAmount);
    f(v.payRollTaxAmount, gPayRollTaxAmount);
    f(v.profitRate, gProfitRate);
    f(v.overheadRate, gOverheadRate);
    f(v.mapProvider, gMapProvider);
    f(v.weatherProvider, gWeatherProvider);
    f(v.defaultCity, gDefaultCity);
    f(v.mapStateText, gMapStateText);
    f(v.mapStateIndex, gMapStateIndex);
    f(v.companyFirstName, gCompanyFirstName);
    f(v.companyLastName, gCompanyLastName);
    f(v.companyName, gCompanyName);
    f(v.companyStreet, gCompanyStreet);
    f(v.companyCity, gCompanyCity);
    f(v.companyState, gCompanyState);
    f(v.companyZip, gCompanyZip);
    f(v.fromEmail, gFromEmail);
    f(v.autoCheckForUpdates, gAutoCheckForUpdates);
    f(v.autoFlashBidUpdates, gAutoFlashBidUpdates);
    f(v.autoFlashDataUpdates, gAutoFlashDataUpdates);
    f(v.fixedWidthFontName, gFixedWidthFontName);
    f(v.fixedWidthFontIndex, gFixedWidthFontIndex);
    f(v.fixedWidthFontSize, gFixedWidthFontSize);
}

// What an open job holds as its own.
template<typename V>
auto jobValues(V &v)
{
    // std::tie builds a tuple of references, so assigning to the result writes the members
    // themselves.
    return std::tie(v.roundUpSquares, v.addForValleyWaste, v.addForHipWaste, v.addForRakeWaste, v.valleyWaste,
                    v.hipWaste, v.rakeWaste, v.roundUpMaterials, v.roundUpBidPrice, v.addSalesTax, v.addPayRollTax,
                    v.salesTaxAmount, v.payRollTaxAmount, v.profitRate, v.overheadRate);
}
} // namespace

OptionValues OptionValues::take()
{
    OptionValues v;
    eachPair(v, [](auto &value, const auto &global) { value = global; });
    return v;
}

void OptionValues::putBack() const
{
    // Overwrites every global in the list, so any change made to one since take() is lost.
    eachPair(*this, [](const auto &value, auto &global) { global = value; });
}

bool OptionValues::sameSquares(const OptionValues &o) const
{
    // The tuples are compared position by position, so both sides must name the members in the
    // same order. These seven and the eight of sameCosting together make up jobValues.
    return std::tie(roundUpSquares, addForValleyWaste, addForHipWaste, addForRakeWaste, valleyWaste, hipWaste,
                    rakeWaste)
           == std::tie(o.roundUpSquares, o.addForValleyWaste, o.addForHipWaste, o.addForRakeWaste, o.valleyWaste,
                       o.hipWaste, o.rakeWaste);
}

bool OptionValues::sameCosting(const OptionValues &o) const
{
    return std::tie(roundUpMaterials, roundUpBidPrice, addSalesTax, addPayRollTax, salesTaxAmount, payRollTaxAmount,
                    profitRate, overheadRate)
           == std::tie(o.roundUpMaterials, o.roundUpBidPrice, o.addSalesTax, o.addPayRollTax, o.salesTaxAmount,
                       o.payRollTaxAmount, o.profitRate, o.overheadRate);
}

bool OptionValues::sameMapWeather(const OptionValues &o) const
{
    return std::tie(mapProvider, weatherProvider, defaultCity, mapStateText, mapStateIndex)
           == std::tie(o.mapProvider, o.weatherProvider, o.defaultCity, o.mapStateText, o.mapStateIndex);
}

void OptionValues::keepJobValues(const OptionValues &job)
{
    // Takes over the job's fifteen values and leaves the others, such as the company's, as they
    // were. The globals do not change until putBack().
    jobValues(*this) = jobValues(job);
}
