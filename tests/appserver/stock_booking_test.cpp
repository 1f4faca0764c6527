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
  QString Sql(const QString& sql) { return SqlRows(sql, u','); }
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

// The base amount the server books is the unit amount times the rate of the
// line's unit: a line that states another amount, or names a unit of
// another goods, is refused with nothing stored; a line without a unit
// counts in base units.
TEST_P(StockBookingTest, LineAmountsFollowTheirUnitsRate) {
  Sql(S("INSERT INTO T_GOODUNIT (F_AUTOID, F_GOODID, F_UNITID, F_RATE) VALUES (7, 'G1', 'BOX', 12), (8, 'G2', 'BOX', 6), "
        "(9, 'G1', 'CUP', 0.3333), (10, 'G1', 'BTL', 24), (11, 'G1', 'PACK', 0)"));
  Sql(S("INSERT INTO T_GOODS (F_ID, F_NAME, F_UNITID) VALUES ('G1', 'Water', 'BTL')"));
  struct TCase {
    const char* name;
    Variant unit;
    const char* unitAmount;
    const char* amount;
    bool books;
  };
  const TCase cases[] = {
      {"two boxes of twelve", Variant(7), "2", "24", true},
      {"a tenth of a third, rounded", Variant(9), "0.1", "0.0333", true},
      {"no unit", Variant::Null(), "5", "5", true},
      // The goods' own unit and a unit stored without a rate count as 1.
      {"the main unit's row", Variant(10), "3", "3", true},
      {"a rate of 0", Variant(11), "2", "2", true},
      {"amount of one box only", Variant(7), "2", "12", false},
      {"a unit of another goods", Variant(8), "2", "12", false},
  };
  int id = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = Stock();
    auto in = Lines(S("STOCKINDETAIL"));
    AddLine(*in, id++, "G1", "01", Currency::parse(S::fromLatin1(c.amount)));
    in->Edit();
    in->FieldByName("F_GOODUNITAUTOID")->SetAsVariant(c.unit);
    in->FieldByName("F_UNITAMOUNT")->SetAsCurrency(Currency::parse(S::fromLatin1(c.unitAmount)));
    in->Post();
    const TAnswer a = BookLines(S("STOCKINDETAIL"), *in);
    if (c.books) {
      EXPECT_EQ(a.errors, 0) << a.message.toStdString();
      continue;
    }
    EXPECT_EQ(a.errors, 1);
    EXPECT_EQ(a.message, QStringLiteral(u"产品Water 计算库存出现异常！\n请检查，或重新保存。"));
    EXPECT_EQ(Stock(), before);
  }
  EXPECT_EQ(Stock(), S("G1|01|34|0|0"));
  EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_STOCKINDETAIL")), S("5"));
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

// Transfer lines and the stock of both shops, as the transfer editor and
// list send them: (lines, stock entry, change log).
class StockTransferTest : public StockBookingTest {
 protected:
  void SetUp() override {
    StockBookingTest::SetUp();
    Sql(S("INSERT INTO T_MONTHFINANCIAL (F_NAME, F_ISCURMONTH, F_LASTMONTH, F_SHOPID) VALUES "
          "('202603', 1, '202602', '001'), ('202603', 1, '202602', '002'), ('202602', 1, '202601', '003'),"
          " ('202604', 1, '202603', '004')"));
  }
  // The note's lines as stored (all of them with paper number "T1").
  std::unique_ptr<TClientDataSet> Transfers() { return Rows(S("TAttemperRule.GetByID"), {Variant(S("T1"))}); }
  static void AddTransfer(TClientDataSet& ds, int id, const char* from, const char* toShop, const char* to,
                          Currency amount) {
    ds.Append();
    ds.FieldByName("F_AUTOID")->SetAsInteger(id);
    ds.FieldByName("F_ID")->SetAsString(S("T1"));
    ds.FieldByName("F_MONTH")->SetAsString(S("202603"));
    ds.FieldByName("F_DATE")->SetAsDateTime(TDateTime::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0));
    ds.FieldByName("F_GOODSID")->SetAsString(S("G1"));
    ds.FieldByName("F_SHOPID")->SetAsString(S("001"));
    ds.FieldByName("F_DEPOTIDFROM")->SetAsString(S::fromLatin1(from));
    ds.FieldByName("F_SHOPIDTO")->SetAsString(S::fromLatin1(toShop));
    ds.FieldByName("F_DEPOTIDTO")->SetAsString(S::fromLatin1(to));
    ds.FieldByName("F_AMOUNT")->SetAsCurrency(amount);
    ds.FieldByName("F_USERNAME")->SetAsString(S("admin"));
    ds.Post();
  }
  TAnswer Transfer(TClientDataSet& lines, const Variant& stock = Variant::Null()) {
    auto cmd = MakeCommand(*conn, "TAttemperRule.Save");
    Value(*cmd, 0)->SetAsVariant(lines.Delta());
    Value(*cmd, 1)->SetAsVariant(stock);
    Value(*cmd, 2)->SetAsVariant(Variant::Null());
    cmd->ExecuteUpdate();
    return {Value(*cmd, 3)->GetInt32(), Value(*cmd, 4)->GetWideString()};
  }
  // Every stock row: goods|shop|depot|attemper.
  QString Moved() {
    return Sql(S("SELECT F_GOODSID, F_SHOPID, F_DEPOTID, CAST(F_ATTEMPER AS INTEGER), CAST(F_INITIAL AS INTEGER) "
                 "FROM T_STORAGE ORDER BY F_SHOPID, F_DEPOTID"));
  }
};

