/*
 * Turns the shop's pre-settled bills into settled ones as a background job and updates what
 * depends on them. RunPriorCheckoutJob collects the bills with their rooms and tags, converts them
 * in one server call and, only if that succeeds, refreshes technician, room and tag states, logs
 * the outcome and calls DispatchCleaning. UpdateRoomStates and UpdateHandBrandStates answer with
 * text, so a failure there ends up in the log message and does not stop the job.
 */
#include "checkout/prior_checkout_job.h"

#include "checkout/cash_assist_behavior.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field_text.h"
#include "proxies/frontdesk/cleaning_dispatch.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/depurate_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "rotation/queue/service_job_announcer.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

namespace checkout {

namespace {

const QString PriorJob = QStringLiteral(u"自动预结完成转结账");

// Skips empty ids and repeats: A1, an empty id, A1 and B2 give 'A1','B2'. Ids must arrive without
// quotes, or they would be quoted twice.
QString QuotedOnce(const QStringList& aIDs) {
  QStringList quoted;
  for (const QString& id : aIDs) {
    const QString q = QLatin1Char('\'') + id + QLatin1Char('\'');
    if (!id.isEmpty() && !quoted.contains(q)) quoted << q;
  }
  return quoted.join(QLatin1Char(','));
}


}  // namespace

QString UpdateRoomStates(const QStringList& aRoomIDs, bool aIsCheckoutState) {
  const QString ids = QuotedOnce(aRoomIDs);
  TRoomRuleClient rooms;
  // A failed update returns before the two notifications, so a state that was not stored is not
  // announced.
  if (!rooms.UpdateStateByID(ids, aIsCheckoutState)) return QStringLiteral(u"房态出错!");
  rooms.AsyncNotifyGenerateRoom(CurrentShopID);
  // ids is captured by value, so the call does not depend on this function's local still existing.
  rotation::OnInterfaceThread([ids] { TWexoService::SendUpdateRoomStateToSmart(ids); });
  return QStringLiteral(u"房态已更新!");
}

QString UpdateHandBrandStates(const QStringList& aHandBrandIDs) {
  THandBrandRuleClient tags;
  return tags.UpdateStateByID(QuotedOnce(aHandBrandIDs)) ? QStringLiteral(u"手牌已更新!") : QStringLiteral(u"手牌出错!");
}

void DispatchCleaning(TClientDataSet& aBills, const TBackgroundJobContext& aContext) {
  for (aBills.First(); !aBills.Eof(); aBills.Next()) {
    const QString room = FieldText(aBills, "F_ROOMID");
    if (room.isEmpty()) continue;
    TClientDataSet open;
    open.SetData(TReceiveRuleClient().GetNotCheckOutRoom(CurrentShopID, room));
    // A room with a reception not yet checked out is still in use and gets neither a cleaning job
    // nor an announcement.
    if (!open.IsEmpty()) continue;
    TClientDataSet workers;
    workers.SetData(TConsumeRuleClient().GetConsumeWorkerByRecieveID(FieldText(aBills, "F_ID")));
    QStringList workerIDs;
    for (workers.First(); !workers.Eof(); workers.Next()) workerIDs << FieldText(workers, "F_WORKERID");
    TCleaningRoom cleaning;
    cleaning.RoomID = room;
    cleaning.ShopID = CurrentShopID;
    cleaning.AutoID = TAutoIDRuleClient().GetNewStringIDByShop(65, CurrentShopID);
    cleaning.WorkerIDs = workerIDs.join(QLatin1Char(','));
    TDepurateRuleClient depurate;
    // Any result other than 0 skips both announcements for this room and moves on to the next
    // bill.
    if (DispatchRoomCleaning(depurate, cleaning) != 0) continue;
    rotation::ServiceJobAnnouncer().Voice(SpeakOption.Depurate, QString(), rotation::JobRoomShowID(aContext, room), QString(),
                                          QString());
    rotation::ServiceJobAnnouncer().Pager(room, QStringLiteral(u"结账打扫"));
  }
}

void RunPriorCheckoutJob(TBackgroundJobContext& aContext) {
  const auto log = [&](const QString& aMessage) {
    if (aContext.Log) aContext.Log(PriorJob, aMessage);
  };
  TClientDataSet bills;
  bills.SetData(TReceiveRuleClient().GetPriorCheckoutData(CurrentShopID));
  if (!bills.Active() || bills.IsEmpty()) {
    log(QStringLiteral(u"没有预结信息"));
    return;
  }
  QStringList ids, rooms, tags;
  for (bills.First(); !bills.Eof(); bills.Next()) {
    // Bill ids are quoted here because idList goes straight to the server; room and tag ids stay
    // plain, as QuotedOnce adds their quotes later.
    ids << QLatin1Char('\'') + FieldText(bills, "F_ID") + QLatin1Char('\'');
    if (!FieldText(bills, "F_ROOMID").isEmpty()) rooms << FieldText(bills, "F_ROOMID");
    if (!FieldText(bills, "F_HANDBRANDID").isEmpty()) tags << FieldText(bills, "F_HANDBRANDID");
  }
  const QString idList = ids.join(QLatin1Char(','));
  TWexoLog upload;
  const bool isDataUpLoad = SystemParameter.IsDataUpLoad;
  if (isDataUpLoad) {
    upload.Start();
    upload.CreateDataUploadLog(QStringLiteral("T_RECEIVE"), idList, QStringLiteral(u"预结转结账"),
                               QStringLiteral(u"预结账单(") + idList + QStringLiteral(u")转成结账单"), LoginUserName,
                               QStringLiteral(u"【后台服务】"), {QString(), idList});
  }
  int errors = 0;
  // The upload log has to be filled before this call, which carries its delta along with the
  // conversion; with IsDataUpLoad off a null goes instead.
  if (!TReceiveRuleClient().UpdatePriorReceive(CurrentShopID, idList, isDataUpLoad ? upload.Delta() : Variant::Null(),
                                                errors)) {
    log(QStringLiteral(u"保存失败！"));
    return;
  }
  TCashAssistBehavior::SettleTechnicianStates();
  QString message = QStringLiteral(u"预结账单(") + idList + QStringLiteral(u")转成结账单");
  if (!rooms.isEmpty()) message += QLatin1Char(' ') + UpdateRoomStates(rooms, true);
  if (!tags.isEmpty()) message += QLatin1Char(' ') + UpdateHandBrandStates(tags);
  log(message);
  // bills still holds the rows read before the conversion, and DispatchCleaning walks them again
  // from the first.
  DispatchCleaning(bills, aContext);
}

}  // namespace checkout
