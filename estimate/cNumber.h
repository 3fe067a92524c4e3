#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

// What a measurement object reads of the window that owns it: the Divisor
// cells of the job-cost grid, the "Add Pitch ?" box and the pitch factor.
class cNumberHost {
public:
    virtual ~cNumberHost() = default;
    // Text of the Divisor column of job-cost row `row`.
    virtual QString DivisorText(int row) const = 0;
    virtual bool PitchTicked() const = 0;
    virtual Currency PitchAmount() const = 0;
    virtual void MarkDirty() = 0;
};

// The roof numbers of one estimate. Setting the area or a sloped length
// applies the pitch factor while the host says it applies, and keeps the
// raw and pitched copies in the program-wide globals.
class cNumber {
public:
    explicit cNumber(cNumberHost *host = nullptr) : m_host(host) {}

    void setHost(cNumberHost *host) { m_host = host; }
    // The object's own host, else the estimate window's.
    cNumberHost *host() const { return m_host ? m_host : s_windowHost; }
    // Every object without a host of its own reads the estimate window.
    static void setWindowHost(cNumberHost *host) { s_windowHost = host; }
    static cNumberHost *windowHost() { return s_windowHost; }

    Currency RidgeOnRakeDivisor;
    Currency HipDivisor;
    Currency RakeDivisor;
    Currency ValleyDivisor;
    Currency Divisor;

    Currency Squares() const { return m_squares; }
    void setSquares(Currency value);
    Currency Hip() const { return m_hip; }
    void setHip(Currency value);
    Currency TopRidge() const { return m_topRidge; }
    void setTopRidge(Currency value) { m_topRidge = value; }
    Currency Gable() const { return m_gable; }
    void setGable(Currency value);
    Currency Eave() const { return m_eave; }
    void setEave(Currency value) { m_eave = value; }
    Currency Valley() const { return m_valley; }
    void setValley(Currency value);
    Currency TotPrice() const { return m_totPrice; }
    void setTotPrice(Currency value) { m_totPrice = value; }
    Currency GrandTotal() const { return m_grandTotal; }
    void setGrandTotal(Currency value) { m_grandTotal = value; }
    Currency Extras() const { return m_extras; }
    void setExtras(Currency value) { m_extras = value; }
    Currency totsquares() const { return m_totsquares; }
    void settotsquares(Currency value) { m_totsquares = value; }
    Currency RoofTotSqFt() const { return m_roofTotSqFt; }
    void setRoofTotSqFt(Currency value) { m_roofTotSqFt = value; }

    // Marks the window's estimate changed when any measurement is above 0.
    void CheckifClassHasValue();

    // The leading number of a Divisor cell, kept to four decimals.
    static Currency divisorOf(const QString &cellText);

private:
    static inline cNumberHost *s_windowHost = nullptr;
    cNumberHost *m_host;
    Currency m_roofTotSqFt;
    Currency m_squares;
    Currency m_hip;
    Currency m_topRidge;
    Currency m_gable;
    Currency m_eave;
    Currency m_valley;
    Currency m_totPrice;
    Currency m_grandTotal;
    Currency m_extras;
    Currency m_totsquares;

    Currency divisor(int row) const;
    bool pitchApplies() const;
    Currency pitched(Currency value) const;
};
