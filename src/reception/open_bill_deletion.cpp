/*
 * Deletes an open bill together with what hangs on it. Run first checks rights, payment and
 * pre-checkout and asks the operator, then prepares the changes in local datasets: the bill's row,
 * released reservations, a log row and an action row. Nothing reaches the server's data until
 * these deltas are sent, apart from an optional backup just before. Only after a successful save
 * does FreeRoomAndTag update the room and hand tag, followed by the staff queue.
 */
#include "reception/open_bill_deletion.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reception/receive_browse_rules.h"
#include "reception/reception_messages.h"
#include "serverlink/wexo_service.h"

namespace {

const QString NoRight = QStringLiteral(u"对不起，您没有该权限！");

// Zero is success, and so is a negative code other than -1: 3 and -1 fail, -2 does not.
bool Failed(int aErrors) { return aErrors > 0 || aErrors == -1; }

// The change-log row of the delete (only with IsDataUpLoad).
Variant DeleteLogDelta(const TOpenBillToDelete& aBill, const QString& aBillTime) {
  TClientDataSet log(QStringLiteral("cdsDataUpLoadLog"));
  for (const char* f : {"F_ID", "F_TABLENAME", "F_KEYID", "F_OPERATION", "F_DATETIME", "F_USERNAME", "F_SHOPID",
                        "F_RECEIVEID", "F_CHECKOUTID", "F_CONSUMEID", "F_ROOMID", "F_HANDBRANDID", "F_REMARK"})
    log.FieldDefs().Add(QString::fromLatin1(f), ftString, 250);
  log.CreateDataSet();
  const QString remark = QStringLiteral(u"金额:") + aBill.LinesSum.toString() + QStringLiteral(u"\\接待时间:") + aBillTime +
                         QStringLiteral(u"\\接待单号:") + aBill.ReceiveID + QStringLiteral(u"\\房间:") + aBill.RoomShowID +
                         QStringLiteral(u"\\手牌:") + GetHandBrandShowID(aBill.HandBrandID);
  // The values are matched to the columns by position, so their order must follow the list of
  // field names above. The dataset exists only in memory; its delta carries this one inserted row.
  log.AppendRecord({Variant(CreateGuidStr()), Variant(QStringLiteral("T_RECEIVE")), Variant(aBill.ReceiveID),
                    Variant(QStringLiteral(u"删接待单")), Variant(RoutineNow().toDateTimeString()), Variant(LoginUserName),
                    Variant(CurrentShopID), Variant(aBill.ReceiveID), Variant(aBill.CheckoutID), Variant(QString()),
                    Variant(aBill.RoomShowID), Variant(GetHandBrandShowID(aBill.HandBrandID)), Variant(remark)});
  return log.Delta();
}

}  // namespace

