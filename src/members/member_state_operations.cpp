/*
 * Changes a member's card state, inner card id, SMS fee or existence on the server and keeps the
 * view's rows in step. Stop, restore and cancel follow one pattern: check the row's state, ask,
 * build a log row with FillStateLog, send it together with the new state, and edit the view only
 * after success. ServerState does the sending through the rule proxy, while ChangeCardStateOnline
 * sends JSON objects to the cloud service. State and id edits in the view are merged at once,
 * because the server already holds them.
 */
#include "members/member_state_operations.h"
#include <memory>

#include "cards/icard_logic.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/json_converter.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "online/quorna_client.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"

namespace {


bool HasRow(TClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

}  // namespace

bool MemberState::CanReturnCardWithCashBack(TClientDataSet& aView) {
  if (!HasPopedomIn(UserPopedom, 252)) {
    AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
    return false;
  }
  // The checks below apply only in this mode; outside it, or without a current row, the right
  // alone decides.
  if (!ShopParameter.IsUseRURMode || !HasRow(aView)) return true;
  const QString id = FieldText(aView, "F_ID");
  if (!FieldText(aView, "F_CARDTYPEID").isEmpty()) {
    AppInfo(QStringLiteral(u"储值会员不允许退款!"));
    return false;
  }
  TClientDataSet tags;
  tags.SetData(THandBrandRuleClient().GetBandByBindExpenseCardID(id));
  if (HasRow(tags)) {
    AppInfo(QStringLiteral(u"未解绑[%1]手牌,不允许退款,请先解绑手牌!").arg(FieldText(tags, "F_SHOWID")));
    return false;
  }
  if (IsExpenseCardAllCheckedOut(id)) return true;
  // Open orders are settled only after the operator agrees; a no, or a settlement that fails,
  // keeps the refund from going on.
  if (!AppAsk(QStringLiteral(u"会员卡[%1] 有未转为结账的单子是否全部转为结账!").arg(id), true)) return false;
  if (CheckOutExpenseCardOrders(id)) return true;
  AppInfo(QStringLiteral(u"会员卡[%1] 消费单全部转为结账失败! 请检查").arg(id));
  return false;
}

void MemberState::FillStateLog(TClientDataSet& log, int aAutoID, const QString& aClientID,
                               const QString& aContent) {
  log.FieldDefs().Clear();
  log.FieldDefs().Add(QStringLiteral("F_AUTOID"), ftInteger);
  log.FieldDefs().Add(QStringLiteral("F_CLIENTID"), ftString, 30);
  log.FieldDefs().Add(QStringLiteral("F_USERID"), ftString, 10);
  log.FieldDefs().Add(QStringLiteral("F_CONTENT"), ftString, 100);
  log.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  log.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  log.CreateDataSet();
  log.Append();
  log.FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(aAutoID);
  log.FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(aClientID);
  log.FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
  log.FieldByName(QStringLiteral("F_CONTENT"))->SetAsString(aContent);
  log.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  if (!CurrentShopID.isEmpty()) log.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  // Posted but not merged: ServerState sends log.Delta(), and merging would empty it.
  log.Post();
}

namespace {

// Edits only the local row, once the server has accepted the state. Merging takes the edit out of
// the change log, so it isn't left as a change still to be sent.
void SetState(TClientDataSet& aView, const QString& aState) {
  aView.Edit();
  aView.FieldByName(QStringLiteral("F_STATE"))->SetAsString(aState);
  aView.Post();
  aView.MergeChangeLog();
}

QString Who(TClientDataSet& aView) { return FieldText(aView, "F_ID") + FieldText(aView, "F_NAME"); }

bool AskStop(TClientDataSet& aView) {
  return AppAsk(QStringLiteral(u"您确定要停用会员[%1]吗？").arg(Who(aView)) +
                    QStringLiteral(u"\r\r停用后该会员状态将会设置成停用，并不能继续消费！\r\r继续吗？"),
                true);
}
bool AskRestore(TClientDataSet& aView) {
  return AppAsk(QStringLiteral(u"您确定要恢复会员[%1]吗？").arg(Who(aView)) +
                    QStringLiteral(u"\r\r恢复后该会员将设置为正常，并能继续消费！\r\r继续吗？"),
                true);
}
bool AskCancel(TClientDataSet& aView) {
  return AppAsk(QStringLiteral(u"您确定要注销会员[%1]吗？").arg(Who(aView)) +
                    QStringLiteral(u"\r\r注销后该会员将停用，不能继续消费，并将清空卡内码！\r\r继续吗？"),
                true);
}
// The cancellation's prefix: entered text + card number, empty when cancelled.
QString AskPrefix(TClientDataSet& aView) {
  // The box opens with L, so card 8001 becomes L8001, while an emptied box that is confirmed gives
  // plain 8001.
  QString prefix = QStringLiteral("L");
  NextInputConfirmCancel();
  if (!TMessageBoxHost::Current().InputQuery(nullptr, QStringLiteral(u"请输入前缀(可不输前缀)"),
                                             QStringLiteral(u"注销卡前缀"), &prefix))
    return QString();
  return prefix + FieldText(aView, "F_ID");
}

// Sends the new state and its log row in one call. aLogClientID is the number the log row is filed
// under; it differs from the view's F_ID when a cancellation adds a prefix. The refusal text is
// shown here, so the callers just return false.
bool ServerState(TClientDataSet& aView, const QString& aState, const QString& aLogClientID, const QString& aContent,
                 const QString& aPrefix) {
  TClientDataSet log;
  MemberState::FillStateLog(log, TAutoIDRuleClient().GetNewAutoID(66, 1), aLogClientID, aContent);
  QString message;
  TClientRuleClient rule;
  const QString id = FieldText(aView, "F_ID");
  const bool done = ShopParameter.IsUseRURMode
                        ? rule.UpdateClientStateWithExpenseCard(id, aState, log.Delta(), message, aPrefix)
                        : rule.UpdateClientState(id, aState, log.Delta(), message, aPrefix);
  if (!done) AppInfo(message);
  return done;
}

}  // namespace

QString MemberState::StopText(const QString& aInternalCardId) {
  return QStringLiteral(u"停卡 [卡内码: ") + aInternalCardId + QStringLiteral(u"]被清空!");
}
QString MemberState::CancelText(const QString& aInternalCardId) {
  return QStringLiteral(u"卡注销 [卡内码: ") + aInternalCardId + QStringLiteral(u"]被清空!");
}

bool MemberState::StopCard(TClientDataSet& aView) {
  // The tests run left to right: a closed or empty view is not read, and the question comes only
  // for a card in the normal state.
  if (!HasRow(aView) || FieldText(aView, "F_STATE") != QString::fromUtf16(Normal) || !AskStop(aView)) return false;
  if (!ServerState(aView, QString::fromUtf16(Stopped), FieldText(aView, "F_ID"), StopText(FieldText(aView, "F_INTERNALCARDID")),
                   QString()))
    return false;
  SetState(aView, QString::fromUtf16(Stopped));
  AppInfo(QStringLiteral(u"停卡操作成功！"));
  return true;
}

bool MemberState::RestoreCardState(TClientDataSet& aView) {
  if (!HasRow(aView) || FieldText(aView, "F_STATE") != QString::fromUtf16(Stopped) || !AskRestore(aView)) return false;
  if (!ServerState(aView, QString::fromUtf16(Normal), FieldText(aView, "F_ID"), QStringLiteral(u"取消停卡"), QString()))
    return false;
  SetState(aView, QString::fromUtf16(Normal));
  AppInfo(QStringLiteral(u"取消停卡操作成功！"));
  return true;
}

bool MemberState::CancelCard(TClientDataSet& aView) {
  if (!HasRow(aView) || FieldText(aView, "F_STATE") != QString::fromUtf16(Normal) || !AskCancel(aView)) return false;
  const QString prefix = AskPrefix(aView);
  const QString id = FieldText(aView, "F_ID");
  // With card 8001 and prefix L, the call names 8001 as the member to change and passes L8001 as
  // the prefix argument, and the log row is filed under L8001.
  if (!ServerState(aView, QStringLiteral(u"注销"), prefix.isEmpty() ? id : prefix,
                   CancelText(FieldText(aView, "F_INTERNALCARDID")), prefix))
    return false;
  // The server moved the member to the prefixed number.
  aView.Edit();
  if (!prefix.isEmpty()) aView.FieldByName(QStringLiteral("F_ID"))->SetAsString(prefix);
  // FindField gives null for a missing column, so a view without the inner id is accepted here.
  if (TField* inner = aView.FindField(QStringLiteral("F_INTERNALCARDID"))) inner->Clear();
  // The server was sent 注销, but the row takes the stopped state, so a second cancel is turned down
  // by the state check above.
  aView.FieldByName(QStringLiteral("F_STATE"))->SetAsString(QString::fromUtf16(Stopped));
  aView.Post();
  aView.MergeChangeLog();
  AppInfo(QStringLiteral(u"卡注销操作成功！"));
  return true;
}

bool MemberState::ChangeCardStateOnline(TClientDataSet& aView, int aOperation) {
  if (!HasRow(aView)) return false;
  const QString state = FieldText(aView, "F_STATE");
  const bool restore = aOperation == 1;
  // Only a stopped card can be restored, and only a normal one stopped or cancelled; any other
  // state ends here without a message.
  if (state != QString::fromUtf16(restore ? Stopped : Normal)) return false;
  if (!(aOperation == 0 ? AskStop(aView) : restore ? AskRestore(aView) : AskCancel(aView))) return false;
  const QString prefix = aOperation == 2 ? AskPrefix(aView) : QString();
  TQuornaClient cloud;
  TClientDataSet log;
  const QString inner = FieldText(aView, "F_INTERNALCARDID");
  MemberState::FillStateLog(log, cloud.GetNewAutoId(QStringLiteral("T_CLIENTSTATECHANGELOG"), CurrentShopID),
                            FieldText(aView, "F_ID"),
                            aOperation == 0 ? StopText(inner)
                            : restore       ? QStringLiteral(u"取消停卡")
                                            : CancelText(inner));
  // The row sent carries the new state; the view takes it only on the answer.
  TClientDataSet sent;
  // Editing a copy leaves the view untouched if the service refuses. The copy has its own cursor,
  // so the member is looked up by number before the edit.
  sent.SetData(aView.Data());
  sent.Locate(QStringLiteral("F_ID"), Variant(FieldText(aView, "F_ID")));
  sent.Edit();
  const QString newState = QString::fromUtf16(restore ? Normal : Stopped);
  sent.FieldByName(QStringLiteral("F_STATE"))->SetAsString(newState);
  // Built once for both the sent row and the view, so the two agree: on a cancellation the remark
  // VIP becomes "VIP 卡已注销", otherwise it stays as it is.
  const QString remark = FieldText(aView, "F_REMARK") + (aOperation == 2 ? QStringLiteral(u" 卡已注销") : QString());
  if (aOperation == 2) sent.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(remark);
  sent.Post();
  const auto client = DataSetToJSONObject(&sent);
  const auto change = DataSetToJSONObject(&log);
  // A member row that can't be converted stops the operation, while a log row that can't be is
  // passed as null. This function shows no message on failure.
  if (!client || !cloud.ChangeCardState(&*client, change ? &*change : nullptr, prefix)) return false;
  aView.Edit();
  aView.FieldByName(QStringLiteral("F_STATE"))->SetAsString(newState);
  if (aOperation == 2) aView.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(remark);
  aView.Post();
  aView.MergeChangeLog();
  AppInfo(aOperation == 0 ? QStringLiteral(u"停卡操作成功！")
          : restore       ? QStringLiteral(u"取消停卡操作成功！")
                          : QStringLiteral(u"卡注销操作成功！"));
  return true;
}

bool MemberState::RewriteInternalCardId(TClientDataSet& aView) {
  if (!HasRow(aView) || !SystemParameter.IsUseInternalCard) return false;
  const QString id = FieldText(aView, "F_ID");
  const QString old = FieldText(aView, "F_INTERNALCARDID");
  const QString prompt = QStringLiteral(u"原卡内码【") + old + QStringLiteral(u"】，卡内码");
  QString inner;
  NextInputConfirmCancel();
  if (!TMessageBoxHost::Current().InputQuery(nullptr, QStringLiteral(u"请刷卡"), prompt, &inner)) return false;
  TClientRuleClient rule;
  for (;;) {
    QString holder;
    // An id passes when the server reports it free or when its holder is this same member, so
    // swiping the member's present card again is accepted.
    if (rule.CheckInternalCardID(inner, holder) || holder == id) break;
    // Cleared so that the box doesn't offer the refused id again. Cancelling the box returns false
    // with nothing written.
    inner.clear();
    NextInputConfirmCancel();
    if (!TMessageBoxHost::Current().InputQuery(
            nullptr, QStringLiteral(u"卡内码和卡号【") + holder + QStringLiteral(u"】重复，请重新刷卡"), prompt, &inner))
      return false;
  }
  QString message;
  const bool done = ShopParameter.IsUseRURMode ? rule.UpdateAllInternalID(id, inner, message)
                                               : rule.UpdateInternalCardID(id, inner, message);
  if (done) {
    aView.Edit();
    aView.FieldByName(QStringLiteral("F_INTERNALCARDID"))->SetAsString(inner);
    aView.Post();
    aView.MergeChangeLog();
    AppInfo(QStringLiteral(u"更新卡内码成功！"));
  } else {
    AppInfo(QStringLiteral(u"错误提示：") + message);
  }
  return done;
}

// Decided on the stored mobile and balance: the grid's texts may be masked
// or scaled.
int MemberState::SwitchOnSMSMonthFee(TClientDataSet& aView) {
  if (!HasRow(aView)) return 0;
  const Currency limit(ShopParameter.SMSMonthFeeLimitMoney);
  // The numbers are collected first, so the walk over the view is finished before the first server
  // call.
  QStringList ids;
  for (aView.First(); !aView.Eof(); aView.Next()) {
    if (FieldText(aView, "F_MOVETEL").trimmed().isEmpty()) continue;
    TField* money = aView.FindField(QStringLiteral("F_CANCOSTMONEY"));
    // A missing or null balance skips the member. A balance equal to the limit passes: with a
    // limit of 10, 10.00 is taken and 9.99 is not.
    if (!money || money->IsNull() || money->AsCurrency() < limit) continue;
    ids << FieldText(aView, "F_ID");
  }
  int done = 0;
  for (const QString& id : ids) {
    QString message;
    // A refused member is left out of the count without a message and the rest go on: three
    // numbers with one refused give 2.
    if (TClientRuleClient().UpdateSMSFee(id, message)) ++done;
  }
  return done;
}

bool MemberState::DeleteMember(TClientDataSet& aView) {
  if (!HasRow(aView)) return false;
  const QString id = FieldText(aView, "F_ID");
  if (!AppAsk(QStringLiteral(u"您真的要删除会员[%1]吗？").arg(id + FieldText(aView, "F_NAME")) + QStringLiteral("\r\r") +
                  QStringLiteral(u"删除会员要先删除[营业流水报表]和[充值管理]中跟该会员有关的记录") +
                  QStringLiteral("\r\r") + QStringLiteral(u"或到[清空历史数据]中,清空该会员的记录"),
              true))
    return false;
  // Stays null unless uploading is on, which is what the commit below tests. The log row is
  // prepared before the deletion and committed only after it succeeded, so a refused deletion
  // commits nothing.
  std::unique_ptr<TWexoLog> log;
  if (SystemParameter.IsDataUpLoad) {
    log = std::make_unique<TWexoLog>();
    log->Start();
    log->CreateDataUploadLog(QStringLiteral("T_CLIENT"), id, QStringLiteral(u"删除会员"), QString(), QString(), QString(), {});
  }
  QString message;
  if (!TClientRuleClient().DeleteByID(id, message)) {
    AppError(QStringLiteral(u"删除失败！") + message);
    return false;
  }
  aView.Delete();
  if (log) log->Commit();
  return true;
}
