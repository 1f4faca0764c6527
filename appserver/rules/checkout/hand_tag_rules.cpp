// Consumption cards spent through hand tags and in one swipe: a bill
// opened on a guest's tag and the tag bound to the card, the tag's bills
// checked out from the card and the tag released, a binding moved to
// another tag, and a direct order billed and paid from the card. Each is
// one transaction; the card's balance is read and charged inside it.
#include <QSqlQuery>
#include <algorithm>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/checkout/card_checkout.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "platform/voucher_money.h"
#include "srv/frontdesk/hand_brand_rule.h"
#include "srv/members/expense_card_rule.h"

namespace {

constexpr int ReceiveIDKind = 27, ConsumeIDKind = 0;
const QString Usable = QStringLiteral(u"可用");

QString FirstText(const TDataPacket& p, const char* name) {
  const int f = p.FieldIndex(QLatin1String(name));
  return f < 0 || p.Rows.empty() ? QString() : TextOf(p.Rows.front().Values[size_t(f)]).trimmed();
}

// One line of the order as the workstation sent it.
struct TOrderLine {
  QString goods;
  int amount = 0;
  Currency price, sum;
};

std::vector<TOrderLine> OrderLines(const Variant& aConsumption) {
  std::vector<TOrderLine> out;
  if (aConsumption.isEmptyOrNull()) return out;
  const TDataPacket p = TDataPacket::Parse(aConsumption.toBytes());
  const int fGoods = p.FieldIndex(QStringLiteral("F_GOODSID")), fAmount = p.FieldIndex(QStringLiteral("F_AMOUNT"));
  const int fPrice = p.FieldIndex(QStringLiteral("F_PRICE")), fSum = p.FieldIndex(QStringLiteral("F_GATHERINGSUM"));
  if (fGoods < 0 || fAmount < 0 || fPrice < 0 || fSum < 0) throw EApplyError(QStringLiteral(u"消费数据不完整!"));
  for (const TPacketRow& row : p.Rows) {
    if (row.State == TPacketRowState::Deleted || row.Values.empty()) continue;
    TOrderLine line;
    line.goods = TextOf(row.Values[size_t(fGoods)]).trimmed();
    line.amount = row.Values[size_t(fAmount)].isEmptyOrNull() ? 0 : row.Values[size_t(fAmount)].toInt();
    line.price = MoneyOf(row.Values[size_t(fPrice)]);
    line.sum = MoneyOf(row.Values[size_t(fSum)]);
    out.push_back(line);
  }
  return out;
}

QStringList TicketIDs(const Variant& aTicket) {
  QStringList out;
  if (aTicket.isEmptyOrNull()) return out;
  const TDataPacket p = TDataPacket::Parse(aTicket.toBytes());
  const int f = p.FieldIndex(QStringLiteral("F_ID"));
  if (f < 0) return out;
  for (const TPacketRow& row : p.Rows)
    if (!row.Values.empty() && !TextOf(row.Values[size_t(f)]).isEmpty()) out << TextOf(row.Values[size_t(f)]);
  return out;
}

// The order as it is booked: a reception with its lines on the card, the
// package vouchers or the chosen voucher type taking the lines' deductions.
struct TOrder {
  QString card, tag, shop, user, ticketType;
  // A quick sale's vouchers pay one unit each, up to the price; a binding's
  // first voucher pays up to the bill.
  bool voucherPerUnit = false;
  std::vector<TOrderLine> lines;
  QStringList tickets;
  QString receiveID;
  QStringList lineIDs;
  QString typeTicketID;  // the voucher of the chosen type, when no package voucher pays
  QVariant now;
};

constexpr int TicketIDKind = 44;

void ReserveOrder(TDatabase& db, TOrder& o) {
  if (o.lines.empty()) throw EApplyError(QStringLiteral(u"没有消费项目!"));
  o.receiveID = AutoID::KeyText(AutoID::ReserveBlock(db, ReceiveIDKind, o.shop, 1), o.shop);
  const int last = AutoID::ReserveBlock(db, ConsumeIDKind, o.shop, int(o.lines.size()));
  for (int i = 0; i < int(o.lines.size()); ++i)
    o.lineIDs << AutoID::KeyText(last - int(o.lines.size()) + 1 + i, o.shop);
  if (o.tickets.isEmpty() && !o.ticketType.isEmpty())
    o.typeTicketID = AutoID::KeyText(AutoID::ReserveBlock(db, TicketIDKind, o.shop, 1), o.shop);
  o.now = ServerNowValue(db);
}

// The card must exist; a disabled card opens no bill.
QString UsableCardCode(TDatabase& db, const QString& card) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_STATE, F_UniqueCode FROM T_ExpenseCard WHERE F_CARDID = ?"), {card});
  if (!q.next()) throw EApplyError(QStringLiteral(u"消费卡[%1]不存在").arg(card));
  if (q.value(0).toString() != Usable) throw EApplyError(QStringLiteral(u"消费卡[%1]已禁用,不能消费!").arg(card));
  return TextOf(q.value(1));
}

