// Consumption cards: the texts and amounts as tables; a card made,
// recharged, transferred and refunded on the in-process server with the
// card, records, payments and log rows checked after each step; a save
// refused half way, and two workstations charging one card at once.
#include <QSqlQuery>

#include "cards/card_dataset_fields.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "storedvalue/expensecards/expense_card_manage.h"
#include "storedvalue/expensecards/expense_card_money_change.h"
#include "storedvalue/expensecards/expense_card_texts.h"
#include "storedvalue/expensecards/expense_supplement.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/test_paths.h"

using namespace expensecards;
using cardfields::Money;

namespace {

// Amounts reach the tables as text, so a value like 12.5 goes through Currency's own parser and
// not through a floating-point literal.
Currency Amount(const char* a) { return Currency::parse(Q(a)); }

// The transfer window with both cards read and the amount typed.
void TypeTransfer(TExpenseCardMoneyChangeEditor& move, const char* out, const char* in, const char* money) {
  // An ASSERT that fails in here ends only this helper, not the calling test, so callers wrap the
  // call in ASSERT_NO_FATAL_FAILURE. The cards are read out-card first, then in-card, and the
  // amount is typed last; saving is left to the caller.
  move.Reset();
  move.edtOutCardID = Q(out);
  ASSERT_TRUE(move.LoadOutCard());
  move.edtInCardID = Q(in);
  ASSERT_TRUE(move.LoadInCard());
  move.edtMoney = Q(money);
}
// Minutes are cut toward zero: 90 seconds give 1 and -90 give -1, not -2. The colour follows the
// cut minutes, so 20 seconds left already shows 0 and takes the same red, 232, as a limit that has
// passed.
TEST(ExpenseCardTexts, RemainingMinutesAndTones) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 5, 1, 12, 0, 0, 0);
  const struct {
    int seconds;  // limit from now; 0: no limit
    const char* text;
    bool coloured;
    int red;
  } rows[] = {{90, "1", true, 254},      {30 * 60, "30", true, 254}, {60 * 60, "60", false, 0},
              {-90, "-1", true, 232},    {20, "0", true, 232},       {0, "", false, 0},
              {3 * 3600, "180", false, 0}};
  for (const auto& r : rows) {
    // A 0 in the table becomes a Null limit, so a limit falling exactly on now is not among the
    // cases.
    const Variant limit = r.seconds ? Variant(now.IncSecond(r.seconds)) : Variant::Null();
    EXPECT_EQ(RemainingMinutesText(limit, now), Q(r.text)) << r.seconds;
    // With 60 passed as the bound, 30 minutes left is coloured and exactly 60 is not: the bound
    // itself lies outside the warning range.
    const TRowTone tone = RowTone(limit, now, 60);
    EXPECT_EQ(tone.Coloured, r.coloured) << r.seconds;
    // The red value is compared for coloured rows alone; the 0 in the other rows is just a filler.
    if (r.coloured) { EXPECT_EQ(tone.Red, r.red) << r.seconds; }
  }
}

TEST(ExpenseCardTexts, LimitCommands) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 5, 10, 8, 30, 0, 0);
  const Variant limit(TDateTime::EncodeDateTime(2024, 5, 1, 12, 0, 0, 0));
  // Days are added to the stored limit even when it has already passed: on 10 May, 1 May plus 3
  // days gives 4 May, not 13 May.
  EXPECT_EQ(NewLimitDateText(limit, 3, now), Q("2024-05-04 12:00:00"));
  EXPECT_EQ(NewLimitDateText(Variant::Null(), 1, now), Q("2024-05-11 08:30:00"));  // empty: from now
  // Clearing yields the bare word NULL, not an empty text, so a caller must not treat this result
  // as a date.
  EXPECT_EQ(NewLimitDateText(limit, ClearLimitDays, now), Q("NULL"));
  EXPECT_EQ(LimitDateLogText(Q("C2"), Q("张"), limit, 3), Q("消费卡[C2]操作员[张],2024-05-01 12:00:00延时3天"));
  EXPECT_EQ(LimitDateLogText(Q("C2"), Q("张"), limit, ClearLimitDays), Q("消费卡[C2]操作员[张],2024-05-01 12:00:00->取消到期时间"));
  EXPECT_EQ(LimitMoneyLogText(Q("C2"), Q("张"), Q("50"), 80), Q("消费卡[C2]操作员[张],变更限制金额50->80"));
  // NoLimitMoney is a marker and not an amount to print: the log puts words in its place, while an
  // ordinary new limit such as 80 is written as a number.
  EXPECT_EQ(LimitMoneyLogText(Q("C2"), Q("张"), Q("80"), NoLimitMoney), Q("消费卡[C2]操作员[张],变更限制金额80->无限制金额"));
}

