// Stock notes booked on the server: each line's base amount counts once in
// its kind's column of its stock row, whatever the workstation's stock entry
// says and whatever two connections save at once.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <thread>

#include "platform/client_data_set.h"
#include "tests/appserver/rule_call_fixture.h"

namespace {

using S = QString;

class StockBookingTest : public TRuleCallTest {
 protected:
  StockBookingTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0)) {}

  struct TAnswer {
    int errors;
    QString message;
  };

  // The lines of a note (all of them with id "N1"), as the editor loads them.
  std::unique_ptr<TClientDataSet> Lines(const QString& kind, TSQLConnection* c = nullptr) {
    auto cmd = MakeCommand(c ? *c : *conn, "TStockInDetailRule.GetByID");
    Value(*cmd, 0)->SetWideString(kind);
    Value(*cmd, 1)->SetWideString(S("N1"));
    cmd->ExecuteUpdate();
    auto ds = std::make_unique<TClientDataSet>();
    ds->SetData(Value(*cmd, 2)->AsVariant());
    return ds;
  }
  // The depot's stock rows of the month, as the editor loads them.
  std::unique_ptr<TClientDataSet> StockRows(const char* depot) {
    auto cmd = MakeCommand(*conn, "TStorageRule.GetByMonthAndShopIDAndDepotID");
    Value(*cmd, 0)->SetWideString(S("202603"));
    Value(*cmd, 1)->SetWideString(S("001"));
    Value(*cmd, 2)->SetWideString(S::fromLatin1(depot));
    cmd->ExecuteUpdate();
    auto ds = std::make_unique<TClientDataSet>();
    ds->SetData(Value(*cmd, 3)->AsVariant());
    return ds;
  }
  static void AddLine(TClientDataSet& ds, int id, const char* goods, const char* depot, Currency amount) {
    ds.Append();
    ds.FieldByName("F_AUTOID")->SetAsInteger(id);
    ds.FieldByName("F_ID")->SetAsString(S("N1"));
    ds.FieldByName("F_MONTH")->SetAsString(S("202603"));
    ds.FieldByName("F_SHOPID")->SetAsString(S("001"));
    ds.FieldByName("F_GOODSID")->SetAsString(S::fromLatin1(goods));
    ds.FieldByName("F_DEPOTID")->SetAsString(S::fromLatin1(depot));
    ds.FieldByName("F_AMOUNT")->SetAsCurrency(amount);
    ds.FieldByName("F_USERNAME")->SetAsString(S("admin"));
    ds.Post();
  }
  static Variant Packet(const std::vector<std::pair<QString, Variant>>& tables) {
    TClientDataSet all;
    all.AddField("F_Table", ftWideString, 50);
    all.AddField("F_Delta", ftBlob);
    all.CreateDataSet();
    for (const auto& [t, d] : tables) all.AppendRecord({Variant(t), d});
    return all.Data();
  }
  TAnswer Book(const QString& kind, const Variant& packet, TSQLConnection* c = nullptr) {
    auto cmd = MakeCommand(c ? *c : *conn, "TStockInDetailRule.SaveByAllDelta");
    Value(*cmd, 0)->SetWideString(kind);
    Value(*cmd, 1)->SetAsVariant(packet);
    cmd->ExecuteUpdate();
    return {Value(*cmd, 2)->GetInt32(), Value(*cmd, 3)->GetWideString()};
  }
  // The lines' changes alone; on success the lines as stored, as the
  // editor reloads them.
  TAnswer BookLines(const QString& kind, TClientDataSet& lines, TSQLConnection* c = nullptr) {
    const TAnswer a = Book(kind, Packet({{"T_" + kind, lines.Delta()}}), c);
    if (a.errors == 0) lines.SetData(Lines(kind, c)->Data());
    return a;
  }
  QString Sql(const QString& sql) {
    QSqlQuery q = server.Database().Prepare(sql);
    TDatabase::Exec(q);
    QStringList out;
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
      out << row.join(u'|');
    }
    return out.join(u',');
  }
  // The stock rows of shop 001 in March: goods|depot|in|out|adjust.
  QString Stock() {
    return Sql(S("SELECT F_GOODSID, F_DEPOTID, CAST(F_IN AS INTEGER), CAST(F_OUT AS INTEGER), CAST(F_ADJUST AS INTEGER) "
                 "FROM T_STORAGE WHERE F_MONTH = '202603' AND F_SHOPID = '001' ORDER BY F_GOODSID, F_DEPOTID"));
  }
};

