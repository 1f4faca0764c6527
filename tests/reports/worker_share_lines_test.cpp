// The technicians' line table that the technician detail reads: after every
// road that writes a bill's rows (the migration's fill and a generated
// history, checkouts, a line's and a technician row's edits after the
// checkout, rows added, moved and deleted, the checkout moved, undone for
// an edit and deleted, the names changed, the takings cleared and
// restored) it holds the four bill tables' rows, and the detail's packets
// are those of the statement over the four tables, on SQLite and on
// PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "appserver/program/demo_history.h"
#include "appserver/rules/reports/report_rows.h"
#include "proxies/members/month_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "tests/reports/live_checkout.h"
#include "tests/reports/report_fixture.h"

namespace worker_share_lines {

using report_rows::DbTime;
using report_rows::InIds;
using report_rows::PeriodOf;
using report_rows::ReadRows;
using report_rows::TColumn;
using report_rows::TPeriod;

// The literals hold Chinese text in UTF-8, so they have to be decoded as such; a Latin-1
// conversion would garble names like 现金.
QString Q(const char* s) { return QString::fromUtf8(s); }

// The detail as the statement over the bill tables gave it before the
// line table: the same columns, joins, conditions and order.
Variant DetailOfTheBillTables(TDatabase& db, const QString& aStart, const QString& aEnd,
                              const QString& aShops, const QString& aWorker, bool aByWorkerShop) {
  // The result is compared byte for byte, so this list has to stay in step with what the detail
  // returns. The f_isnamed text is derived: timed goods with F_ISNAMED 1 and F_ISADDCLOCK 1 read
  // 点钟+, and a line whose goods row is gone counts as untimed and reads 产品.
  static const std::vector<TColumn> columns = {
      {"F_id", 'T', 30, "COALESCE(co.F_ID, '')"},
      {"F_DateTime", 'D', 0, "co.F_CHECKOUTDATETIME"},
      {"F_type", 'T', 100, "COALESCE(g.F_NAME, '')"},
      {"F_AMOUNT", 'M', 0, "COALESCE(c.F_AMOUNT, 0)"},
      {"F_MONEY", 'M', 0, "COALESCE(cw.F_MONEY, 0)"},
      {"F_DEDUCT", 'M', 0, "COALESCE(cw.F_DEDUCT, 0)"},
      {"f_isnamed", 'T', 10,
       "CASE WHEN COALESCE(g.F_TIMEKEEPING, 0) > 0 THEN CASE WHEN COALESCE(cw.F_ISNAMED, 0) <> 0 THEN '点钟' "
       "ELSE '轮钟' "
       "END ELSE '产品' END || CASE WHEN COALESCE(cw.F_ISADDCLOCK, 0) <> 0 THEN '+' ELSE '' END"},
      {"F_WORKERSHOPID", 'T', 10, "COALESCE(wk.F_SHOPID, '')"},
      {"F_WORKERID", 'T', 10, "COALESCE(wk.F_ID, '')"},
      {"F_NAME", 'T', 20, "COALESCE(wk.F_NAME, '')"},
      {"F_HEADSHIPNAME", 'T', 20, "COALESCE(h.F_NAME, '')"},
      {"F_WORKERSTATE", 'T', 10, "COALESCE(wk.F_STATE, '')"},
      {"f_shopId", 'T', 10, "COALESCE(co.F_SHOPID, '')"},
      {"f_clientid", 'T', 20, "COALESCE(co.F_CLIENTID, '')"},
      {"f_type1", 'T', 100, "COALESCE(co.F_TYPE, '')"},
      {"f_handworkid", 'T', 30, "COALESCE(co.F_HANDWORKID, '')"},
      {"f_GoodType1Name", 'T', 50, "COALESCE(t1.F_NAME, '')"}};
  // The two hours have to be the ones ExpectTheBillTables passes to GetWorkerDetial, or the two
  // sides would read different periods.
  const TPeriod p = PeriodOf(aStart, aEnd, Q("10:00:00"), Q("02:00:00"));
  // Bound by position: the two times first, then the shops, then the technician, in the order in
  // which the conditions are appended below.
  QVariantList values{DbTime(db, p.start), DbTime(db, p.end)};
  // The inner joins drop a line without a technician row and a technician row whose line or
  // technician is gone. The left joins keep a row whose goods, goods type or job title is gone,
  // and COALESCE then gives an empty text. Both ends of the period are included.
  QString sql = QStringLiteral(
      "FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = "
      "r.F_ID "
      "JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID JOIN T_WORKER wk ON wk.F_ARCHIVESID = "
      "cw.F_WORKERID "
      "LEFT JOIN T_HEADSHIP h ON h.F_ID = wk.F_HEADSHIPID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
      "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID LEFT JOIN T_CLIENT m ON m.F_ID = "
      "co.F_CLIENTID "
      "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ");
  // The shop is either the technician's own or the one of the checkout; the two differ when a
  // technician of one shop works on another shop's bill.
  sql += InIds(aByWorkerShop ? Q("wk.F_SHOPID") : Q("co.F_SHOPID"), UnquotedList(aShops), values);
  // An empty number means all technicians. The number is matched with F_ID, while the join above
  // goes by F_ARCHIVESID.
  if (!aWorker.isEmpty()) {
    sql += QStringLiteral(" AND wk.F_ID = ?");
    values << aWorker;
  }
  // Checkouts of the same second are ordered by their keys, since the byte comparison needs one
  // fixed order.
  sql += QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, co.F_ID, c.F_ID, cw.F_ID");
  return ReadRows(db, columns, sql, values);
}

// The database is filled once for a suite and Roads changes it for good, so a second test in the
// same suite would start from whatever the first one left.
class WorkerShareLines : public ReportServerTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    SetUpTestSuiteOn(aKind);
    AddPayTypesAndSmallItem();
    // This member is given to checkout DS3 in a later road and then picks the bills for the
    // clearing by member.
    Sql("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CARDTYPEID, F_CANCOSTMONEY) VALUES ('DSM', '会员', "
        "'001', 'K1', 1000)");
    TDemoHistoryOptions o;
    o.firstDay = TDateTime::EncodeDate(2024, 5, 4);
    o.days = 3;
    o.billsPerDay = 12;
    o.linesPerBill = 4;
    o.keyPrefix = Q("W");
    GenerateDemoHistory(Db(), o);
  }
  // GoogleTest calls the function found through the fixture class named in TEST_F, so the
  // PostgreSQL class hides this one and sets up its own database instead.
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }

  // Every row of a statement, its cells as text.
  static QStringList Rows(const QString& aSql) {
    QStringList rows;
    QSqlQuery q = Db().Exec(aSql, {});
    while (q.next()) {
      QStringList cells;
      // NULL gets a text of its own, so that a NULL on one side and an empty text on the other
      // count as a difference.
      for (int i = 0; i < q.record().count(); ++i)
        cells << (q.isNull(i) ? Q("<null>") : q.value(i).toString());
      rows << cells.join(u'|');
    }
    return rows;
  }

  // The line table beside its view of the bill tables, and the detail's
  // packets beside the statement's: of one and two shops, by the
  // technicians' shop, of one technician, over the history and one day.
  static void ExpectTheBillTables(const QString& aAfter) {
    SCOPED_TRACE(aAfter.toStdString());
    // Without an order the database may return rows in any sequence. SELECT * also compares cells
    // by position, so the table and the view must have their columns in the same order.
    const QString order = Q(" ORDER BY F_CHECKOUTDATETIME, F_CHECKOUTID, F_CONSUMEID, F_CONSUMEWORKERID");
    const QStringList kept = Rows(Q("SELECT * FROM T_CONSUMEWORKERLINE") + order);
    // Two empty lists would be equal too; this keeps the comparison meaningful, also after the
    // roads that clear takings.
    ASSERT_GT(kept.size(), 50);
    EXPECT_EQ(kept, Rows(Q("SELECT * FROM V_CONSUMEWORKERLINE") + order));
    // The second period runs past midnight, so DS3's checkout at 01:00 on 6 May, later moved to
    // 01:30, lies within its bounds.
    const std::pair<const char*, const char*> periods[] = {{"2024-01-01 10:00:00", "2025-01-01 02:00:00"},
                                                           {"2024-05-05 10:00:00", "2024-05-06 02:00:00"}};
    // Two periods, two shop lists, two meanings of the shop and two technician choices make 16
    // packet comparisons after each road.
    for (const auto& [start, end] : periods)
      for (const char* shops : {"'001'", "'001','002'"})
        for (bool byWorkerShop : {false, true})
          for (const char* worker : {"", "02"}) {
            SCOPED_TRACE(std::string(start) + ' ' + shops + ' ' + worker + (byWorkerShop ? " ws" : ""));
            const QByteArray read = TWorkerRuleClient()
                                        .GetWorkerDetial(Q(start), Q(end), Q("10:00:00"), Q("02:00:00"),
                                                         Q(shops), Q(worker), 0, byWorkerShop)
                                        .toBytes();
            EXPECT_EQ(
                read,
                DetailOfTheBillTables(Db(), Q(start), Q(end), Q(shops), Q(worker), byWorkerShop).toBytes());
          }
  }

  static void Clear(const char* aStart, const char* aEnd, const char* aShop, const char* aMember) {
    QString message;
    // A failed ASSERT only leaves this function; Roads stops because it wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(
        TMonthRuleClient().ClearGathering(Q(aStart), Q(aEnd), Q(aShop), Q(aMember), false, 0, message))
        << message.toStdString();
  }

  static void Restore(const char* aStart, const char* aEnd) {
    QString message;
    ASSERT_TRUE(TMonthRuleClient().ResumeGathering(Q(aStart), Q(aEnd), QString(), QString(), message))
        << message.toStdString();
  }

  // The roads in turn, each on what the ones before left.
  void Roads() {
    struct TRoad {
      const char* name;
      std::function<void()> write;
    };
    // The order matters: later entries edit, move or delete rows by the keys that earlier ones
    // created. The first entry writes nothing and so checks the state the suite's setup left.
    const TRoad roads[] = {
        {"the migration's fill and the history", [] {}},
        {"checkouts",
         [] {
           live_checkout::CheckOut(
               live_checkout::TwoReceptions(Q("DS1"), Q("2024-05-05 15:00:00"), Q("现金")));
           live_checkout::CheckOut(
               live_checkout::TwoReceptions(Q("DS2"), Q("2024-05-05 23:30:00"), Q("储值卡")));
           live_checkout::CheckOut(
               live_checkout::TwoReceptions(Q("DS3"), Q("2024-05-06 01:00:00"), Q("现金")));
         }},
        {"a line's goods and amount edited",
         [] { Sql("UPDATE T_CONSUME SET F_AMOUNT = 3, F_GOODSID = 'S3' WHERE F_ID = 'DS1L1'"); }},
        {"a technician row's values and technician edited",
         [] {
           Sql("UPDATE T_CONSUMEWORKER SET F_MONEY = 80, F_DEDUCT = 12.5, F_ISNAMED = 1, F_ISADDCLOCK = 1 "
               "WHERE F_ID = 'DS1W1'");
           Sql("UPDATE T_CONSUMEWORKER SET F_WORKERID = 'A03' WHERE F_ID = 'DS3W2'");
         }},
        {"a technician row added and one deleted",
         [] {
           Sql("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, "
               "F_ISNAMED, F_MONEY, "
               "F_DEDUCT) VALUES ('DS2W4', 'DS2L2', 'DS2R1', 'H1', 'A02', 0, 40, 4)");
           // The added row and the deleted one belong to the same bill, so a mere count of rows
           // would not show an error here.
           Sql("DELETE FROM T_CONSUMEWORKER WHERE F_ID = 'DS2W3'");
         }},
        {"a line added, one moved to another bill and one deleted",
         [] {
           // The line goes in before its technician row; until DS3W4 exists the detail has nothing
           // to show for it.
           Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_GATHERINGSUM) "
               "VALUES ('DS3L4', "
               "'DS3R1', 'S1', 100, 1, 100)");
           Sql("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, "
               "F_MONEY, F_DEDUCT) "
               "VALUES ('DS3W4', 'DS3L4', 'DS3R1', 'H1', 'B01', 100, 20)");
           // The detail reaches the reception through the line, so the technician rows of DS2L3
           // move to DS3's checkout with it, though they are not written themselves.
           Sql("UPDATE T_CONSUME SET F_RECEIVEID = 'DS3R1' WHERE F_ID = 'DS2L3'");
           Sql("DELETE FROM T_CONSUME WHERE F_ID = 'DS1L2'");
         }},
        {"a bill moved to another checkout",
         [] { Sql("UPDATE T_RECEIVE SET F_CHECKOUTID = 'DS1' WHERE F_ID = 'DS3R2'"); }},
        {"the checkout moved, its shop, member, pay type and hand-written number changed",
         [] {
           Sql("UPDATE T_CHECKOUT SET F_CHECKOUTDATETIME = ?, F_SHOPID = '002', F_CLIENTID = 'DSM', F_TYPE = "
               "'储值卡', "
               "F_HANDWORKID = 'H77' WHERE F_ID = 'DS3'",
               {Time("2024-05-06 01:30:00")});
           // A write of the shop alone. It also puts DS3 back into shop 001, which the clearing of
           // a part of a day names.
           Sql("UPDATE T_CHECKOUT SET F_SHOPID = '001' WHERE F_ID = 'DS3'");
         }},
        {"the checkout undone for an edit", [] { live_checkout::Undo(Q("DS2"), true); }},
        {"the bill deleted", [] { live_checkout::Undo(Q("DS1"), false); }},
        {"a goods item, a technician and a job title renamed",
         [] {
           // With F_TIMEKEEPING at 0 the detail reads 产品 for this item where it read 点钟 or 轮钟. No
           // bill row is written in this road, yet the line table must follow.
           Sql("UPDATE T_GOODS SET F_NAME = '小项二', F_TIMEKEEPING = 0, F_GOODSTYPE1ID = 'T9' WHERE F_ID = "
               "'S3'");
           // From here on A02's bills in shop 001 belong to a technician of shop 002, which tells
           // the two shop conditions apart.
           Sql("UPDATE T_WORKER SET F_NAME = '王芳芳', F_SHOPID = '002' WHERE F_ARCHIVESID = 'A02'");
           Sql("UPDATE T_HEADSHIP SET F_NAME = '足疗师' WHERE F_ID = 'H1'");
         }},
        {"a part of a day cleared", [] { Clear("2024-05-05 12:00:00", "2024-05-06 01:30:00", "001", ""); }},
        {"a member's bills cleared", [] { Clear("2024-05-01", "2024-05-31", "", "DSM"); }},
        {"a part restored", [] { Restore("2024-05-06 00:00:00", "2024-05-06 01:30:00"); }},
        {"the rest restored", [] { Restore("1900-01-01", "3000-01-01"); }},
        {"another history of the days after",
         [] {
           TDemoHistoryOptions o;
           // The first history, three days from 4 May, also covers 6 May; the other key prefix
           // keeps the two sets of bills apart.
           o.firstDay = TDateTime::EncodeDate(2024, 5, 6);
           o.days = 2;
           o.billsPerDay = 5;
           o.linesPerBill = 3;
           o.keyPrefix = Q("X");
           GenerateDemoHistory(Db(), o);
         }},
        {"a goods item, a technician and a job title deleted, a name with a quote and a tab",
         [] {
           // The escapes put a real quote and a real tab into the name, which has to reach the
           // packet unchanged.
           Sql("UPDATE T_GOODS SET F_NAME = '小\"项\t三' WHERE F_ID = 'S1'");
           Sql("DELETE FROM T_GOODS WHERE F_ID = 'S3'");
           Sql("DELETE FROM T_HEADSHIP WHERE F_ID = 'H1'");
           // Unlike the deleted goods and job title, whose rows stay with empty names, a deleted
           // technician takes his rows out of the detail.
           Sql("DELETE FROM T_WORKER WHERE F_ARCHIVESID = 'A03'");
         }},
    };
    for (const TRoad& r : roads) {
      // A fatal failure ends the run here, as the next roads build on this one's rows; a mere
      // difference found by EXPECT_EQ lets them go on.
      ASSERT_NO_FATAL_FAILURE(r.write()) << r.name;
      ASSERT_NO_FATAL_FAILURE(ExpectTheBillTables(Q(r.name)));
    }
  }
};

TEST_F(WorkerShareLines, HoldTheBillTablesOnEveryRoad) { Roads(); }

class WorkerShareLinesOnPostgres : public WorkerShareLines {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(WorkerShareLinesOnPostgres, HoldTheBillTablesOnEveryRoad) { Roads(); }

}  // namespace worker_share_lines
