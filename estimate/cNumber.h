/*
 * Holds an estimate's measurements, totals and divisors as Currency values. The inline setters
 * neither calculate nor relate the values, so a caller that changes a measurement must also set
 * the totals that depend on it.
 */
#pragma once

#include "platform/runtime/Currency.h"

// The open estimate's measurement object. Each property keeps what it is given.
class cNumber {
public:
    Currency Squares() const { return m_Squares; }
    void setSquares(Currency v) { m_Squares = v; }
    Currency RoofTotSqFt() const { return m_RoofTotSqFt; }
    void setRoofTotSqFt(Currency v) { m_RoofTotSqFt = v; }
    Currency Hip() const { return m_Hip; }
    void setHip(Currency v) { m_Hip = v; }
    Currency TopRidge() const { return m_TopRidge; }
    void setTopRidge(Currency v) { m_TopRidge = v; }
    Currency Gable() const { return m_Gable; }
    void setGable(Currency v) { m_Gable = v; }
    Currency Eave() const { return m_Eave; }
    void setEave(Currency v) { m_Eave = v; }
    Currency Valley() const { return m_Valley; }
    void setValley(Currency v) { m_Valley = v; }
    Currency totsquares() const { return m_totsquares; }
    void settotsquares(Currency v) { m_totsquares = v; }
    Currency TotPrice() const { return m_TotPrice; }
    void setTotPrice(Currency v) { m_TotPrice = v; }
    Currency GrandTotal() const { return m_GrandTotal; }
    void setGrandTotal(Currency v) { m_GrandTotal = v; }
    Currency Extras() const { return m_Extras; }
    void setExtras(Currency v) { m_Extras = v; }

    // The divisor for turning roof area into squares. Zero means missing, and cNumber.cpp tests
    // for it before dividing.
    Currency Divisor;
    Currency HipDivisor;
    Currency RakeDivisor;
    // cNumber.cpp fills this from the same row as RakeDivisor, so setting the gable leaves the two
    // equal.
    Currency RidgeOnRakeDivisor;
    Currency ValleyDivisor;

private:
    Currency m_Squares;
    Currency m_RoofTotSqFt;
    Currency m_Hip;
    Currency m_TopRidge;
    Currency m_Gable;
    Currency m_Eave;
    Currency m_Valley;
    Currency m_totsquares;
    Currency m_TotPrice;
    Currency m_GrandTotal;
    Currency m_Extras;
};
