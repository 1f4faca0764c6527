/*
 * Walks the request rows, fills each from the same checkout data, posts it and sends it to the
 * rule client as a delta. A refused row adds an error text and the walk goes on, so an empty
 * answer means no row was refused, or there were none.
 */
#include "proxies/frontdesk/awoke_checkout_save.h"

#include "platform/client_data_set.h"
#include "proxies/frontdesk/awoke_checkout_rule_client.h"

QStringList SaveAwokeCheckouts(TAwokeCheckoutRuleClient& proxy, TClientDataSet& requests,
                               const TAwokeCheckoutFill& fill,
                               const std::function<void(TClientDataSet& row)>& remind) {
  QStringList errors;
  requests.CheckBrowseMode();
  for (requests.First(); !requests.Eof(); requests.Next()) {
    requests.Edit();
    requests.FieldByName(QStringLiteral("F_CHECKOUTID"))->SetAsString(fill.CheckoutID);
    requests.FieldByName(QStringLiteral("F_CanCostMoney"))->SetAsCurrency(fill.CanCostMoney);
    requests.FieldByName(QStringLiteral("F_Consumption"))->SetAsCurrency(fill.Consumption);
    requests.FieldByName(QStringLiteral("F_EndDateTime"))->SetAsDateTime(fill.EndDateTime);
    requests.FieldByName(QStringLiteral("F_IsShowToRoom"))->SetAsInteger(1);
    requests.FieldByName(QStringLiteral("F_Remark"))->SetAsString(QStringLiteral("结帐方式:") + fill.PayType);
    requests.FieldByName(QStringLiteral("F_SynState"))->SetAsInteger(2);
    requests.Post();
    // Starts as a failure, so a Save that leaves the count untouched is not taken for success.
    int errorCount = -1;
    QString message;
    proxy.Save(requests.Delta(), errorCount, message);
    if (errorCount != 0) {
      // Each call carries its own row only.
      requests.RevertRecord();
      errors << AwokeCheckoutSaveErrorText + message;
      continue;
    }
    // Takes the saved row out of the change log, so the next row's delta does not send it again.
    requests.MergeChangeLog();
    if (remind) remind(requests);
  }
  return errors;
}
