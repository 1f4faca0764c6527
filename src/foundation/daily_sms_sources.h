// Where the main window's daily SMS jobs take their recipients: the member
// and staff modules fill these slots.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "foundation/service_slot.h"
#include "platform/date_time.h"

// A member whose card expires: number, card number, end date as text.
struct TExpiringMember {
  QString MoveTel, CardID, EndDate;
};

struct TMemberSmsSources {
  // Mobile numbers of the members whose birthday is on aDate, and of the
  // data cards with a birthday up to aDataCardEnd.
  std::function<QStringList(const TDateTime& aDate, const TDateTime& aDataCardEnd)> BirthdayNumbers;
  // Mobile numbers of the members not seen since aSince.
  std::function<QStringList(const TDateTime& aSince)> NotComeNumbers;
  std::function<std::vector<TExpiringMember>(const TDateTime& aDate)> ExpiringMembers;
};
WEXO_SERVICE_SLOT(TMemberSmsSources);

struct TStaffSmsSources {
  // Phone numbers of the technicians whose birthday is on aDate.
  std::function<QStringList(const TDateTime& aDate)> BirthdayNumbers;
};
WEXO_SERVICE_SLOT(TStaffSmsSources);
