/*
 * Connects the checkout to the cloud member service, for reading members and for sending a saved
 * checkout. CloudMemberService returns a set of functions whose results have the shape of the shop
 * server's packets, with LoadCloudRows turning JSON rows into such a dataset. CopyCheckoutToCloud
 * goes the other way and turns the bill's datasets into JSON texts.
 */
#include "checkout/cloud_members.h"

#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_base_behavior.h"
#include "foundation/app_info.h"
#include "foundation/json_converter.h"
#include "online/quorna_client.h"
#include "platform/client_data_set.h"
#include "proxies/members/client_rule_client.h"

void LoadCloudRows(TClientDataSet* ds, const std::optional<TJsonValue>& rows,
                   const std::function<Variant()>& localShape) {
  // Columns must exist before the JSON rows are loaded, so a closed or fieldless dataset is given
  // the server's layout. Rows that came with it are removed by EmptyDataSet.
  if (ds->FieldCount() == 0 || !ds->Active()) {
    ds->Close();
    ds->SetData(localShape());
  }
  ds->EmptyDataSet();
  LoadDataSetFromJSONArray(ds, rows ? &*rows : nullptr);
}

TOnlineMemberService CloudMemberService() {
  TOnlineMemberService s;
  s.GetClient = [](const QString& aClientID) {
    // The order matters: the cloud call refreshes the server's member table, and the next line
    // reads the member from there.
    TQuornaClient().GetClientByID(aClientID);
    return TClientRuleClient().GetByID(aClientID);
  };
  s.GetBirthdayAwoke = [](const QString& aSolarDay, const QString& aLunarDay) {
    // Each day is passed twice, as the start and the end of a range of one day.
    const TJsonResult rows = TQuornaClient().GetVBirthDayAwoke(aSolarDay, aSolarDay, aLunarDay, aLunarDay, CurrentShopID);
    TClientDataSet list;
    // The server's list of no day gives the columns.
    LoadCloudRows(&list, rows, [] { return TClientRuleClient().GetVBirthDayAwoke(QString(), QString(), QString(), QString(), QString()); });
    return list.Data();
  };
  s.GetMemberByTime = [](TBillSession& aBill) { aBill.Assist().GetMemberByTimeOnline(); };
  s.UpdateMemberByTime = [](TBillSession& aBill) { return aBill.Assist().UpdateMemberByTimeOnline(); };
  return s;
}

bool CopyCheckoutToCloud(const TBillSession& aBill, TClientDataSet* aMoneyLog, QString* error) {
  auto object = [](TClientDataSet* ds) { return ds && ds->Active() ? DataSetToJSONObjectText(ds) : QString(); };
  auto array = [](TClientDataSet* ds) { return ds && ds->Active() ? DataSetToJSONArrayText(ds) : QString(); };
  TClientDataSet* tickets = aBill.Context().TicketClone() ? aBill.Context().TicketClone() : aBill.cdsTicketClone;
  if (error) error->clear();
  try {
    const QString moneyLog = aMoneyLog && aMoneyLog->Active() && aMoneyLog->ChangeCount() > 0 ? object(aMoneyLog) : QString();
    // The texts go by position, so a null or closed dataset gives an empty string instead of being
    // left out.
    const QStringList texts = {object(aBill.cdsCheckOut),        array(aBill.cdsReceive),   array(aBill.cdsConsume),
                               object(aBill.cdsClient),          array(aBill.cdsMemberByTime), array(tickets),
                               object(aBill.cdsWeiXinPayLocal),  object(aBill.cdsCredit),   array(aBill.cdsCheckoutPayment),
                               object(aBill.cdsSynBusiness),     moneyLog};
    const QString result = TQuornaClient().SaveAllCheckOut(TQuornaClient::SaveCheckout(texts));
    // Another answer than "true" returns false with *error empty; only an exception fills the
    // text.
    if (result == u"true") return true;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
  }
  return false;
}