// Out of the source row and into the target row, in one shop or across two;
// two lines of one goods move each row twice; a deleted line gives both back.
TEST_P(StockTransferTest, LinesMoveStockOutOfTheSourceAndIntoTheTarget) {
  auto lines = Transfers();
  AddTransfer(*lines, 1, "01", "002", "01", Currency(10));
  AddTransfer(*lines, 2, "01", "001", "02", Currency(4));
  AddTransfer(*lines, 3, "01", "001", "02", Currency(1));
  const TAnswer a = Transfer(*lines);
  ASSERT_EQ(a.errors, 0) << a.message.toStdString();
  EXPECT_EQ(Moved(), S("G1|001|01|-15|0,G1|001|02|5|0,G1|002|01|10|0"));
  lines = Transfers();
  lines->First();
  lines->Delete();
  ASSERT_EQ(Transfer(*lines).errors, 0);
  EXPECT_EQ(Moved(), S("G1|001|01|-5|0,G1|001|02|5|0,G1|002|01|0|0"));
  EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_ATTEMPER")), S("2"));
}

// A target shop that has not yet closed the month before the note's takes
// the transfer into the note's month.
TEST_P(StockTransferTest, ATargetShopBehindTheNotesMonthTakesTheTransfer) {
  auto lines = Transfers();
  AddTransfer(*lines, 1, "01", "003", "01", Currency(10));
  const TAnswer a = Transfer(*lines);
  ASSERT_EQ(a.errors, 0) << a.message.toStdString();
  EXPECT_EQ(Sql(S("SELECT F_MONTH || ':' || CAST(F_ATTEMPER AS INTEGER) FROM T_STORAGE WHERE F_SHOPID = '003'")),
            S("202603:10"));
}

// Refused with nothing stored: a target shop whose current month is later
// than the note's (its stock would land in a closed month), and a stock
// entry that disagrees with the lines.
TEST_P(StockTransferTest, TransfersThatWouldLoseStockAreRefused) {
  auto lines = Transfers();
  AddTransfer(*lines, 1, "01", "004", "01", Currency(10));
  TAnswer a = Transfer(*lines);
  EXPECT_EQ(a.errors, 1);
  EXPECT_TRUE(a.message.contains(QStringLiteral(u"目标店004的当前月份202604晚于调拨单的月份202603,不能调拨")))
      << a.message.toStdString();
  lines = Transfers();
  AddTransfer(*lines, 1, "01", "002", "01", Currency(10));
  TClientDataSet stock;
  stock.SetData(StockRows("01")->Data());
  stock.Append();
  stock.FieldByName("F_AUTOID")->SetAsInteger(-10000);
  stock.FieldByName("F_GOODSID")->SetAsString(S("G1"));
  stock.FieldByName("F_SHOPID")->SetAsString(S("001"));
  stock.FieldByName("F_MONTH")->SetAsString(S("202603"));
  stock.FieldByName("F_DEPOTID")->SetAsString(S("01"));
  stock.FieldByName("F_ATTEMPER")->SetAsCurrency(Currency(-7));
  stock.Post();
  a = Transfer(*lines, stock.Delta());
  EXPECT_EQ(a.errors, 1);
  EXPECT_TRUE(a.message.contains(QStringLiteral(u"库存与单据明细不符"))) << a.message.toStdString();
  EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_ATTEMPER")) + Sql(S("SELECT COUNT(*) FROM T_STORAGE")), S("00"));
}

