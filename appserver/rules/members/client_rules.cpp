// The member rules (TClientRule): member rows with their card types, the
// counted-use items, birthdays, cabinets and points, the card payment's
// member search and daily use count, a card type's discount pushed into its
// members.
#include <QDateTime>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/foundation/cabinet_rows.h"
#include "appserver/rules/members/birthday_rows.h"
#include "appserver/rules/members/member_search.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "srv/members/client_rule.h"

namespace {

const QString MemberSearchSelect = QStringLiteral(
    "SELECT c.F_ID, c.F_NAME, c.F_SEX, c.F_MOVETEL, c.F_TELEPHONE, c.F_ADDRESS, c.F_STATE, c.F_SHOPID, c.F_NAMEABC, "
    "c.F_CARDTYPEID, t.F_NAME AS F_CardTypeName, c.F_CANCOSTMONEY, c.F_PRESENTMONEY FROM T_CLIENT c "
    "LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID ");

Variant CardTimeParam(const QString& text) {
  const QDateTime d = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return d.isValid() ? Variant(TDateTime::fromQDateTime(d)) : Variant(text);
}

// "%text%" for LIKE with the wildcards of the text taken literally.
QString ContainsPattern(const QString& aText) {
  QString t = aText;
  t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + t + u'%';
}

// The member fields a card type's discount may be pushed into.
const QStringList PushableRebates = {QStringLiteral("F_SERVEREBATE"),  QStringLiteral("F_SERVEREBATE1"),
                                     QStringLiteral("F_SERVEREBATE2"), QStringLiteral("F_SERVEREBATE3"),
                                     QStringLiteral("F_GOODSREBATE"),  QStringLiteral("F_GOODSREBATE1")};

}  // namespace

// The member row with what the bill's pricing reads of its card type (member
// prices by pay type, the goods classes the card may pay) and the two
// checkout flags the cashier sets while a bill is paid, 0 until then.
Variant srv::TClientRule::GetByID(const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT c.*, t.F_NAME AS F_CardTypeName, t.F_ISVIPPRICE AS F_IsVIPPrice, t.F_ISVIPPRICEBYNOCASH AS F_ISVIPPRICEBYNOCASH, "
                     "t.F_CANGOODSTYPE AS F_CardTypeCANGOODSTYPE, 0 AS F_IsGrantCheckOutNoRebate, "
                     "0 AS F_IsGrantCheckOutClientPrice FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                     "WHERE c.F_ID = ?"),
      {Variant(NotNullText(aID))}, {QStringLiteral("T_CLIENT")});
}

Variant srv::TClientRule::GetVMemberByTimeByID(const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT m.*, g.F_NAME AS F_GOODSNAME FROM T_MEMBERBYTIME m LEFT JOIN T_GOODS g ON g.F_ID = m.F_GOODSID "
                     "WHERE m.F_MEMBERID = ? ORDER BY m.F_GOODSID, m.F_ID"),
      {Variant(NotNullText(aID))}, {QStringLiteral("T_MEMBERBYTIME")});
}

// The counted-use items of the listed owners with their goods names.
Variant srv::TClientRule::GetMemberByTimeByIDs(const QString& aIDs) {
  const QStringList ids = UnquotedList(aIDs);
  std::vector<Variant> params;
  const QString in = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("m.F_MEMBERID"), ids, params);
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_MEMBERBYTIME");
  return Packets().Query(QStringLiteral("SELECT m.*, g.F_NAME AS F_GoodsName FROM T_MEMBERBYTIME m LEFT JOIN T_GOODS g "
                                        "ON g.F_ID = m.F_GOODSID WHERE ") +
                             in + QStringLiteral(" ORDER BY m.F_MEMBERID, m.F_GOODSID, m.F_ID"),
                         params, o);
}

// The members of the shops (a plain id or a quoted list; every shop when
// empty) whose birthday, or lunar birthday, falls in the month-day windows
// ("MMDD"; a window may run over the new year).
Variant srv::TClientRule::GetVBirthDayAwoke(const QString& aStartMmDd, const QString& aEndMmDd,
                                            const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                            const QString& aShopID) {
  const QString start = NotNullText(aStartMmDd).trimmed(), end = NotNullText(aEndMmDd).trimmed();
  const QString lunarStart = NotNullText(aLunaryStartMmDd).trimmed(), lunarEnd = NotNullText(aLunaryEndMmDd).trimmed();
  QSqlQuery rows = PlainRows(Packets(), QStringLiteral("SELECT F_ID, F_BORNDATE, F_LUNARYBORNDATE FROM T_CLIENT WHERE {shop:F_SHOPID}"),
                             NotNullText(aShopID));
  const QStringList ids = BirthdayIds(Db(), rows, start, end, lunarStart, lunarEnd);
  std::vector<Variant> params;
  const QString members = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("F_ID"), ids, params);
  return Packets().Query(QStringLiteral("SELECT T_CLIENT.*, %1 FROM T_CLIENT WHERE %2 ORDER BY F_ID")
                             .arg(ClientWorkerNameColumn(), members),
                         params, {QStringLiteral("T_CLIENT")});
}

