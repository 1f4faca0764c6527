// The recharge journal: the recharges of a period with one row per payment,
// their timed items, and what a reversal reads of one recharge (its
// payments and shares).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/reports/pay_type_change.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/supplement_rule.h"

using namespace report_rows;

namespace {

// The recharges of the period in the listed shops (all shops for none).
QString PeriodWhere(TDatabase& db, const QString& aStart, const QString& aEnd, const QString& aShopID,
                    QVariantList& aValues) {
  // Both bounds belong to the period, since the condition compares with >= and <=. Its columns go
  // through the alias s, so the FROM of a caller must name the recharge table "T_SUPPLEMENT s", as
  // the two journal reads below do.
  const TPeriod p = PeriodOf(NotNullText(aStart), NotNullText(aEnd), QString(), QString());
  // Values are bound by position. The two times go in first because their placeholders come first
  // in the text; InIds then gets the same list for the shop condition that ends it. A new
  // condition must keep text and values in the same order.
  aValues << DbTime(db, p.start) << DbTime(db, p.end);
  return QStringLiteral("s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ") +
         InIds(QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopID)), aValues);
}

}  // namespace

// One row per recharge and payment (a recharge without payment rows once),
// the rows of one recharge adjacent.
Variant srv::TSupplementRule::GetVPaymentByDate(const QString& aStartDate, const QString& aEndDate,
                                                const QString& aShopID) {
  // F_MONEYSUM is the whole recharge and repeats on each of its rows, while F_MONEY is the one
  // payment. A recharge of 300 paid as 200 and 100 gives two rows, both with F_MONEYSUM 300, with
  // F_MONEY 200 and 100, so adding up F_MONEYSUM over the rows would give 600. The worker's name
  // is a subquery with MIN because it must yield one value even if several T_WORKER rows share an
  // F_ARCHIVESID; a join would then double the payment rows.
  static const std::vector<TColumn> columns = {
      {"F_SUPPLEMENTID", 'T', 30, "s.F_ID"},
      {"F_CLIENTID", 'T', 20, "s.F_CLIENTID"},
      {"F_NAME", 'T', 50, "c.F_NAME"},
      {"F_DATETIME", 'D', 0, "s.F_DATETIME"},
      {"F_MONEYSUM", 'M', 0, "s.F_MONEY"},
      {"F_CANCOSTMONEY", 'M', 0, "s.F_CANCOSTMONEY"},
      {"F_USERID", 'T', 20, "s.F_USERID"},
      {"F_SHOPID", 'T', 10, "s.F_SHOPID"},
      {"F_WORKERID", 'T', 20, "s.F_WORKERID"},
      {"F_WORKERNAME", 'T', 20, "(SELECT MIN(w.F_NAME) FROM T_WORKER w WHERE w.F_ARCHIVESID = s.F_WORKERID)"},
      {"F_CARDTYPEID", 'T', 10, "s.F_CARDTYPEID"},
      {"F_CARDTYPENAME", 'T', 20, "ct.F_NAME"},
      {"F_REMARK", 'T', 250, "s.F_REMARK"},
      {"F_DEDUCT", 'M', 0, "s.F_DEDUCT"},
      {"F_TRANSMITGROUP", 'T', 20, "NULL"},
      {"F_TYPE", 'T', 50, "s.F_TYPE"},
      {"F_SUPPLEMENTTYPE", 'T', 20, "s.F_SUPPLEMENTTYPE"},
      {"F_CLIENTCANCOSTMONEY", 'M', 0, "s.F_CLIENTCANCOSTMONEY"},
      {"F_WORKERDEDUCT", 'T', 200, "s.F_WORKERDEDUCT"},
      {"F_FACTMONEY", 'M', 0, "s.F_FACTMONEY"},
      {"F_CREDITMONEY", 'M', 0, "s.F_CREDITMONEY"},
      {"F_CLIENTSHOPID", 'T', 10, "c.F_SHOPID"},
      {"F_CARDMONEY", 'M', 0, "s.F_CARDMONEY"},
      {"F_CARDCANCOSTMONEY", 'M', 0, "s.F_CARDCANCOSTMONEY"},
      {"F_UNSUPPLEMENTIID", 'T', 30, "s.F_UNSUPPLEMENTID"},
      {"F_INTEGRAL", 'M', 0, "s.F_INTEGRAL"},
      {"F_PAYMENTTYPE", 'T', 50, "p.F_TYPE"},
      {"F_MONEY", 'M', 0, "p.F_Money"},
      {"F_TRADENO", 'T', 50, "s.F_TRADENO"},
      {"F_MOVETEL", 'T', 50, "c.F_MOVETEL"},
      {"F_PRESENTMONEY", 'M', 0, "s.F_PRESENTMONEY"},
  };
  QVariantList values;
  const QString where = PeriodWhere(Db(), aStartDate, aEndDate, aShopID, values);
  // The left joins keep a recharge whose payments, member or card type are not found, with nulls
  // in those columns. Sorting by s.F_ID after the time keeps two recharges of the same moment from
  // mixing their payment rows.
  return ReadRows(Db(), columns,
                  QStringLiteral("FROM T_SUPPLEMENT s LEFT JOIN T_SUPPLEMENTPAYMENT p ON p.F_SupplementID = s.F_ID "
                                 "LEFT JOIN T_CLIENT c ON c.F_ID = s.F_CLIENTID "
                                 "LEFT JOIN T_CARDTYPE ct ON ct.F_ID = s.F_CARDTYPEID WHERE ") +
                      where + QStringLiteral(" ORDER BY s.F_DATETIME, s.F_ID, p.F_ID"),
                  values);
}

