// The staff and takings reports' answers over a generated history of two
// shops (technicians working in other shops, members and walk-ins, lines at
// the business day's edges, an open bill, one whose checkout was undone and
// a satisfaction line): every packet is compared with the digest of the
// answer the reads gave before their statements were rewritten, on SQLite
// and on PostgreSQL. WEXO_REPORT_ANSWERS_PRINT=1 prints the table of
// digests; WEXO_REPORT_ANSWERS_DUMP=<folder> writes each answer's text.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <map>

#include "appserver/program/demo_history.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/depurate_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "proxies/frontdesk/teabill_rule_client.h"
#include "proxies/members/business_report_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "proxies/staff/minister_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reports/report_period.h"
#include "tests/reports/report_fixture.h"

namespace staff_takings_answers {

// The literals hold Chinese text, so they are decoded as UTF-8 rather than Latin-1.
QString Q(const char* s) { return QString::fromUtf8(s); }

// A read to be made later, under the name that is also its key in the table of digests. Renaming a
// call therefore means renaming its row in the table.
struct TCall {
  QString name;
  std::function<QByteArray()> answer;
};

// An empty or null answer becomes the word null, so its digest differs from that of a packet with
// no bytes and it can be recognised in a dump.
QByteArray Bytes(const Variant& v) { return v.isEmptyOrNull() ? QByteArray("null") : v.toBytes(); }

// Every read with the parameter combinations its windows send.
std::vector<TCall> Calls() {
  std::vector<TCall> calls;
  // The function is taken by value and copied into the stored closure, because the calls run after
  // this method has returned and its locals are gone.
  const auto add = [&](const QString& name, std::function<Variant()> f) {
    calls.push_back({name, [f] { return Bytes(f()); }});
  };
  // Each span carries its period twice. Some reads take exact moments, while others take plain
  // dates and get the business hours as separate arguments. The night's end falls on the next
  // calendar day, so the day span ends on 2024-05-06 at 02:00 but has 2024-05-05 as its end date.
  struct TSpan {
    const char *name, *start, *end, *startDate, *endDate;
  };
  // The whole history, one business day, and a day given by dates alone.
  const TSpan spans[] = {{"all", "2024-01-01 10:00:00", "2025-01-01 02:00:00", "2024-01-01", "2024-12-31"},
                         {"day", "2024-05-05 10:00:00", "2024-05-06 02:00:00", "2024-05-05", "2024-05-05"}};
  // These lists carry their own quotes and commas, unlike the bare 001 that most of the
  // single-shop reads take further down.
  const char* const shopLists[] = {"'001'", "'001','002'"};
  for (const TSpan& s : spans) {
    const QString start = Q(s.start), end = Q(s.end), startDate = Q(s.startDate), endDate = Q(s.endDate);
    for (const char* shopText : shopLists) {
      const QString shops = Q(shopText);
      const QString tag = Q(s.name) + u' ' + shops;
      for (const char* worker : {"", "02"})
        for (bool byWorkerShop : {false, true}) {
          const QString w = Q(worker);
          // Every parameter that varies has to show in the name. Two combinations with the same
          // name would collide in the map of seen answers, and the run would stop there.
          const QString t = tag + u' ' + w + (byWorkerShop ? QStringLiteral(" ws") : QString());
          for (bool small : {false, true}) {
            const QString ts = t + (small ? QStringLiteral(" small") : QString());
            // Capturing by value gives each closure its own copy of the dates, shops and flags, as
            // the loop variables have changed or ended by the time it runs.
            add(QStringLiteral("GetWorkerService ") + ts, [=] {
              return TWorkerRuleClient().GetWorkerService(startDate, endDate, Q("10:00:00"), Q("02:00:00"), shops, w, 0,
                                                          byWorkerShop, small);
            });
            add(QStringLiteral("GetWorkerServiceNamed ") + ts, [=] {
              return TWorkerRuleClient().GetWorkerServiceNamed(start, end, Q("10:00:00"), Q("02:00:00"), shops, w, 0,
                                                               byWorkerShop, small);
            });
          }
          add(QStringLiteral("GetWorkerGoods ") + t, [=] {
            return TWorkerRuleClient().GetWorkerGoods(start, end, Q("10:00:00"), Q("02:00:00"), shops, w, 0, byWorkerShop);
          });
          for (const char* user : {"", "收银员"})
            add(QStringLiteral("GetWorkerSuppleMent ") + t + u' ' + Q(user), [=] {
              return TWorkerRuleClient().GetWorkerSuppleMent(startDate, endDate, Q("10:00:00"), Q("02:00:00"), shops, w,
                                                             Q(user), byWorkerShop);
            });
          add(QStringLiteral("GetWorkerSatisfied ") + t, [=] {
            return TWorkerRuleClient().GetWorkerSatisfied(start, end, Q("10:00:00"), Q("02:00:00"), shops, w, 0, byWorkerShop);
          });
          add(QStringLiteral("GetWorkerDetial ") + t, [=] {
            return TWorkerRuleClient().GetWorkerDetial(start, end, Q("10:00:00"), Q("02:00:00"), shops, w, 0, byWorkerShop);
          });
          for (bool attendance : {false, true})
            for (const char* user : {"", "收银员"})
              add(QStringLiteral("GetWorkerDeductReport ") + t + (attendance ? QStringLiteral(" att ") : QStringLiteral(" ")) +
                      Q(user),
                  [=] {
                    return TBusinessReportRuleClient().GetWorkerDeductReport(startDate, endDate, Q("10:00:00"), Q("02:00:00"),
                                                                            shops, w, byWorkerShop, false, attendance,
                                                                            Q(user), 0, false, true, byWorkerShop);
                  });
          // This read returns text instead of a Variant, so it is stored directly without the add
          // helper. An empty text therefore stays empty bytes and does not become the word null.
          calls.push_back({QStringLiteral("GetWorkerPriceReport ") + t, [=] {
                             return TBusinessReportRuleClient()
                                 .GetWorkerPriceReport(startDate, endDate, Q("10:00:00"), Q("02:00:00"), shops, w,
                                                       byWorkerShop, false, false, QString(), false, true, byWorkerShop)
                                 .toUtf8();
                           }});
        }
      for (const char* worker : {"", "02"}) {
        const QString w = Q(worker);
        add(QStringLiteral("GetWorkerExpendGoods ") + tag + u' ' + w, [=] {
          return TWorkerRuleClient().GetWorkerExpendGoods(start, end, Q("10:00:00"), Q("02:00:00"), shops, w, QString());
        });
        add(QStringLiteral("GetWorkerExpendGoodsCollect ") + tag + u' ' + w, [=] {
          return TWorkerRuleClient().GetWorkerExpendGoodsCollect(start, end, Q("10:00:00"), Q("02:00:00"), shops, w, QString());
        });
      }
      // The third name reads as "no such person", which adds the case of a user filter that should
      // match nothing. 收银员 is the user written on the lines of the bills O1 and O2.
      for (const char* user : {"", "收银员", "无此人"}) {
        add(QStringLiteral("GetConsumeWorker ") + tag + u' ' + Q(user),
            [=] { return TWorkerRuleClient().GetConsumeWorker(start, end, shops, Q(user)); });
        add(QStringLiteral("GetCheckOutByDateForShow ") + tag + u' ' + Q(user), [=] {
          return TCheckOutRuleClient().GetCheckOutByDateForShow(start, end, shops, Q(user), QString(), false);
        });
      }
      add(QStringLiteral("GetWorkerConsumesStata ") + tag,
          [=] { return TBusinessReportRuleClient().GetWorkerConsumesStata(start, end, shops); });
      // The two statistics by goods are asked for one worker at a time; the detail read also needs
      // an item and uses S1.
      for (const char* worker : {"A01", "A02"}) {
        add(QStringLiteral("GetWorkerConsumesGoodsStata ") + tag + u' ' + Q(worker),
            [=] { return TBusinessReportRuleClient().GetWorkerConsumesGoodsStata(start, end, shops, Q(worker)); });
        add(QStringLiteral("GetWorkerConsumesGoodsDetailStata ") + tag + u' ' + Q(worker), [=] {
          return TBusinessReportRuleClient().GetWorkerConsumesGoodsDetailStata(start, end, shops, Q("S1"), Q(worker));
        });
      }
      add(QStringLiteral("GetClientMonthSettlement ") + tag,
          [=] { return TClientRuleClient().GetClientMonthSettlement(shops, start, end); });
      add(QStringLiteral("GetClientSettlementReprot ") + tag,
          [=] { return TClientRuleClient().GetClientSettlementReprot(start, end, shops); });
      for (const char* worker : {"", "A01"}) {
        const QString w = Q(worker), tw = tag + u' ' + w;
        add(QStringLiteral("GetMinisterDetail ") + tw, [=] { return TMinisterRuleClient().GetMinisterDetail(start, end, shops, w); });
        add(QStringLiteral("GetMinisterStatistics ") + tw,
            [=] { return TMinisterRuleClient().GetMinisterStatistics(start, end, shops, w); });
        add(QStringLiteral("GetMinisterAnalysis ") + tw, [=] { return TMinisterRuleClient().GetMinisterAnalysis(start, end, shops, w); });
        add(QStringLiteral("GetMinisterAnalysisA ") + tw,
            [=] { return TMinisterRuleClient().GetMinisterAnalysisA(start, end, shops, w); });
        add(QStringLiteral("GetMinisterNamedStatics ") + tw,
            [=] { return TMinisterRuleClient().GetMinisterNamedStatics(start, end, shops, w); });
        add(QStringLiteral("GetMinisterNamedStaticsA ") + tw,
            [=] { return TMinisterRuleClient().GetMinisterNamedStaticsA(start, end, shops, w); });
      }
    }
    // The reads of one shop.
    const QString tag = Q(s.name);
    // From here on the reads do not depend on the list of shops, so they stand outside that loop
    // and are named by the span alone. Inside it the same name would be added twice.
    add(QStringLiteral("GetClockInfoByTime ") + tag, [=] { return TConsumeRuleClient().GetClockInfoByTime(start, end, Q("001")); });
    add(QStringLiteral("GetEverySingleDay ") + tag,
        [=] { return TClientRuleClient().GetEverySingleDay(startDate, endDate, Q("'001'")); });
    add(QStringLiteral("GetVPaymentByDate ") + tag, [=] { return TSupplementRuleClient().GetVPaymentByDate(start, end, Q("001")); });
    add(QStringLiteral("GetVSupplementByTimeByDate ") + tag,
        [=] { return TSupplementRuleClient().GetVSupplementByTimeByDate(start, end, Q("001")); });
    add(QStringLiteral("GetDepurateDataByDate ") + tag,
        [=] { return TDepurateRuleClient().GetDepurateDataByDate(start, end, Q("001")); });
    add(QStringLiteral("GetDepurateEfficiency ") + tag,
        [=] { return TDepurateRuleClient().GetDepurateEfficiency(start, end, Q("001"), QString()); });
    add(QStringLiteral("GetRoomCallDataByDate ") + tag,
        [=] { return TRoomCallRuleClient().GetRoomCallDataByDate(start, end, Q("001")); });
    add(QStringLiteral("GetRoomCallEfficiencyDataByDate ") + tag,
        [=] { return TRoomCallRuleClient().GetRoomCallEfficiencyDataByDate(start, end, Q("001"), QString()); });
    add(QStringLiteral("GetTeabillDetail ") + tag, [=] { return TTeabillRuleClient().GetTeabillDetail(start, end, Q("001"), QString()); });
    add(QStringLiteral("GetTeabillEfficiency ") + tag,
        [=] { return TTeabillRuleClient().GetTeabillEfficiency(start, end, Q("001"), QString()); });
  }
  // This read takes no period, so it is added once, after both spans.
  add(QStringLiteral("GetPriorNotCheckOutPart 001"), [] { return TReceiveRuleClient().GetPriorNotCheckOutPart(Q("001")); });
  return calls;
}

// The answers before the rewrite: call, then the SQLite and the PostgreSQL
// digest (the first 16 hex digits of the SHA-1 of the packet's text).
const std::map<QString, std::pair<const char*, const char*>>& Expected() {
  // The included file supplies the rows of the initializer: the call's name, then the SQLite
  // digest and the PostgreSQL digest. That is the form SameAnswers prints, so its output can be
  // pasted there. The static map is built once, on first use.
  static const std::map<QString, std::pair<const char*, const char*>> expected = {
#include "tests/reports/staff_takings_answers.inc"
  };
  return expected;
}

// The digests depend on every row the suite's set-up writes. Changing a count, a seed, a key or an
// added bill changes the answers, and the table must then be printed anew for both databases.
class StaffTakingsAnswers : public ReportServerTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    SetUpTestSuiteOn(aKind);
    AddPayTypesAndSmallItem();
    // The first history covers 4 to 6 May, so the day span of 5 May has a day on either side whose
    // rows must stay out of its answers.
    TDemoHistoryOptions o;
    o.firstDay = TDateTime::EncodeDate(2024, 5, 4);
    o.days = 3;
    o.billsPerDay = 24;
    o.linesPerBill = 4;
    o.keyPrefix = Q("G");
    GenerateDemoHistory(Db(), o);
    // The second shop's own members (the history adds members only to a
    // shop with fewer than 30).
    for (int i = 1; i <= 30; ++i)
      Sql(QStringLiteral("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CARDTYPEID, F_CANCOSTMONEY) VALUES (?, ?, '002', 'K1', 500)"),
          {QStringLiteral("M2%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("会员%1").arg(i)});
    // The loop above adds the members M2001 to M2030, which reaches the limit of 30, so the
    // history brings in none of its own. The options are reused from the first shop, so the lines
    // per bill stay at 4.
    o.shopId = Q("002");
    o.firstDay = TDateTime::EncodeDate(2024, 5, 5);
    o.days = 2;
    o.billsPerDay = 6;
    // A different prefix from the first history's keeps the keys of the two histories apart in the
    // shared tables.
    o.keyPrefix = Q("Q");
    o.seed = 7;
    GenerateDemoHistory(Db(), o);
    // Bills at the business day's edges, the small item among them.
    Bill("E1", "001", "2024-05-06 02:00:00", {{"S1", 1, 100, "A02", true, 20}});
    // E1 is checked out at 02:00:00 sharp, the end of the business day, and E2 one second before
    // it. E3 falls on 10:00:00, the opening. Together they show whether a read includes or leaves
    // out its bounds.
    Bill("E2", "001", "2024-05-06 01:59:59", {{"S3", 1, 30, "A02", false, 5}});
    Bill("E3", "001", "2024-05-05 10:00:00", {{"S3", 2, 60, "A01", false, 6}, {"G1", 1, 20, "B01", false, 2}});
    // A satisfaction line naming A01's row of E3, and a satisfaction commission.
    Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT, F_GATHERINGSUM, F_SATISFYCOMSUMEWORKERID) "
        "VALUES ('E3-S', 'E3', 'G1', 1, 12.5, 'E3-L1-W')");
    Sql("INSERT INTO T_WORKERSATISFIED (F_CONSUMEWORKERID, F_MONEY) VALUES ('E1-L1-W', 7.25)");
    // An open bill, and one whose checkout was undone (its checkout row gone).
    for (const char* id : {"O1", "O2"}) {
      // O1 gets a null checkout id, while O2 gets GONE, for which no checkout row is written here.
      // A read that tests the id for null and one that joins the checkout table would treat O2
      // differently.
      Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID, F_DATETIME) VALUES (?, '001', ?, ?)"),
          {Q(id), *id == 'O' && id[1] == '2' ? QVariant(Q("GONE")) : QVariant(), Time("2024-05-05 20:00:00")});
      // Both bills get the same line and the same worker row, so they differ in nothing but their
      // keys and the checkout id.
      Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_AMOUNT, F_GATHERINGSUM, F_STARTDATETIME, "
                         "F_USERID) VALUES (?, ?, 'S1', 1, 100, ?, '收银员')"),
          {Q(id) + QStringLiteral("-L"), Q(id), Time("2024-05-05 20:05:00")});
      Sql(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED, F_MONEY, F_DEDUCT) "
                         "VALUES (?, ?, 'H1', 'A01', 1, 100, 20)"),
          {Q(id) + QStringLiteral("-W"), Q(id) + QStringLiteral("-L")});
    }
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }

  void SameAnswers(bool aPostgres) {
    NightBusinessDay();
    // Being set is enough, whatever the value, so 0 turns printing on as well.
    const bool print = qEnvironmentVariableIsSet("WEXO_REPORT_ANSWERS_PRINT");
    const QString dump = qEnvironmentVariable("WEXO_REPORT_ANSWERS_DUMP");
    if (!dump.isEmpty()) QDir().mkpath(dump);
    std::map<QString, QByteArray> seen;
    for (const TCall& c : Calls()) {
      QByteArray text;
      // A read that throws is recorded by its message instead of ending the run. The remaining
      // calls are still compared, and the failure shows up as a digest that differs for that one
      // name.
      try {
        text = c.answer();
      } catch (const std::exception& e) {
        text = QByteArray("error: ") + e.what();
      }
      // SHA-1 gives 40 hex digits; the first 16 are kept, the same length the table stores.
      // Changing the length here would break every comparison.
      const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(16);
      // The insertion fails when the name was seen before. Without this check, two calls could
      // share one expected digest without notice.
      ASSERT_TRUE(seen.emplace(c.name, digest).second) << c.name.toStdString();
      if (!dump.isEmpty()) {
        // Quotes, spaces and commas become underscores to give a plain file name, and the suffix
        // keeps the two databases apart. GetWorkerGoods all '001' 02 is written on SQLite as
        // GetWorkerGoods_all__001__02.lite. The replacements work on a copy, as the call itself is
        // const.
        QFile f(dump + u'/' + QString(c.name).replace(u'\'', u'_').replace(u' ', u'_').replace(u',', u'_') +
                (aPostgres ? QStringLiteral(".pg") : QStringLiteral(".lite")));
        if (f.open(QIODevice::WriteOnly)) f.write(text);
      }
      // Printing skips the comparison, so a new call can get its digests before it has a row in
      // the table. The dump comes earlier and is written in either mode.
      if (print) continue;
      const auto it = Expected().find(c.name);
      ASSERT_NE(it, Expected().end()) << c.name.toStdString();
      // The message shows the first 400 bytes of the answer beside the digest, since a digest
      // alone tells nothing about what changed.
      EXPECT_EQ(digest.toStdString(), aPostgres ? it->second.second : it->second.first)
          << c.name.toStdString() << ": " << text.left(400).toStdString();
    }
    if (print) {
      // The static map carries the SQLite digests over to the PostgreSQL run, which alone prints
      // the table. Both tests must run in one process with SQLite first, as they are declared. If
      // the PostgreSQL test runs by itself, the first column comes out empty.
      static std::map<QString, QByteArray> lite;
      if (!aPostgres) lite = seen;
      else
        for (const auto& [name, digest] : seen)
          std::printf("{QStringLiteral(u\"%s\"), {\"%s\", \"%s\"}},\n", name.toUtf8().constData(),
                      lite.count(name) ? lite[name].constData() : "", digest.constData());
    }
  }
  // The line journals show the rows of a long period's first day before
  // the whole (report_period::HeadEnd): each such read of the journals'
  // methods is the head of the whole period's answer, and the footers'
  // sums are the sums of the whole's rows.
  void HeadsOfTheWhole() {
    NightBusinessDay();
    // The end lies .998 of a second after 02:00:00, so rows stamped within that last second still
    // fall into the period.
    const QString start = Q("2024-05-04 10:00:00"), end = Q("2024-05-07 02:00:00.998");
    const QString head = report_period::HeadEnd(start, end);
    // The first day ends where E3 was checked out, on the head's end.
    ASSERT_EQ(head, Q("2024-05-05 10:00:00"));
    using TRead = std::function<Variant(const QString&)>;
    // Each entry fixes all parameters except the end, so the same read can be made for the first
    // day and for the whole period. Two shop lists and two users with six reads each give 24
    // entries.
    std::vector<std::pair<QString, TRead>> reads;
    for (const char* shopText : {"'001'", "'001','002'"}) {
      const QString shops = Q(shopText);
      for (const char* userText : {"", "收银员"}) {
        const QString user = Q(userText);
        const QString tag = shops + u' ' + user;
        reads.emplace_back(QStringLiteral("consumption detail ") + tag, [=](const QString& e) {
          // With and without a user these are two separate methods, and both have to keep the
          // promise about the head.
          return user.isEmpty() ? TConsumeRuleClient().GetVByDate(start, e, shops)
                                : TConsumeRuleClient().GetVByDateUserID(start, e, shops, user);
        });
        reads.emplace_back(QStringLiteral("staff journal ") + tag,
                           [=](const QString& e) { return TWorkerRuleClient().GetConsumeWorker(start, e, shops, user); });
        // The takings journal is read with both values of its last two parameters, which makes
        // four of the six reads for each shop list and user.
        for (const char* skip : {"", "3"})
          for (bool bank : {false, true})
            reads.emplace_back(QStringLiteral("takings journal ") + tag + u' ' + Q(skip) + (bank ? QStringLiteral(" bank") : QString()),
                               [=](const QString& e) {
                                 return TCheckOutRuleClient().GetCheckOutByDateForShow(start, e, shops, user, Q(skip), bank);
                               });
      }
    }
    // The footers' sums of the whole, as the windows add up its rows.
    for (const char* shopText : {"'001'", "'001','002'"})
      for (const char* userText : {"", "收银员"}) {
        const QString shops = Q(shopText), user = Q(userText);
        SCOPED_TRACE((shops + u' ' + user).toStdString());
        // Each journal is loaded twice, as its full rows and as the answer of its own sums method.
        // Comparing the two shows that a footer can be filled without fetching every row.
        TClientDataSet lines, linesSums, staff, staffSums;
        lines.SetData(user.isEmpty() ? TConsumeRuleClient().GetVByDate(start, end, shops)
                                     : TConsumeRuleClient().GetVByDateUserID(start, end, shops, user));
        linesSums.SetData(TConsumeRuleClient().GetVByDateSums(start, end, shops, user));
        staff.SetData(TWorkerRuleClient().GetConsumeWorker(start, end, shops, user));
        staffSums.SetData(TWorkerRuleClient().GetConsumeWorkerSums(start, end, shops, user));
        ExpectFooterOfTheRows(lines, linesSums);
        ExpectFooterOfTheRows(staff, staffSums);
      }
    for (const auto& [name, read] : reads) {
      SCOPED_TRACE(name.toStdString());
      TClientDataSet first, whole;
      first.SetData(read(head));
      whole.SetData(read(end));
      // The head must have rows, yet fewer than the whole. Otherwise the comparison below would
      // pass on an empty answer or on two equal ones.
      ASSERT_GT(first.RecordCount(), 0);
      ASSERT_LT(first.RecordCount(), whole.RecordCount());
      ASSERT_EQ(first.FieldCount(), whole.FieldCount());
      // Rows are matched by position, so the head must be a true beginning of the whole in the
      // same order. A read that sorted the short period differently would fail even with the right
      // set of rows.
      for (int row = 0; row < first.RecordCount(); ++row)
        for (int f = 0; f < first.FieldCount(); ++f)
          ASSERT_EQ(first.ValueAt(row, f).toString(true), whole.ValueAt(row, f).toString(true))
              << "row " << row << " " << first.Fields(f)->FieldName().toStdString();
    }
  }
  // The goods sales detail of a long period shows the first rows of the
  // whole in its order (entry time) first, with the whole's footer: for
  // each kind of lines its head is the whole's first rows field by field,
  // and the sums are the whole's as the window adds them up.
  void GoodsDetailHeads() {
    NightBusinessDay();
    const QString start = Q("2024-05-04 10:00:00"), end = Q("2024-05-07 02:00:00.998");
    // The limit must stay below the size of the whole answers of kinds 0 and 1, which is asserted
    // further down.
    const int headRows = 25;
    // Kinds, shop lists, users and the room area switch give 24 comparisons of heads; the sums are
    // checked in the 12 without room area.
    for (int lines : {0, 1, 2})
      for (const char* shopText : {"'001'", "'001','002'"})
        for (const char* userText : {"", "收银员"}) {
          const QString shops = Q(shopText), user = Q(userText);
          for (bool area : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(lines).arg(shops, user).arg(area).toStdString());
            TConsumeRuleClient rule;
            TClientDataSet head, whole;
            // The whole comes from six separate methods, chosen by the kind of lines and the room
            // area, while the head comes from one method that takes both as arguments. The mapping
            // here must match the one that method applies: 0 for the A variant, 1 for the other
            // filtered detail and 2 for the unfiltered one.
            whole.SetData(lines == 0   ? area ? rule.GetGoodsSaleFilterDetailAWithRoomArea(start, end, shops, user)
                                              : rule.GetGoodsSaleFilterDetailA(start, end, shops, user)
                          : lines == 1 ? area ? rule.GetGoodsSaleFilterDetailWithRoomArea(start, end, shops, true, user)
                                              : rule.GetGoodsSaleFilterDetail(start, end, shops, true, user)
                          : area       ? rule.GetGoodsSaleDetailWithRoomArea(start, end, shops, user)
                                       : rule.GetGoodsSaleDetail(start, end, shops, user));
            head.SetData(rule.GetGoodsSaleDetailHead(start, end, shops, lines, user, area, headRows));
            // Kinds 0 and 1 must have more than 25 rows, so that the limit really cuts something
            // off. Kind 2 may have fewer, and then the head has to be the whole answer, hence the
            // smaller of the two numbers below.
            if (lines != 2) ASSERT_GT(whole.RecordCount(), headRows);
            ASSERT_EQ(head.RecordCount(), std::min(headRows, whole.RecordCount()));
            ASSERT_EQ(head.FieldCount(), whole.FieldCount());
            for (int row = 0; row < head.RecordCount(); ++row)
              for (int f = 0; f < head.FieldCount(); ++f)
                ASSERT_EQ(head.ValueAt(row, f).toString(true), whole.ValueAt(row, f).toString(true))
                    << "row " << row << " " << head.Fields(f)->FieldName().toStdString();
            // The sums method has no room area argument, so one comparison per kind, shops and
            // user covers it.
            if (area) continue;
            TClientDataSet sums;
            sums.SetData(rule.GetGoodsSaleDetailSums(start, end, shops, lines, user));
            ASSERT_EQ(sums.RecordCount(), 1);
            // The count is that of the whole answer: with 40 rows it must say 40 although the head
            // shows 25.
            EXPECT_EQ(sums.FieldByName(Q("F_COUNT"))->AsInteger(), whole.RecordCount());
            Currency amount, sum, taking, profit;
            for (whole.First(); !whole.Eof(); whole.Next()) {
              const auto at = [&](const char* f) { return whole.FieldByName(Q(f))->AsCurrency(); };
              amount += at("F_AMOUNT");
              sum += at("F_SUM");
              taking += at("F_GATHERINGSUM");
              // The profit is worked out row by row and then added up, since price and cost differ
              // between rows. A line of 2 at a price of 60 and a cost of 20 adds 80. Multiplying
              // totals would give another figure.
              profit += (at("F_PRICE") - at("F_COST")) * at("F_AMOUNT");
            }
            EXPECT_EQ(sums.FieldByName(Q("F_AMOUNT"))->AsCurrency(), amount);
            EXPECT_EQ(sums.FieldByName(Q("F_SUM"))->AsCurrency(), sum);
            EXPECT_EQ(sums.FieldByName(Q("F_GATHERINGSUM"))->AsCurrency(), taking);
            EXPECT_EQ(sums.FieldByName(Q("F_GrossProfit"))->AsCurrency(), profit);
          }
        }
    // A kind of lines the reads do not know is refused.
    EXPECT_THROW(TConsumeRuleClient().GetGoodsSaleDetailSums(start, end, Q("'001'"), 3, QString()), std::exception);
  }
};

TEST_F(StaffTakingsAnswers, AnswersAsBefore) { SameAnswers(false); }
TEST_F(StaffTakingsAnswers, GoodsDetailHeadsAndFootersOfTheWhole) { GoodsDetailHeads(); }
TEST_F(StaffTakingsAnswers, FirstDaysAndFootersOfTheWhole) { HeadsOfTheWhole(); }

// Only the database chosen in the set-up changes. The data is built by the same code, so both
// digests in a table row describe the same history.
class StaffTakingsAnswersOnPostgres : public StaffTakingsAnswers {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

// The argument picks the expected column and the dump's suffix, so it has to agree with the
// database the fixture was set up on.
TEST_F(StaffTakingsAnswersOnPostgres, AnswersAsBefore) { SameAnswers(true); }
TEST_F(StaffTakingsAnswersOnPostgres, FirstDaysAndFootersOfTheWhole) { HeadsOfTheWhole(); }
TEST_F(StaffTakingsAnswersOnPostgres, GoodsDetailHeadsAndFootersOfTheWhole) { GoodsDetailHeads(); }

}  // namespace staff_takings_answers
