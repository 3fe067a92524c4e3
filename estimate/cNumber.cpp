/*
 * Setters for roof measurements that keep the raw figure in a global and the working figure in the
 * object. Each setter reads its divisor from a fixed row of the host's text, then multiplies the
 * value by the pitch amount when pitchApplies() allows it. setSquares also divides by its divisor;
 * the others only leave the divisor in its field.
 */
#include "estimate/cNumber.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

Currency cNumber::divisorOf(const QString &cellText)
{
    // As in VB, Val reads the leading number and gives zero when there is none.
    return CCur(Val(cellText));
}

Currency cNumber::divisor(int row) const
{
    return host() ? divisorOf(host()->DivisorText(row)) : Currency();
}

bool cNumber::pitchApplies() const
{
    return host() && host()->PitchTicked() && host()->PitchAmount() != Currency();
}

// Uses host() unchecked, so call it only after pitchApplies() has returned true.
Currency cNumber::pitched(Currency value) const
{
    return value * host()->PitchAmount();
}

// Given 2400, a pitch amount of 1.1 and a divisor of 100, gRoofArea stays 2400, the total becomes
// 2640 and the squares 26.4.
void cNumber::setSquares(Currency value)
{
    gRoofArea = value;
    Divisor = divisor(1);
    m_roofTotSqFt = value;
    if (pitchApplies()) {
        value = pitched(value);
        m_roofTotSqFt = value;
        gRoofAreaPitched = value;
    }
    // A missing divisor leaves no squares rather than a stale count.
    m_squares = Divisor == Currency() ? Currency() : value / Divisor;
}

void cNumber::setHip(Currency value)
{
    gHipLength = value;
    HipDivisor = divisor(2);
    if (pitchApplies()) {
        m_hip = pitched(value);
        gHipLengthPitched = m_hip;
    } else {
        m_hip = value;
    }
}

void cNumber::setGable(Currency value)
{
    gRakeLength = value;
    RakeDivisor = divisor(8);
    RidgeOnRakeDivisor = divisor(8);
    m_gable = value;
    if (pitchApplies() && value != Currency()) {
        m_gable = pitched(value);
        gRakeLengthPitched = m_gable;
    }
}

void cNumber::setValley(Currency value)
{
    gValleyLength = value;
    ValleyDivisor = divisor(5);
    m_valley = value;
    if (pitchApplies() && value != Currency()) {
        m_valley = pitched(value);
        gValleyLengthPitched = m_valley;
    }
}

void cNumber::CheckifClassHasValue()
{
    try {
        const Currency zero;
        for (Currency v : {m_squares, m_hip, m_topRidge, m_gable, m_eave, m_valley}) {
            // One positive measurement is enough to mark the host dirty; zero and negative ones do
            // not count.
            if (v > zero) {
                if (host())
                    host()->MarkDirty();
                return;
            }
        }
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("cNumber"), QStringLiteral("Public Sub CheckifClassHasValue"), 0,
                    e.number(), e.description());
    }
}
