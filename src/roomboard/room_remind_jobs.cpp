/*
 * Runs two background jobs that ask the server for due reminders and pass the rows on to the
 * technician jobs' announcer as pages, voice messages or tea prints. Both work for the current
 * shop, take their switches from the job context and write a log line if the context has a log.
 * They keep nothing between runs, so what counts as due is decided by the server's answer each
 * time.
 */
#include "roomboard/room_remind_jobs.h"

#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/frontdesk/remind_scheme_rule_client.h"
#include "rotation/technician_jobs.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

namespace roomboard {

namespace {


// A context without an option callback counts as having every option off.
bool RemindOption(TBackgroundJobContext& aContext, const char* aOption) {
  return aContext.Option && aContext.Option(QString::fromLatin1(aOption));
}

}  // namespace

void RunSendXunling(TBackgroundJobContext& aContext) {
  const bool all = RemindOption(aContext, "rbSelectAllTimeOut");
  // The condition covers the whole "or", so either tick brings in the shop's limit in minutes.
  // Without one the limit is sent as 0, and the same holds for calls below.
  const int tea = all || RemindOption(aContext, "rbTimeOutTea") ? ShopParameter.XunLingRemindTimeOutMinutes : 0;
  const int call = all || RemindOption(aContext, "rbTimeOutCall") ? ShopParameter.XunLingRoomCallTimeOutMinutes : 0;
  TClientDataSet rows;
  rows.SetData(TRemindSchemeRuleClient().GetTimeOutBill(CurrentShopID, tea, call));
  if (rows.Active())
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const int type = rows.FieldByName(QStringLiteral("F_TYPE"))->AsInteger();
      // Type 0 is tea and type 1 a room call; rows of other types are passed over without a page.
      if (type != 0 && type != 1) continue;
      rotation::ServiceJobAnnouncer().Pager(FieldText(rows, "F_ROOMID"),
                                            type == 0 ? QStringLiteral(u"没送茶水") : QStringLiteral(u"呼叫超时"));
    }
  if (aContext.Log) aContext.Log(QStringLiteral(u"自动超时发送（茶水/呼叫）"), QStringLiteral(u"处理完毕"));
}

void RunAutoRemind(TBackgroundJobContext& aContext) {
  Variant bill;
  const bool ok = TRemindSchemeRuleClient().AutoPrccessRemind(CurrentShopID, bill);
  // Logged before the check for an empty answer, so a run that finds nothing, or fails, still
  // leaves its entry.
  if (aContext.Log)
    aContext.Log(QStringLiteral(u"自动提醒"), ok ? QStringLiteral(u"提醒消息已处理") : QStringLiteral(u"提醒消息处理错误！ 请检查"));
  if (bill.isEmptyOrNull()) return;
  TClientDataSet rows;
  rows.SetData(bill);
  const bool teaPrint = RemindOption(aContext, "chkTeaPrint");
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const int type = rows.FieldByName(QStringLiteral("F_TYPE"))->AsInteger();
    const QString room = FieldText(rows, "F_ROOMID");
    // Rows other than tea are spoken with their own message. Tea rows are never spoken, and are
    // printed only when the option is ticked.
    if (type != 0) {
      rotation::ServiceJobAnnouncer().Voice(QStringLiteral(u"自动提醒方案"), FieldText(rows, "F_MSG"), room, QString(),
                                            QString());
    } else if (teaPrint) {
      rotation::ServiceJobAnnouncer().Print(
          QStringLiteral(u"提醒-加茶水"),
          TWexoService::EncTeaPrintXMLStr(room, QString(), QStringLiteral(u"自动加茶水-提醒"), QString(), 0, LoginUserName),
          QString(), room);
    }
    // The page comes on top of the voice or print above, and this setting switches it off for all
    // rows.
    if (!SpeakOption.rbXunLing) continue;
    static const char16_t* const pages[] = {u"提醒茶水", u"提醒检查", u"提醒催单"};
    // Guards the table index: type 1 pages 提醒检查, while a type of 5 would have been spoken above
    // but gets no page.
    if (type >= 0 && type <= 2)
      rotation::ServiceJobAnnouncer().Pager(room, QString::fromUtf16(pages[type]));
  }
}

}  // namespace roomboard