// A depot id may be used by two shops; a depot that stock rows or note lines
// name cannot be deleted nor given another id or shop (its name can
// change), an unused one can.
TEST_P(StockBookingTest, DepotsInUseAreNotDeleted) {
  Sql(S("INSERT INTO T_DEPOT (F_ID, F_NAME, F_SHOPID) VALUES ('01', 'A', '001'), ('01', 'B', '002'), ('09', 'C', '001')"));
  auto in = Lines(S("STOCKINDETAIL"));
  AddLine(*in, 1, "G1", "01", Currency(3));
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  auto depotSave = [&](TClientDataSet& ds) {
    auto cmd = MakeCommand(*conn, "TDepotRule.Save");
    Value(*cmd, 0)->SetAsVariant(ds.Delta());
    cmd->ExecuteUpdate();
    return TAnswer{Value(*cmd, 1)->GetInt32(), Value(*cmd, 2)->GetWideString()};
  };
  auto depots = [&] {
    auto ds = std::make_unique<TClientDataSet>();
    auto cmd = MakeCommand(*conn, "TDepotRule.GetAll");
    cmd->ExecuteUpdate();
    ds->SetData(Value(*cmd, 0)->AsVariant());
    return ds;
  };
  struct TCase {
    const char* shop;
    const char* id;
    int errors;
  } cases[] = {{"001", "01", 1}, {"002", "01", 0}, {"001", "09", 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.shop + std::string("/") + c.id);
    auto ds = depots();
    ASSERT_TRUE(ds->Locate("F_SHOPID;F_ID", {Variant(S::fromLatin1(c.shop)), Variant(S::fromLatin1(c.id))}));
    ds->Delete();
    const TAnswer a = depotSave(*ds);
    EXPECT_EQ(a.errors, c.errors) << a.message.toStdString();
    if (c.errors) { EXPECT_TRUE(a.message.contains(QStringLiteral(u"不能删除"))) << a.message.toStdString(); }
  }
  EXPECT_EQ(Sql(S("SELECT F_SHOPID, F_ID FROM T_DEPOT ORDER BY F_SHOPID, F_ID")), S("001|01"));
  const struct {
    const char* field;
    const char* value;
    int errors;
  } edits[] = {{"F_ID", "02", 1}, {"F_SHOPID", "002", 1}, {"F_NAME", "总仓", 0}};
  for (const auto& e : edits) {
    SCOPED_TRACE(e.field);
    auto ds = depots();
    ASSERT_TRUE(ds->Locate("F_SHOPID;F_ID", {Variant(S("001")), Variant(S("01"))}));
    ds->Edit();
    ds->FieldByName(S::fromLatin1(e.field))->SetAsString(QString::fromUtf8(e.value));
    ds->Post();
    const TAnswer a = depotSave(*ds);
    EXPECT_EQ(a.errors, e.errors) << a.message.toStdString();
    if (e.errors) { EXPECT_TRUE(a.message.contains(QStringLiteral(u"不能修改编号或店号"))) << a.message.toStdString(); }
  }
  EXPECT_EQ(Sql(S("SELECT F_SHOPID, F_ID, F_NAME FROM T_DEPOT")), QStringLiteral(u"001|01|总仓"));
  EXPECT_EQ(Sql(S("SELECT F_DEPOTID FROM T_STORAGE")), S("01"));
}

// Suppliers listed with their shop's name by the quoted shop list; one that
// a stock-in line names stays.
TEST_P(StockBookingTest, SuppliersNamedByNotesAreNotDeleted) {
  Sql(S("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', 'Shop A'), ('002', 'Shop B')"));
  Sql(S("INSERT INTO T_SUPPLIER (F_AUTOID, F_NAME, F_SHOPID, F_ISSTOP) VALUES (1, 'P1', '001', 0), "
        "(2, 'P2', '001', 1), (3, 'P3', '002', 0)"));
  auto in = Lines(S("STOCKINDETAIL"));
  AddLine(*in, 1, "G1", "01", Currency(3));
  in->Edit();
  in->FieldByName("F_SUPPLIERID")->SetAsInteger(1);
  in->Post();
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  auto listed = Rows(S("TSupplierRule.GetVAllByShopID"), {Variant(S("'001'"))});
  QStringList names;
  for (listed->First(); !listed->Eof(); listed->Next())
    names << listed->FieldByName("F_NAME")->AsString() + u'@' + listed->FieldByName("F_SHOPNAME")->AsString();
  EXPECT_EQ(names.join(u','), S("P1@Shop A,P2@Shop A"));
  auto drop = [&](int id) {
    auto cmd = MakeCommand(*conn, "TSupplierRule.DeleteByID");
    Value(*cmd, 0)->SetInt32(id);
    cmd->ExecuteUpdate();
    return std::pair{Value(*cmd, 2)->GetBoolean(), Value(*cmd, 1)->GetWideString()};
  };
  EXPECT_FALSE(drop(1).first);
  EXPECT_TRUE(drop(2).first);
  EXPECT_EQ(Sql(S("SELECT F_AUTOID FROM T_SUPPLIER ORDER BY F_AUTOID")), S("1,3"));
}

