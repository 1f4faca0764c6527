// The server works out each line's voucher part (F_TICKETMONEY) from the
// voucher rows bound to it and their types, and refuses a checkout whose
// lines state another figure, on the cashier's road and the consumption
// card's; nothing of a refused checkout stays.
#include <gtest/gtest.h>

#include "appserver/packet_service.h"
#include "tests/appserver/rule_call_fixture.h"
#include "tests/appserver/save_all_packet.h"

namespace voucher_part_test {

using save_all_packet::Inserted;
using save_all_packet::SaveAllPacket;

// Lets the case tables hold plain whole numbers. The rebate of 100 goes through it as well, so not
// each value it makes is a sum of money.
Currency Yuan(int v) { return Currency::fromInt64(v); }

// Fixture run once per database kind. The base is given a fixed moment, 10 March 2026 at 9:00, so
// the tests don't hang on the day they are run. Call and One carry most of the work: send a packet
// to a rule method, then read back what the tables hold.
class VoucherPartTest : public TRuleCallTest {
 protected:
  VoucherPartTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0)) {}

  // The base set-up comes first because Exec goes through its server. F_MONEY means two things
  // here: 30 is an amount for CASH, while 80 is a rate for DISC. The first test leans on that
  // difference.
  void SetUp() override {
    TRuleCallTest::SetUp();
    // A cash voucher of 30 and a single-line discount voucher of 80%.
    Exec("INSERT INTO T_TICKETTYPE (F_ID, F_NAME, F_MONEY, F_FACTORTYPE) VALUES ('CASH', '抵金券', 30, 0), "
         "('DISC', '折扣券', 80, 2)");
  }
  // The statements hold Chinese names, so they are read as UTF-8.
  void Exec(const char* sql) { server.Database().Exec(QString::fromUtf8(sql)); }
  // The queries in these tests give a single row with a single column, so the result compares with
  // plain text such as "0" or "130|1".
  QString One(const QString& sql) { return SqlRows(sql, u';'); }

  struct TAnswer {
    // Starts at -1, which no test expects, so an unfilled answer can't pass for a save (0) or a
    // refusal (1).
    int errors = -1;
    QString message;
  };
  // Parameter 0 takes the packet; 1 and 2 are read after the call as the error count and the
  // message.
  TAnswer Call(const char* method, const Variant& packet) {
    auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
    Value(*cmd, 0)->SetAsVariant(packet);
    // The TConsumeRule methods used here take a further boolean in parameter 3;
    // TCheckOutRule.SaveByAllDelta is called without it.
    if (QString::fromLatin1(method).startsWith(QStringLiteral("TConsumeRule."))) Value(*cmd, 3)->SetBoolean(false);
    cmd->ExecuteUpdate();
    return {Value(*cmd, 1)->GetInt32(), Value(*cmd, 2)->GetWideString()};
  }
};