// An amount counts when it is above zero. In the third case 0 and -1 drop out, leaving 12.5 and
// 30, so the text names two payments and PaymentRows gives two rows; text and rows must keep
// agreeing on this.
TEST(ExpenseCardTexts, PayTypeTextRowsAndRefundAmounts) {
  const struct {
    const char *cash, *bank, *o1, *o2, *text;
    size_t rows;
  } cases[] = {{"100", "50", "0", "0", "[现金]:100[银行卡]:50", 2},
               {"0", "0", "0", "0", "", 0},
               {"0", "12.5", "30", "-1", "[银行卡]:12.5[美团]:30", 2},
               {"1", "0", "0", "2", "[现金]:1[抖音]:2", 2}};
  for (const auto& c : cases) {
    // The initialiser goes by position: cash, bank, the two other amounts, then the names shown
    // for those two. Reordering the struct's fields would silently swap payments here.
    TPayAmounts a{Amount(c.cash), Amount(c.bank), Amount(c.o1), Amount(c.o2), Q("美团"), Q("抖音")};
    EXPECT_EQ(BuildPayTypeText(a), Q(c.text));
    EXPECT_EQ(PaymentRows(a).size(), c.rows) << c.text;
  }
  // All refunds share a balance of 80. Cash is held between 0 and 80, the two other amounts stay,
  // and bank takes what is left: 20 cash with 10 and 5 gives 80 - 20 - 15 = 45, and -5 cash with
  // 10 gives 0 and 70.
  const struct {
    const char *cash, *o1, *o2, *outCash, *outBank;
  } refunds[] = {{"80", "0", "0", "80", "0"}, {"50", "0", "0", "50", "30"}, {"120", "0", "0", "80", "0"},
                 {"-5", "10", "0", "0", "70"}, {"20", "10", "5", "20", "45"}};
  for (const auto& r : refunds) {
    // The 999 in bank is there to be overwritten; if the old bank amount leaked into the result,
    // the checks below would fail.
    TPayAmounts a{Amount(r.cash), Amount("999"), Amount(r.o1), Amount(r.o2), QString(), QString()};
    const TPayAmounts out = RefundCashChanged(a, Amount("80"));
    EXPECT_EQ(out.Cash, Amount(r.outCash)) << r.cash;
    EXPECT_EQ(out.Bank, Amount(r.outBank)) << r.cash;
    // The total has to come out at the balance whatever cash was typed, because the refund window
    // refuses to save any other total.
    EXPECT_EQ(out.Total(), Amount("80")) << r.cash;
  }
  EXPECT_EQ(TransferLogText(Q("A"), Amount("100"), Q("B"), Amount("20"), Q("30")),
            Q("消费卡转卡[A 转出前可用金额:100]->[B 转入前可用金额:20],金额:30"));
}

// The refund receipt's workers: by line and title order, internal ids
// shown as archive numbers; unknown titles and workers kept.
TEST(ExpenseCardTexts, RefundReceiptWorkersByTitleOrder) {
  // Builds an in-memory dataset whose fields are all strings of width 20. Row values are matched
  // to fields by position with no length check, so each row must list at least as many values as
  // there are fields.
  const auto table = [](std::initializer_list<const char*> aFields, std::initializer_list<std::vector<const char*>> aRows) {
    auto ds = std::make_unique<TClientDataSet>();
    for (const char* f : aFields) ds->FieldDefs().Add(Q(f), ftString, 20);
    ds->CreateDataSet();
    for (const auto& row : aRows) {
      ds->Append();
      int i = 0;
      for (const char* f : aFields) ds->FieldByName(Q(f))->SetAsString(Q(row[size_t(i++)]));
      ds->Post();
    }
    return ds;
  };
  auto titles = table({"F_ID", "F_ORDERINDEX"}, {{"T1", "2"}, {"T2", "1"}});
  auto names = table({"F_ID", "F_ARCHIVESID"}, {{"101", "A101"}, {"102", "A102"}});
  // The lines go in backwards, C2 before C1, so that the last check of this test can tell whether
  // they were sorted.
  auto lines = table({"F_ID", "F_RECEIVEID", "F_GOODSID", "F_STARTDATETIME", "F_USERID"},
                     {{"C2", "R2", "G2", "", "u"}, {"C1", "R1", "G1", "", "u"}});
  // Each worker covers one case: w1 already holds an archive number, w2 an internal id to be
  // translated, w3 a title and a worker found in no table, and w4 a consumption that has no line.
  auto workers = table({"F_ID", "F_CONSUMEID", "F_HEADSHIPID", "F_WORKERID"},
                       {{"w1", "C1", "T1", "A101"}, {"w2", "C1", "T2", "102"}, {"w3", "C1", "TX", "A9"}, {"w4", "C0", "T1", "101"}});
  // Both datasets are changed in place: the title id gives way to its order number and the worker
  // id to its archive number, so the code below reads the new values from the same fields.
  PrepareRefundReceipt(lines.get(), workers.get(), titles.get(), names.get());
  QStringList got;
  for (workers->First(); !workers->Eof(); workers->Next())
    got << workers->FieldByName(Q("F_ID"))->AsString() + u':' + workers->FieldByName(Q("F_HEADSHIPID"))->AsString() + u':' +
               workers->FieldByName(Q("F_WORKERID"))->AsString();
  // Order numbers are padded to ten digits so that sorting them as text matches their numeric
  // order; unpadded, 10 would come before 2. Within C1 this puts w2 (order 1) before w1 (order 2),
  // and the unknown TX sorts after the digits. w4 leads because C0 comes before C1.
  EXPECT_EQ(got, (QStringList{Q("w4:0000000002:A101"), Q("w2:0000000001:A102"), Q("w1:0000000002:A101"), Q("w3:TX:A9")}));
  // Shown on the receipt: the internal id of the archive number, empty when none.
  QStringList shown;
  for (int r = 0; r < workers->RecordCount(); ++r)
    shown << workers->DisplayTextAt(r, workers->FieldByName(Q("F_WORKERID"))->Index());
  EXPECT_EQ(shown, (QStringList{Q("101"), Q("102"), Q("101"), Q("")}));
  // The loop left the cursor on the last record, w3. Its field still stores A9 although the
  // display text is empty: the display changes what is shown, not what is stored.
  EXPECT_EQ(workers->FieldByName(Q("F_WORKERID"))->AsString(), Q("A9"));
  // The receipt itself: each line's workers below it in title order, and its variables.
  TReport report;
  // The report receives plain pointers. The datasets stay owned by this test and are declared
  // before the report, so they outlive it.
  report.LoadFromFile(TestReportDir() + Q("/ExpenseCardConsume.frf"));
  report.BindDataSet(Q("cdsConsume"), lines.get());
  report.BindDataSet(Q("cdsConsumeWorker"), workers.get());
  report.SetVariable(Q("操作员"), Variant(Q("张三")));
  report.SetVariable(Q("充值总额"), Variant(Currency(300)));
  report.SetVariable(Q("退款金额"), Variant(Currency(80)));
  const QString page = report.Prepare().PageTexts(0).join(u'|');
  // Joining the page's texts with a bar lets one search check both the order and the adjacency of
  // the three workers. The third is blank because A9 has no internal id.
  EXPECT_TRUE(page.contains(Q("技师：102|技师：101|技师：|")) && page.indexOf(Q("技师：102")) > page.indexOf(Q("单号：R1")))
      << page.toStdString();
  for (const char* text : {"操作员：张三", "充值总额：300.00", "退款金额：80.00"}) EXPECT_TRUE(page.contains(Q(text))) << text;
  // C2 was appended first, so finding R1 on the first record shows that the lines were sorted too.
  lines->First();
  EXPECT_EQ(lines->FieldByName(Q("F_RECEIVEID"))->AsString(), Q("R1"));
}

