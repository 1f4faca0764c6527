#include "proxies/members/clear_history.h"

#include "proxies/members/client_rule_client.h"
#include "proxies/members/month_rule_client.h"
#include "serverlink/proxy_base.h"

QString ClearPeriodStart(bool ticked, TDateTime value) {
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
    default:
      return true;
  }
}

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
  return QString();
}

TClearHistoryResult RunClearHistory(const TClearHistoryRequest& r) {
  TClearHistoryResult result;
  const bool oneMember = !r.MemberID.isEmpty();
  TMonthRuleClient month;
  TClientRuleClient client;
  const QString& s = r.StartDateTime;
  const QString& e = r.EndDateTime;
  const QString& shop = r.ShopID;
  const QString& member = r.MemberID;
  const bool hist = r.WhetherClearHistory;
  for (int i = 0; i < ClearKindCount; ++i) {
    const TClearKind k = TClearKind(i);
    if (!r.Kinds[i] || (oneMember && !ClearKindBelongsToMembers(k))) continue;
    if (k == TClearKind::StopCard && !hist) continue;
    QString msg;
    bool ok = false;
    switch (k) {
      case TClearKind::Attemper:
        ok = month.ClearAttemper(s, e, shop, msg);
        break;
      case TClearKind::Destine:
        ok = month.ClearDestine(s, e, shop, member, hist, msg);
        break;
      case TClearKind::Gathering:
        ok = month.ClearGathering(s, e, shop, member, hist, r.GatheringType, msg);
        break;
      case TClearKind::Integral:
        ok = oneMember ? client.UpdateIntegralByID(member, msg) : client.UpdateAllIntegral(msg);
        break;
      case TClearKind::Supplement:
        ok = month.ClearSupplement(s, e, shop, member, hist, msg);
        break;
      case TClearKind::Attendance:
        ok = month.ClearAttendance(s, e, shop, msg);
        break;
      case TClearKind::StopCard:
        ok = month.ClearStopCard(s, e, shop, member, hist, msg);
        break;
      case TClearKind::IntegralChange:
        ok = month.ClearIntegralChange(s, e, shop, member, hist, msg);
        break;
      case TClearKind::MemberCost:
        ok = month.ClearMemberCost(s, e, shop, member, hist, msg);
        break;
      case TClearKind::SupplementAmount:
        ok = month.ClearSupplementAmount(s, e, shop, member, hist, msg);
        break;
      case TClearKind::ConsumeByTime:
        ok = month.ClearConsumeByTime(s, e, shop, member, hist, msg);
        break;
      case TClearKind::StockIn:
        ok = month.ClearStockIn(s, e, shop, msg);
        break;
      case TClearKind::TakeOut:
        ok = month.ClearTakeOut(s, e, shop, msg);
        break;
      case TClearKind::Adjust:
        ok = month.ClearAdjust(s, e, shop, msg);
        break;
      case TClearKind::CardChangeData:
        ok = month.ClearCardChangeData(s, e, shop, hist, msg);
        break;
      case TClearKind::Arrearage:
        ok = month.ClearArrearage(s, e, msg);
        break;
    }
    if (!ok) {
      result.Ok = false;
      result.Message = ClearKindFailureText(k, oneMember) + msg;
      return result;
    }
    result.Cleared.push_back(k);
  }
  return result;
}