// Added, changed in amount, goods and depot, deleted: each step moves only
// the difference, in the kind's own column.
TEST_P(StockBookingTest, LinesMoveTheirKindsColumnByTheirDelta) {
  auto in = Lines(S("STOCKINDETAIL"));
  AddLine(*in, 1, "G1", "01", Currency(24));
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  EXPECT_EQ(Stock(), S("G1|01|24|0|0"));
  EXPECT_EQ(Sql(S("SELECT CAST(F_INITIAL AS INTEGER) FROM T_STORAGE")), S("0"));
  in->First();
  in->Edit();
  in->FieldByName("F_AMOUNT")->SetAsCurrency(Currency(36));
  in->Post();
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  EXPECT_EQ(Stock(), S("G1|01|36|0|0"));
  in->Edit();
  in->FieldByName("F_GOODSID")->SetAsString(S("G2"));
  in->Post();
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  EXPECT_EQ(Stock(), S("G1|01|0|0|0,G2|01|36|0|0"));
  in->Edit();
  in->FieldByName("F_DEPOTID")->SetAsString(S("02"));
  in->Post();
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  EXPECT_EQ(Stock(), S("G1|01|0|0|0,G2|01|0|0|0,G2|02|36|0|0"));

  auto out = Lines(S("TAKEOUTDETAIL"));
  AddLine(*out, 2, "G2", "02", Currency(5));
  auto adjust = Lines(S("ADJUSTDETAIL"));
  AddLine(*adjust, 3, "G2", "02", Currency(-2));
  ASSERT_EQ(BookLines(S("TAKEOUTDETAIL"), *out).errors, 0);
  ASSERT_EQ(BookLines(S("ADJUSTDETAIL"), *adjust).errors, 0);
  EXPECT_EQ(Stock(), S("G1|01|0|0|0,G2|01|0|0|0,G2|02|36|5|-2"));

  in->Delete();
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  EXPECT_EQ(Stock(), S("G1|01|0|0|0,G2|01|0|0|0,G2|02|0|5|-2"));
  EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_STOCKINDETAIL")), S("0"));
}

// A line taken from a stock row that is gone is still stored and deleted;
// the row is not made again by a removal.
TEST_P(StockBookingTest, RemovalFromAGoneRowChangesNothing) {
  auto out = Lines(S("TAKEOUTDETAIL"));
  AddLine(*out, 1, "G1", "01", Currency(5));
  AddLine(*out, 2, "G2", "01", Currency(3));
  ASSERT_EQ(BookLines(S("TAKEOUTDETAIL"), *out).errors, 0);
  Sql(S("DELETE FROM T_STORAGE WHERE F_GOODSID = 'G1'"));
  out->First();
  out->Delete();
  out->Edit();
  out->FieldByName("F_GOODSID")->SetAsString(S("G1"));  // moved onto the gone row: made with its amount
  out->Post();
  ASSERT_EQ(BookLines(S("TAKEOUTDETAIL"), *out).errors, 0);
  EXPECT_EQ(Stock(), S("G1|01|0|3|0,G2|01|0|0|0"));
  out->First();
  out->Delete();
  Sql(S("DELETE FROM T_STORAGE WHERE F_GOODSID = 'G1'"));
  ASSERT_EQ(BookLines(S("TAKEOUTDETAIL"), *out).errors, 0);
  EXPECT_EQ(Stock(), S("G2|01|0|0|0"));
  EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_TAKEOUTDETAIL")), S("0"));
}