// The reads over one month of movements: the stock rows with their depot
// and current stock, every movement sorted for the ledger, the two-month
// comparison, and the note and transfer lists with their names.
TEST_P(StockTransferTest, ReadsShowTheMonthsMovements) {
  Sql(S("INSERT INTO T_DEPOT (F_ID, F_NAME, F_SHOPID) VALUES ('01', 'Main', '001'), ('02', 'Bar', '001'), "
        "('01', 'Far', '002')"));
  Sql(S("INSERT INTO T_SUPPLIER (F_AUTOID, F_NAME, F_SHOPID, F_ISSTOP) VALUES (5, 'P5', '001', 0)"));
  Sql(S("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_IN) VALUES "
        "(901, 'G1', '001', '202602', '01', 0, 3)"));
  auto in = Lines(S("STOCKINDETAIL"));
  AddLine(*in, 1, "G1", "01", Currency(20));
  in->Edit();
  in->FieldByName("F_SUPPLIERID")->SetAsInteger(5);
  in->FieldByName("F_DATE")->SetAsDateTime(TDateTime::EncodeDateTime(2026, 3, 2, 10, 0, 0, 0));
  in->Post();
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  auto out = Lines(S("ADJUSTDETAIL"));
  AddLine(*out, 2, "G1", "01", Currency(-2));
  out->Edit();
  out->FieldByName("F_DATE")->SetAsDateTime(TDateTime::EncodeDateTime(2026, 3, 5, 10, 0, 0, 0));
  out->Post();
  ASSERT_EQ(BookLines(S("ADJUSTDETAIL"), *out).errors, 0);
  auto lines = Transfers();
  AddTransfer(*lines, 3, "01", "001", "02", Currency(5));
  ASSERT_EQ(Transfer(*lines).errors, 0);

  auto joined = [](TClientDataSet& ds, std::initializer_list<const char*> fields) {
    QStringList rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      QStringList row;
      for (const char* f : fields) row << ds.FieldByName(QString::fromLatin1(f))->AsString();
      rows << row.join(u'|');
    }
    return rows.join(u',');
  };
  auto stock = Rows(S("TStorageRule.GetVByBetweenMonth"), {Variant(S("202603")), Variant(S("202603")), Variant(S("'001'")),
                                                           Variant(S(""))});
  EXPECT_EQ(joined(*stock, {"F_DEPOTNAME", "F_AMOUNT"}), S("Main|13,Bar|5"));
  auto moves = Rows(S("TStorageRule.GetVStorageDetailByBetweenMonth"),
                    {Variant(S("202603")), Variant(S("202603")), Variant(S("'001'")), Variant(S("")), Variant(S("G1"))});
  EXPECT_EQ(joined(*moves, {"F_DEPOTID", "F_RULETYPE", "F_STOCKINAMOUNT", "F_TAKEOUTAMOUNT"}),
            QStringLiteral(u"01|入库单|20|0,01|调整单|0|2,01|调拨出库|0|5,02|调拨入库|5|0"));
  auto pair = Rows(S("TStorageRule.GetVStorageMonthAnalysis"),
                   {Variant(S("202602")), Variant(S("202603")), Variant(S("01")), Variant(S("001"))});
  EXPECT_EQ(joined(*pair, {"F_GOODSID", "F_IN", "F_IN2", "F_ADJUST2", "F_ATTEMPER2"}), S("G1|3|20|-2|-5"));
  auto notes = Rows(S("TStockInDetailRule.GetVByBetweenDate"), {Variant(S("STOCKINDETAIL")), Variant(S("2026-03-01")),
                                                               Variant(S("2026-03-02")), Variant(S("001")), Variant(S(""))});
  EXPECT_EQ(joined(*notes, {"F_DEPOTNAME", "F_SUPPLIERNAME"}), S("Main|P5"));
  notes = Rows(S("TStockInDetailRule.GetVByBetweenDate"), {Variant(S("STOCKINDETAIL")), Variant(S("2026-03-03")),
                                                          Variant(S("2026-03-31")), Variant(S("001")), Variant(S(""))});
  EXPECT_EQ(notes->RecordCount(), 0);
  auto transfers = Rows(S("TAttemperRule.GetVByBetweenMonth"), {Variant(S("202603")), Variant(S("202603")),
                                                               Variant(S("'001','002'"))});
  EXPECT_EQ(joined(*transfers, {"F_DEPOTFROMNAME", "F_DEPOTTONAME"}), S("Main|Bar"));
}