// The free package vouchers t (issuing i) of card or tag (each bound
// twice, the card first) that cover the goods (bound once) and are valid
// at the time (bound twice), in the shop (bound once after the state).
const QString UsablePackageTicket = QStringLiteral(
    "((? <> '' AND i.F_ExpenseCardID = ?) OR (? <> '' AND i.F_HANDBRANDID = ?)) "
    "AND COALESCE(i.F_STATE, '') IN ('', ?) AND COALESCE(i.F_SHOPID, '') IN ('', ?) AND t.F_STATE = 0 "
    "AND COALESCE(t.F_CONSUMEID, '') = '' "
    "AND EXISTS (SELECT 1 FROM T_TICKETTYPEGOODS g WHERE g.F_TicketTypeID = t.F_TYPE AND g.F_GOODSID = ?) "
    "AND (t.F_STARTDATE IS NULL OR t.F_STARTDATE <= ?) AND (t.F_ENDDATE IS NULL OR t.F_ENDDATE >= ?)");

QVariantList UsablePackageTicketValues(const QString& card, const QString& tag, const QString& shop,
                                       const QString& goods, const QVariant& now) {
  return {card, card, tag, tag, QStringLiteral(u"正常"), NotNullText(shop), NotNullText(goods), now, now};
}

// A voucher as the order takes it: its worth by the rules of
// platform/voucher_money.h and, for a package voucher, its id.
struct TOrderVoucher {
  QString id;
  TVoucherWorth worth;
};

// The package voucher sent, if the card or tag may spend it on the goods.
TOrderVoucher PackageVoucher(TDatabase& db, const TOrder& o, const QString& ticket, const QString& goods) {
  // Without a guest's tag, the card's own hidden tag holds its packages.
  const QString tag = o.tag.isEmpty() ? ScalarText(db,
                                                   QStringLiteral("SELECT F_ID FROM T_HANDBRAND WHERE COALESCE(F_ISHIDE, 0) = 1 "
                                                                  "AND F_SHOWID = ? ORDER BY F_ID"),
                                                   {o.card})
                                      : o.tag;
  QSqlQuery q = db.Exec(
      QStringLiteral("SELECT COALESCE(y.F_FACTORTYPE, t.F_FACTORTYPE, 0), t.F_OLDMONEY, COALESCE(y.F_ISMONEYCANREBATE, 0), "
                     "COALESCE(y.F_CONSUMETYPE, 0) FROM T_TICKET t JOIN T_PACKAGETICKETISSUING i ON "
                     "i.F_ID = t.F_PackageTicketIssuingID LEFT JOIN T_TICKETTYPE y ON y.F_ID = t.F_TYPE "
                     "WHERE t.F_ID = ? AND ") +
          UsablePackageTicket,
      QVariantList{ticket} + UsablePackageTicketValues(o.card, tag, o.shop, goods, o.now));
  if (!q.next()) {
    const QVariant state = db.Scalar(QStringLiteral("SELECT F_STATE FROM T_TICKET WHERE F_ID = ?"), {ticket});
    if (!state.isNull() && state.toInt() != 0) throw EApplyError(QStringLiteral(u"套票[%1]已被使用!").arg(ticket));
    throw EApplyError(QStringLiteral(u"套票[%1]不能用于此消费!").arg(ticket));
  }
  return {ticket, {q.value(0).toInt(), Currency(), MoneyColumn(db, q.value(1)), q.value(2).toInt() == 1, q.value(3).toInt(), true}};
}