// The editor's stock entry is checked against the lines: one that agrees
// books the lines once (not the entry on top), any other is refused whole.
TEST_P(StockBookingTest, AStockEntryThatDisagreesWithTheLinesIsRefused) {
  auto seed = Lines(S("STOCKINDETAIL"));
  AddLine(*seed, 1, "G1", "01", Currency(10));
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *seed).errors, 0);

  struct TCase {
    const char* name;
    const char* column;   // the entry's change of the G1 row
    int by;
    bool newRowForG2;     // the entry makes G2's row with 4
    bool agrees;
  };
  const TCase cases[] = {
      {"wrong amount", "F_IN", 3, true, false},
      {"other column", "F_OUT", 2, true, false},
      {"leaves out a row the lines make", "F_IN", 2, false, false},
      {"agrees", "F_IN", 2, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = Stock();
    auto lines = Lines(S("STOCKINDETAIL"));
    lines->First();
    lines->Edit();
    lines->FieldByName("F_AMOUNT")->SetAsCurrency(lines->FieldByName("F_AMOUNT")->AsCurrency() + Currency(2));
    lines->Post();
    AddLine(*lines, 100 + int(&c - cases), "G2", "01", Currency(4));
    auto stock = StockRows("01");
    ASSERT_TRUE(stock->Locate(S("F_GOODSID"), Variant(S("G1"))));
    stock->Edit();
    stock->FieldByName(c.column)->SetAsCurrency(stock->FieldByName(c.column)->AsCurrency() + Currency(c.by));
    stock->Post();
    if (c.newRowForG2) {
      stock->Append();
      for (const char* f : {"F_INITIAL", "F_IN", "F_OUT", "F_ADJUST", "F_ATTEMPER"})
        stock->FieldByName(f)->SetAsCurrency(Currency());
      stock->FieldByName("F_AUTOID")->SetAsInteger(777);
      stock->FieldByName("F_GOODSID")->SetAsString(S("G2"));
      stock->FieldByName("F_SHOPID")->SetAsString(S("001"));
      stock->FieldByName("F_MONTH")->SetAsString(S("202603"));
      stock->FieldByName("F_DEPOTID")->SetAsString(S("01"));
      stock->FieldByName("F_IN")->SetAsCurrency(Currency(4));
      stock->Post();
    }
    const TAnswer a = Book(S("STOCKINDETAIL"),
                           Packet({{S("T_STOCKINDETAIL"), lines->Delta()}, {S("T_STORAGE"), stock->Delta()}}));
    if (c.agrees) {
      EXPECT_EQ(a.errors, 0) << a.message.toStdString();
      EXPECT_EQ(Stock(), S("G1|01|12|0|0,G2|01|4|0|0"));
      break;
    }
    EXPECT_EQ(a.errors, 1);
    EXPECT_TRUE(a.message.contains(QStringLiteral(u"库存与单据明细不符"))) << a.message.toStdString();
    EXPECT_EQ(Stock(), before);
    EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_STOCKINDETAIL")), S("1"));
  }
}

// A packet whose lines are of another kind than it names, or an unknown
// kind, is refused with nothing stored.
TEST_P(StockBookingTest, LinesOfAnotherKindAreRefused) {
  auto in = Lines(S("STOCKINDETAIL"));
  AddLine(*in, 1, "G1", "01", Currency(3));
  const Variant packet = Packet({{S("T_STOCKINDETAIL"), in->Delta()}});
  for (const char* kind : {"TAKEOUTDETAIL", "ATTEMPER"}) {
    const TAnswer a = Book(S::fromLatin1(kind), packet);
    EXPECT_EQ(a.errors, 1) << kind;
    EXPECT_TRUE(a.message.startsWith(QStringLiteral(u"不支持的库存单据"))) << a.message.toStdString();
  }
  EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_STOCKINDETAIL")) + Sql(S("SELECT COUNT(*) FROM T_STORAGE")), S("00"));
}

// Two connections taking one goods out at once, from a row neither has
// seen: every line is booked once and the row is made once; a refused save
// repeated books once.
TEST_P(StockBookingTest, TwoConnectionsAtOnceAgreeWithTheLines) {
  constexpr int PerConnection = 15;
  std::unique_ptr<TSQLConnection> other = server.Connect();
  std::atomic<int> refused{0};
  auto work = [&](TSQLConnection* c, int first) {
    for (int i = 0; i < PerConnection; ++i) {
      TClientDataSet lines;
      lines.SetData(Lines(S("TAKEOUTDETAIL"), c)->Data());
      AddLine(lines, first + i, "G1", "01", Currency(1 + i % 3));
      while (BookLines(S("TAKEOUTDETAIL"), lines, c).errors != 0) ++refused;
    }
  };
  std::thread a(work, conn.get(), 1000), b(work, other.get(), 2000);
  a.join();
  b.join();
  EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_STORAGE")), S("1"));
  EXPECT_EQ(Sql(S("SELECT CAST(SUM(F_AMOUNT) AS INTEGER), COUNT(*) FROM T_TAKEOUTDETAIL")), S("60|30"));
  EXPECT_EQ(Stock(), S("G1|01|0|60|0"));
  // A save refused for a line already stored changes nothing when repeated.
  auto lines = Lines(S("TAKEOUTDETAIL"));
  AddLine(*lines, 1000, "G1", "01", Currency(9));
  EXPECT_EQ(BookLines(S("TAKEOUTDETAIL"), *lines).errors, 1);
  EXPECT_EQ(BookLines(S("TAKEOUTDETAIL"), *lines).errors, 1);
  EXPECT_EQ(Stock(), S("G1|01|0|60|0"));
}

