#pragma once

#include <QString>
#include <QtGlobal>

// The link that files a saved estimate's customer in the address book, and a
// rounding helper shared by the price routines.
namespace basEveryProject {

// The smallest whole number not below value; error 6 outside the Long range.
qint32 RoundUpWhole(const double &value);

// Finds the customer in the address book's list (by last name + first name +
// street, or by company + job address) and updates or adds its record.
void saveCustomerInfo(const QString &lastname, const QString &firstname, const QString &street);
void CustomerInfoByCompany(const QString &Company, const QString &JobAddress);

// Empty the address book's contact boxes, or fill them from the estimate's.
void ClearfrmPhone();
void FillfrmPhone();

} // namespace basEveryProject

using basEveryProject::RoundUpWhole;
