/*
 * Maintains prepayment rows in the session's dataset and sends the changes to the server.
 * Additions pass through AppendRow and deletions act on the dataset directly; both end in
 * SaveDelta, which sends the whole pending change log, not just the caller's row. F_TYPE tells the
 * origins apart: "0" is written by the front desk, "1" and "2" by the online operations.
 */
#include "reception/receive_prepay.h"

#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/check_out_type_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/reception_messages.h"

namespace {

constexpr int PrepayIDKind = 182;

// The delta saved; false with the server's message.
bool SaveDelta(TClientDataSet* ds, QString& oMessage) {
  // Nothing pending counts as success, without a server call.
  if (ds->ChangeCount() == 0) return true;
  int errors = 0;
  TReceiveRuleClient().SaveReceivePrepay(ds->Delta(), errors, oMessage);
  // A count above 0 and the special value -1 both mean failure. The changes then stay pending, and
  // it is up to the caller to reload or cancel them.
  if (errors > 0 || errors == -1) return false;
  // Makes the saved rows the new baseline; without it the next save would send them again.
  ds->MergeChangeLog();
  return true;
}

void AppendRow(TBillSession& aBill, const QString& bill, const QString& type, const QString& payType,
               const QString& keyID, const QString& remark, const Currency& money) {
  // A closed dataset is first loaded with the bill's rows, which also gives Append its fields. An
  // open one is used as it stands.
  if (!aBill.cdsReceivePrepay->Active()) TReceivePrepay(aBill).GetReceivePrepayOuterCall(bill);
  TClientDataSet* ds = aBill.cdsReceivePrepay;
  ds->Append();
  ds->FieldByName(QStringLiteral("F_ID"))->SetAsString(GetNewStringIDByShop(PrepayIDKind));
  ds->FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(bill);
  ds->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(type);
  ds->FieldByName(QStringLiteral("F_GATHERING"))->SetAsCurrency(money);
  ds->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(remark);
  ds->FieldByName(QStringLiteral("F_PAYMENTTYPE"))->SetAsString(payType);
  // Front-desk rows pass no key, and F_KEYID is then left unset rather than written as an empty
  // string.
  if (!keyID.isEmpty()) ds->FieldByName(QStringLiteral("F_KEYID"))->SetAsString(keyID);
  ds->Post();
}

bool Append(TBillSession& aBill, const QString& bill, const QString& type, const QString& payType,
            const QString& keyID, const QString& remark, const Currency& money, QString& oMessage) {
  AppendRow(aBill, bill, type, payType, keyID, remark, money);
  return SaveDelta(aBill.cdsReceivePrepay, oMessage);
}

}  // namespace

// Replaces whatever the dataset held, including changes not yet saved.
int TReceivePrepay::GetReceivePrepayOuterCall(const QString& aReceiveID) {
  TClientDataSet* ds = FBill.cdsReceivePrepay;
  ds->Close();
  ds->SetData(TReceiveRuleClient().GetReceivePerpayByID(aReceiveID));
  return ds->RecordCount();
}

bool TReceivePrepay::Add(const QString& aReceiveID, const Currency& aAmount, const QString& aPayType) {
  if (aAmount == Currency(0) || aPayType.trimmed().isEmpty()) return false;
  QString message;
  const bool ok = Append(FBill, aReceiveID, QStringLiteral("0"), aPayType.trimmed(), QString(), QStringLiteral("软件客户端操作"),
                         aAmount, message);
  if (!ok) ReceptionInfo(QStringLiteral("操作失败! 信息:") + message);
  // Reloaded on success and failure alike, so a row the server refused disappears from the list.
  GetReceivePrepayOuterCall(aReceiveID);
  return ok;
}

bool TReceivePrepay::RemoveCurrent() {
  TClientDataSet* ds = FBill.cdsReceivePrepay;
  if (!ds->Active() || ds->RecordCount() == 0) return false;
  // Rows written by the online operations carry "1" or "2" and are kept from removal here.
  if (ds->FieldByName(QStringLiteral("F_TYPE"))->AsString() != u"0") {
    ReceptionInfo(QStringLiteral("此记录无法删除!"));
    return false;
  }
  // DEFBUTTON2 puts the default on "No", so a stray Enter removes nothing.
  if (AppMessageBox(QStringLiteral("是否移除该记录?"), QStringLiteral("警告"), MB::YESNO | MB::DEFBUTTON2 | MB::ICONWARNING) !=
      ID::YES)
    return false;
  ds->Delete();
  QString message;
  if (!SaveDelta(FBill.cdsReceivePrepay, message)) {
    ReceptionInfo(QStringLiteral("操作失败! 信息:") + message);
    return false;
  }
  return true;
}