// Random movements over two shops and months: note lines added, changed
// and deleted, transfers added and deleted, month-ends of both shops. After
// every step each stock row holds its opening (the previous month's
// balance) plus its month's lines, and no row is missing or doubled.
TEST_P(StockTransferTest, RandomMovementsAndMonthEndsKeepEveryRowEqualToItsLines) {
  uint32_t seed = 20260318;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const char* goods[] = {"G1", "G2"};
  QString month = S("202603");
  // Per row key, the movement columns as the lines sum them up.
  const QString lineSums = S(
      "SELECT G, SH, M, D, CAST(SUM(I) AS INTEGER), CAST(SUM(O) AS INTEGER), CAST(SUM(A) AS INTEGER), "
      "CAST(SUM(T) AS INTEGER) FROM ("
      "SELECT F_GOODSID G, F_SHOPID SH, F_MONTH M, F_DEPOTID D, F_AMOUNT I, 0 O, 0 A, 0 T FROM T_STOCKINDETAIL UNION ALL "
      "SELECT F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, 0, F_AMOUNT, 0, 0 FROM T_TAKEOUTDETAIL UNION ALL "
      "SELECT F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTIDFROM, 0, 0, 0, -F_AMOUNT FROM T_ATTEMPER UNION ALL "
      "SELECT F_GOODSID, F_SHOPIDTO, F_MONTH, F_DEPOTIDTO, 0, 0, 0, F_AMOUNT FROM T_ATTEMPER) L "
      "GROUP BY G, SH, M, D HAVING SUM(I) <> 0 OR SUM(O) <> 0 OR SUM(T) <> 0 ORDER BY G, SH, M, D");
  const QString rowSums = S(
      "SELECT F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, CAST(F_IN AS INTEGER), CAST(F_OUT AS INTEGER), "
      "CAST(F_ADJUST AS INTEGER), CAST(F_ATTEMPER AS INTEGER) FROM T_STORAGE WHERE F_IN <> 0 OR F_OUT <> 0 OR "
      "F_ATTEMPER <> 0 ORDER BY F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID");
  // Rows whose opening is not the balance of the month before.
  const QString badOpenings = S(
      "SELECT COUNT(*) FROM T_STORAGE n LEFT JOIN T_MONTHFINANCIAL f ON f.F_SHOPID = n.F_SHOPID AND f.F_NAME = n.F_MONTH "
      "LEFT JOIN T_STORAGE o ON o.F_GOODSID = n.F_GOODSID AND o.F_SHOPID = n.F_SHOPID AND o.F_DEPOTID = n.F_DEPOTID AND "
      "o.F_MONTH = f.F_LASTMONTH WHERE n.F_INITIAL <> COALESCE(o.F_INITIAL + o.F_IN - o.F_OUT + o.F_ADJUST + o.F_ATTEMPER, 0)");
  int id = 1;
  for (int step = 0; step < 50; ++step) {
    SCOPED_TRACE(step);
    const uint32_t op = next(8);
    if (op <= 2) {
      const QString kind = op == 0 ? S("TAKEOUTDETAIL") : S("STOCKINDETAIL");
      auto lines = Lines(kind);
      std::vector<int> current;
      for (lines->First(); !lines->Eof(); lines->Next())
        if (lines->FieldByName(S("F_MONTH"))->AsString() == month) current.push_back(lines->RecNo());
      if (current.empty() || next(2) == 0) {
        AddLine(*lines, id++, goods[next(2)], next(2) ? "01" : "02", Currency(int(next(9)) + 1));
        lines->Edit();
        lines->FieldByName(S("F_MONTH"))->SetAsString(month);
        lines->Post();
      } else {
        lines->SetRecNo(current[next(uint32_t(current.size()))]);
        if (next(2)) {
          lines->Delete();
        } else {
          lines->Edit();
          lines->FieldByName(S("F_AMOUNT"))->SetAsCurrency(Currency(int(next(9)) + 1));
          lines->Post();
        }
      }
      ASSERT_EQ(BookLines(kind, *lines).errors, 0);
    } else if (op <= 5) {
      auto lines = Transfers();
      std::vector<int> current;
      for (lines->First(); !lines->Eof(); lines->Next())
        if (lines->FieldByName(S("F_MONTH"))->AsString() == month) current.push_back(lines->RecNo());
      if (current.empty() || op < 5) {
        AddTransfer(*lines, id++, "01", next(2) ? "001" : "002", next(2) ? "02" : "01", Currency(int(next(5)) + 1));
        lines->Edit();
        lines->FieldByName(S("F_GOODSID"))->SetAsString(S::fromLatin1(goods[next(2)]));
        lines->FieldByName(S("F_MONTH"))->SetAsString(month);
        lines->Post();
      } else {
        lines->SetRecNo(current[next(uint32_t(current.size()))]);
        lines->Delete();
      }
      const TAnswer a = Transfer(*lines);
      ASSERT_EQ(a.errors, 0) << a.message.toStdString();
    } else if (op == 7) {
      // Both shops close the month.
      const QString following = month.right(2) == S("12") ? QString::number(month.left(4).toInt() + 1) + S("01")
                                                           : QString::number(month.toInt() + 1);
      for (const char* shop : {"001", "002"}) {
        TClientDataSet months;
        months.SetData(Rows(S("TMonthRule.GetMonthFinancialAll"), {})->Data());
        ASSERT_TRUE(months.Locate(S("F_SHOPID;F_ISCURMONTH"), std::vector<Variant>{S::fromLatin1(shop), Variant(1)}));
        months.Edit();
        months.FieldByName(S("F_ISCURMONTH"))->SetAsInteger(0);
        months.Post();
        months.AppendRecord({Variant(following), Variant(1), Variant(month), Variant(S::fromLatin1(shop))});
        auto cmd = MakeCommand(*conn, "TMonthRule.SaveMonthFinished");
        Value(*cmd, 0)->SetAsVariant(Packet({{S("T_MONTHFINANCIAL"), months.Delta()}}));
        cmd->ExecuteUpdate();
        ASSERT_EQ(Value(*cmd, 1)->GetInt32(), 0) << Value(*cmd, 2)->GetWideString().toStdString();
      }
      month = following;
    }
    ASSERT_EQ(Sql(rowSums), Sql(lineSums));
    ASSERT_EQ(Sql(badOpenings), S("0"));
    ASSERT_EQ(Sql(S("SELECT COUNT(*) FROM (SELECT 1 FROM T_STORAGE GROUP BY F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID "
                    "HAVING COUNT(*) > 1) D")),
              S("0"));
  }
  EXPECT_NE(month, S("202603"));
}