// A line of 100 (or the sum given) with one voucher of the type, as the
// workstation saves them at the checkout.
TEST_P(VoucherPartTest, CheckoutSavesRefuseALineWhoseVoucherPartTheVouchersDoNotMake) {
  // The expected part of a CASH voucher is its 30, capped at the line's sum: a line of 100 gives
  // 30, a line of 20 gives 20. A DISC voucher gives 0, even where the stated 80 equals its
  // F_MONEY.
  struct TCase {
    const char* name;
    const char* method;
    const char* type;
    int gathering;
    int stated;
    const char* refusal;  // empty: saved
  } cases[] = {
      {"cash voucher", "TCheckOutRule.SaveByAllDelta", "CASH", 100, 30, ""},
      {"cash voucher beyond the line's sum", "TCheckOutRule.SaveByAllDelta", "CASH", 20, 20, ""},
      {"more than the voucher", "TCheckOutRule.SaveByAllDelta", "CASH", 100, 50,
       "消费[L3]的券金额50.00与所用消费券不符,应为30.00,请重新计算后再结账!"},
      {"a discount voucher's rate taken as money", "TCheckOutRule.SaveByAllDelta", "DISC", 80, 80,
       "消费[L4]的券金额80.00与所用消费券不符,应为0.00,请重新计算后再结账!"},
      {"the checkout's line save", "TConsumeRule.SaveByCheckout", "CASH", 100, 60,
       "消费[L5]的券金额60.00与所用消费券不符,应为30.00,请重新计算后再结账!"},
      {"the checkout's line save, right", "TConsumeRule.SaveByCheckout", "CASH", 100, 30, ""},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Numbers the rows by the case's place in the table. The messages name the line, as in L3, so
    // a case put in the middle shifts the numbers expected after it.
    const QString k = QString::number(++n);
    const Variant money = Variant(Yuan(c.type == std::string("DISC") ? 80 : 30));
    std::vector<std::pair<QString, Variant>> tables;
    // Only the full checkout sends the checkout and receive rows. The line save sends just the
    // line and its voucher, which is still in state 0 instead of 1.
    const bool checkout = std::string(c.method) == "TCheckOutRule.SaveByAllDelta";
    if (checkout) {
      tables.push_back({"T_CHECKOUT", Inserted({{{"F_ID", Variant("C" + k)}, {"F_SHOPID", Variant("001")}}})});
      tables.push_back({"T_RECEIVE", Inserted({{{"F_ID", Variant("R" + k)},
                                                {"F_SHOPID", Variant("001")},
                                                {"F_CHECKOUTID", Variant("C" + k)}}})});
    }
    // Price, gathering sum and receivable sum agree, which leaves F_TICKETMONEY as the figure
    // under test.
    tables.push_back({"T_CONSUME", Inserted({{{"F_ID", Variant("L" + k)},
                                              {"F_RECEIVEID", Variant("R" + k)},
                                              {"F_GOODSID", Variant("G")},
                                              {"F_PRICE", Variant(Yuan(c.gathering))},
                                              {"F_REBATE", Variant(Yuan(100))},
                                              {"F_GATHERINGSUM", Variant(Yuan(c.gathering))},
                                              {"F_RECEIVABLESUM", Variant(Yuan(c.gathering))},
                                              {"F_TICKETMONEY", Variant(Yuan(c.stated))}}})});
    // F_CONSUMEID binds the voucher to the line; without it the line would have no voucher to
    // account for its stated part.
    tables.push_back({"T_TICKET", Inserted({{{"F_ID", Variant("V" + k)},
                                             {"F_TYPE", Variant(c.type)},
                                             {"F_MONEY", money},
                                             {"F_OLDMONEY", money},
                                             {"F_STATE", Variant(checkout ? 1 : 0)},
                                             {"F_CONSUMEID", Variant("L" + k)},
                                             {"F_RECEIVEID", Variant("R" + k)}}})});
    const TAnswer r = Call(c.method, SaveAllPacket(tables));
    // Looks at the first character, since an empty text is still a valid pointer.
    if (*c.refusal) {
      EXPECT_EQ(r.errors, 1);
      EXPECT_EQ(r.message, QString::fromUtf8(c.refusal));
      EXPECT_EQ(One("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'L" + k + "'"), QStringLiteral("0"));
      // Tells something only for the full checkout; the line save sends no T_CHECKOUT row, so the
      // count is 0 there in any case.
      EXPECT_EQ(One("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = 'C" + k + "'"), QStringLiteral("0"));
    } else {
      EXPECT_EQ(r.errors, 0) << r.message.toStdString();
      EXPECT_EQ(One("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'L" + k + "'"), QStringLiteral("1"));
    }
  }
}