bool TReceivePrepay::AddPayOuterCall(const QString& aReceiveID, const QString& aPayType, const QString& aDestineCode,
                                     const Currency& aMoney) {
  QString message;
  // The reservation code goes into F_KEYID, and the server's message is dropped: the caller learns
  // just success or failure.
  return Append(FBill, aReceiveID, QStringLiteral("1"), aPayType, aDestineCode, QStringLiteral("在线预约处理"), aMoney, message);
}

bool TReceivePrepay::SaveOnlinePrepay(const QString& aReceiveID, const QString& aTradeNo, const QString& aPaymentType,
                                      const Currency& aPayMoney, const Currency& aReduceMoney, QString& oMessage) {
  oMessage.clear();
  const QString remark = QStringLiteral("在线预约处理");
  // Payment and discount become separate rows with the same trade number: 80 paid and 20 reduced
  // give two rows that Sum counts as 100. Both are appended before the single save.
  if (aPayMoney != Currency(0)) AppendRow(FBill, aReceiveID, QStringLiteral("2"), aPaymentType, aTradeNo, remark, aPayMoney);
  if (aReduceMoney != Currency(0))
    AppendRow(FBill, aReceiveID, QStringLiteral("2"), QStringLiteral("优惠折扣"), aTradeNo, remark, aReduceMoney);
  // Still closed means that both amounts were 0, since AppendRow would have opened it.
  if (!FBill.cdsReceivePrepay->Active()) return true;
  if (SaveDelta(FBill.cdsReceivePrepay, oMessage)) return true;
  // Takes the unsaved rows back out, so a repeated call does not send them twice.
  FBill.cdsReceivePrepay->CancelUpdates();
  return false;
}

// False also means that the dataset was closed or held no row of this bill, not just that the save
// failed.
bool TReceivePrepay::RemoveReceivePrepayOuterCall(const QString& aReceiveID) {
  TClientDataSet* ds = FBill.cdsReceivePrepay;
  if (!ds->Active()) return false;
  bool deleted = false;
  ds->First();
  while (!ds->Eof()) {
    if (ds->FieldByName(QStringLiteral("F_RECEIVEID"))->AsString() == aReceiveID) {
      // Delete moves on to the next row by itself, so Next belongs to the other branch alone.
      ds->Delete();
      deleted = true;
    } else {
      ds->Next();
    }
  }
  if (!deleted) return false;
  QString message;
  return SaveDelta(FBill.cdsReceivePrepay, message);
}

void TReceivePrepay::LoadPayTypes(TClientDataSet* aTarget) {
  aTarget->Close();
  aTarget->SetData(TCheckOutTypeRuleClient().GetCheckoutCheckoutType());
  // Cash is not among the fetched types, so it is added as a local row; merging the change log
  // afterwards keeps it from counting as a pending edit.
  aTarget->Append();
  aTarget->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("-999"));
  aTarget->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("现金"));
  if (TField* f = aTarget->FindField(QStringLiteral("F_IsStop"))) f->SetAsInteger(0);
  aTarget->Post();
  aTarget->MergeChangeLog();
  aTarget->SetIndexFieldNames(QStringLiteral("F_ID"));
  aTarget->First();
}

Currency TReceivePrepay::Sum() const {
  Currency sum(0);
  TClientDataSet view;
  if (!FBill.cdsReceivePrepay->Active()) return sum;
  // A clone is walked so that the cursor the user sees does not move. Rows of 100 and 50.50 give
  // 150.50, whichever bills they belong to; a closed dataset gives 0.
  view.CloneCursor(FBill.cdsReceivePrepay, true);
  for (view.First(); !view.Eof(); view.Next()) sum += view.FieldByName(QStringLiteral("F_GATHERING"))->AsCurrency();
  return sum;
}