std::string DatabaseName(const ::testing::TestParamInfo<TSqlDialect::Kind>& info) {
  return info.param == TSqlDialect::Kind::SQLite ? "SQLite" : "PostgreSQL";
}

INSTANTIATE_TEST_SUITE_P(Databases, StockTransferTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL), DatabaseName);

// The month-end closing as the closing window sends it: the shop's current
// month row unmarked and month N appended, with the month list.
class MonthEndTest : public StockBookingTest {
 protected:
  void SetUp() override {
    StockBookingTest::SetUp();
    Sql(S("INSERT INTO T_MONTHFINANCIAL (F_NAME, F_ISCURMONTH, F_LASTMONTH, F_SHOPID) VALUES "
          "('202603', 1, '202602', '001'), ('202603', 1, '202602', '002')"));
    Sql(S("INSERT INTO T_MONTH (F_NAME, F_ISCURMONTH, F_LASTMONTH) VALUES ('202603', 1, '202602')"));
  }
  // The packet of closing shop 001 from month `last` into `next`.
  Variant Closing(const char* last, const char* next) {
    TClientDataSet months;
    months.SetData(Rows(S("TMonthRule.GetMonthFinancialAll"), {})->Data());
    if (months.Locate("F_SHOPID;F_ISCURMONTH", {Variant(S("001")), Variant(1)})) {
      months.Edit();
      months.FieldByName("F_ISCURMONTH")->SetAsInteger(0);
      months.Post();
    }
    months.AppendRecord({Variant(S::fromLatin1(next)), Variant(1), Variant(S::fromLatin1(last)), Variant(S("001"))});
    TClientDataSet list;
    list.SetData(Rows(S("TMonthRule.GetAll"), {})->Data());
    std::vector<std::pair<QString, Variant>> tables{{S("T_MONTHFINANCIAL"), months.Delta()}};
    if (!list.Locate("F_NAME", Variant(S::fromLatin1(next)))) {
      list.AppendRecord({Variant(S::fromLatin1(next)), Variant(1), Variant(S::fromLatin1(last))});
      tables.emplace_back(S("T_MONTH"), list.Delta());
    }
    return Packet(tables);
  }
  TAnswer Close(const Variant& packet) {
    auto cmd = MakeCommand(*conn, "TMonthRule.SaveMonthFinished");
    Value(*cmd, 0)->SetAsVariant(packet);
    cmd->ExecuteUpdate();
    return {Value(*cmd, 1)->GetInt32(), Value(*cmd, 2)->GetWideString()};
  }
  // The rows of a month: goods|shop|depot|initial, and none of its movements.
  QString Opening(const char* month) {
    return Sql(S("SELECT F_GOODSID, F_SHOPID, F_DEPOTID, CAST(F_INITIAL AS INTEGER) FROM T_STORAGE WHERE F_MONTH = '%1' "
                 "AND F_IN = 0 AND F_OUT = 0 AND F_ADJUST = 0 AND F_ATTEMPER = 0 ORDER BY F_GOODSID, F_SHOPID, F_DEPOTID")
                   .arg(S::fromLatin1(month)));
  }
};