// The voucher type chosen for the order, a money-off type the shop may use.
TVoucherWorth TypeVoucher(TDatabase& db, const TOrder& o) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_NAME, F_MONEY, COALESCE(F_FACTORTYPE, 0), COALESCE(F_ISMONEYCANREBATE, 0), "
                                       "COALESCE(F_CONSUMETYPE, 0), COALESCE(F_IsStop, 0), COALESCE(F_ShopID, '') "
                                       "FROM T_TICKETTYPE WHERE F_ID = ?"),
                        {o.ticketType});
  if (!q.next()) throw EApplyError(QStringLiteral(u"消费券类型[%1]不存在!").arg(o.ticketType));
  const QString name = TextOf(q.value(0)).isEmpty() ? o.ticketType : TextOf(q.value(0));
  if (q.value(5).toInt() != 0) throw EApplyError(QStringLiteral(u"消费券类型[%1]已停用!").arg(name));
  const QString typeShop = TextOf(q.value(6)).trimmed();
  if (!typeShop.isEmpty() && typeShop != o.shop)
    throw EApplyError(QStringLiteral(u"消费券类型[%1]不能在本店使用!").arg(name));
  if (q.value(2).toInt() != 0) throw EApplyError(QStringLiteral(u"消费券类型[%1]是折扣券,不能抵扣消费金额!").arg(name));
  return {0, Currency(), MoneyColumn(db, q.value(1)), q.value(3).toInt() == 1, q.value(4).toInt(), true};
}