TOpenBillDeletion::TResult TOpenBillDeletion::Run(const TOpenBillToDelete& aBill) {
  // Right 36 allows the deletion of any bill that passes the later checks. Right 223 alone reaches
  // only bills whose lines pass OnlyUnstartedQueueItems, which is tested further down.
  const bool r36 = HasPopedomIn(UserPopedom, 36), r223 = HasPopedomIn(UserPopedom, 223);
  if (!r36 && !r223) {
    ReceptionInfo(NoRight);
    return TResult::Refused;
  }
  // A bill without a checkout number skips the question to the server; with one, a false answer
  // refuses the deletion.
  if (!aBill.CheckoutID.trimmed().isEmpty()) {
    TMicroPayRuleClient pay;
    if (!pay.CheckCheckoutIDIsRefund(aBill.CheckoutID, aBill.ShopID)) {
      ReceptionInfo(QStringLiteral(u"此结帐单支付方式为微支付,如需改删单需要先退款。"));
      return TResult::Refused;
    }
  }
  if (!r36 && !TReceiveBrowseRules::OnlyUnstartedQueueItems(aBill.Lines, aBill.ReceiveID,
                                                            ShopParameter.DefaultQueueGoodsId)) {
    ReceptionInfo(NoRight);
    return TResult::Refused;
  }
  // A pre-checkout number blocks the deletion only when the bill comes from the open view.
  if (aBill.OpenView && !aBill.PriorCheckoutID.trimmed().isEmpty()) {
    ReceptionInfo(QStringLiteral(u"已经预结帐的账单不能删除！") + u'\r' + QStringLiteral(u"需转成结账单，在营业流水报表中进行删单操作。"));
    return TResult::Refused;
  }
  // The second button, No, is the default, so pressing Enter by habit deletes nothing. Up to this
  // point nothing has been changed.
  if (AppMessageBox(TReceiveBrowseRules::DeleteQuestion(aBill.RoomShowID, aBill.ReceiveID), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return TResult::Cancelled;

  // The bill's server row, deleted in a dataset of its own.
  TReceiveRuleClient receive;
  TClientDataSet bill(QStringLiteral("cdsReceiveTmp"));
  bill.SetData(receive.GetByID(aBill.ReceiveID));
  QString billTime, updateTime;
  // When the server returns no row, both times stay empty and there is no row to delete below, but
  // the remaining steps still run.
  if (!bill.IsEmpty()) {
    billTime = bill.FieldByName(QStringLiteral("F_DATETIME"))->AsString();
    if (TField* u = bill.FindField(QStringLiteral("F_UPDATETIME")); u && !u->AsString().trimmed().isEmpty())
      updateTime = u->AsString();
  }

  // Reservations taken up by the bill are released with it.
  TClientDataSet destine(QStringLiteral("cdsDestine"));
  {
    TDestineRuleClient client;
    destine.SetData(client.GetByReceiveID(aBill.ReceiveID));
  }
  // These edits stay in the local dataset. They reach the server as destineDelta with the bill's
  // own delete, so a run that stops earlier leaves the reservations taken.
  for (destine.First(); !destine.Eof(); destine.Next()) {
    destine.Edit();
    // "正常": the waiting state, 0 where the state is kept as a number.
    TField* state = destine.FieldByName(QStringLiteral("F_State"));
    if (state->DataType() == ftString)
      state->SetAsString(QStringLiteral(u"正常"));
    else
      state->SetAsInteger(0);
    destine.FieldByName(QStringLiteral("F_COMEDATETIME"))->Clear();
    destine.FieldByName(QStringLiteral("F_ISCHECKED"))->SetAsInteger(0);
    destine.FieldByName(QStringLiteral("F_RECEIVEID"))->Clear();
    destine.FieldByName(QStringLiteral("F_REMARK"))
        ->SetAsString(QStringLiteral(u"删未结账单状态改变：接待单号-") + aBill.ReceiveID + QStringLiteral(u"操作员:") + LoginUserName);
    destine.Post();
  }
  // Without data upload the save call receives a null Variant in place of the log row.
  const Variant logDelta = SystemParameter.IsDataUpLoad ? DeleteLogDelta(aBill, billTime) : Variant();

  TWexoLogger::Info(QStringLiteral(u"处理接待单删除记录"));
  // This row records the deletion with the bill's own times. It is passed on only by
  // SaveByDeleteNew; the expense-card path does not take it.
  TClientDataSet action(QStringLiteral("cdsSynReceiveAction"));
  for (const char* f : {"F_ID", "F_RECEIVEID", "F_RECEIVEDATETIME", "F_DATETIME", "F_UPDATETIME", "F_REMARK", "F_SHOPID"})
    action.FieldDefs().Add(QString::fromLatin1(f), ftString, 250);
  action.FieldDefs().Add(QStringLiteral("F_STATE"), ftInteger);
  action.CreateDataSet();
  action.Append();
  action.FieldByName(QStringLiteral("F_ID"))->SetAsString(GetNewStringIDByShop(181));
  action.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(aBill.ReceiveID);
  action.FieldByName(QStringLiteral("F_RECEIVEDATETIME"))->SetAsString(billTime);
  // Left null when the bill has no update time, instead of storing an empty text.
  if (!updateTime.isEmpty()) action.FieldByName(QStringLiteral("F_UPDATETIME"))->SetAsString(updateTime);
  action.FieldByName(QStringLiteral("F_DATETIME"))->SetAsString(RoutineNow().toDateTimeString());
  action.FieldByName(QStringLiteral("F_STATE"))->SetAsInteger(0);
  action.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(QStringLiteral(u"删除接待单"));
  action.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  action.Post();
  const Variant actionDelta = action.Delta();
  TWexoLogger::Info(actionDelta.isEmptyOrNull() ? QStringLiteral(u"处理接待单删除记录时出错")
                                                : QStringLiteral(u"处理接待单删除记录正常"));

  // The IDs are wrapped in quotes for the state updates: R12 becomes 'R12', and a missing ID
  // becomes a bare pair of quotes, which FreeRoomAndTag recognises as nothing to update.
  const QString room = u'\'' + aBill.RoomID + u'\'', tag = u'\'' + aBill.HandBrandID + u'\'';
  if (!bill.IsEmpty()) bill.Delete();
  // A dataset without changes yields a null Variant, so the server can tell that there is nothing
  // to apply for it.
  const Variant billDelta = bill.ChangeCount() > 0 ? bill.Delta() : Variant();
  const Variant destineDelta = destine.ChangeCount() > 0 ? destine.Delta() : Variant();

  // The backup has to run before the save, while the bill's data is still there to be copied.
  if (ShopParameter.IsUseDelBusinessDataBackup)
    receive.DeleteNotCheckoutBusinessDataToBackup(CurrentShopID, aBill.ReceiveID, LoginUserName, QStringLiteral(u"删除"), 2);

  int errors = 0;
  QString message;
  if (ShopParameter.IsUseRURMode) {
    TExpenseCardRuleClient cards;
    const QString ids = u'\'' + aBill.ReceiveID + u'\'';
    TClientDataSet changes;
    // In this mode the server is asked first whether the bill may go. Any code other than 0 stops
    // here, which is stricter than Failed, and changes returned with the answer are sent along
    // with the delete.
    changes.SetData(cards.CheckAllowDeleteReceives(ids, errors, message));
    if (errors != 0) {
      ReceptionInfo(message);
      return TResult::Failed;
    }
    const Variant cardDelta = changes.Active() && changes.ChangeCount() > 0 ? changes.Delta() : Variant();
    receive.DeleteByExpenseCard(ids, logDelta, billDelta, destineDelta, cardDelta, errors, message);
  } else {
    receive.SaveByDeleteNew(logDelta, billDelta, destineDelta, actionDelta, errors, message);
  }
  if (Failed(errors)) {
    ReceptionInfo(QStringLiteral(u"删除接待单时有错误产生，请检查！") + message, MB::ICONERROR);
    return TResult::Failed;
  }

  // The bill is already gone, so a failure from here on is told to the operator but the result
  // remains Deleted.
  FreeRoomAndTag(room, tag);
  TWorkerQueueRuleClient queue;
  if (!queue.UpdateState(CurrentShopID)) ReceptionInfo(QStringLiteral(u"更新职员状态时出错，请检查！"));
  return TResult::Deleted;
}

void TOpenBillDeletion::FreeRoomAndTag(const QString& aRoom, const QString& aTag) {
  // A bill without a room or hand tag has no state of it to update.
  if (aRoom != QStringLiteral("''")) {
    TRoomRuleClient rooms;
    // The other two calls announce the new room state and therefore run only when the update
    // succeeded. A failure here does not keep the hand tag below from being updated.
    if (rooms.UpdateStateByID(aRoom, false)) {
      rooms.AsyncNotifyGenerateRoom(CurrentShopID);
      TWexoService::SendUpdateRoomStateToSmart(aRoom);
    } else {
      ReceptionInfo(QStringLiteral(u"更新房间时出错，请检查！"));
    }
  }
  if (aTag != QStringLiteral("''")) {
    THandBrandRuleClient tags;
    if (!tags.UpdateStateByID(aTag)) ReceptionInfo(QStringLiteral(u"更新手牌时出错，请检查！"));
  }
}
