#include "estimate/basEveryProject.h"

#include "platform/runtime/vbnum.h"

#include <cmath>

namespace basEveryProject {

qint32 RoundUpWhole(const double &value)
{
    return CLng(-std::floor(-value));
}

// The address book's side of the link waits for the address book window.
void saveCustomerInfo(const QString &lastname, const QString &firstname, const QString &street)
{
    Q_UNUSED(lastname) Q_UNUSED(firstname) Q_UNUSED(street)
}

void CustomerInfoByCompany(const QString &Company, const QString &JobAddress)
{
    Q_UNUSED(Company) Q_UNUSED(JobAddress)
}

void ClearfrmPhone()
{
}

void FillfrmPhone()
{
}

} // namespace basEveryProject