// Every row of the shop's month is carried with its balance (negative and
// zero ones too, whatever goods or depot it names), notes saved after the
// workstation read the month are carried, and the shop's month moves on.
TEST_P(MonthEndTest, ClosingOpensTheNextMonthFromEveryRowAsItStands) {
  Sql(S("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_IN, F_OUT, F_ADJUST, "
        "F_ATTEMPER) VALUES (901, 'G1', '001', '202603', '01', 10, 50, 30, -2, -5), "
        "(902, 'GONE', '001', '202603', '99', 0, 0, 4, 0, 0), (903, 'G3', '001', '202603', '01', 5, 0, 5, 0, 0), "
        "(904, 'G1', '002', '202603', '01', 7, 0, 0, 0, 0)"));
  const Variant packet = Closing("202603", "202604");
  auto in = Lines(S("STOCKINDETAIL"));
  AddLine(*in, 1, "G2", "01", Currency(6));
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  const TAnswer a = Close(packet);
  ASSERT_EQ(a.errors, 0) << a.message.toStdString();
  EXPECT_EQ(Opening("202604"), S("G1|001|01|23,G2|001|01|6,G3|001|01|0,GONE|001|99|-4"));
  EXPECT_EQ(Text(S("TSystemRule.GetCurMonthByShopId"), {Variant(S("001"))}), S("202604"));
  EXPECT_EQ(Text(S("TSystemRule.GetCurMonthByShopId"), {Variant(S("002"))}), S("202603"));
  EXPECT_EQ(Sql(S("SELECT F_NAME, F_LASTMONTH FROM T_MONTH ORDER BY F_NAME")), S("202603|202602,202604|202603"));
  EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_STORAGE WHERE F_MONTH = '202603'")), S("5"));
  // A stock row of the closed month is history and stays; one of the new
  // month may be deleted.
  auto deleteRow = [&](const char* month) {
    auto cmd = MakeCommand(*conn, "TStorageRule.DeleteByAutoID");
    Value(*cmd, 0)->SetInt32(
        Sql(S("SELECT F_AUTOID FROM T_STORAGE WHERE F_GOODSID = 'G3' AND F_MONTH = '%1'").arg(S::fromLatin1(month))).toInt());
    Value(*cmd, 1)->SetBoolean(false);
    cmd->ExecuteUpdate();
    return std::pair{Value(*cmd, 3)->GetBoolean(), Value(*cmd, 2)->GetWideString()};
  };
  EXPECT_EQ(deleteRow("202603"), std::pair(false, QStringLiteral(u"历史数据不能删除，请检查！")));
  EXPECT_EQ(deleteRow("202604"), std::pair(true, QString()));
  EXPECT_EQ(Sql(S("SELECT F_MONTH FROM T_STORAGE WHERE F_GOODSID = 'G3'")), S("202603"));
}