// The number of such members.
int srv::TClientRule::GetVBirthDayAwokeCount(const QString& aStartMmDd, const QString& aEndMmDd,
                                            const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                            const QString& aShopID) {
  QSqlQuery rows = PlainRows(Packets(), QStringLiteral("SELECT F_ID, F_BORNDATE, F_LUNARYBORNDATE FROM T_CLIENT WHERE {shop:F_SHOPID}"),
                             NotNullText(aShopID));
  return int(BirthdayIds(Db(), rows, NotNullText(aStartMmDd).trimmed(), NotNullText(aEndMmDd).trimmed(),
                         NotNullText(aLunaryStartMmDd).trimmed(), NotNullText(aLunaryEndMmDd).trimmed())
                 .size());
}

// The reminder's count: the members of cards in use.
int srv::TClientRule::GetAWokeVBirthDayAwokeCount(const QString& aStartMmDd, const QString& aEndMmDd,
                                                 const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                                 const QString& aShopID) {
  QSqlQuery rows = PlainRows(Packets(),
                             QStringLiteral("SELECT F_ID, F_BORNDATE, F_LUNARYBORNDATE FROM T_CLIENT WHERE {shop:F_SHOPID} "
                                            "AND (F_STATE IS NULL OR F_STATE = '正常')"),
                             NotNullText(aShopID));
  return int(BirthdayIds(Db(), rows, NotNullText(aStartMmDd).trimmed(), NotNullText(aEndMmDd).trimmed(),
                         NotNullText(aLunaryStartMmDd).trimmed(), NotNullText(aLunaryEndMmDd).trimmed())
                 .size());
}

Variant srv::TClientRule::GetCancostmoneyByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT F_ID, F_NAME, F_MOVETEL, F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = ?"),
                         {Variant(NotNullText(aID))});
}

Variant srv::TClientRule::GetAllCabinetByShopId(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_CABINET WHERE {shop:F_SHOPID} ORDER BY F_SHOPID, F_ID",
                   u"T_CABINET", aShopId);
}

void srv::TClientRule::SaveCabinet(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  const TApplyResult r = Cabinets::Save(Packets(), aDelta);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

bool srv::TClientRule::DeleteCabinetByID(const QString& aID, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] { Cabinets::Delete(Db(), aID); };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// The introducer's share of a checkout's points: only the share a saved
// checkout records for the introducer, once per checkout (the latest one
// not yet credited), recorded in T_INTRODUCERINTEGRAL with the points.
bool srv::TClientRule::AddIntegral(const QString& aClientID, Currency aIntegral, QString& oMessage) {
  oMessage.clear();
  TDatabase& db = Db();
  const QString member = NotNullText(aClientID).trimmed();
  TWriteTransaction tx(db);
  QString checkout;
  {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT c.F_ID, c.F_INTRODUCERINTEGRAL FROM T_CHECKOUT c WHERE c.F_INTRODUCERID = ? "
                                         "AND NOT EXISTS (SELECT 1 FROM T_INTRODUCERINTEGRAL i WHERE i.F_CHECKOUTID = c.F_ID) "
                                         "ORDER BY c.F_ID DESC"),
                          {member});
    while (checkout.isEmpty() && q.next()) {
      const QVariant v = q.value(1);
      const Currency share = v.isNull() ? Currency() : db.FromDb(v, TColumnKind::Money).toCurrency(true);
      if (!aIntegral.isZero() && share == aIntegral) checkout = q.value(0).toString();
    }
  }
  if (checkout.isEmpty()) {
    oMessage = QStringLiteral(u"没有推荐人[%1]应得%2积分的结账单!").arg(member, aIntegral.toString());
    return false;
  }
  QSqlQuery q = db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTEGRAL = COALESCE(F_INTEGRAL, 0) + ? WHERE F_ID = ?"),
                        {db.ToDb(Variant(aIntegral), TColumnKind::Money), member});
  if (q.numRowsAffected() < 1) {
    oMessage = QStringLiteral(u"会员[%1]不存在!").arg(member);
    return false;
  }
  db.Exec(QStringLiteral("INSERT INTO T_INTRODUCERINTEGRAL (F_CHECKOUTID, F_CLIENTID, F_INTEGRAL, F_DATETIME) VALUES (?, ?, ?, ?)"),
          {checkout, member, db.ToDb(Variant(aIntegral), TColumnKind::Money), ServerNowValue(db)});
  tx.Commit();
  return true;
}