// Writes the reception and its lines. A line's deduction is the server's:
// a binding's first package voucher, or a voucher of the chosen type,
// counts as a voucher bound to the line does at the checkout; a quick
// sale's package vouchers pay one unit each, up to the price, one per unit
// sold. The sum the workstation sent must leave that deduction. A return
// takes no voucher and lies between its sum and 0, so it never pays back
// more than it returns. As at the cashier, a line keeps its whole sum in
// F_GATHERINGSUM and the deduction in F_TICKETMONEY: the card pays the
// difference. The chosen type's voucher is written, used on the line.
void BookOrder(TDatabase& db, const TOrder& o) {
  const QString code = UsableCardCode(db, o.card);
  db.Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_HANDBRANDID, F_DATETIME, F_USERID, F_ExpenseCardID, "
                         "F_ExpenseCardCode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
          {o.receiveID, NotNullText(o.shop), o.tag.isEmpty() ? QVariant() : QVariant(o.tag), o.now, NotNullText(o.user),
           o.card, NotNullText(code)});
  const int oddment =
      ScalarText(db, QStringLiteral("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = 'PriceOddmentType'")).trimmed().toInt();
  const auto money = [&](Currency c) { return db.ToDb(Variant(c), TColumnKind::Money); };
  int nextTicket = 0;
  bool typeUsed = false;
  for (size_t i = 0; i < o.lines.size(); ++i) {
    const TOrderLine& line = o.lines[i];
    if (line.goods.isEmpty()) throw EApplyError(QStringLiteral(u"消费项目不能为空!"));
    if (db.Scalar(QStringLiteral("SELECT 1 FROM T_GOODS WHERE F_ID = ?"), {line.goods}).isNull())
      throw EApplyError(QStringLiteral(u"消费项目[%1]不存在!").arg(line.goods));
    const Currency whole = line.price * line.amount;
    const QString lineID = o.lineIDs[int(i)];
    Currency deduction;
    // What each voucher of the line pays: (package voucher id, money).
    std::vector<std::pair<QString, Currency>> pays;
    if (whole > Currency()) {
      if (o.voucherPerUnit) {
        for (int unit = 0; unit < std::max(line.amount, 1) && nextTicket < o.tickets.size(); ++unit) {
          const TOrderVoucher v = PackageVoucher(db, o, o.tickets[nextTicket++], line.goods);
          const Currency value = std::min(v.worth.FaceValue, line.price);
          pays.push_back({v.id, value});
          deduction += value;
        }
        deduction = std::min(deduction, whole);
      } else if (nextTicket < o.tickets.size()) {
        const TOrderVoucher v = PackageVoucher(db, o, o.tickets[nextTicket++], line.goods);
        deduction = LineTicketMoney({v.worth}, {}, {}, Currency(100), whole, oddment);
        pays.push_back({v.id, deduction});
      }
      // The chosen type pays the first line no package voucher pays (a
      // return leaves the type alone).
      if (pays.empty() && !o.typeTicketID.isEmpty() && !typeUsed) {
        const TVoucherWorth typeVoucher = TypeVoucher(db, o);
        deduction = LineTicketMoney({typeVoucher}, {}, {}, Currency(100), whole, oddment);
        typeUsed = true;
        db.Exec(QStringLiteral("INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_FACTORTYPE, F_STATE, F_STARTDATE, "
                               "F_ENDDATE, F_SENDUSER, F_SENDDATE, F_SENDSHOPID, F_CHECKOUTSHOPID, F_CHECKOUTTIME, "
                               "F_RECEIVEID, F_CONSUMEID, F_REMARK) VALUES (?, ?, ?, ?, 0, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {o.typeTicketID, o.ticketType, money(deduction), money(typeVoucher.FaceValue), o.now, o.now,
                 NotNullText(o.user), o.now, NotNullText(o.shop), NotNullText(o.shop), o.now, o.receiveID, lineID,
                 o.voucherPerUnit ? QStringLiteral(u"快速消费录入抵金劵") : QStringLiteral(u"手牌绑定录入抵金劵")});
      }
      if (line.sum != whole - deduction) throw EApplyError(QStringLiteral(u"消费金额不正确!"));
    } else {
      deduction = whole - line.sum;
      if (line.sum < whole || line.sum > Currency()) throw EApplyError(QStringLiteral(u"消费金额不正确!"));
    }
    for (const auto& [ticket, paid] : pays) {
      QSqlQuery u = db.Exec(
          QStringLiteral("UPDATE T_TICKET SET F_STATE = 1, F_MONEY = ?, F_CONSUMEID = ?, F_RECEIVEID = ?, "
                         "F_CHECKOUTSHOPID = ?, F_CHECKOUTTIME = ? WHERE F_ID = ? AND F_STATE = 0 "
                         "AND COALESCE(F_CONSUMEID, '') = '' AND COALESCE(F_PackageTicketIssuingID, '') <> ''"),
          {money(paid), lineID, o.receiveID, NotNullText(o.shop), o.now, ticket});
      if (u.numRowsAffected() < 1) throw EApplyError(QStringLiteral(u"套票[%1]已被使用!").arg(ticket));
    }
    db.Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ENTERDATETIME, F_OLDPRICE, F_PRICE, "
                           "F_AMOUNT, F_OLDSUM, F_RECEIVABLESUM, F_GATHERINGSUM, F_TICKETMONEY, F_USERID, "
                           "F_ExpenseCardID, F_ExpenseCardCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {lineID, o.receiveID, line.goods, o.now, money(line.price), money(line.price), line.amount, money(whole),
             money(whole), money(whole), money(deduction), NotNullText(o.user), o.card, NotNullText(code)});
  }
}