// The same closing sent twice (a second workstation, or a retry) is refused
// and changes nothing; a forced closing, sent knowing the month is closed,
// replaces the next month's opening balances and adds no row.
TEST_P(MonthEndTest, ASecondClosingIsRefusedAndAForcedOneReplacesTheOpening) {
  auto in = Lines(S("STOCKINDETAIL"));
  AddLine(*in, 1, "G1", "01", Currency(6));
  ASSERT_EQ(BookLines(S("STOCKINDETAIL"), *in).errors, 0);
  auto out = Lines(S("TAKEOUTDETAIL"));
  AddLine(*out, 3, "G1", "01", Currency(2));
  ASSERT_EQ(BookLines(S("TAKEOUTDETAIL"), *out).errors, 0);
  const Variant packet = Closing("202603", "202604");
  ASSERT_EQ(Close(packet).errors, 0);
  EXPECT_EQ(Opening("202604"), S("G1|001|01|4"));
  const QString after = Sql(S("SELECT * FROM T_STORAGE ORDER BY F_AUTOID")) + Sql(S("SELECT * FROM T_MONTHFINANCIAL"));
  const TAnswer again = Close(packet);
  EXPECT_EQ(again.errors, 1);
  EXPECT_TRUE(again.message.contains(QStringLiteral(u"已经月结过"))) << again.message.toStdString();
  EXPECT_EQ(Sql(S("SELECT * FROM T_STORAGE ORDER BY F_AUTOID")) + Sql(S("SELECT * FROM T_MONTHFINANCIAL")), after);
  // A late stock-in of the closed month (a workstation still in March), or
  // the deletion of one of its lines, is refused; a take-out given back from
  // it (a bill's take-out undone) is not, and the forced closing carries that.
  AddLine(*in, 2, "G1", "01", Currency(4));
  const QString closed = QStringLiteral(u"店号001的202603月份已经月结，不能再修改该月的库存，请退出本系统重新登陆！");
  const TAnswer late = BookLines(S("STOCKINDETAIL"), *in);
  EXPECT_EQ(late.errors, 1);
  EXPECT_EQ(late.message, closed);
  in = Lines(S("STOCKINDETAIL"));
  in->First();
  in->Delete();
  const TAnswer gone = BookLines(S("STOCKINDETAIL"), *in);
  EXPECT_EQ(gone.errors, 1);
  EXPECT_EQ(gone.message, closed);
  EXPECT_EQ(Sql(S("SELECT * FROM T_STORAGE ORDER BY F_AUTOID")) + Sql(S("SELECT * FROM T_MONTHFINANCIAL")), after);
  out->First();
  out->Delete();
  ASSERT_EQ(BookLines(S("TAKEOUTDETAIL"), *out).errors, 0);
  ASSERT_EQ(Close(Closing("202603", "202604")).errors, 0);
  EXPECT_EQ(Opening("202604"), S("G1|001|01|6"));
  EXPECT_EQ(Sql(S("SELECT COUNT(*) FROM T_STORAGE")), S("2"));
  EXPECT_EQ(Sql(S("SELECT F_NAME FROM T_MONTHFINANCIAL WHERE F_SHOPID = '001' AND F_ISCURMONTH = 1")), S("202604"));
}

// A closing into a month not after the one it closes, or from a month that
// is not the shop's current one, is refused and changes nothing.
TEST_P(MonthEndTest, AClosingMustGoFromTheCurrentMonthForward) {
  Sql(S("INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_IN, F_OUT, F_ADJUST, "
        "F_ATTEMPER) VALUES (901, 'G1', '001', '202603', '01', 10, 5, 0, 0, 0), "
        "(902, 'G1', '001', '202602', '01', 3, 0, 0, 0, 0)"));
  const QString before = Sql(S("SELECT * FROM T_STORAGE ORDER BY F_AUTOID")) + Sql(S("SELECT * FROM T_MONTHFINANCIAL"));
  const struct {
    const char *last, *next, *message;
  } cases[] = {
      {"202603", "202602", "下个月份不能比当前月份小"},
      {"202602", "202604", "已经月结过"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    const TAnswer a = Close(Closing(c.last, c.next));
    EXPECT_EQ(a.errors, 1);
    EXPECT_TRUE(a.message.contains(QString::fromUtf8(c.message))) << a.message.toStdString();
    EXPECT_EQ(Sql(S("SELECT * FROM T_STORAGE ORDER BY F_AUTOID")) + Sql(S("SELECT * FROM T_MONTHFINANCIAL")), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, MonthEndTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL), DatabaseName);

INSTANTIATE_TEST_SUITE_P(Databases, StockBookingTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL), DatabaseName);

}  // namespace