// One discount of a type into its members of the ";"-separated shops, the
// shops bound as values; the count of members changed in oMessage.
bool srv::TClientRule::ModifyClientRebateByCardTypeAndRebateFieldName(const QString& CardType,
                                                                       const QString& RebateFieldName,
                                                                       Currency NewRebate, const QString& ShopID,
                                                                       QString& oMessage) {
  const QString field = NotNullText(RebateFieldName).trimmed().toUpper();
  if (!PushableRebates.contains(field)) {
    oMessage = QStringLiteral(u"不能同步的折扣字段[%1]!").arg(RebateFieldName);
    return false;
  }
  QVariantList values{Db().ToDb(Variant(NewRebate), TColumnKind::Money), NotNullText(CardType).trimmed()};
  QStringList marks;
  for (const QString& shop : NotNullText(ShopID).split(u';', Qt::SkipEmptyParts)) {
    if (shop.trimmed().isEmpty()) continue;
    values << shop.trimmed();
    marks << QStringLiteral("?");
  }
  if (marks.isEmpty()) {
    oMessage = QStringLiteral(u"请选择要同步的店!");
    return false;
  }
  int changed = 0;
  TSaveSteps steps;
  steps.statements = [&] {
    changed = Db().Exec(QStringLiteral("UPDATE T_CLIENT SET %1 = ? WHERE F_CARDTYPEID = ? AND F_SHOPID IN (%2)")
                            .arg(field, marks.join(u',')),
                        values)
                  .numRowsAffected();
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.errorCount == 0 ? QStringLiteral(u"同步成功,共更新%1个会员的折扣!").arg(changed) : r.message;
  return r.errorCount == 0;
}

// Points: one member's (by card number) or everyone's, one statement.
bool srv::TClientRule::UpdateIntegralByID(const QString& aID, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    if (Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTEGRAL = 0 WHERE F_ID = ?"), {NotNullText(aID)})
            .numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"会员[%1]不存在!").arg(aID));
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

bool srv::TClientRule::UpdateAllIntegral(QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] { Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTEGRAL = 0"), {}); };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// The members whose name (its case ignored on both databases), telephone,
// mobile or spell code holds the text, the given shop's first. The text is
// bound, never part of the statement; the search indexes narrow the members
// read, the conditions decide.
Variant srv::TClientRule::GetByNameByPhoneByMoveTelByNameABCOrderByShopId(const QString& aValue,
                                                                         const QString& aShopId) {
  const QString text = NotNullText(aValue).trimmed();
  if (text.isEmpty()) return Packets().Query(MemberSearchSelect + QStringLiteral("WHERE 1 = 0"));
  const Variant like(ContainsPattern(text));
  const Variant upper(ContainsPattern(text.toUpper()));
  std::vector<Variant> params{like, like, like, upper};
  const MemberSearch::TNarrowing narrow = MemberSearch::Candidates(Db(), {text, text.toUpper()});
  params.insert(params.end(), narrow.params.begin(), narrow.params.end());
  params.emplace_back(NotNullText(aShopId));
  return Packets().Query(
      MemberSearchSelect +
          QStringLiteral("WHERE (UPPER(c.F_NAME) LIKE UPPER(?) ESCAPE '\\' OR c.F_TELEPHONE LIKE ? ESCAPE '\\' "
                         "OR c.F_MOVETEL LIKE ? ESCAPE '\\' OR UPPER(c.F_NAMEABC) LIKE ? ESCAPE '\\') ") +
          (narrow.condition.isEmpty() ? QString() : QStringLiteral("AND ") + narrow.condition + u' ') +
          QStringLiteral("ORDER BY CASE WHEN c.F_SHOPID = ? THEN 0 ELSE 1 END, c.F_SHOPID, c.F_ID"),
      params);
}

// The member's counted-use items, as the card windows change them.
Variant srv::TClientRule::GetMemberByTimeByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_MEMBERBYTIME WHERE F_MEMBERID = ? ORDER BY F_GOODSID, F_ID"),
                         {Variant(NotNullText(aID))}, {QStringLiteral("T_MEMBERBYTIME")});
}

// Uses of the card in the period: its checkouts.
int srv::TClientRule::GetClientUseCountByCurDay(const QString& aClientID, const QString& aStartDate,
                                               const QString& aEndDate) {
  const QVariantList bound = {NotNullText(aClientID), Db().ToDb(CardTimeParam(aStartDate), TColumnKind::DateTime),
                               Db().ToDb(CardTimeParam(aEndDate), TColumnKind::DateTime)};
  return Db()
      .Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_CLIENTID = ? AND F_DATETIME >= ? AND F_DATETIME <= ?"),
              bound)
      .toInt();
}

// The member's recharges: how many and their sums.
Variant srv::TClientRule::GetVSupplementCount(const QString& aClientID) {
  return Packets().Query(QStringLiteral("SELECT c.F_ID AS F_CLIENTID, c.F_NAME, COUNT(s.F_ID) AS F_COUNT, "
                                        "COALESCE(SUM(s.F_MONEY), 0) AS F_MONEY, "
                                        "COALESCE(SUM(s.F_CANCOSTMONEY), 0) AS F_CANCOSTMONEY FROM T_CLIENT c "
                                        "LEFT JOIN T_SUPPLEMENT s ON s.F_CLIENTID = c.F_ID WHERE c.F_ID = ? "
                                        "GROUP BY c.F_ID, c.F_NAME"),
                         {Variant(aClientID)});
}