// The server and its database are shared through the static FFixture and outlive a single test, so
// each test starts by emptying the card tables. The larger flows are members and not test bodies,
// which lets a derived fixture run them against another database.
class ExpenseCardServer : public StoredValueTest {
 protected:
  void SetUp() override {
    StoredValueTest::SetUp();
    Clean();
  }
  static void Clean() {
    // Of the hand tags, just the hidden ones and those with an EH id are removed; other tags stay.
    // A test that adds a visible tag must therefore give it an EH id, or it will remain for the
    // next test.
    Sql(Q("DELETE FROM T_ExpenseCard; DELETE FROM T_EXPENSESUPPLEMENT; DELETE FROM T_EXPENSESUPPLEMENTPAYMENT;"
          "DELETE FROM T_EXPENSECARDMONEYCHANGE; DELETE FROM T_EXPENSECARDLOG; DELETE FROM T_MASTERSLAVERELATION;"
          "DELETE FROM T_HANDBRAND WHERE F_ISHIDE = 1 OR F_ID LIKE 'EH%';"));
  }
  // Card A gets the id EA and the internal number IA. The money goes into both the balance and the
  // recharged total, so the card looks as if it was charged once and never used. Without a unique
  // code the column is NULL, as on a blank card.
  static void AddCard(const char* aCard, const char* aState, const char* aMoney, const char* aUnique = "") {
    Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_INTERNALCARDID, F_TYPE, F_STATE, F_IsAvaliable, F_CANCOSTMONEY,"
          " F_CURRENTUSEDMONEY, F_SUPPLEMENTTOTALMONEY, F_MoneyIn, F_MoneyOut, F_Version, F_SHOPID, F_UniqueCode)"
          " VALUES ('E%1', '%1', 'I%1', '散客', '%2', 1, %3, 0, %3, 0, 0, 0, '001', %4)")
            .arg(Q(aCard), Q(aState), Q(aMoney), *aUnique ? Q("'%1'").arg(Q(aUnique)) : Q("NULL")));
  }
  // Packs a card into state|unique code|balance|recharged total, with a NULL code shown as empty.
  // The casts to integer give both databases the same text without decimals, so cards checked this
  // way should hold whole amounts.
  static QString Card(const char* aCard) {
    return One(Q("SELECT F_STATE || '|' || COALESCE(F_UniqueCode, '') || '|' || CAST(CAST(F_CANCOSTMONEY AS INTEGER) AS "
                 "VARCHAR(20)) || '|' || CAST(CAST(F_SUPPLEMENTTOTALMONEY AS INTEGER) AS VARCHAR(20)) FROM T_ExpenseCard "
                 "WHERE F_CARDID = '%1'")
                   .arg(Q(aCard)));
  }
  // The count comes back as text: compare it with text, and note that adding two counts joins
  // them.
  static QString Count(const char* aTable) { return One(Q("SELECT COUNT(*) FROM %1").arg(Q(aTable))); }
  // Flows run on both databases.
  void SecondWorkstation();
  void SlaveRechargeRefund();
  void SlaveLimits();
  // Answers are queued before the call that opens the box, and the texts shown are kept until
  // Clear, so a check of the full list also sees boxes from earlier steps.
  TDialogAnswerer boxes;
};

