// The stock formula, note kinds and how lines move the stock rows.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "proxies/members/save_all_packet.h"
#include "goods/stock_moves.h"

namespace {

// Amounts are written as decimal text and parsed straight to Currency, so no test value passes
// through a double on its way in.
Currency q(const char* s) { return Currency::parse(QString::fromLatin1(s)); }

// Holds one in-memory stock table with a single row for goods G1, depot 001, shop 01. No server is
// involved: the move functions get this data set directly, and the tests read the result back
// through field().
class StockRows : public ::testing::Test {
 protected:
  void SetUp() override {
    s.AddField(QStringLiteral("F_AUTOID"), ftInteger);
    s.AddField(QStringLiteral("F_GOODSID"), ftWideString, 30);
    s.AddField(QStringLiteral("F_DEPOTID"), ftWideString, 10);
    s.AddField(QStringLiteral("F_SHOPID"), ftWideString, 10);
    s.AddField(QStringLiteral("F_MONTH"), ftWideString, 10);
    for (const char* f : {"F_INITIAL", "F_IN", "F_OUT", "F_ADJUST", "F_ATTEMPER"})
      s.AddField(QString::fromLatin1(f), ftCurrency);
    s.CreateDataSet();
    // This row stands at 10 + 5 - 3 - 1 + 2 = 13, the figure that the later expectations start
    // from.
    row(1, "G1", "001", "01", "202405", "10", "5", "3", "-1", "2");
    // Merging makes the seeded row part of the base data. What the change log and UpdateStatus()
    // report afterwards then comes from the moves under test and not from this set-up.
    s.MergeChangeLog();
  }
  void row(int id, const char* g, const char* d, const char* shop, const char* m, const char* i,
           const char* in, const char* out, const char* adj, const char* att) {
    s.Append();
    s.FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(id);
    s.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QString::fromLatin1(g));
    s.FieldByName(QStringLiteral("F_DEPOTID"))->SetAsString(QString::fromLatin1(d));
    s.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QString::fromLatin1(shop));
    s.FieldByName(QStringLiteral("F_MONTH"))->SetAsString(QString::fromLatin1(m));
    // The two arrays are matched by position, so a new total column must be added to both in the
    // same place, and to the loop bound of 5.
    const char* v[] = {i, in, out, adj, att};
    const char* f[] = {"F_INITIAL", "F_IN", "F_OUT", "F_ADJUST", "F_ATTEMPER"};
    for (int k = 0; k < 5; ++k) s.FieldByName(QString::fromLatin1(f[k]))->SetAsCurrency(q(v[k]));
    s.Post();
  }
  // Finds the row by goods, depot and shop, without the month, and leaves the cursor on it.
  // Several tests rely on that cursor for the checks that follow. A failed Locate is reported but
  // the read still goes on, from whatever row is current.
  Currency field(const char* goods, const char* depot, const char* shop, const char* name) {
    EXPECT_TRUE(s.Locate(QStringLiteral("F_GOODSID;F_DEPOTID;F_SHOPID"),
                         std::vector<Variant>{QString::fromLatin1(goods), QString::fromLatin1(depot),
                                              QString::fromLatin1(shop)}));
    return s.FieldByName(QString::fromLatin1(name))->AsCurrency();
  }
  TClientDataSet s;
};

TEST(StockFormula, InitialPlusInLessOutPlusAdjustAndTransfer) {
  EXPECT_EQ(CurrentStock(q("10"), q("5"), q("3"), q("-1"), q("2")), q("13"));
  // 0 + 0 - 1.5 + 0 - 0.25 = -1.75: a stock below zero is returned as it is, not raised to zero.
  EXPECT_EQ(CurrentStock(q("0"), q("0"), q("1.5"), q("0"), q("-0.25")), q("-1.75"));
}