// The consumption card pays what the vouchers leave of the line: a stored
// voucher part the vouchers do not make is refused and the card keeps its
// money; set right, the card pays the rest.
TEST_P(VoucherPartTest, TheConsumptionCardCheckoutReadsTheVouchersNotTheLine) {
  Exec("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_STATE, F_TYPE, F_CANCOSTMONEY, F_CURRENTUSEDMONEY) VALUES "
       "('E9', '9', '可用', '散客', 200, 0)");
  Exec("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('R9', '001', '9')");
  // The line of 100 states a voucher part of 90, but its one voucher is worth 30. Believing the
  // line would charge the card 10 instead of 70.
  Exec("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT, F_REBATE, F_GATHERINGSUM, "
       "F_RECEIVABLESUM, F_TICKETMONEY, F_ExpenseCardID) VALUES ('L9', 'R9', 'G', 100, 1, 100, 100, 100, 90, '9')");
  Exec("INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_CONSUMEID, F_RECEIVEID) VALUES "
       "('V9', 'CASH', 30, 30, 0, 'L9', 'R9')");
  // Here the answer sits in parameters 2 and 3, one further than in Call, so Call can't serve. The
  // receive id is passed with its SQL quotes. Both runs use the same rows, so the second also
  // needs the first to have changed nothing.
  auto checkout = [&] {
    auto cmd = MakeCommand(*conn, QStringLiteral("TExpenseCardRule.ApplyCheckout"));
    Value(*cmd, 0)->SetWideString(QStringLiteral("'R9'"));
    Value(*cmd, 1)->SetAsVariant(Variant::Null());
    cmd->ExecuteUpdate();
    return TAnswer{Value(*cmd, 2)->GetInt32(), Value(*cmd, 3)->GetWideString()};
  };
  const TAnswer forged = checkout();
  EXPECT_EQ(forged.errors, 1);
  EXPECT_EQ(forged.message, QStringLiteral(u"消费[L9]的券金额90.00与所用消费券不符,应为30.00,请重新计算后再结账!"));
  // Expects the card's 200, an empty checkout id and voucher state 0. COALESCE is needed because a
  // NULL would turn the whole joined text into NULL.
  EXPECT_EQ(One("SELECT CAST(F_CANCOSTMONEY AS INTEGER) || '|' || COALESCE(r.F_CHECKOUTID, '') || '|' || t.F_STATE "
                "FROM T_ExpenseCard, T_RECEIVE r, T_TICKET t WHERE F_CARDID = '9' AND r.F_ID = 'R9' AND t.F_ID = 'V9'"),
            QStringLiteral("200||0"));
  Exec("UPDATE T_CONSUME SET F_TICKETMONEY = 30 WHERE F_ID = 'L9'");
  const TAnswer right = checkout();
  EXPECT_EQ(right.errors, 0) << right.message.toStdString();
  // The card pays 100 - 30 = 70, so 200 falls to 130, and the voucher moves to state 1.
  EXPECT_EQ(One("SELECT CAST(F_CANCOSTMONEY AS INTEGER) || '|' || t.F_STATE FROM T_ExpenseCard, T_TICKET t "
                "WHERE F_CARDID = '9' AND t.F_ID = 'V9'"),
            QStringLiteral("130|1"));
}

