#pragma once

#include "estimate/basRtfRandom.h"

#include <QString>

// The record of a job saved by the customer's last name in the current
// layout, naming only the customer: the rest as a new job leaves it.
inline basRtfRandom::BidRecord jobRecordFor(const QString &lastName, const QString &firstName,
                                            const QString &address)
{
    basRtfRandom::BidRecord r;
    r.LayoutMark = QStringLiteral("10");
    r.LastName = lastName;
    r.FirstName = firstName;
    r.Address = address;
    r.SaveByMode = 1;
    return r;
}
