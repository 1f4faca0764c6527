// The reports' answers over a generated history of two shops (members and
// walk-in guests, members spending in the other shop, business days past
// midnight, several operators) stay what they were before the reads moved
// their sums into SQL: each answer, every field of every row as the packet
// shows it, against the digest taken from the earlier code. With
// WEXO_REPORT_ANSWERS=print the test prints the table of digests instead.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <cstdio>
#include <functional>
#include <map>

#include "appserver/database.h"
#include "appserver/program/demo_history.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/business_report_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "reports/report_period.h"
#include "proxies/members/ticket_rule_client.h"
#include "tests/support/proxy_fixture.h"

namespace report_answers {

// Turns the UTF-8 literals of this source, Chinese text among them, into QString.
QString Q(const char* s) { return QString::fromUtf8(s); }

// The answers taken from the code before the change.
const std::map<QString, QString>& Golden() {
  // Built once, at the first call. The included file supplies the initialiser's entries, in the
  // form that the print mode below writes: case name with shop suffix, then digest.
  static const std::map<QString, QString> golden = {
#include "tests/reports/report_answers_golden.inc"
  };
  return golden;
}

// One generated history serves a whole suite, and the tests only read it. Both dialects are held
// against the same digests, so SQLite and PostgreSQL have to agree on every compared value as
// text, and on the row order.
class ReportAnswers : public ::testing::Test {
 protected:
  // What is inserted here feeds the answers: a changed name, price, seed or number of bills can
  // change the digests and then calls for a new table.
  static void SetUpOn(TSqlDialect::Kind aKind) {
    FFixture = new TProxyFixture({}, 8, {}, aKind);
    TDatabase& db = FFixture->Server().Database();
    auto sql = [&](const char* s, const QVariantList& v = {}) { db.Exec(Q(s), v); };
    sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '一店')");
    sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('002', '二店')");
    sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE) VALUES ('H1', '技师', 0, 1)");
    // Workers 01 to 04 belong to shop 001, 05 and 06 to shop 002.
    for (int i = 1; i <= 6; ++i)
      db.Exec(Q("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_STATE, F_SHOPID, F_HEADSHIPID) "
                "VALUES (?, ?, ?, '正常', ?, 'H1')"),
              {QStringLiteral("A%1").arg(i), QStringLiteral("0%1").arg(i), Q("技师") + QString::number(i),
               i <= 4 ? Q("001") : Q("002")});
    sql("INSERT INTO T_GOODSTYPE (F_ID, F_NAME) VALUES ('P1', '服务')");
    sql("INSERT INTO T_GOODSTYPE (F_ID, F_NAME) VALUES ('P2', '商品')");
    sql("INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME) VALUES ('T1', '足浴')");
    sql("INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME) VALUES ('T2', '按摩')");
    sql("INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME) VALUES ('T3', '饮品')");
    // G2 has no second goods type, so the statistics grouped by it meet a null, and the prices
    // 45.5 and 12.35 bring fractions into the sums.
    const char* goods[] = {
        "('S1', '足浴', 98, 60, 1, 'P1', 'T1')", "('S2', '按摩', 158, 60, 1, 'P1', 'T2')",
        "('S3', '采耳', 45.5, 30, 1, 'P1', 'T2')", "('G1', '可乐', 8, 0, 0, 'P2', 'T3')",
        "('G2', '茶水', 12.35, 0, 0, 'P2', NULL)"};
    for (const char* g : goods)
      db.Exec(Q("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING, F_HUMANAMOUNT, F_GOODSTYPEID, F_GOODSTYPE1ID) "
                "VALUES ") + Q(g));
    sql("INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_ORDERINDEX) VALUES ('P1', '现金', 1)");
    sql("INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_ORDERINDEX) VALUES ('P2', '储值卡', 2)");
    sql("INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_ORDERINDEX) VALUES ('P3', '银行卡', 3)");
    sql("INSERT INTO T_CARDTYPE (F_ID, F_NAME) VALUES ('K1', '储值卡')");
    // Six days from 28 April end with 3 May. At 30 bills a day and 4 lines a bill this asks for
    // 180 bills and 720 lines.
    TDemoHistoryOptions one;
    one.firstDay = TDateTime::EncodeDate(2024, 4, 28);
    one.days = 6;
    one.billsPerDay = 30;
    one.linesPerBill = 4;
    GenerateDemoHistory(db, one);
    // Starts as a copy, so the days and lines per bill stay the same. The key prefix keeps the
    // second shop's ids apart from the first's, and its own operator gives the cases that filter
    // by user something to tell apart.
    TDemoHistoryOptions two = one;
    two.shopId = Q("002");
    two.billsPerDay = 20;
    two.userName = Q("收银员2");
    two.keyPrefix = Q("B");
    two.seed = 7;
    GenerateDemoHistory(db, two);
    // Members of one shop paying in the other.
    sql("UPDATE T_CHECKOUT SET F_CLIENTID = (SELECT MIN(F_ID) FROM T_CLIENT WHERE F_SHOPID = '001') "
        "WHERE F_SHOPID = '002' AND F_ID LIKE '%3'");
    // Supplements whose number ends in 7 count for shop 002, whichever shop they were generated
    // for.
    sql("UPDATE T_SUPPLEMENT SET F_SHOPID = '002' WHERE F_ID LIKE '%7'");
  }
  static void SetUpTestSuite() { SetUpOn(TSqlDialect::Kind::SQLite); }
  // The pointer is cleared as well, since the suite of the other dialect shares it and sets up a
  // fixture of its own.
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  // Done before each test, so the path is that of the fixture now alive.
  void SetUp() override { SetWexoAppPath(FFixture->Folder()); }

  // Every field of every row as the dataset shows it (only aFields when
  // given), digested.
  static QString Digest(const Variant& aPacket, const QStringList& aFields = {}) {
    TClientDataSet d;
    d.SetData(aPacket);
    QStringList fields = aFields;
    // Without a list the fields are taken in the packet's order. Their names head the digested
    // text, so a renamed, added or moved column changes the digest even when the values stay the
    // same.
    if (fields.isEmpty())
      for (int i = 0; i < d.FieldCount(); ++i) fields << d.Fields(i)->FieldName();
    QByteArray text = fields.join(u'|').toUtf8() + '\n';
    for (d.First(); !d.Eof(); d.Next()) {
      QStringList row;
      for (const QString& f : fields) row << d.FieldByName(f)->AsString();
      text += row.join(u'|').toUtf8() + '\n';
    }
    // The row count, a blank and the first 16 hex digits of the SHA-1. The count in front tells
    // lost or extra rows from changed values at a glance.
    return QString::number(d.RecordCount()) + u' ' +
           QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16));
  }

  // The read is kept as a function and not as its result, so it runs inside the checking loop,
  // where a failure is reported under the name of its case.
  struct TCase {
    std::string name;
    std::function<Variant()> read;
    QStringList fields;  // empty: all
  };
  // Lists the reads once for shop 001 and once for both shops, with the suffix .one or .both on
  // the name: VByDate.one, VByDate.both. These names are the keys of the table of digests, so
  // renaming a case means renaming its entry.
  static std::vector<TCase> Cases() {
    // From the opening of the first business day to 02:00 after the last, so the bills past
    // midnight on 4 May still belong to the period.
    const QString from = Q("2024-04-28 10:00:00"), to = Q("2024-05-04 02:00:00");
    // The shops are written as a quoted, comma-separated list, the form of an SQL IN list.
    const QString one = Q("'001'"), both = Q("'001','002'");
    const TDateTime start = TDateTime::StrToDateTime(from), end = TDateTime::StrToDateTime(to);
    // The two analyses are compared in these three columns alone; their other columns may differ
    // without failing the test.
    const QStringList analyse{Q("F_GOODSTYPE1NAME"), Q("F_AMOUNT"), Q("F_MONEY")};
    std::vector<TCase> cases;
    for (const auto& shopCase : {std::pair<std::string, QString>{"one", one}, {"both", both}}) {
      // The readers below copy what they use with [=], because they run after Cases has returned,
      // when a reference to a local would dangle.
      const QString shops = shopCase.second;
      auto add = [&](const std::string& aName, std::function<Variant()> aRead, QStringList aFields = {}) {
        cases.push_back({aName + '.' + shopCase.first, std::move(aRead), std::move(aFields)});
      };
      add("ConsumeAnalyse", [=] { return TBusinessReportRuleClient().GetConsumeAnalyse(start, end, Q("10:00:00"), Q("02:00:00"), shops, QString(), true, true); }, analyse);
      add("ConsumeAnalyseUser", [=] { return TBusinessReportRuleClient().GetConsumeAnalyse(start, end, Q("10:00:00"), Q("02:00:00"), shops, Q("收银员2"), true, true); }, analyse);
      add("ReportForGoodsType", [=] { return TBusinessReportRuleClient().GetReportForGoodsType(from, to, shops, Q("收银员"), false); });
      add("ReportForGoodsTypeAll", [=] { return TBusinessReportRuleClient().GetReportForGoodsType(from, to, shops, Q("收银员"), true); });
      add("GoodsSaleStatByUserId", [=] { return TConsumeRuleClient().GetGoodsSaleStatByUserId(from, to, shops, Q("收银员")); });
      add("ConsumeTicketByUserId", [=] { return TConsumeRuleClient().GetConsumeTicketByUserId(from, to, shops, QString()); });
      add("VByDate", [=] { return TConsumeRuleClient().GetVByDate(from, to, shops); });
      add("VByDateUserID", [=] { return TConsumeRuleClient().GetVByDateUserID(from, to, shops, Q("收银员2")); });
      // The option becomes part of the name, as in GoodsSaleStatA0.one.
      for (int option : {0, 1, 2}) {
        add("GoodsSaleStatA" + std::to_string(option), [=] { return TConsumeRuleClient().GetGoodsSaleStatA(from, to, shops, option); });
        add("GoodsSaleStatAll" + std::to_string(option), [=] { return TConsumeRuleClient().GetGoodsSaleStat(from, to, shops, true, option); });
      }
      add("GoodsSaleStatAArea", [=] { return TConsumeRuleClient().GetGoodsSaleStatAWithRoomArea(from, to, shops); });
      add("GoodsSaleFilterDetailA", [=] { return TConsumeRuleClient().GetGoodsSaleFilterDetailA(from, to, shops, QString()); });
      add("GoodsSaleFilterDetailAll", [=] { return TConsumeRuleClient().GetGoodsSaleFilterDetail(from, to, shops, true, Q("收银员")); });
      add("GoodsSaleFilterDetailAArea", [=] { return TConsumeRuleClient().GetGoodsSaleFilterDetailAWithRoomArea(from, to, shops, QString()); });
      add("SupplementCardType", [=] { return TSupplementRuleClient().GetSupplementCardType(from, to, shops, QString()); });
      add("SupplementAnalyse", [=] { return TSupplementRuleClient().GetSupplementAnalyse(from, to, shops, QString()); });
      add("CheckoutTicketDetailReport", [=] { return TTicketRuleClient().GetCheckoutTicketDetailReport(from, to, shops, QString()); });
      add("ClientConsumeIsShopID", [=] { return TClientRuleClient().GetVClientConsumeIsShopID(from, to, shops); });
      add("ClientConsumeNotShopID", [=] { return TClientRuleClient().GetVClientConsumeNotShopID(from, to, shops); });
      // One shop as a plain id.
      const QString plain = shops == one ? Q("001") : Q("002");
      // This read takes a single shop, so the case named EverySingleDay.both holds the answer for
      // 002 alone.
      add("EverySingleDay", [=] { return TClientRuleClient().GetEverySingleDay(Q("2024-04-28"), Q("2024-05-03"), plain); });
      // The reads after this take no shop, and a second round would only repeat them.
      if (shops != one) continue;
      // Members' lines of every card and of one that also paid in the other shop.
      add("VCourseByCheckDate", [=] { return TClientRuleClient().GetVCourseByCheckDate(from, to, QString()); });
      // The card is the member with the smallest id of shop 001, the same one to whom the set-up
      // gave checkouts of shop 002. The id is passed with a blank on either side, so the digest
      // also covers how the read treats them.
      add("VCourseByCheckDateCard", [=] {
        const QString card = FFixture->Server().Database().Scalar(Q("SELECT MIN(F_ID) FROM T_CLIENT WHERE F_SHOPID = '001'")).toString();
        return TClientRuleClient().GetVCourseByCheckDate(from, to, u' ' + card + u' ');
      });
    }
    return cases;
  }

  void AnswersAsBefore() {
    // In print mode nothing is compared: each case writes its line for the included table and the
    // loop goes on.
    const bool print = qEnvironmentVariable("WEXO_REPORT_ANSWERS") == QLatin1String("print");
    for (const TCase& c : Cases()) {
      SCOPED_TRACE(c.name);
      const QString digest = Digest(c.read(), c.fields);
      if (print) {
        std::printf("    {QStringLiteral(\"%s\"), QStringLiteral(\"%s\")},\n", c.name.c_str(), qPrintable(digest));
        continue;
      }
      const auto it = Golden().find(QString::fromStdString(c.name));
      // A case without an entry ends the test here, before the iterator is used. A digest that
      // differs only fails its own case, so one run names all the answers that changed up to that
      // point.
      ASSERT_NE(it, Golden().end());
      EXPECT_EQ(digest, it->second);
    }
  }

  // The members' lines of a period's first day are the whole's first rows,
  // field by field, and the server's footer sums are the whole's.
  void CourseHeadAndSums() {
    const QString from = Q("2024-04-28 10:00:00"), to = Q("2024-05-04 02:00:00");
    // HeadEnd gives the end of the period's first part; the checks below require that part to be
    // neither empty nor the whole.
    const QString head = report_period::HeadEnd(from, to);
    const QString card =
        FFixture->Server().Database().Scalar(Q("SELECT MIN(F_ID) FROM T_CLIENT WHERE F_SHOPID = '001'")).toString();
    // The empty id asks for all members, the other for one member who also paid in the second
    // shop.
    for (const QString& id : {QString(), card}) {
      SCOPED_TRACE(id.toStdString());
      TClientDataSet whole, first, sums;
      whole.SetData(TClientRuleClient().GetVCourseByCheckDate(from, to, id));
      first.SetData(TClientRuleClient().GetVCourseByCheckDate(from, head, id));
      sums.SetData(TClientRuleClient().GetVCourseByCheckDateSums(from, to, id));
      // Without these two bounds an empty or a complete head would pass the row comparison and
      // prove nothing.
      ASSERT_GT(first.RecordCount(), 0);
      ASSERT_LT(first.RecordCount(), whole.RecordCount());
      ASSERT_EQ(first.FieldCount(), whole.FieldCount());
      // Added up as Currency, the type in which the server's sum is compared below, so the two can
      // be required to be equal.
      Currency total;
      for (whole.First(); !whole.Eof(); whole.Next()) total += whole.FieldByName(Q("F_SUM"))->AsCurrency();
      // The summing loop has run to the end, so the whole is rewound before both are walked in
      // step.
      whole.First();
      // The two cursors advance together, which makes the head a true beginning of the whole, in
      // the same order. Being longer, the whole cannot run out first. Values are matched by field
      // name, not by position.
      for (first.First(); !first.Eof(); first.Next(), whole.Next())
        for (int i = 0; i < first.FieldCount(); ++i)
          ASSERT_EQ(first.Fields(i)->AsString(), whole.FieldByName(first.Fields(i)->FieldName())->AsString())
              << first.RecNo() << ' ' << first.Fields(i)->FieldName().toStdString();
      // The sums come as one row, carrying the number of lines and their total.
      ASSERT_EQ(sums.RecordCount(), 1);
      EXPECT_EQ(sums.FieldByName(Q("F_COUNT"))->AsInteger(), whole.RecordCount());
      EXPECT_EQ(sums.FieldByName(Q("F_SUM"))->AsCurrency(), total);
    }
  }

  // Owned by the running suite: created in SetUpOn, deleted in TearDownTestSuite. The derived
  // PostgreSQL class uses this same pointer, which works because suites run one after the other.
  static inline TProxyFixture* FFixture = nullptr;
};

TEST_F(ReportAnswers, AsBeforeOverTheGeneratedHistory) { AnswersAsBefore(); }
TEST_F(ReportAnswers, MembersLinesHeadAndSumsAreTheWholes) { CourseHeadAndSums(); }

// Changes nothing but the dialect; the cases, the digests and the clean-up are the base's.
class ReportAnswersOnPostgres : public ReportAnswers {
 protected:
  static void SetUpTestSuite() { SetUpOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(ReportAnswersOnPostgres, AsBeforeOverTheGeneratedHistory) { AnswersAsBefore(); }
TEST_F(ReportAnswersOnPostgres, MembersLinesHeadAndSumsAreTheWholes) { CourseHeadAndSums(); }

}  // namespace report_answers