TEST(StockFormula, NoteKinds) {
  // The last case shows the fallback: a name that is not known gets the table, total and numbers
  // of a stock-in note, and no error.
  struct Case {
    const char* name;
    const char* table;
    const char* total;
    int line, serial;
  } cases[] = {{"STOCKINDETAIL", "T_STOCKINDETAIL", "F_IN", 8, 57},
               {"TAKEOUTDETAIL", "T_TAKEOUTDETAIL", "F_OUT", 9, 58},
               {"ADJUSTDETAIL", "T_ADJUSTDETAIL", "F_ADJUST", 10, 56},
               {"SOMETHING", "T_STOCKINDETAIL", "F_IN", 8, 57}};
  for (const Case& c : cases) {
    const TStockNoteKind k = StockNoteKind(QString::fromLatin1(c.name));
    EXPECT_EQ(k.ServerTable(), QString::fromLatin1(c.table)) << c.name;
    EXPECT_EQ(k.TotalField, QString::fromLatin1(c.total)) << c.name;
    EXPECT_EQ(k.LineKind, c.line);
    EXPECT_EQ(k.SerialKind, c.serial);
  }
  // Transfers have their own function for the kind and are not looked up by name; they book into
  // F_ATTEMPER, whose sign tells the direction.
  EXPECT_EQ(TransferNoteKind().TotalField, QStringLiteral("F_ATTEMPER"));
  EXPECT_EQ(TransferNoteKind().LineKind, 24);
  EXPECT_EQ(TransferNoteKind().SerialKind, 59);
}

TEST_F(StockRows, CurrentStockOfTheCurrentRow) {
  // This overload reads the columns of the row under the cursor, so the cursor has to be placed
  // first.
  s.First();
  EXPECT_EQ(CurrentStock(s), q("13"));
}

TEST_F(StockRows, NoteLinesMoveTheirKindsTotal) {
  // A line is given as its old and its new state; an empty old state means a new line, an empty
  // new state a removed one.
  const TStockNoteKind out = StockNoteKind(QStringLiteral("TAKEOUTDETAIL"));
  // A new line.
  MoveStockForNoteLine(s, QStringLiteral("202405"), QStringLiteral("01"), out, {},
                       {true, "G1", "001", q("2")});
  // The row started with F_OUT 3, and the new line adds 2.
  EXPECT_EQ(field("G1", "001", "01", "F_OUT"), q("5"));
  // A changed quantity moves by the difference.
  MoveStockForNoteLine(s, QStringLiteral("202405"), QStringLiteral("01"), out, {true, "G1", "001", q("2")},
                       {true, "G1", "001", q("0.5")});
  // 5 + (0.5 - 2) = 3.5; booking the full new quantity would have given 5.5.
  EXPECT_EQ(field("G1", "001", "01", "F_OUT"), q("3.5"));
  // A line moved to a depot without a row leaves the old row and starts a new one.
  MoveStockForNoteLine(s, QStringLiteral("202405"), QStringLiteral("01"), out, {true, "G1", "001", q("0.5")},
                       {true, "G1", "002", q("4")});
  // The old depot gets back the 0.5 that it had booked: 3.5 - 0.5 = 3.
  EXPECT_EQ(field("G1", "001", "01", "F_OUT"), q("3"));
  EXPECT_EQ(field("G1", "002", "01", "F_OUT"), q("4"));
  // The cursor is still on the row of depot 002 from the field() call above. A row made by a move
  // takes the month passed in and starts its other totals at zero.
  EXPECT_EQ(s.FieldByName(QStringLiteral("F_MONTH"))->AsString(), QStringLiteral("202405"));
  EXPECT_EQ(s.FieldByName(QStringLiteral("F_INITIAL"))->AsCurrency(), q("0"));
  EXPECT_EQ(s.FieldByName(QStringLiteral("F_IN"))->AsCurrency(), q("0"));
  EXPECT_EQ(s.UpdateStatus(), usInserted);
  // A removed line gives its quantity back.
  MoveStockForNoteLine(s, QStringLiteral("202405"), QStringLiteral("01"), out, {true, "G1", "002", q("4")},
                       {});
  // 4 - 4 = 0: the row itself stays, otherwise the Locate inside field() would fail.
  EXPECT_EQ(field("G1", "002", "01", "F_OUT"), q("0"));
  // An unchanged line moves nothing.
  const int changes = s.ChangeCount();
  MoveStockForNoteLine(s, QStringLiteral("202405"), QStringLiteral("01"), out, {true, "G1", "001", q("1")},
                       {true, "G1", "001", q("1")});
  EXPECT_EQ(s.ChangeCount(), changes);
}