TOrder OrderOf(const QString& card, const Variant& aConsumption, const Variant& aUserInfo, const Variant& aTicket) {
  TOrder o;
  o.card = card.trimmed();
  if (o.card.isEmpty()) throw EApplyError(QStringLiteral(u"消费卡不能为空!"));
  UserInfoShopAndUser(aUserInfo, o.shop, o.user);
  if (!aUserInfo.isEmptyOrNull()) o.ticketType = FirstText(TDataPacket::Parse(aUserInfo.toBytes()), "F_TicketTypeID");
  o.lines = OrderLines(aConsumption);
  o.tickets = TicketIDs(aTicket);
  return o;
}

struct TTag {
  QString id, show, card;
  bool hidden = false;
};

// The hand tag by its id; EApplyError when there is none.
TTag TagOf(TDatabase& db, const QString& id) {
  QSqlQuery q = db.Exec(
      QStringLiteral("SELECT F_ID, F_SHOWID, F_BindExpenseCardID, COALESCE(F_ISHIDE, 0) FROM T_HANDBRAND WHERE F_ID = ?"),
      {id});
  if (!q.next()) throw EApplyError(QStringLiteral(u"手牌不存在!"));
  return {TextOf(q.value(0)), TextOf(q.value(1)), TextOf(q.value(2)).trimmed(), q.value(3).toInt() == 1};
}

QStringList OpenBillsOfTag(TDatabase& db, const QString& tag) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT r.F_ID FROM T_RECEIVE r WHERE r.F_HANDBRANDID = ? AND ") +
                            QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(" ORDER BY r.F_ID"),
                        {tag});
  QStringList ids;
  while (q.next()) ids << q.value(0).toString();
  return ids;
}

}  // namespace

// The free package vouchers of a hand tag, or of the card behind it (the
// card whose hidden tag it is, or the card it is bound to), that cover the
// item and are valid now, the earliest-ending first.
Variant srv::TExpenseCardCheckoutRule::GetPackageTicketByCardId(const QString& pvShopId,
                                                                const QString& pvHandBeandId,
                                                                const QString& pvGoodsId) {
  const QString tag = pvHandBeandId.trimmed();
  QString card;
  {
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT CASE WHEN COALESCE(F_ISHIDE, 0) = 1 THEN F_SHOWID ELSE "
                                           "F_BindExpenseCardID END FROM T_HANDBRAND WHERE F_ID = ?"),
                            {NotNullText(tag)});
    if (q.next()) card = TextOf(q.value(0)).trimmed();
  }
  const QVariant now = ServerNowValue(Db());
  std::vector<Variant> values;
  for (const QVariant& v : UsablePackageTicketValues(card, tag, pvShopId.trimmed(), pvGoodsId.trimmed(), now))
    values.push_back(Variant::fromQVariant(v));
  return Packets().Query(
      QStringLiteral("SELECT t.* FROM T_TICKET t JOIN T_PACKAGETICKETISSUING i ON i.F_ID = t.F_PackageTicketIssuingID "
                     "WHERE ") +
          UsablePackageTicket +
          QStringLiteral(" ORDER BY CASE WHEN t.F_ENDDATE IS NULL THEN 1 ELSE 0 END, t.F_ENDDATE, t.F_ID"),
      values,
      {QStringLiteral("T_TICKET")});
}

// Reads its packets; writes the rows itself.
const TDeltaTables ExpenseCardRuleHandTagDeltaTables(
    {u"TExpenseCardRule.BillingByHandBrandId", u"TExpenseCardRule.SaveDirectOrderByExpenseCard",
     u"TExpenseCardRule.CheckOutByHandBrandId"},
    {});

