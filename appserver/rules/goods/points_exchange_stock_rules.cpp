// The points exchange's save (TIntegralChangeRule.Save), served here: the
// members' rows by the members' rules (points_exchange.h) and the gifts'
// take-out lines booked by the stock booking, in one transaction.
#include <memory>

#include "appserver/rules/goods/stock_booking.h"
#include "appserver/rules/members/points_exchange.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/members/integral_change_rule.h"

// The exchange (or its deletion), the member's points and balance, the
// balance log row and the gifts' take-out lines (a save-all packet of
// T_TAKEOUTDETAIL, T_STORAGE and T_DATAUPLOADLOG) in one transaction: the
// lines book the stock here, the gifts' points are the exchange's, a
// deleted exchange's gifts come back with it, and a member or line changed
// since it was read refuses all of it.
void srv::TIntegralChangeStockRule::Save(const Variant& aIntegralChangeDelta, const Variant& aClientDelta,
                                         const Variant& aMoneyLogDelta, const Variant& aStockDelta,
                                         int& oErrorCount, QString& oMessage) {
  const QString kind = QStringLiteral("TAKEOUTDETAIL");
  std::unique_ptr<PointsExchange::TMembersSide> members;
  std::unique_ptr<Goods::TStockNote> stock;
  TSaveSteps steps;
  steps.before = [&] {
    members = std::make_unique<PointsExchange::TMembersSide>(aIntegralChangeDelta, aClientDelta, aMoneyLogDelta);
    const TDataPacket all = DeltaOrEmpty(aStockDelta);
    if (!all.Fields.empty()) stock = std::make_unique<Goods::TStockNote>(Db(), kind, all);
    members->CheckGiftLines(stock ? &stock->Lines() : nullptr);
  };
  steps.statements = [&] {
    members->Apply(Db());
    if (stock) stock->Apply();
    members->CheckGiftPoints(Db());
    // Gifts of a deleted exchange the packet did not give back.
    const QString remark = u'%' + QString::fromUtf16(PointsExchange::GiftRemark) + u'%';
    for (const QString& number : members->Deleted())
      Goods::DeleteStockLines(Db(), kind, QStringLiteral("F_ID = ? AND F_REMARK LIKE ?"), {number, remark});
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
