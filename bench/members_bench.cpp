// A member base of 100,000 members (5 % stopped, a fifth with timed items):
// the browser's refresh to its first page of 50 with the shop's totals, and
// a typed search by part of a name or a mobile number, each through the
// proxies on loopback beside the floor of the same statements run on the
// database alone; the card payment dialog's search beside the same members
// read by id.
#include "bench/bench_run.h"
#include "bench/members_by_id.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "members/cross_shop.h"
#include "members/member_amply.h"
#include "platform/background_task.h"
#include "tests/support/proxy_fixture.h"

namespace {

// Full size of the base. TMemberBase drops to 2,000 members when BenchSmokeRun() is true.
constexpr int Members = 100000;

// Owns the server the member benchmarks read and fills it in the constructor. What each row holds
// follows from its index i alone, so the searches below can count on fixed matches.
class TMemberBase {
 public:
  TMemberBase() : FFixture(nullptr, 4) {
    TDatabase& db = FFixture.Server().Database();
    const int count = BenchSmokeRun() ? 2000 : Members;
    // One transaction spans both tables' inserts, so the 120,000 rows of a full run are not
    // committed one by one. Nothing is stored until the Commit below.
    TWriteTransaction tx(db);
    QSqlQuery member = db.Prepare(QStringLiteral(
        "INSERT INTO T_CLIENT (F_ID, F_NAME, F_NAMEABC, F_MOVETEL, F_STATE, F_SHOPID, F_CANCOSTMONEY, F_INTEGRAL) "
        "VALUES (?, ?, ?, ?, ?, '001', ?, ?)"));
    QSqlQuery timed = db.Prepare(
        QStringLiteral("INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT) VALUES (?, ?, 'G01', 5)"));
    const QString surnames = QStringLiteral(u"张王李赵刘陈杨黄周吴");
    for (int i = 0; i < count; ++i) {
      const QString id = QStringLiteral("M%1").arg(i, 6, 10, QChar(u'0'));
      member.addBindValue(id);
      // The index ends the name, so i = 1234 becomes 刘会员1234. A search for 会员1234 matches that
      // name and 12340 to 12349: 11 members of 100,000, but one in a smoke run of 2,000.
      member.addBindValue(surnames.at(i % 10) + QStringLiteral(u"会员") + QString::number(i));
      member.addBindValue(QStringLiteral("HY%1").arg(i));
      // Eight padded digits follow 139, so i = 1234 becomes 13900001234. The typed 00001234 fits
      // that number and no other in the base.
      member.addBindValue(QStringLiteral("139%1").arg(i, 8, 10, QChar(u'0')));
      // Every twentieth member is stopped, starting with i = 0: 5,000 of 100,000, or 100 in a
      // smoke run.
      member.addBindValue(i % 20 == 0 ? QStringLiteral(u"停用") : QStringLiteral(u"正常"));
      member.addBindValue(i % 1000);
      member.addBindValue(i % 300);
      db.Exec(member);
      // Members 0, 5, 10 and so on get one timed item each, tied to them by the id bound above.
      if (i % 5 == 0) {
        timed.addBindValue(QStringLiteral("T%1").arg(i));
        timed.addBindValue(id);
        db.Exec(timed);
      }
    }
    tx.Commit();
    // Gathers the planner's statistics once the rows are in. Run before the inserts, it would
    // describe tables without them.
    db.Exec(QStringLiteral("ANALYZE"), {});
    // A process-wide setting which the other bases here set to 001 as well.
    CurrentShopID = QStringLiteral("001");
  }
  TDatabase& Database() { return FFixture.Server().Database(); }

