/*
 * Turns a voucher row into a refusal text, testing its state before its end date, so a used
 * voucher past its date is reported as used.
 */
#include "checkout/voucher_check.h"

#include "checkout/checkout_rows.h"
#include "platform/client_data_set.h"

TVoucherStateCheck CheckVoucherState(const TClientDataSet* aTicket, TDateTime aNow) {
  using namespace checkout;
  const QString head = QStringLiteral(u"【消费券:") + Str(aTicket, QStringLiteral("F_SNID"));
  switch (Int(aTicket, QStringLiteral("F_STATE"))) {
    case 1:
      return {head + QStringLiteral(u"】已经使用！"), true};
    case 2:
      return {head + QStringLiteral(u"】已经作废！"), true};
    default:
      break;
  }
  // A null end date does not expire, and the end moment itself still passes.
  if (!IsNull(aTicket, QStringLiteral("F_ENDDATE")) && aNow > When(aTicket, QStringLiteral("F_ENDDATE")))
    return {head + QStringLiteral(u"】已经过期！"), false};
  return {};
}