// The steps build on each other: K1's balance runs 0, 150, 160, 130 and back to 0. A changed
// amount in one step shifts the expectations of all the later ones.
TEST_F(ExpenseCardServer, CardLifeRechargeTransferRefund) {
  // Made: blank, with its hidden hand tag.
  TExpenseCardEditor maker;
  maker.NewCard();
  maker.edtCardID = Q("K1");
  maker.edtInternalID = Q("IK1");
  ASSERT_TRUE(maker.Save());
  EXPECT_EQ(Card("K1"), Q("禁用||0|0"));
  // The three columns run together: K1 is the shown number, IK1 the card number on the tag, and
  // the final 1 the hidden flag.
  EXPECT_EQ(One(Q("SELECT F_SHOWID || F_CARDID || F_ISHIDE FROM T_HANDBRAND WHERE F_SHOWID = 'K1'")), Q("K1IK11"));
  maker.edtCardID = Q("K1");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(maker.CardIDExit());
  maker.edtInternalID = Q("IK1");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(maker.Save());  // the server refuses the second K1
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_ExpenseCard WHERE F_CARDID = 'K1'")), Q("1"));
  boxes.Clear();

  // Recharged 100 cash + 50 bank: issued with a new unique code.
  TExpenseSupplementEditor sup;
  sup.SetType(Q("Supplement"));
  sup.BeginRecord();
  // This window is given the internal number, IK1, while the transfer window further down is given
  // the card number, K1.
  sup.edtCardID = Q("IK1");
  ASSERT_TRUE(sup.LoadCard());
  sup.Amounts.Cash = Amount("100");
  sup.Amounts.Bank = Amount("50");
  ASSERT_TRUE(sup.Save());
  // The code is made during the save and cannot be known beforehand, so it is read back once and
  // used in the later expectations.
  const QString unique = One(Q("SELECT F_UniqueCode FROM T_ExpenseCard WHERE F_CARDID = 'K1'"));
  EXPECT_FALSE(unique.isEmpty());
  EXPECT_EQ(Card("K1"), Q("可用|") + unique + Q("|150|150"));
  // Read the expected text as type, payment text and total: the trailing 50150 is 50 by bank
  // followed by the total 150.
  EXPECT_EQ(One(Q("SELECT F_TYPE || F_PayType || CAST(CAST(F_Money AS INTEGER) AS VARCHAR(9)) FROM T_EXPENSESUPPLEMENT")),
            Q("充值[现金]:100[银行卡]:50150"));
  // The inner query fixes the order before the rows are joined. group_concat is an SQLite function
  // that PostgreSQL lacks, so this check cannot move into the flows that run on both databases.
  EXPECT_EQ(One(Q("SELECT group_concat(p, ',') FROM (SELECT F_TYPE || ':' || CAST(CAST(F_MONEY AS INTEGER) AS VARCHAR(9)) "
                  "AS p FROM T_EXPENSESUPPLEMENTPAYMENT ORDER BY F_ID)")),
            Q("现金:100,银行卡:50"));
  EXPECT_EQ(One(Q("SELECT F_Content || '|' || F_UniqueCode FROM T_EXPENSECARDLOG")), Q("消费卡[K1]充值150|") + unique);
  // A second recharge in the same window; nothing to send keeps the record open.
  sup.edtCardID = Q("IK1");
  ASSERT_TRUE(sup.LoadCard());
  EXPECT_FALSE(sup.Save());  // all amounts 0
  sup.Amounts.Cash = Amount("10");
  ASSERT_TRUE(sup.Save());
  // A card already in use keeps its unique code on a further recharge; 150 + 10 raises both
  // balance and total to 160.
  EXPECT_EQ(Card("K1"), Q("可用|") + unique + Q("|160|160"));

  // Transferred 30 to K2 (balance 20).
  AddCard("K2", "可用", "20", "U2");
  TExpenseCardMoneyChangeEditor move;
  ASSERT_NO_FATAL_FAILURE(TypeTransfer(move, "K1", "K2", "30"));
  ASSERT_TRUE(move.MoneyExit());
  ASSERT_TRUE(move.Save());
  // A transfer moves the balance and leaves the recharged total alone: K1 goes from 160 to 130
  // with its total still 160, and K2 from 20 to 50 with its total still 20.
  EXPECT_EQ(Card("K1"), Q("可用|") + unique + Q("|130|160"));
  EXPECT_EQ(Card("K2"), Q("可用|U2|50|20"));
  EXPECT_EQ(One(Q("SELECT CAST(CAST(F_MoneyOut AS INTEGER) AS VARCHAR(9)) FROM T_ExpenseCard WHERE F_CARDID = 'K1'")), Q("30"));
  EXPECT_EQ(One(Q("SELECT CAST(CAST(F_MoneyIn AS INTEGER) AS VARCHAR(9)) FROM T_ExpenseCard WHERE F_CARDID = 'K2'")), Q("30"));
  // The record keeps both balances from before the transfer: K1, K2, 30 moved, then 160 on the out
  // card and 20 on the in card.
  EXPECT_EQ(One(Q("SELECT F_OutCardID || F_InCardID || CAST(CAST(F_Money AS INTEGER) AS VARCHAR(9)) || '/' || "
                  "CAST(CAST(F_OutCanCostMoney AS INTEGER) AS VARCHAR(9)) || '/' || CAST(CAST(F_InCanCostMoney AS INTEGER) "
                  "AS VARCHAR(9)) FROM T_EXPENSECARDMONEYCHANGE")),
            Q("K1K230/160/20"));
  EXPECT_EQ(One(Q("SELECT F_Content FROM T_EXPENSECARDLOG WHERE F_Content LIKE '消费卡转卡%'")),
            Q("消费卡转卡[K1 转出前可用金额:160]->[K2 转入前可用金额:20],金额:30"));

  // Refunded as the master of a group with K3: the group dissolves.
  AddCard("K3", "可用", "0", unique.toUtf8().constData());
  Sql(Q("INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID, F_LimitMoney, F_SHOPID)"
        " VALUES ('R1', 'K1', 'K3', 50, '001')"));
  TExpenseSupplementEditor refund;
  refund.SetType(Q("Refund"));
  refund.BeginRecord();
  refund.edtCardID = Q("IK1");
  ASSERT_TRUE(refund.LoadCard());
  // Loading a card for refund fills cash with the whole balance.
  EXPECT_EQ(refund.Amounts.Cash, Amount("130"));
  refund.Amounts.Cash = Amount("100");
  // Setting the amount from code does not recalculate anything, so the change handler is called by
  // hand; it moves the missing 130 - 100 = 30 to bank.
  refund.RefundCashChanged();
  EXPECT_EQ(refund.Amounts.Bank, Amount("30"));
  ASSERT_TRUE(refund.Save());
  // Both cards are blank again, with no code and zero totals, just as K1 was after it was made.
  EXPECT_EQ(Card("K1"), Q("禁用||0|0"));
  EXPECT_EQ(Card("K3"), Q("禁用||0|0"));
  EXPECT_EQ(Count("T_MASTERSLAVERELATION"), Q("0"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_EXPENSESUPPLEMENT WHERE F_TYPE = '退款' AND F_Money = 130")), Q("1"));
  EXPECT_EQ(One(Q("SELECT F_Content FROM T_EXPENSECARDLOG WHERE F_Content LIKE '%退款%'")),
            Q("消费卡[K1]退款130主从卡解绑: 主卡[K1][从卡:K3 限制金额:50 限制时间:]"));
  // Two rows from the first recharge, one from the second and two from the refund, cash 100 and
  // bank 30.
  EXPECT_EQ(Count("T_EXPENSESUPPLEMENTPAYMENT"), Q("5"));
}

// A card's money moves only by its records: a recharge whose card row
// says more than the record and its payments is refused whole.
TEST_F(ExpenseCardServer, ACardMovesOnlyByItsRecords) {
  AddCard("A", "可用", "100", "UA");
  TExpenseSupplementEditor sup;
  sup.SetType(Q("Supplement"));
  sup.BeginRecord();
  sup.edtCardID = Q("IA");
  ASSERT_TRUE(sup.LoadCard());
  // The loaded row is altered by hand to 600, so the change from the stored 100 can no longer be
  // explained by a recharge of 100.
  sup.cdsExpenseCard->Edit();
  sup.cdsExpenseCard->FieldByName(Q("F_CANCOSTMONEY"))->SetAsString(Q("600"));
  sup.Amounts.Cash = Amount("100");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(sup.Save());
  // The window puts its own general sentence in front of the reason given for the refusal; the
  // test expects both in one box.
  EXPECT_EQ(boxes.Last().text, Q("有错误产生，请检查！消费卡[A]的余额变动与本次保存的记录不符,不能保存!"));
  EXPECT_EQ(Card("A"), Q("可用|UA|100|100"));
  EXPECT_EQ(Count("T_EXPENSESUPPLEMENT"), Q("0"));
  EXPECT_EQ(Count("T_EXPENSESUPPLEMENTPAYMENT"), Q("0"));
}

// The new card's checks in order; eleven characters only in the
// card-centred member mode.
TEST_F(ExpenseCardServer, NewCardChecks) {
  TExpenseCardEditor maker;
  maker.NewCard();
  const struct {
    const char *card, *inner;
    bool memberMode;
    const char* refusal;
  } cases[] = {{"12345678901", "I1", true, "消费卡长度不能超过10位数!"},
               {"", "I1", false, "卡号不能为空!"},
               {"K9", "", false, "卡内码不能为空!"}};
  for (const auto& c : cases) {
    // The mode is set anew for each case, so the length rule cannot hide the two checks for empty
    // input.
    ShopParameter.IsUseRURMode = c.memberMode;
    maker.edtCardID = Q(c.card);
    maker.edtInternalID = Q(c.inner);
    boxes.Answer(ID::OK);
    EXPECT_FALSE(maker.Save()) << c.refusal;
    EXPECT_EQ(boxes.Last().text, Q(c.refusal));
  }
  ShopParameter.IsUseRURMode = false;
  maker.edtCardID = Q("12345678901");
  maker.edtInternalID = Q("I1");
  ASSERT_TRUE(maker.Save());
  EXPECT_EQ(One(Q("SELECT F_TYPE || F_STATE FROM T_ExpenseCard WHERE F_CARDID = '12345678901'")), Q("散客禁用"));
  // A successful save empties the card box, ready for the next card.
  EXPECT_TRUE(maker.edtCardID.isEmpty());
}

TEST_F(ExpenseCardServer, RefusalsOfTransferAndRefund) {
  AddCard("A", "可用", "100", "UA");
  AddCard("B", "禁用", "0");
  AddCard("S", "可用", "0", "UA");
  AddCard("D", "可用", "10", "UD");
  Sql(Q("INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID, F_LimitMoney, F_SHOPID)"
        " VALUES ('R1', 'A', 'S', 999999, '001')"));
  // AddCard gives each card the same type, so the member card needs its own update; it is turned
  // back further down, once its refusal has been checked.
  Sql(Q("UPDATE T_ExpenseCard SET F_TYPE = '会员' WHERE F_CARDID = 'D'"));
  TExpenseCardMoneyChangeEditor move;
  move.Reset();
  move.edtOutCardID = Q("B");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(move.LoadOutCard());
  EXPECT_TRUE(move.edtOutCardID.isEmpty());
  move.edtOutCardID = Q("A");
  ASSERT_TRUE(move.LoadOutCard());
  // Each card is refused for one reason: X does not exist, D is a member's card, B is disabled, S
  // is a slave, and A is the out card itself.
  for (const char* in : {"X", "D", "B", "S", "A"}) {
    move.edtInCardID = Q(in);
    boxes.Answer(ID::OK);
    EXPECT_FALSE(move.LoadInCard()) << in;
    EXPECT_TRUE(move.edtInCardID.isEmpty()) << in;
    EXPECT_EQ(move.Focus, TExpenseCardMoneyChangeEditor::TFocus::InCard);
  }
  // The first text belongs to B being refused as the out card, so the comparison starts after it.
  EXPECT_EQ(boxes.Texts().mid(1), (QStringList{Q("消费卡[X]不存在"), Q("不允许给会员卡转钱!"), Q("不允许给禁用的消费卡转钱!"),
                                               Q("不允许给从卡[S]转钱!"), Q("不允许给转出卡[A]转钱!")}));
  // Too much: refused on leaving the amount and at the save; nothing sent.
  Sql(Q("UPDATE T_ExpenseCard SET F_TYPE = '散客' WHERE F_CARDID = 'D'"));
  move.edtInCardID = Q("D");
  ASSERT_TRUE(move.LoadInCard());
  move.edtMoney = Q("150");
  // Leaving the amount and saving each open a box, because the save repeats the check and does not
  // rely on the exit handler having run. A holds 100, so 150 is too much.
  boxes.Answer(ID::OK).Answer(ID::OK);
  EXPECT_FALSE(move.MoneyExit());
  EXPECT_FALSE(move.Save());
  EXPECT_EQ(Count("T_EXPENSECARDMONEYCHANGE"), Q("0"));

  // A refund whose total is not the balance, and one with a bound hand tag.
  TExpenseSupplementEditor refund;
  refund.SetType(Q("Refund"));
  refund.BeginRecord();
  refund.edtCardID = Q("ID");
  ASSERT_TRUE(refund.LoadCard());
  // Without the change handler, bank is not topped up: the total stays at 5 against a balance of
  // 10.
  refund.Amounts.Cash = Amount("5");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(refund.Save());
  EXPECT_EQ(boxes.Last().text, Q("退款合计金额必须等于可用余额!"));
  // The tag is bound after the card was loaded, so the refusal shows that the binding is looked up
  // at the save.
  Sql(Q("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_ISHIDE, F_BindExpenseCardID)"
        " VALUES ('EH1', '88', '001', '使用', 0, 'D')"));
  // The total now matches the balance, which leaves the bound tag as the reason for the refusal.
  refund.Amounts.Cash = Amount("10");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(refund.Save());
  EXPECT_EQ(boxes.Last().text, Q("未解绑[88]手牌,不允许退款,请先解绑手牌!"));
  EXPECT_EQ(Count("T_EXPENSESUPPLEMENT"), Q("0"));
  EXPECT_EQ(Card("D"), Q("可用|UD|10|10"));
}

// Two workstations load one card; the second save finds it changed and is
// refused whole: no record, no payment, the first one's balance kept.
void ExpenseCardServer::SecondWorkstation() {
  AddCard("A", "可用", "100", "UA");
  AddCard("B", "可用", "0", "UB");
  AddCard("C", "可用", "0", "UC");
  TExpenseCardMoneyChangeEditor first, second;
  // Both windows must read A while it still holds 100; loading the second one after the first save
  // would give it the new balance and no conflict.
  for (auto* e : {&first, &second}) {
    e->Reset();
    e->edtOutCardID = Q("A");
    ASSERT_TRUE(e->LoadOutCard());
  }
  first.edtInCardID = Q("B");
  // The two transfers go to different cards, so the out card A is the one card they compete for.
  second.edtInCardID = Q("C");
  ASSERT_TRUE(first.LoadInCard());
  ASSERT_TRUE(second.LoadInCard());
  first.edtMoney = second.edtMoney = Q("80");
  ASSERT_TRUE(first.Save());
  boxes.Answer(ID::OK);
  EXPECT_FALSE(second.Save());
  EXPECT_TRUE(boxes.Last().text.startsWith(Q("有错误产生，请检查！")));
  // One transfer of 80 was booked: 100 - 80 = 20. The recharged totals stay at 100 and 0.
  EXPECT_EQ(Card("A"), Q("可用|UA|20|100"));
  EXPECT_EQ(Card("B"), Q("可用|UB|80|0"));
  EXPECT_EQ(Card("C"), Q("可用|UC|0|0"));
  EXPECT_EQ(Count("T_EXPENSECARDMONEYCHANGE"), Q("1"));
  // The refused window holds the card as it is now.
  EXPECT_EQ(Money(second.cdsOutCard.get(), "F_CANCOSTMONEY"), Amount("20"));

  // A recharge racing a transfer on one card: the later one is refused.
  TExpenseSupplementEditor sup;
  sup.SetType(Q("Supplement"));
  sup.BeginRecord();
  sup.edtCardID = Q("IA");
  ASSERT_TRUE(sup.LoadCard());
  // The second window still holds A as its out card after the refusal, so just the in card is
  // entered again.
  second.edtInCardID = Q("C");
  ASSERT_TRUE(second.LoadInCard());
  second.edtMoney = Q("20");
  ASSERT_TRUE(second.Save());
  sup.Amounts.Cash = Amount("50");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(sup.Save());
  // The recharge window had read A at 20, and the transfer then took it to 0, which makes its copy
  // out of date.
  EXPECT_EQ(Card("A"), Q("可用|UA|0|100"));
  EXPECT_EQ(Count("T_EXPENSESUPPLEMENT"), Q("0"));
  EXPECT_EQ(Count("T_EXPENSESUPPLEMENTPAYMENT"), Q("0"));
  // Reloaded: the same recharge now books on the new balance.
  ASSERT_TRUE(sup.Save());
  // No card is loaded and no amount typed between the two saves: the refused one has already
  // refreshed the card and kept the 50. It books on 0, giving 50, and the total goes from 100 to
  // 150.
  EXPECT_EQ(Card("A"), Q("可用|UA|50|150"));
}

// A slave's recharge goes to its master after the question (No empties the
// box); a slave's refund unbinds only it; a refund of 0 saves no payment.
void ExpenseCardServer::SlaveRechargeRefund() {
  AddCard("M", "可用", "100", "UM");
  AddCard("S", "可用", "0", "UM");
  Sql(Q("INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID, F_LimitMoney, F_LimitDateTime, F_SHOPID)"
        " VALUES ('R1', 'M', 'S', 50, '2024-05-01 12:00:00', '001')"));
  TExpenseSupplementEditor sup;
  sup.SetType(Q("Supplement"));
  sup.BeginRecord();
  sup.edtCardID = Q("IS");
  boxes.Answer(ID::NO);
  EXPECT_FALSE(sup.LoadCard());
  EXPECT_TRUE(sup.edtCardID.isEmpty());
  EXPECT_EQ(boxes.Last().text, Q("消费卡[S] 是从卡,充值将会把金额充入主卡,确认要给主卡充值么？"));
  sup.edtCardID = Q("IS");
  boxes.Answer(ID::YES);
  ASSERT_TRUE(sup.LoadCard());
  // The window has switched to the master and now shows its card number, M, in place of the
  // internal number typed.
  EXPECT_EQ(sup.edtCardID, Q("M"));
  sup.Amounts.Cash = Amount("20");
  ASSERT_TRUE(sup.Save());
  EXPECT_EQ(Card("M"), Q("可用|UM|120|120"));
  EXPECT_EQ(Card("S"), Q("可用|UM|0|0"));

  TExpenseSupplementEditor refund;
  refund.SetType(Q("Refund"));
  refund.BeginRecord();
  refund.edtCardID = Q("IS");
  ASSERT_TRUE(refund.LoadCard());
  // The refund looks at the slave's own balance, 0, and not at the 120 on its master.
  EXPECT_EQ(refund.Amounts.Cash, Currency());
  // A total of 0 equals the balance of 0, so the save goes through. It writes a refund record and
  // unbinds the slave, but adds no payment row.
  ASSERT_TRUE(refund.Save());
  EXPECT_EQ(refund.LastLog, Q("消费卡[S]退款0从卡解绑: 从卡[S][从卡:S 限制金额:50 限制时间:2024-05-01 12:00:00]"));
  EXPECT_EQ(Card("S"), Q("禁用||0|0"));
  EXPECT_EQ(Card("M"), Q("可用|UM|120|120"));
  EXPECT_EQ(Count("T_MASTERSLAVERELATION"), Q("0"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_EXPENSESUPPLEMENT WHERE F_TYPE = '退款' AND F_ExpenseCardID = 'S'")), Q("1"));
  EXPECT_EQ(Count("T_EXPENSESUPPLEMENTPAYMENT"), Q("1"));  // the recharge's only
  // A refunded card is refused by the refund tab.
  refund.edtCardID = Q("IS");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(refund.LoadCard());
  EXPECT_EQ(boxes.Last().text, Q("禁用的消费卡不允许退卡操作!"));
}

// Limits belong to the slave's side of the relation. The commands act on the list's current row,
// so the slave is located again before each further command and the test does not depend on where
// an update leaves the cursor.
void ExpenseCardServer::SlaveLimits() {
  AddCard("M", "可用", "100", "UM");
  AddCard("S", "可用", "0", "UM");
  Sql(Q("INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID, F_LimitMoney, F_LimitDateTime, F_SHOPID)"
        " VALUES ('R1', 'M', 'S', 50, '2024-05-01 12:00:00', '001')"));
  TExpenseCardManage manage;
  manage.RefreshCardList(Q("可用"));
  // This pointer is used across several commands, which holds as long as the manager refills its
  // dataset and does not replace it.
  TClientDataSet* usable = manage.cdsUsable.get();
  ASSERT_EQ(usable->RecordCount(), 2);
  ASSERT_TRUE(usable->Locate(Q("F_CARDID"), Variant(Q("M"))));
  // In the list a master is shown as its own master, so this field being filled does not by itself
  // mark a slave.
  EXPECT_EQ(usable->FieldByName(Q("F_MASTERCARDID"))->AsString(), Q("M"));
  boxes.Answer(ID::OK).Answer(ID::OK);
  EXPECT_FALSE(manage.UpdateCardLimitDate(1));
  EXPECT_FALSE(manage.UpdateCardLimitMoney(10));
  // The full list of texts is compared, so no box from an earlier flow may remain when this one
  // starts.
  EXPECT_EQ(boxes.Texts(), (QStringList{Q("主卡不允许设置限制到期时间!"), Q("主卡不允许设置限制金额!")}));
  ASSERT_TRUE(usable->Locate(Q("F_CARDID"), Variant(Q("S"))));
  boxes.Answer(ID::OK);
  ASSERT_TRUE(manage.UpdateCardLimitDate(3));
  EXPECT_EQ(manage.LastLog, Q("消费卡[S]操作员[管理员],2024-05-01 12:00:00延时3天"));
  // Just the date is compared, which keeps the check independent of how each database writes the
  // time.
  EXPECT_TRUE(One(Q("SELECT F_LimitDateTime FROM T_MASTERSLAVERELATION")).startsWith(Q("2024-05-04")));
  ASSERT_TRUE(usable->Locate(Q("F_CARDID"), Variant(Q("S"))));
  boxes.Answer(ID::OK).Answer(ID::OK);
  ASSERT_TRUE(manage.UpdateCardLimitDate(ClearLimitDays));
  ASSERT_TRUE(usable->Locate(Q("F_CARDID"), Variant(Q("S"))));
  ASSERT_TRUE(manage.UpdateCardLimitMoney(NoLimitMoney));
  EXPECT_EQ(One(Q("SELECT COALESCE(CAST(F_LimitDateTime AS VARCHAR(30)), 'none') FROM T_MASTERSLAVERELATION")), Q("none"));
  // No limit is stored as the amount 999999 and not as NULL, unlike the cleared date above.
  EXPECT_EQ(One(Q("SELECT CAST(CAST(F_LimitMoney AS INTEGER) AS VARCHAR(9)) FROM T_MASTERSLAVERELATION")), Q("999999"));
  // Three accepted commands leave three rows; the two refused on the master leave none.
  EXPECT_EQ(Count("T_EXPENSECARDLOG"), Q("3"));
  // Search box: a card's hidden tag keeps the number, a bound tag gives its card.
  Sql(Q("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_STATE, F_ISHIDE, F_BindExpenseCardID) VALUES"
        " ('EH1', 'M', '001', '空闲', 1, NULL), ('EH2', '77', '001', '使用', 0, 'S')"));
  EXPECT_EQ(TExpenseCardManage::HandTagAnswer(Q("M")), Q("M"));
  EXPECT_EQ(TExpenseCardManage::HandTagAnswer(Q("77")), Q("S"));
  EXPECT_EQ(TExpenseCardManage::HandTagAnswer(Q("99")), QString());
  manage.RefreshCardList(Q("在用手牌"));
  // Two tags were added but one is listed: 77, visible and in use. The hidden free one stays out.
  EXPECT_EQ(manage.cdsHandBrand->RecordCount(), 1);
}

// A recharge and a transfer whose answers the link lost after the server
// booked them: each goes on as stored (no error box, its card log row),
// and the cashier's second press books nothing twice.
TEST_F(ExpenseCardServer, ALostAnswerIsTakenAsBookedAndASecondPressBooksNothing) {
  AddCard("A", "可用", "100", "UA");
  AddCard("B", "可用", "0", "UB");
  // The text picks out the one call whose answer is to be lost, the Save of this rule; it has to
  // match the request as sent, quotes included.
  TAnswerDropper recharge(FFixture->Server().Port(), "TExpenseSupplementRule\",\"method\":\"Save\"");
  {
    // Declared before the window, so the window is destroyed first and its calls go through the
    // dropper for its whole life.
    TWorkstationThrough through(recharge, FFixture->Folder(), FFixture->Server());
    TExpenseSupplementEditor sup;
    sup.SetType(Q("Supplement"));
    sup.BeginRecord();
    sup.edtCardID = Q("IA");
    ASSERT_TRUE(sup.LoadCard());
    sup.Amounts.Cash = Amount("50");
    // Armed after the card is loaded and right before the save, so the drop falls on the save.
    recharge.Arm();
    // Told it failed, the cashier presses again.
    if (!sup.Save()) sup.Save();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    // The window must end up with the id of the stored record even though the answer carrying it
    // was lost.
    EXPECT_EQ(sup.LastRecordID, One(Q("SELECT F_ID FROM T_EXPENSESUPPLEMENT")));
  }
  TAnswerDropper transfer(FFixture->Server().Port(), "TExpenseCardMoneyChangeRule\",\"method\":\"Save\"");
  {
    TWorkstationThrough through(transfer, FFixture->Folder(), FFixture->Server());
    TExpenseCardMoneyChangeEditor move;
    ASSERT_NO_FATAL_FAILURE(TypeTransfer(move, "A", "B", "30"));
    transfer.Arm();
    if (!move.Save()) move.Save();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(move.LastRecordID, One(Q("SELECT F_ID FROM T_EXPENSECARDMONEYCHANGE")));
  }
  // Booked once each: 100 + 50 - 30 = 120. A repeated recharge would give 170, a repeated transfer
  // 90.
  EXPECT_EQ(Card("A"), Q("可用|UA|120|150"));
  EXPECT_EQ(Card("B"), Q("可用|UB|30|0"));
  // Text joined to text: one record in each table reads as 11, not 2.
  EXPECT_EQ(Count("T_EXPENSESUPPLEMENT") + Count("T_EXPENSECARDMONEYCHANGE"), Q("11"));
  EXPECT_EQ(One(Q("SELECT group_concat(F_Content, ',') FROM (SELECT F_Content FROM T_EXPENSECARDLOG ORDER BY F_ID)")),
            Q("消费卡[A]充值50,消费卡转卡[A 转出前可用金额:150]->[B 转入前可用金额:0],金额:30"));
}

// Thin wrappers give each flow its own test here, with tables emptied by SetUp.
TEST_F(ExpenseCardServer, SecondWorkstationOnOneCardIsRefused) { SecondWorkstation(); }
TEST_F(ExpenseCardServer, SlaveRechargeAndRefund) { SlaveRechargeRefund(); }
TEST_F(ExpenseCardServer, SlaveLimitsAndLists) { SlaveLimits(); }

// The same server reads and saves on PostgreSQL.
class ExpenseCardPostgres : public ExpenseCardServer {
 public:
  // Hides the base fixture's static function of the same name, so this suite starts its server on
  // PostgreSQL while the inherited flows stay unchanged.
  static void SetUpTestSuite() { FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(ExpenseCardPostgres, CardSavesListsAndLimits) {
  SecondWorkstation();
  // SetUp runs once per test, so between flows the tables and the recorded boxes are cleared by
  // hand; the flows reuse the same card numbers and compare full counts.
  Clean();
  boxes.Clear();
  SlaveRechargeRefund();
  Clean();
  boxes.Clear();
  SlaveLimits();
  TExpenseSupplementList list;
  list.Load(QString(), QString(), Q("充值"), Q("'001'"));
  // The last flow books no recharge and the tables were emptied before it, so the query has to run
  // on this database and return nothing.
  EXPECT_EQ(list.Rows()->RecordCount(), 0);
  TClientDataSet log;
  LoadExpenseCardLog(&log, QString(), QString(), Q("'001'"));
  // These are the three log rows left by SlaveLimits, which is why that flow runs last and no
  // Clean follows it.
  EXPECT_EQ(log.RecordCount(), 3);
}

}  // namespace