// A bill opened on a guest's hand tag with the lines sent, on the card,
// and the tag bound to the card; oMessage is the bill's number.
void srv::TExpenseCardCheckoutRule::BillingByHandBrandId(const QString& aBindExpenseCardID,
                                                         const QString& aHandBrandId,
                                                         const Variant& aConsumption,
                                                         const Variant& aUserInfo, const Variant& aTicket,
                                                         int& oErrorCount, QString& oMessage) {
  TOrder order;
  TSaveSteps steps;
  steps.before = [&] {
    order = OrderOf(aBindExpenseCardID, aConsumption, aUserInfo, aTicket);
    order.user = ActingOperator(order.user);
    order.tag = aHandBrandId.trimmed();
    if (order.tickets.size() > 1) order.tickets = order.tickets.mid(0, 1);
    ReserveOrder(Db(), order);
  };
  steps.statements = [&] {
    const TTag tag = TagOf(Db(), order.tag);
    if (tag.hidden) throw EApplyError(QStringLiteral(u"手牌[%1]不是浴场手牌!").arg(tag.show));
    if (!tag.card.isEmpty())
      throw EApplyError(QStringLiteral(u"手牌已经和消费卡[%1]绑定,\r不能重复绑定").arg(tag.card));
    if (!OpenBillsOfTag(Db(), tag.id).isEmpty()) throw EApplyError(QStringLiteral(u"手牌[%1]已开单!").arg(tag.show));
    BookOrder(Db(), order);
    Db().Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_BindExpenseCardID = ?, F_BindDateTime = ?, F_STATE = ? WHERE F_ID = ?"),
              {order.card, order.now, QStringLiteral(u"占用"), tag.id});
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
  if (oErrorCount == 0) oMessage = order.receiveID;
}

// The open bills of a bound hand tag checked out from its card (from the
// master within a sub card's limits), and the tag released.
void srv::TExpenseCardCheckoutRule::CheckOutByHandBrandId(const QString& aHandBrandId,
                                                          const Variant& aUserInfo, int& oErrorCount,
                                                          QString& oMessage) {
  TCardCheckoutBooking booking;
  booking.workOutVouchers = true;
  const QString tagID = aHandBrandId.trimmed();
  TSaveSteps steps;
  steps.before = [&] {
    UserInfoShopAndUser(aUserInfo, booking.shop, booking.user);
    booking.user = ActingOperator(booking.user);
    booking.checkoutID = AutoID::KeyText(AutoID::ReserveBlock(Db(), CardCheckoutIDKind, booking.shop, 1), booking.shop);
    booking.now = ServerNowValue(Db());
  };
  steps.statements = [&] {
    const TTag tag = TagOf(Db(), tagID);
    if (tag.hidden || tag.card.isEmpty()) throw EApplyError(QStringLiteral(u"手牌未和任何消费卡绑定,不需要解绑"));
    booking.receiveIDs = OpenBillsOfTag(Db(), tag.id);
    if (!booking.receiveIDs.isEmpty()) BookCardCheckout(*this, Db(), booking);
    Db().Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_BindExpenseCardID = NULL, F_BindDateTime = NULL, F_STATE = ? WHERE F_ID = ?"),
              {QStringLiteral(u"空闲"), tag.id});
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
  if (oErrorCount == 0 && !booking.receiveIDs.isEmpty()) oMessage = booking.checkoutID;
}

