// The server's side of the cashier's reads and saves that have no window of
// their own: the items' compositions, the stopped-clock rows' save, the
// checkout the notice prints and the members who have their birthday.
#include <gtest/gtest.h>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/proxy_base.h"
#include "tests/support/proxy_fixture.h"

namespace {

// Reads the row the cursor stands on, so callers position the set first. The name goes through
// QLatin1String, so only field names fit here, not the Chinese values the tests compare.
QString TextAt(TClientDataSet& ds, const char* name) { return ds.FieldByName(QLatin1String(name))->AsString(); }

TEST(CashierServer, CompositionRowsCarryTheirProductAndUnit) {
  TProxyFixture server([](TRuleRegistry&) {});
  // Item S1 holds 12 of P1, entered as 2 of unit row 7 at rate 6 (2 x 6 = 12), and 2 of P2 with no
  // unit row. Detail row 2 is inserted before row 1, so the expected order has to come from the
  // read and not from the insertion.
  server.Server().Database().ExecuteScript(QStringLiteral(
      "INSERT INTO T_UNIT (F_ID, F_NAME) VALUES ('U1', '瓶'), ('U2', '箱');"
      "INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSTORAGE) VALUES ('T1', '饮料', 1), ('T2', '服务', 0);"
      "INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_UNITID, F_GOODSTYPE1ID) VALUES "
      "('P1', '可乐', 3, 'U1', 'T1'), ('P2', '毛巾', 1, 'U1', 'T2'), ('S1', '套餐', 30, 'U1', 'T2');"
      "INSERT INTO T_GOODUNIT (F_AUTOID, F_GOODID, F_UNITID, F_RATE) VALUES (7, 'P1', 'U2', 6);"
      "INSERT INTO T_GOODSDETAIL (F_AUTOID, F_GOODSID, F_GOODSDetailID, F_AMOUNT, F_GOODUNITAUTOID, F_UNITAMOUNT) "
      "VALUES (2, 'S1', 'P2', 2, NULL, NULL), (1, 'S1', 'P1', 12, 7, 2);"));
  TClientDataSet rows;
  rows.SetData(TGoodsRuleClient().GetVDetailAll(false));
  ASSERT_EQ(rows.RecordCount(), 2);
  rows.First();  // by item, then row number
  EXPECT_EQ(TextAt(rows, "F_GOODSDETAILID"), QStringLiteral("P1"));
  EXPECT_EQ(TextAt(rows, "F_NAME"), QStringLiteral(u"可乐"));
  // P1 has two units: this one is its main unit U1 from T_GOODS, while the next is U2, reached
  // through the unit row the composition names.
  EXPECT_EQ(TextAt(rows, "F_UNITNAME"), QStringLiteral(u"瓶"));
  EXPECT_EQ(TextAt(rows, "F_GOODUNITNAME"), QStringLiteral(u"箱"));
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_ISSTORAGE"))->AsInteger(), 1);
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_GOODUNITRATE"))->AsFloat(), 6.0);
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_GOODUNITAMOUNT"))->AsFloat(), 2.0);
  // No table stores this price: it is the product's price of 3 times the rate of 6.
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_GOODUNITPRICE"))->AsFloat(), 18.0);
  rows.Next();  // entered in the main unit
  EXPECT_EQ(TextAt(rows, "F_GOODSDETAILID"), QStringLiteral("P2"));
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_ISSTORAGE"))->AsInteger(), 0);
  // P2's unit columns are NULL, yet the read yields numbers: rate 1, and as unit amount the plain
  // F_AMOUNT of 2.
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_GOODUNITRATE"))->AsFloat(), 1.0);
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_GOODUNITAMOUNT"))->AsFloat(), 2.0);
}

TEST(CashierServer, StoppedClockRowsAreSavedAndAStaleEditIsRefused) {
  TProxyFixture server([](TRuleRegistry&) {});
  TConsumeRuleClient consume;
  TClientDataSet stops;
  // The argument is matched against F_RECEIVEID, whatever the method's name suggests. The empty
  // result still brings the columns that the new row is filled into.
  stops.SetData(consume.GetStopConsumeByAutoID(QStringLiteral("R1")));
  ASSERT_TRUE(stops.IsEmpty());
  stops.Append();
  stops.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("R1-S1"));
  stops.FieldByName(QStringLiteral("F_RECEIVEID"))->SetAsString(QStringLiteral("R1"));
  stops.FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QStringLiteral("StopClock"));
  stops.FieldByName(QStringLiteral("F_DELAYID"))->SetAsString(QStringLiteral("R1-L1"));
  stops.Post();
  // Starts at -1 so that the 0 expected below can only have been written by the save.
  int errors = -1;
  QString message;
  consume.SaveConsume(stops.Delta(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  // Folds the saved insert into the base data. Without this the next Delta would still carry the
  // insert, instead of only an edit whose old value is R1-L1.
  stops.MergeChangeLog();
  TClientDataSet stored;
  stored.SetData(consume.GetStopConsumeByAutoID(QStringLiteral("R1")));
  ASSERT_EQ(stored.RecordCount(), 1);
  EXPECT_EQ(TextAt(stored, "F_DELAYID"), QStringLiteral("R1-L1"));

  // Another desk changed the row meanwhile: the edit is refused, nothing
  // of it stored.
  server.Server().Database().ExecuteScript(QStringLiteral("UPDATE T_CONSUME SET F_DELAYID = 'R1-L2' WHERE F_ID = 'R1-S1';"));
  // The edit goes from R1-L1 to R1-L3 while the table now holds R1-L2; that mismatch with the old
  // value is what the server must notice.
  stops.Edit();
  stops.FieldByName(QStringLiteral("F_DELAYID"))->SetAsString(QStringLiteral("R1-L3"));
  stops.Post();
  consume.SaveConsume(stops.Delta(), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(message.isEmpty());
  // Read again from the server, because the local set still shows the refused R1-L3.
  stored.SetData(consume.GetStopConsumeByAutoID(QStringLiteral("R1")));
  EXPECT_EQ(TextAt(stored, "F_DELAYID"), QStringLiteral("R1-L2"));
}

TEST(CashierServer, TheNoticeReadsTheCheckoutAndItsPayments) {
  TProxyFixture server([](TRuleRegistry&) {});
  // P2 is inserted before P1 to show that the payments come back ordered, and K2 has a payment of
  // its own to show that they are filtered by checkout.
  server.Server().Database().ExecuteScript(QStringLiteral(
      "INSERT INTO T_CHECKOUT (F_ID, F_CONSUME) VALUES ('K1', 120), ('K2', 5);"
      "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES "
      "('P2', 'K1', '银行卡', 20), ('P1', 'K1', '现金', 100), ('P3', 'K2', '现金', 5);"));
  TCheckOutRuleClient rule;
  TClientDataSet checkout, payments;
  checkout.SetData(rule.GetLocalByID(QStringLiteral("K1")));
  ASSERT_EQ(checkout.RecordCount(), 1);
  EXPECT_EQ(checkout.FieldByName(QStringLiteral("F_CONSUME"))->AsFloat(), 120.0);
  payments.SetData(rule.GetLocalCheckOutPaymentByCheckID(QStringLiteral("K1")));
  QStringList rows;
  for (payments.First(); !payments.Eof(); payments.Next()) rows << TextAt(payments, "F_TYPE") + TextAt(payments, "F_GATHERING");
  EXPECT_EQ(rows, (QStringList{QStringLiteral(u"现金100"), QStringLiteral(u"银行卡20")}));
  // An unknown checkout gives an empty set, which also replaces the rows loaded before.
  payments.SetData(rule.GetLocalCheckOutPaymentByCheckID(QStringLiteral("K9")));
  EXPECT_TRUE(payments.IsEmpty());
}

// Birthdays by calendar or lunar month-day, within the shops asked for; a
// window may run over the year's end.
TEST(CashierServer, MembersWhoseBirthdayFallsInTheWindow) {
  TProxyFixture server([](TRuleRegistry&) {});
  // M1 has only a calendar date, M2 only a lunar one, M3 is in another shop and M4 has both dates.
  // M5 has neither, so no case expects it.
  server.Server().Database().ExecuteScript(QStringLiteral(
      "INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_BORNDATE, F_LUNARYBORNDATE) VALUES "
      "('M1', '甲', '001', '1990-03-15', NULL), ('M2', '乙', '001', NULL, '1985-03-15'), "
      "('M3', '丙', '002', '1990-03-15', NULL), ('M4', '丁', '001', '1970-12-30', '1970-11-20'), "
      "('M5', '戊', '001', NULL, NULL);"));
  TClientRuleClient members;
  // Bounds are month and day as four digits, both ends included: 0315 to 0315 finds 03-15. The ids
  // are the expected members joined by commas, in the order returned.
  struct TCase {
    const char *from, *to, *lunarFrom, *lunarTo, *shops, *ids;
  };
  // A window of 0101 to 0101 matches no member's date and so silences one of the two calendars. In
  // the fourth case from is greater than to, so 12-30 counts as inside 1225 to 0105. The fifth
  // case misses narrowly: 0316 to 1229 leaves out 03-15 and 12-30 by a day each, and 1121 starts a
  // day after M4's lunar 11-20.
  const TCase cases[] = {
      {"0315", "0315", "0101", "0101", "'001'", "M1"},         // the calendar day
      {"0101", "0101", "0315", "0315", "'001'", "M2"},         // the lunar day
      {"0315", "0315", "0315", "0315", "'001','002'", "M1,M2,M3"},
      {"1225", "0105", "0101", "0101", "001", "M4"},           // over the year's end, a plain shop id
      {"0316", "1229", "1121", "1130", "'001'", ""},
      {"0315", "0315", "0101", "0101", "'x'') OR 1=1 --'", ""},  // a shop id is only ever a value
  };
  for (const TCase& c : cases) {
    TClientDataSet rows;
    rows.SetData(members.GetVBirthDayAwoke(QString::fromUtf8(c.from), QString::fromUtf8(c.to), QString::fromUtf8(c.lunarFrom),
                                           QString::fromUtf8(c.lunarTo), QString::fromUtf8(c.shops)));
    QStringList ids;
    for (rows.First(); !rows.Eof(); rows.Next()) ids << TextAt(rows, "F_ID");
    // EXPECT lets the remaining cases run after a failure, so the inputs are printed to tell which
    // case it was.
    EXPECT_EQ(ids.join(u','), QString::fromUtf8(c.ids)) << c.from << " " << c.lunarFrom << " " << c.shops;
    // The loop has run to Eof, so this reads the name on the last row, where the cursor is left;
    // with no rows there would be nothing to read.
    if (!ids.isEmpty()) {
      EXPECT_FALSE(TextAt(rows, "F_NAME").isEmpty());
    }
  }
}

}  // namespace
