/*
 * Turns a set of ticked kinds into one server call that clears history data, and turns a refusal
 * back into a text for the user. The request is first reduced to the kinds that apply, and these
 * are sent as a comma list of names. When the server names the kind that failed, its position in
 * that list leads back to the kind and its message.
 */
#include "proxies/members/clear_history.h"

#include "proxies/members/month_rule_client.h"
#include "serverlink/proxy_base.h"

QString ClearPeriodStart(bool ticked, TDateTime value) {
  // An unticked start is replaced by a far past date rather than an empty text, so the call always
  // carries a complete period.
  return ticked ? value.toDateTimeString() : QStringLiteral("1900-01-01");
}

QString ClearPeriodEnd(bool ticked, TDateTime value) {
  return ticked ? value.toDateTimeString() : QStringLiteral("3000-01-01");
}

bool ClearKindBelongsToMembers(TClearKind kind) {
  switch (kind) {
    case TClearKind::Attemper:
    case TClearKind::Attendance:
    case TClearKind::StockIn:
    case TClearKind::TakeOut:
    case TClearKind::Adjust:
    case TClearKind::CardChangeData:
    case TClearKind::Arrearage:
      return false;
    // A newly added kind counts as belonging to members unless it is listed above, and would then
    // be cleared for a single member too.
    default:
      return true;
  }
}

// Only the points have separate texts for one member and for all; the other kinds ignore
// forOneMember.
QString ClearKindFailureText(TClearKind kind, bool forOneMember) {
  switch (kind) {
    case TClearKind::Attemper:
      return QStringLiteral("清空调拨单数据出错！");
    case TClearKind::Destine:
      return QStringLiteral("清空预定数据出错！");
    case TClearKind::Gathering:
      return QStringLiteral("清空收银数据出错！");
    case TClearKind::Integral:
      return forOneMember ? QStringLiteral("清空单个会员积分出错！")
                          : QStringLiteral("清空全部会员积分出错！");
    case TClearKind::Supplement:
      return QStringLiteral("清空充值数据出错！");
    case TClearKind::Attendance:
      return QStringLiteral("清空考勤数据出错！");
    case TClearKind::StopCard:
      return QStringLiteral("清空会员停卡记录数据出错！");
    case TClearKind::IntegralChange:
      return QStringLiteral("清空积分兑换数据出错！");
    case TClearKind::MemberCost:
      return QStringLiteral("清空次卡消费数据出错！");
    case TClearKind::SupplementAmount:
      return QStringLiteral("清空次卡购买数据出错！");
    case TClearKind::ConsumeByTime:
      return QStringLiteral("清空按次消费数据出错！");
    case TClearKind::StockIn:
      return QStringLiteral("清空入库单数据出错！");
    case TClearKind::TakeOut:
      return QStringLiteral("清空出库单数据出错！");
    case TClearKind::Adjust:
      return QStringLiteral("清空调整单数据出错！");
    case TClearKind::CardChangeData:
      return QStringLiteral("清空转卡/换卡历史数据出错！");
    case TClearKind::Arrearage:
      return QStringLiteral("清空欠还款数据数据出错！");
  }
  // Reached only by a value outside the enumerators, as every kind has its own case.
  return QString();
}

QString ClearKindName(TClearKind kind) {
  // The names are indexed by the enum value, so their order must follow TClearKind. There is no
  // range check: the kind must be one of the 16.
  static const char* const names[ClearKindCount] = {
      "Attemper", "Destine",        "Gathering",      "Integral",         "Supplement",    "Attendance",
      "StopCard", "IntegralChange", "MemberCost",     "SupplementAmount", "ConsumeByTime", "StockIn",
      "TakeOut",  "Adjust",         "CardChangeData", "Arrearage"};
  return QLatin1String(names[int(kind)]);
}

std::vector<TClearKind> ClearedKinds(const TClearHistoryRequest& r) {
  const bool oneMember = !r.MemberID.isEmpty();
  std::vector<TClearKind> kinds;
  for (int i = 0; i < ClearKindCount; ++i) {
    const TClearKind k = TClearKind(i);
    // With a member given, ticked kinds such as StockIn or Attendance are dropped silently rather
    // than refused.
    if (!r.Kinds[i] || (oneMember && !ClearKindBelongsToMembers(k))) continue;
    if (k == TClearKind::StopCard && !r.WhetherClearHistory) continue;
    kinds.push_back(k);
  }
  return kinds;
}

TClearHistoryResult RunClearHistory(const TClearHistoryRequest& r) {
  TClearHistoryResult result;
  const std::vector<TClearKind> kinds = ClearedKinds(r);
  // With nothing left to clear the server is not called. The result is Ok with an empty Cleared
  // list, which is how a caller can tell it from a real clearing.
  if (kinds.empty()) return result;
  QStringList names;
  for (TClearKind k : kinds) names << ClearKindName(k);
  QString failed, message;
  if (TMonthRuleClient().ClearHistory(r.StartDateTime, r.EndDateTime, r.ShopID, r.MemberID,
                                      r.WhetherClearHistory, r.GatheringType, names.join(u','), failed,
                                      message)) {
    result.Cleared = kinds;
    return result;
  }
  result.Ok = false;
  // names and kinds were filled in step, so an index in one is valid in the other. With Destine
  // and Supplement sent and "Supplement" refused, the index is 1 and kinds[1] supplies the text.
  // An unknown or empty name gives -1, and the server's message then stands alone.
  const qsizetype at = names.indexOf(failed);
  result.Message =
      (at >= 0 ? ClearKindFailureText(kinds[size_t(at)], !r.MemberID.isEmpty()) : QString()) + message;
  return result;
}