 private:
  TProxyFixture FFixture;
};

// The base is built on the first call and kept until the program ends. Proxies talk to the fixture
// made last, so benchmarks on this base are registered ahead of those that call Busy() or
// CrossShopMonth(). Run after one of these is built, they would reach the other server.
TMemberBase& Base() {
  static TMemberBase base;
  return base;
}

// Steps through the whole result, because a floor that stopped at the first row would leave out
// most of the reading. An empty result gives 0.
int Rows(QSqlQuery q) {
  int n = 0;
  while (q.next()) ++n;
  return n;
}

// The first page and the totals through the proxies, into the browser's datasets.
void BM_MemberFirstPage(benchmark::State& state) {
  // Called before the loop so that filling the database stays out of the measured time.
  Base();
  int rows = 0;
  for (auto _ : state) {
    TClientRuleClient rule;
    TClientDataSet page, totals;
    // The shop goes in as a quoted list, '001' with its quotes, whereas the typed searches below
    // pass the bare id.
    page.SetData(rule.GetVPageByShopID(50, 0, QStringLiteral("'001'"), false));
    totals.SetData(rule.GetVTotalDataByShopID(QStringLiteral("'001'")));
    rows = page.RecordCount();
    // Guards against timing an empty or failed answer. Even the smoke base of 2,000 members fills
    // a page of 50, so the check holds for both sizes.
    if (rows != 50 || totals.IsEmpty()) state.SkipWithError("the first page is not 50 members with totals");
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_MemberFirstPage)->Unit(benchmark::kMillisecond);

// The floor: the two statements' plain equivalents on the database.
void BM_MemberFirstPageSqlFloor(benchmark::State& state) {
  // Takes the database straight from the fixture, so these statements pass through no proxy. The
  // base is the one the proxy benchmark reads, which keeps the two times comparable.
  TDatabase& db = Base().Database();
  for (auto _ : state) {
    // The row count is handed to DoNotOptimize so that the compiler has to keep the work behind
    // it.
    benchmark::DoNotOptimize(Rows(db.Exec(
        QStringLiteral("SELECT c.*, t.F_NAME FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                       "WHERE c.F_SHOPID IN (?) ORDER BY c.F_ID LIMIT 50 OFFSET 0"),
        {QStringLiteral("001")})));
    // The totals come back as a single row. The CASE adds 1 for each member whose state equals the
    // first bound value, so a full base gives 5,000 stopped members.
    benchmark::DoNotOptimize(Rows(db.Exec(
        QStringLiteral("SELECT COUNT(*), SUM(F_CANCOSTMONEY), SUM(F_INTEGRAL), SUM(CASE WHEN F_STATE = ? THEN 1 ELSE 0 END) "
                       "FROM T_CLIENT WHERE F_SHOPID IN (?)"),
        {QStringLiteral(u"停用"), QStringLiteral("001")})));
  }
}
BENCHMARK(BM_MemberFirstPageSqlFloor)->Unit(benchmark::kMillisecond);

// A typed search: part of a name, then part of a mobile number.
void BM_MemberTypedSearch(benchmark::State& state) {
  Base();
  int rows = 0;
  for (auto _ : state) {
    TClientRuleClient rule;
    TClientDataSet found;
    found.SetData(rule.GetVByIDNamePhoneMoveTel(QStringLiteral(u"会员1234"), QStringLiteral("001")));
    // Taken before the dataset is loaded again, so the counter shows the matches of the name
    // search alone. The mobile number search is only checked for being empty.
    rows = found.RecordCount();
    found.SetData(rule.GetVByIDNamePhoneMoveTel(QStringLiteral("00001234"), QStringLiteral("001")));
    if (rows == 0 || found.IsEmpty()) state.SkipWithError("the search found nothing");
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_MemberTypedSearch)->Unit(benchmark::kMillisecond);

void BM_MemberTypedSearchSqlFloor(benchmark::State& state) {
  TDatabase& db = Base().Database();
  for (auto _ : state)
    for (const QString& typed : {QStringLiteral(u"会员1234"), QStringLiteral("00001234")}) {
      // A leading % matches the text anywhere in the column, but it also keeps an ordinary index
      // from narrowing the search, so the floor includes a pass over the members.
      const QString like = u'%' + typed + u'%';
      // The first two placeholders compare whole values and take the typed text as it is. The
      // other four are LIKE patterns, so the order of the bound list must follow the order of the
      // conditions.
      benchmark::DoNotOptimize(Rows(db.Exec(
          QStringLiteral("SELECT * FROM T_CLIENT WHERE F_ID = ? OR F_INTERNALCARDID = ? OR UPPER(F_NAME) LIKE ? "
                         "OR UPPER(F_NAMEABC) LIKE ? OR F_MOVETEL LIKE ? OR F_TELEPHONE LIKE ?"),
          {typed, typed, like, like, like, like})));
    }
}
BENCHMARK(BM_MemberTypedSearchSqlFloor)->Unit(benchmark::kMillisecond);

// The card payment dialog's search: part of a name, the shop's members
// first, through the proxies.
void BM_CardDialogSearch(benchmark::State& state) {
  Base();
  int rows = 0;
  for (auto _ : state) {
    TClientDataSet found;
    // The search text is the one the by-id floor below uses to collect its ids. Change both
    // together, or the two benchmarks no longer deal with the same members.
    found.SetData(TClientRuleClient().GetByNameByPhoneByMoveTelByNameABCOrderByShopId(QStringLiteral(u"会员1234"),
                                                                                     QStringLiteral("001")));
    rows = found.RecordCount();
    if (rows == 0) state.SkipWithError("the search found nothing");
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_CardDialogSearch)->Unit(benchmark::kMillisecond);

// The floor beside it: the same members read by id through the proxies.
void BM_CardDialogSearchByIDFloor(benchmark::State& state) {
  Base();
  // Static because the library may call this function several times while it settles on an
  // iteration count. The search then runs on the first call only, and outside the measured loop in
  // any case.
  static QStringList ids;
  if (ids.isEmpty()) {
    TClientDataSet found;
    found.SetData(TClientRuleClient().GetByNameByPhoneByMoveTelByNameABCOrderByShopId(QStringLiteral(u"会员1234"),
                                                                                     QStringLiteral("001")));
    for (found.First(); !found.Eof(); found.Next()) ids << found.FieldByName(QStringLiteral("F_ID"))->AsString();
  }
  // One measured round reads every id in the list, so its time is that of the whole set found and
  // not of one member.
  ReadMembersById(state, ids);
}
BENCHMARK(BM_CardDialogSearchByIDFloor)->Unit(benchmark::kMillisecond);

// A member with a busy year: 1,000 checkouts of 5 lines each, 300
// recharges and 2,000 balance-log rows, among 20,000 checkouts of others.
class TBusyMember {
 public:
  // Builds a second server with its own data. From then on the proxies reach this one and no
  // longer the member base.
  TBusyMember() : FFixture(nullptr, 4) {
    TDatabase& db = FFixture.Server().Database();
    const bool smoke = BenchSmokeRun();
    const int checkouts = smoke ? 50 : 1000, others = smoke ? 200 : 20000, recharges = smoke ? 15 : 300,
              logs = smoke ? 100 : 2000;
    TWriteTransaction tx(db);
    db.Exec(QStringLiteral("INSERT INTO T_CLIENT (F_ID, F_NAME, F_STATE, F_SHOPID, F_CANCOSTMONEY) "
                           "VALUES ('B0001', '忙碌会员', '正常', '001', 500)"),
            {});
    // Rows start 170 days back and at() spreads them over 160 days, so they end about ten days
    // ago, well inside the window of Start() and End().
    const QDateTime start = QDateTime::currentDateTime().addDays(-170);
    // Gives row i of n its share of the 160 days: at(500, 1000) lies 80 days after the start. The
    // product is taken in qint64 because i * 13,824,000 passes the int range from i = 156 on.
    const auto at = [&](int i, int n) { return db.ToDb(Variant(TDateTime::fromQDateTime(start.addSecs(qint64(i) * 86400 * 160 / n))),
                                                       TColumnKind::DateTime); };
    QSqlQuery checkout = db.Prepare(QStringLiteral(
        "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_DATETIME, F_CHECKOUTDATETIME, F_CLIENTID) VALUES (?, '001', ?, ?, ?)"));
    QSqlQuery receive = db.Prepare(
        QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID) VALUES (?, '001', 'R1', ?)"));
    QSqlQuery line = db.Prepare(QStringLiteral(
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_GATHERINGSUM, F_ENTERDATETIME) VALUES (?, ?, 'G01', 88, 88, ?)"));
    for (int i = 0; i < checkouts + others; ++i) {
      // Spreads the member's checkouts evenly among the others. In a full run 21,000 / 1,000 gives
      // a step of 21, so i = 0, 21, 42 up to 20,979 are the member's. The second test caps their
      // number should the sizes ever divide with a remainder.
      const bool ours = i % ((checkouts + others) / checkouts) == 0 && i / ((checkouts + others) / checkouts) < checkouts;
      const QString id = QStringLiteral("BC%1").arg(i, 6, 10, QChar(u'0'));
      const QVariant time = at(i, checkouts + others);
      // Binds in the order of the statement's placeholders, with one time for both date columns.
      // The other checkouts rotate through 5,000 client ids, O0 to O4999.
      for (const QVariant& v : {QVariant(id), time, time, QVariant(ours ? QStringLiteral("B0001") : QStringLiteral("O%1").arg(i % 5000))})
        checkout.addBindValue(v);
      db.Exec(checkout);
      // The reception takes the checkout's id as its own key as well. That is why the lines below
      // can bind the same id as F_RECEIVEID and still lead back to the checkout.
      receive.addBindValue(id);
      receive.addBindValue(id);
      db.Exec(receive);
      // Five lines per checkout make 105,000 in a full run, 5,000 of them the busy member's. The
      // line number after the dash keeps their ids apart.
      for (int l = 0; l < 5; ++l) {
        line.addBindValue(id + u'-' + QString::number(l));
        line.addBindValue(id);
        line.addBindValue(time);
        db.Exec(line);
      }
    }
    QSqlQuery recharge = db.Prepare(QStringLiteral(
        "INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_MONEY, F_FACTMONEY) VALUES (?, '001', ?, 'B0001', 100, 100)"));
    for (int i = 0; i < recharges; ++i) {
      recharge.addBindValue(QStringLiteral("BS%1").arg(i));
      // Spread over the same 160 days by their own count, so 300 recharges lie a little over half
      // a day apart.
      recharge.addBindValue(at(i, recharges));
      db.Exec(recharge);
    }
    QSqlQuery log = db.Prepare(QStringLiteral(
        "INSERT INTO T_MONEYLOG (F_ID, F_DATETIME, F_ACTION, F_OLDMONEY, F_CURMONEY, F_KEYID, F_MEMBERID) "
        "VALUES (?, ?, '刷卡消费', 100, 90, ?, 'B0001')"));
    for (int i = 0; i < logs; ++i) {
      log.addBindValue(QStringLiteral("BL%1").arg(i));
      log.addBindValue(at(i, logs));
      log.addBindValue(QStringLiteral("BC%1").arg(i));
      db.Exec(log);
    }
    tx.Commit();
    db.Exec(QStringLiteral("ANALYZE"), {});
    CurrentShopID = QStringLiteral("001");
  }
  TDatabase& Database() { return FFixture.Server().Database(); }
  // The zeros in the format are no date pattern and come out as they stand, so the text is the
  // midnight that opens the day 182 days ago. End() closes today the same way at 23:59:59.
  static QString Start() { return QDateTime::currentDateTime().addDays(-182).toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }
  static QString End() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 23:59:59")); }

 private:
  TProxyFixture FFixture;
};

// Must be called before anything is sent through the proxies, since building the fixture is what
// points them at this server.
TBusyMember& Busy() {
  static TBusyMember busy;
  return busy;
}

// The overview's task body: every read posted and loaded into its page's
// dataset, as the window fills them.
class TFillingTask : public TTaskContext {
 public:
  // Takes the place of the window. A failure is counted first, before the return below can drop
  // the message. Messages from MsgFinish up and values that are not byte arrays hold no page to
  // load.
  void Comm(int aMsg, const QVariant& aValue) override {
    if (aMsg == MemberAmply::MsgFailed) ++Failed;
    if (aMsg >= MemberAmply::MsgFinish || aValue.typeId() != QMetaType::QByteArray) return;
    TClientDataSet page;
    page.SetDataPacket(aValue.toByteArray());
    // Inside this class Rows is the counter below and hides the free function Rows(). A packet
    // that leaves the dataset inactive adds nothing.
    Rows += page.Active() ? page.RecordCount() : 0;
  }
  // Never asks the load to stop, so a round is not cut short from this side.
  bool Terminated() const override { return false; }
  QString Name() const override { return QStringLiteral("LoadDataSource"); }
  int Rows = 0, Failed = 0;
};

void BM_MemberOverviewBusyYear(benchmark::State& state) {
  Busy();
  int rows = 0;
  for (auto _ : state) {
    // A new task per round starts its counter at 0, so rows ends as the count of one load and not
    // the sum of all rounds.
    TFillingTask task;
    MemberAmply::LoadMemberHistory(task, TBusyMember::Start(), TBusyMember::End(), QStringLiteral("B0001"), QStringLiteral("001"));
    rows = task.Rows;
    if (rows == 0) state.SkipWithError("the overview read nothing");
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_MemberOverviewBusyYear)->Unit(benchmark::kMillisecond);

// The floor: the reads' statements on the database alone (the member
// module's own as they stand, the others' as a plain read of their table
// by member and period).
void BM_MemberOverviewBusyYearSqlFloor(benchmark::State& state) {
  TDatabase& db = Busy().Database();
  // The period goes through the same ToDb conversion as the seeded times, so that the comparison
  // meets values in the stored form. Both bounds are ready before the loop starts.
  const QVariant from = db.ToDb(Variant(TDateTime::StrToDateTime(TBusyMember::Start())), TColumnKind::DateTime);
  const QVariant to = db.ToDb(Variant(TDateTime::StrToDateTime(TBusyMember::End())), TColumnKind::DateTime);
  // Shared by every statement in the list below, so each must have exactly three placeholders, in
  // the order from, to, member.
  const QVariantList p{from, to, QStringLiteral("B0001")};
  const QStringList statements{
      QStringLiteral("SELECT r.F_CHECKOUTID, g.F_NAME, c.F_PRICE, c.F_GATHERINGSUM, c.F_WORKERDEDUCT, c.F_USERID, "
                     "r.F_HANDBRANDID, r.F_ROOMID, c.F_ENTERDATETIME, c.F_RECEIVEID, c.F_OLDPRICE, c.F_AMOUNT, c.F_ISPRESENT, "
                     "c.F_TIMEMEMBERID, c.F_ISTIME, r.F_SHOPID, c.F_GOODSID, c.F_REMARK FROM T_CONSUME c "
                     "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID JOIN T_CHECKOUT o ON o.F_ID = r.F_CHECKOUTID "
                     "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE o.F_DATETIME >= ? AND o.F_DATETIME <= ? "
                     "AND o.F_CLIENTID = ? ORDER BY o.F_DATETIME, c.F_ID"),
      QStringLiteral("SELECT * FROM T_CHECKOUT WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND F_CLIENTID = ? ORDER BY F_DATETIME, F_ID"),
      QStringLiteral("SELECT s.*, c.F_NAME, t.F_NAME FROM T_SUPPLEMENT s LEFT JOIN T_CLIENT c ON c.F_ID = s.F_CLIENTID "
                     "LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? "
                     "AND s.F_CLIENTID = ? ORDER BY s.F_DATETIME, s.F_ID"),
      QStringLiteral("SELECT * FROM T_MONEYLOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND F_MEMBERID = ? ORDER BY F_DATETIME, F_ID"),
      QStringLiteral("SELECT * FROM T_CARDCHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND F_CLIENTID = ?"),
      QStringLiteral("SELECT * FROM T_SMSMONTHFEE WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND F_CLIENTID = ?"),
      QStringLiteral("SELECT * FROM T_INTEGRALCHANGE WHERE F_DATE >= ? AND F_DATE <= ? AND F_CLIENTID = ?"),
      QStringLiteral("SELECT * FROM T_CLIENTSTATECHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND F_CLIENTID = ?"),
      QStringLiteral("SELECT * FROM T_CREDIT WHERE F_CREDITDATE >= ? AND F_CREDITDATE <= ? AND F_CLIENTID = ?"),
      QStringLiteral("SELECT * FROM T_ARREARAGE WHERE F_DATE >= ? AND F_DATE <= ? AND F_CLIENTID = ?"),
  };
  int rows = 0;
  for (auto _ : state) {
    // Reset each round so the counter shows one pass. The rows seeded for the member give 5,000
    // lines + 1,000 checkouts + 300 recharges + 2,000 log rows + 1 client = 8,301 in a full run.
    rows = 0;
    for (const QString& sql : statements) rows += Rows(db.Exec(sql, p));
    // This read and the two after it stand outside the list because they filter by the member
    // alone and take no period.
    rows += Rows(db.Exec(QStringLiteral("SELECT * FROM T_CONSUMECASEHISTORY WHERE F_CLIENTID = ? ORDER BY F_DATETIME DESC LIMIT 1000"),
                         {QStringLiteral("B0001")}));
    rows += Rows(db.Exec(QStringLiteral("SELECT * FROM T_MEMBERBYTIME WHERE F_MEMBERID = ?"), {QStringLiteral("B0001")}));
    rows += Rows(db.Exec(QStringLiteral("SELECT * FROM T_CLIENT WHERE F_ID = ?"), {QStringLiteral("B0001")}));
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_MemberOverviewBusyYearSqlFloor)->Unit(benchmark::kMillisecond);


// A chain of 5 shops: 20,000 members, a month of 30,000 member checkouts and
// 6,000 recharges across the shops. The cross-shop detail of the month: its
// three packets read through the proxies and the pivot built (one line per
// member and day, a column per shop), beside the floor of reading the three
// packets alone.
class TCrossShopMonth {
 public:
  // A server of its own: the proxies talk to the fixture made last.
  TCrossShopMonth() : FFixture(nullptr, 4) {
    TDatabase& db = FFixture.Server().Database();
    const bool smoke = BenchSmokeRun();
    const int members = smoke ? 400 : 20000, checkouts = smoke ? 600 : 30000, recharges = smoke ? 120 : 6000;
    TWriteTransaction tx(db);
    QSqlQuery shop = db.Prepare(QStringLiteral("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES (?, ?)"));
    for (int s = 1; s <= 5; ++s) {
      shop.addBindValue(QStringLiteral("C%1").arg(s));
      shop.addBindValue(QStringLiteral(u"连锁%1店").arg(s));
      db.Exec(shop);
    }
    QSqlQuery member = db.Prepare(QStringLiteral(
        "INSERT INTO T_CLIENT (F_ID, F_NAME, F_STATE, F_SHOPID, F_CANCOSTMONEY, F_INTEGRAL) VALUES (?, ?, '正常', ?, 0, 0)"));
    for (int i = 0; i < members; ++i) {
      member.addBindValue(QStringLiteral("X%1").arg(i, 6, 10, QChar(u'0')));
      member.addBindValue(QStringLiteral(u"连锁会员%1").arg(i));
      // Home shops rotate through C1 to C5, which gives each 4,000 of the 20,000 members.
      member.addBindValue(QStringLiteral("C%1").arg(i % 5 + 1));
      db.Exec(member);
    }
    QSqlQuery bill = db.Prepare(QStringLiteral(
        "INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_CLIENTID, F_CONSUME, F_REBATEMONEY, F_CLIENTREBATE) "
        "VALUES (?, ?, ?, ?, ?, 0, 100)"));
    const TDateTime first = TDateTime::EncodeDateTime(2024, 6, 1, 10, 0, 0, 0);
    for (int i = 0; i < checkouts; ++i) {
      bill.addBindValue(QStringLiteral("XC%1").arg(i));
      // i % 7 runs from 0 to 6 and % 5 folds 5 and 6 back to 0 and 1. C1 and C2 therefore get two
      // sevenths of the checkouts each and the other shops one seventh, and members also pay away
      // from their home shop.
      bill.addBindValue(QStringLiteral("C%1").arg(i % 7 % 5 + 1));
      // Starts at 10:00 on 1 June and adds up to 29 days and 11 hours, so no checkout slips into
      // the next day: i = 35 falls on 6 June at 21:00.
      bill.addBindValue(db.ToDb(Variant(first.IncDay(i % 30).IncHour(i % 12)), TColumnKind::DateTime));
      // 7 shares no factor with 20,000 or 400, so the checkouts reach every member once before any
      // comes round again.
      bill.addBindValue(QStringLiteral("X%1").arg(i * 7 % members, 6, 10, QChar(u'0')));
      bill.addBindValue(50 + i % 200);
      db.Exec(bill);
    }
    QSqlQuery recharge = db.Prepare(QStringLiteral(
        "INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_MONEY, F_FACTMONEY, F_DEDUCT) "
        "VALUES (?, ?, ?, ?, ?, ?, 0)"));
    for (int i = 0; i < recharges; ++i) {
      recharge.addBindValue(QStringLiteral("XS%1").arg(i));
      // i % 3 is at most 2, so recharges fall in C1, C2 and C3 only.
      recharge.addBindValue(QStringLiteral("C%1").arg(i % 3 % 5 + 1));
      recharge.addBindValue(db.ToDb(Variant(first.IncDay(i % 30).IncHour(2)), TColumnKind::DateTime));
      // Steps by three through the members. 6,000 recharges end at member 17,997, so no member is
      // recharged twice.
      recharge.addBindValue(QStringLiteral("X%1").arg(i * 3 % members, 6, 10, QChar(u'0')));
      recharge.addBindValue(500);
      recharge.addBindValue(500);
      db.Exec(recharge);
    }
    tx.Commit();
    db.Exec(QStringLiteral("ANALYZE"), {});
    // The same five shops as in T_SHOP, held on the client side for BuildDetail. The fields have
    // to be defined before CreateDataSet, and the dataset created before rows are appended.
    shops.FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 10);
    shops.FieldDefs().Add(QStringLiteral("F_NAME"), ftWideString, 20);
    shops.CreateDataSet();
    for (int s = 1; s <= 5; ++s)
      shops.AppendRecord({Variant(QStringLiteral("C%1").arg(s)), Variant(QStringLiteral(u"连锁%1店").arg(s))});
  }
  // Quoted list for the proxies. It must name the same shops as the dataset and the seeded rows.
  const QString Shops = QStringLiteral("'C1','C2','C3','C4','C5'");
  // The latest checkout is on 30 June at 21:00, so the period takes in everything seeded.
  const QString Start = QStringLiteral("2024-06-01 00:00:00"), End = QStringLiteral("2024-07-01 00:00:00");
  TClientDataSet shops;

 private:
  TProxyFixture FFixture;
};

TCrossShopMonth& CrossShopMonth() {
  static TCrossShopMonth month;
  return month;
}

void BM_CrossShopDetailMonth(benchmark::State& state) {
  TCrossShopMonth& m = CrossShopMonth();
  int lines = 0;
  for (auto _ : state) {
    // New sources and a new detail each round, so every round pays for the reads and for building
    // the columns.
    CrossShop::TDetailSources sources;
    TClientDataSet detail;
    CrossShop::LoadDetail(sources, m.Start, m.End, m.Shops);
    CrossShop::BuildDetail(detail, m.shops, sources, false);
    lines = detail.RecordCount();
    // 14 is the column count for five shops. With one column per shop, another shop in the seed
    // changes it, and this check has to follow.
    if (lines == 0 || detail.FieldCount() != 14) state.SkipWithError("the detail has no lines or not a column per shop");
  }
  state.counters["lines"] = lines;
}
BENCHMARK(BM_CrossShopDetailMonth)->Unit(benchmark::kMillisecond);

// The floor: the same three packets read into datasets, nothing built.
void BM_CrossShopDetailMonthReadFloor(benchmark::State& state) {
  TCrossShopMonth& m = CrossShopMonth();
  for (auto _ : state) {
    CrossShop::TDetailSources sources;
    CrossShop::LoadDetail(sources, m.Start, m.End, m.Shops);
    // Only one packet's count is used here, but LoadDetail has already read all three.
    benchmark::DoNotOptimize(sources.CheckOuts->RecordCount());
  }
}
BENCHMARK(BM_CrossShopDetailMonthReadFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// Declared outside the unnamed namespace, because inside it the name would be local to this source
// and could not link to a definition elsewhere.
void CloseMemberSearchBases();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int result = RunBenchmarks(argc, argv);
  // Runs after the last benchmark and while the application object still exists. The result is
  // kept first so that the close happens whatever the benchmarks returned.
  CloseMemberSearchBases();
  return result;
}