TEST_F(StockRows, TransfersMoveBothShopsAndUndo) {
  // The arguments go shop, depot, shop, depot. Depot numbers repeat between shops, so 001 of shop
  // 01 and 001 of shop 02 are two different depots.
  ASSERT_TRUE(IsSameDepotTransfer("01", "001", "01", "001"));
  ASSERT_FALSE(IsSameDepotTransfer("01", "001", "02", "001"));
  MoveStockForTransferLine(s, QStringLiteral("202405"), QStringLiteral("G1"), QStringLiteral("01"),
                           QStringLiteral("001"), QStringLiteral("02"), QStringLiteral("001"), q("3"));
  // The source had 2 in F_ATTEMPER and gives 3 away: 2 - 3 = -1.
  EXPECT_EQ(field("G1", "001", "01", "F_ATTEMPER"), q("-1"));
  EXPECT_EQ(field("G1", "001", "02", "F_ATTEMPER"), q("3"));
  // Reads the target's row, where field() left the cursor; it is new and holds nothing but the 3
  // transferred.
  EXPECT_EQ(CurrentStock(s), q("3"));
  MoveStockForTransferLine(s, QStringLiteral("202405"), QStringLiteral("G1"), QStringLiteral("01"),
                           QStringLiteral("001"), QStringLiteral("02"), QStringLiteral("001"), q("3"), true);
  // The final true books the same line backwards: -1 + 3 = 2 at the source and 3 - 3 = 0 at the
  // target, whose row remains.
  EXPECT_EQ(field("G1", "001", "01", "F_ATTEMPER"), q("2"));
  EXPECT_EQ(field("G1", "001", "02", "F_ATTEMPER"), q("0"));
}

TEST(StockNote, LineCheckAndPacket) {
  // The order is amount, unit amount, rate: 24 is right for 2 units of 12.
  EXPECT_TRUE(StockLineAmountIsRight(q("24"), q("2"), 12));
  EXPECT_TRUE(StockLineAmountIsRight(q("0.5"), q("0.5"), 1));
  EXPECT_FALSE(StockLineAmountIsRight(q("23"), q("2"), 12));
  // Exact: a product needing more than four places fails, whatever it
  // rounds to; no double in between.
  EXPECT_FALSE(StockLineAmountIsRight(q("0.0002"), q("0.3333"), q("0.5")));
  // 0.0001 x 0.5 = 0.00005 needs a fifth place, so it does not match 0.0001 although it would
  // round up to it.
  EXPECT_FALSE(StockLineAmountIsRight(q("0.0001"), q("0.0001"), q("0.5")));
  // 0.3333 x 0.5 = 0.16665, which again would match only after rounding.
  EXPECT_FALSE(StockLineAmountIsRight(q("0.1667"), q("0.3333"), q("0.5")));
  EXPECT_TRUE(StockLineAmountIsRight(q("0.9999"), q("3"), q("0.3333")));
  // In ten-thousandths this amount is 9007199254740993, or 2^53 + 1, the first whole number a
  // double cannot hold; a comparison by way of double could not tell it from its neighbour.
  EXPECT_TRUE(StockLineAmountIsRight(q("900719925474.0993"), q("900719925474.0993"), 1));
  EXPECT_EQ(StockLineAmountErrorText(QStringLiteral("毛巾")),
            QStringLiteral("产品毛巾 计算库存出现异常！\n请检查，或重新保存。"));

  TClientDataSet lines, storage, log;
  // Each data set is left with one posted row that is not merged, so each has a change to send.
  for (TClientDataSet* ds : {&lines, &storage, &log}) {
    ds->AddField(QStringLiteral("F_ID"), ftWideString, 10);
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("1"));
    ds->Post();
  }
  // The list comparison also fixes the order: note lines, stock rows, then the upload log.
  EXPECT_EQ(
      SaveAllPacketTables(StockNotePacket(QStringLiteral("TAKEOUTDETAIL"), &lines, &storage, &log, true)),
      (QStringList{QStringLiteral("T_TAKEOUTDETAIL"), QStringLiteral("T_STORAGE"),
                   QStringLiteral("T_DATAUPLOADLOG")}));
  // With false the log table is left out even though a log data set is passed, and the unknown
  // name X falls back to the stock-in table.
  EXPECT_EQ(SaveAllPacketTables(StockNotePacket(QStringLiteral("X"), &lines, &storage, &log, false)),
            (QStringList{QStringLiteral("T_STOCKINDETAIL"), QStringLiteral("T_STORAGE")}));
}

}  // namespace