// The binding and the open bills of a bound tag move to a free guest tag;
// the answer is the new tag's row.
Variant srv::TExpenseCardCheckoutRule::ChangeHandBrand(const QString& pvOldHandBrandId,
                                                       const QString& pvNewHandBrandId, int& oErrorCount,
                                                       QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    const TTag from = TagOf(Db(), pvOldHandBrandId.trimmed()), to = TagOf(Db(), pvNewHandBrandId.trimmed());
    if (from.hidden) throw EApplyError(QStringLiteral(u"原手牌是非法浴场手牌, 不能换手牌操作"));
    if (from.card.isEmpty()) throw EApplyError(QStringLiteral(u"原手牌未绑定, 不能换手牌操作"));
    if (to.hidden) throw EApplyError(QStringLiteral(u"新手牌非法浴场手牌, 不能换手牌操作"));
    if (!to.card.isEmpty()) throw EApplyError(QStringLiteral(u"新手牌未解绑, 不能换手牌操作"));
    if (from.id == to.id || !OpenBillsOfTag(Db(), to.id).isEmpty())
      throw EApplyError(QStringLiteral(u"手牌[%1]已开单!").arg(to.show));
    Db().Exec(QStringLiteral("UPDATE T_RECEIVE SET F_HANDBRANDID = ? WHERE F_HANDBRANDID = ? AND ") +
                  QString::fromUtf16(WEXO_OPEN_BILL).replace(QStringLiteral("r."), QString()),
              {to.id, from.id});
    // The moved binding keeps its time.
    Db().Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_BindExpenseCardID = ?, F_BindDateTime = COALESCE((SELECT b.F_BindDateTime "
                             "FROM T_HANDBRAND b WHERE b.F_ID = ?), ?), F_STATE = ? WHERE F_ID = ?"),
              {from.card, from.id, ServerNowValue(Db()), QStringLiteral(u"占用"), to.id});
    Db().Exec(QStringLiteral("UPDATE T_HANDBRAND SET F_BindExpenseCardID = NULL, F_BindDateTime = NULL, F_STATE = ? WHERE F_ID = ?"),
              {QStringLiteral(u"空闲"), from.id});
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
  if (oErrorCount != 0) return Variant::Null();
  return Packets().Query(QStringLiteral("SELECT * FROM T_HANDBRAND WHERE F_ID = ?"),
                         {Variant(NotNullText(pvNewHandBrandId.trimmed()))}, {QStringLiteral("T_HANDBRAND")});
}

// An order billed and paid from the card at once: reception, lines,
// package vouchers, the checkout and the card's debit; a disabled card or
// a balance that does not cover it refuses the whole. oMessage is the
// checkout number.
void srv::TExpenseCardCheckoutRule::SaveDirectOrderByExpenseCard(const QString& aCardID,
                                                                 const Variant& aConsumption,
                                                                 const Variant& aUserInfo,
                                                                 const Variant& aTicket, int& oErrorCount,
                                                                 QString& oMessage) {
  TOrder order;
  TCardCheckoutBooking booking;
  TSaveSteps steps;
  steps.before = [&] {
    order = OrderOf(aCardID, aConsumption, aUserInfo, aTicket);
    order.user = ActingOperator(order.user);
    order.voucherPerUnit = true;
    // F_HANDBRANDID names a guest's tag, or the card itself when swiped.
    if (!aUserInfo.isEmptyOrNull()) {
      const QString tag = FirstText(TDataPacket::Parse(aUserInfo.toBytes()), "F_HANDBRANDID");
      if (tag != order.card) order.tag = tag;
    }
    ReserveOrder(Db(), order);
    booking.shop = order.shop;
    booking.user = order.user;
    booking.now = order.now;
    booking.receiveIDs = {order.receiveID};
    booking.checkoutID = AutoID::KeyText(AutoID::ReserveBlock(Db(), CardCheckoutIDKind, booking.shop, 1), booking.shop);
  };
  steps.statements = [&] {
    if (!order.tag.isEmpty()) {
      const TTag tag = TagOf(Db(), order.tag);
      const QString behind = tag.hidden ? tag.show : tag.card;
      if (behind != order.card) throw EApplyError(QStringLiteral(u"手牌未绑定消费卡,不能进行消费操作"));
      if (tag.hidden) order.tag.clear();
    }
    BookOrder(Db(), order);
    BookCardCheckout(*this, Db(), booking);
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
  if (oErrorCount == 0) oMessage = booking.checkoutID;
}