// A voucher entered at the checkout is worth what its type allows: a type
// that may not change its amount takes its own, one that may only lower
// it takes no more; a stored voucher keeps the amount it was issued for.
// Online coupons come with the price they were bought for.
TEST_P(VoucherPartTest, ACheckoutEntersAVoucherOnlyAtTheWorthItsTypeAllows) {
  // F_COSTTYPE 1 holds the amount at the type's 30; 2 allows 30 or less.
  Exec("INSERT INTO T_TICKETTYPE (F_ID, F_NAME, F_MONEY, F_FACTORTYPE, F_COSTTYPE) VALUES ('FIX', '定额券', 30, 0, 1), "
       "('LOW', '限额券', 30, 0, 2)");
  // Not used by the cases in the table; it is the stored voucher edited at the end of the test.
  Exec("INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE) VALUES ('S1', 'QJ0001', 'CASH', 30, 30, 0)");
  struct TCase {
    const char* name;
    const char* method;
    const char* type;
    int face;
    int coupon;
    const char* refusal;  // empty: saved
  } cases[] = {
      {"a fixed type at its amount", "TConsumeRule.Save", "FIX", 30, 0, ""},
      {"a fixed type at another", "TConsumeRule.Save", "FIX", 50, 0, "消费券类型[定额券]不准改金额,金额应为30.00!"},
      {"a lowered amount", "TConsumeRule.SaveByCheckout", "LOW", 20, 0, ""},
      {"a raised amount", "TConsumeRule.SaveByCheckout", "LOW", 40, 0,
       "消费券类型[限额券]只能改小金额,金额不能大于30.00!"},
      {"the checkout's save", "TCheckOutRule.SaveByAllDelta", "FIX", 29, 0, "消费券类型[定额券]不准改金额,金额应为30.00!"},
      {"no amount", "TConsumeRule.Save", "CASH", 0, 0, "消费券[抵金券]的金额必须大于0!"},
      {"an online coupon", "TConsumeRule.Save", "FIX", 45, 1, ""},
      {"a type not known", "TCheckOutRule.SaveByAllDelta", "NONE", 500, 0, "消费券类型[NONE]不存在!"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString k = QString::number(++n);
    const Variant face = Variant(Yuan(c.face));
    // The voucher is sent alone and bound to no line, so the voucher part of a line plays no role
    // here.
    const Variant ticket = Inserted({{{"F_ID", Variant("N" + k)},
                                      {"F_TYPE", Variant(c.type)},
                                      {"F_MONEY", face},
                                      {"F_OLDMONEY", face},
                                      {"F_STATE", Variant(0)},
                                      {"F_IsECoupon", Variant(c.coupon)},
                                      {"F_RECEIVEID", Variant("R" + k)}}});
    const TAnswer r = Call(c.method, SaveAllPacket({{"T_TICKET", ticket}}));
    if (*c.refusal) {
      EXPECT_EQ(r.errors, 1);
      EXPECT_EQ(r.message, QString::fromUtf8(c.refusal));
    } else {
      EXPECT_EQ(r.errors, 0) << r.message.toStdString();
    }
    // Checked for both outcomes: a refused voucher leaves no row, an accepted one leaves exactly
    // one.
    EXPECT_EQ(One("SELECT COUNT(*) FROM T_TICKET WHERE F_ID = 'N" + k + "'"), QLatin1String(*c.refusal ? "0" : "1"));
  }

  // The stored voucher QJ0001 raised to 300 at the checkout.
  TClientDataSet stored;
  // Loading the row first makes the delta a change to a stored voucher and not an insert. F_SNID
  // isn't selected, so the QJ0001 in the refusal must come from the server's own row.
  stored.SetData(TPacketService(server.Database())
                     .Query("SELECT F_ID, F_OLDMONEY, F_STATE FROM T_TICKET WHERE F_ID = 'S1'", {}, {"T_TICKET"}));
  stored.Edit();
  stored.FieldByName("F_OLDMONEY")->SetAsCurrency(Yuan(300));
  // The edit has to be posted before the delta is taken.
  stored.Post();
  const TAnswer raised = Call("TConsumeRule.Save", SaveAllPacket({{"T_TICKET", stored.Delta()}}));
  EXPECT_EQ(raised.errors, 1);
  EXPECT_EQ(raised.message, QStringLiteral(u"【消费券:QJ0001】的金额不能修改!"));
  EXPECT_EQ(One("SELECT CAST(F_OLDMONEY AS INTEGER) FROM T_TICKET WHERE F_ID = 'S1'"), QStringLiteral("30"));
}

// Runs each test on both databases.
INSTANTIATE_TEST_SUITE_P(Databases, VoucherPartTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           // The name becomes part of the test's name, where only letters, digits
                           // and underscores are allowed, and it must differ between the two.
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

}  // namespace voucher_part_test