// The period and the shops are tested on the recharge, not on the timed item, hence the inner join
// to T_SUPPLEMENT. An item whose goods row is gone still appears, with a null F_GOODSNAME.
Variant srv::TSupplementRule::GetVSupplementByTimeByDate(const QString& aStartDate, const QString& aEndDate,
                                                         const QString& aShopID) {
  static const std::vector<TColumn> columns = {
      {"F_GOODSID", 'T', 30, "t.F_GOODSID"},     {"F_GOODSNAME", 'T', 100, "g.F_NAME"},
      {"F_PRICE", 'M', 0, "t.F_PRICE"},          {"F_AMOUNT", 'M', 0, "t.F_AMOUNT"},
      {"F_REMARK", 'T', 250, "t.F_REMARK"},      {"F_TRANSMITGROUP", 'T', 20, "NULL"},
      {"F_ID", 'T', 30, "t.F_ID"},               {"F_SUPPLEMENTID", 'T', 30, "t.F_SUPPLEMENTID"},
  };
  QVariantList values;
  const QString where = PeriodWhere(Db(), aStartDate, aEndDate, aShopID, values);
  return ReadRows(Db(), columns,
                  QStringLiteral("FROM T_SUPPLEMENTBYTIME t JOIN T_SUPPLEMENT s ON s.F_ID = t.F_SUPPLEMENTID "
                                 "LEFT JOIN T_GOODS g ON g.F_ID = t.F_GOODSID WHERE ") +
                      where + QStringLiteral(" ORDER BY t.F_SUPPLEMENTID, t.F_ID"),
                  values);
}

// The aliases give the two columns the names they have in GetVPaymentByDate. A recharge without
// payment rows gives no row here, whereas the journal still lists it once.
Variant srv::TSupplementRule::GetVPaymentByAutoID(const QString& aAutoID) {
  return Packets().Query(QStringLiteral("SELECT F_TYPE AS F_PAYMENTTYPE, F_Money AS F_MONEY FROM T_SUPPLEMENTPAYMENT "
                                        "WHERE F_SupplementID = ? ORDER BY F_ID"),
                         {Variant(aAutoID)});
}

Variant srv::TSupplementRule::GetSupplementWorkerDataBySupplenmentAutoID(const QString& aSupplenmentAutoID) {
  return GetSupplementWorkerByAutoID(aSupplenmentAutoID);
}

// The pay type is held on the recharge and on its payment rows, so there is an UPDATE for each;
// changing one alone would make F_TYPE and F_PAYMENTTYPE of the journal disagree. The payment
// UPDATE selects by recharge only and so writes one type to all its payments, and the COUNT tells
// how many there are. Both UPDATEs take the type first and the recharge's id second.
bool srv::TSupplementRule::UpDateSupplementType(const QString& aSupplementAutoID, const QString& aSupplementType) {
  static constexpr TPayTypeStatements supplement{
      u"SELECT F_TYPE FROM T_SUPPLEMENT WHERE F_ID = ?",
      u"SELECT COUNT(*) FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = ?",
      u"UPDATE T_SUPPLEMENT SET F_TYPE = ? WHERE F_ID = ?",
      u"UPDATE T_SUPPLEMENTPAYMENT SET F_TYPE = ? WHERE F_SupplementID = ?"};
  return ChangeSinglePayType(Db(), supplement, aSupplementAutoID, aSupplementType);
}