// Random movements of the three kinds (lines added, changed in amount,
// goods or depot, deleted; a save refused and sent again): after every
// step each stock row holds exactly the lines of its key, no row doubled.
TEST_P(StockBookingTest, RandomMovementsKeepEveryRowEqualToItsLines) {
  const QString kinds[] = {S("STOCKINDETAIL"), S("TAKEOUTDETAIL"), S("ADJUSTDETAIL")};
  const char* goods[] = {"G1", "G2", "G3"};
  const char* depots[] = {"01", "02"};
  uint32_t seed = 20260310;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  // Each goods and depot as the lines sum it up, and the stock rows, both
  // without the ones that hold nothing (a row emptied again stays with zeros).
  const QString fromLines = S(
      "SELECT * FROM (SELECT F_GOODSID, F_DEPOTID, CAST(SUM(I) AS INTEGER) AS SI, CAST(SUM(O) AS INTEGER) AS SO, "
      "CAST(SUM(A) AS INTEGER) AS SA FROM ("
      "SELECT F_GOODSID, F_DEPOTID, F_AMOUNT AS I, 0 AS O, 0 AS A FROM T_STOCKINDETAIL UNION ALL "
      "SELECT F_GOODSID, F_DEPOTID, 0, F_AMOUNT, 0 FROM T_TAKEOUTDETAIL UNION ALL "
      "SELECT F_GOODSID, F_DEPOTID, 0, 0, F_AMOUNT FROM T_ADJUSTDETAIL) L GROUP BY F_GOODSID, F_DEPOTID) T "
      "WHERE SI <> 0 OR SO <> 0 OR SA <> 0 ORDER BY F_GOODSID, F_DEPOTID");
  const QString fromStock = S(
      "SELECT F_GOODSID, F_DEPOTID, CAST(F_IN AS INTEGER), CAST(F_OUT AS INTEGER), CAST(F_ADJUST AS INTEGER) "
      "FROM T_STORAGE WHERE F_IN <> 0 OR F_OUT <> 0 OR F_ADJUST <> 0 ORDER BY F_GOODSID, F_DEPOTID");
  int id = 1;
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    const QString kind = kinds[next(3)];
    auto lines = Lines(kind);
    const int n = lines->RecordCount();
    const uint32_t op = n == 0 ? 0 : next(5);
    if (op <= 1) {
      AddLine(*lines, id++, goods[next(3)], depots[next(2)], Currency(int(next(9)) + 1));
      if (next(4) == 0) {
        // The first attempt is refused (its key taken meanwhile); the retry books once.
        Sql(S("INSERT INTO T_%1 (F_AUTOID, F_GOODSID, F_MONTH, F_DEPOTID, F_AMOUNT) VALUES (%2, 'X', '202603', '01', 0)")
                .arg(kind)
                .arg(id - 1));
        EXPECT_EQ(BookLines(kind, *lines).errors, 1);
        Sql(S("DELETE FROM T_%1 WHERE F_GOODSID = 'X'").arg(kind));
      }
    } else {
      lines->First();
      for (uint32_t k = next(uint32_t(n)); k > 0; --k) lines->Next();
      if (op == 4) {
        lines->Delete();
      } else {
        lines->Edit();
        if (op == 2) lines->FieldByName("F_AMOUNT")->SetAsCurrency(Currency(int(next(9)) + 1));
        if (op == 3) lines->FieldByName(next(2) ? "F_GOODSID" : "F_DEPOTID")
                         ->SetAsString(S::fromLatin1(next(2) ? goods[next(3)] : depots[next(2)]));
        lines->Post();
      }
    }
    ASSERT_EQ(BookLines(kind, *lines).errors, 0);
    ASSERT_EQ(Sql(fromStock), Sql(fromLines));
    ASSERT_EQ(Sql(S("SELECT COUNT(*) FROM (SELECT F_GOODSID, F_DEPOTID FROM T_STORAGE GROUP BY F_GOODSID, F_DEPOTID "
                    "HAVING COUNT(*) > 1) D")),
              S("0"));
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, StockBookingTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const ::testing::TestParamInfo<TSqlDialect::Kind>& info) {
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

}  // namespace
