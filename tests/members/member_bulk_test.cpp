// Members in bulk: the batch's numbering and rebate, the batch window's one
// packet (and its refusal, which saves nothing), and the workbook import on
// the in-process server: taken rows with card, tag and balance-log row,
// refused rows in the error workbook that re-imports once mended, a row
// that fails half-way leaving nothing, statement text refused. The saves and
// refusals run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QComboBox>
#include <functional>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "cards/money_log.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "foundation/xlsx_reader.h"
#include "foundation/xlsx_writer.h"
#include "members/client_import.h"
#include "members/forms/client_import_form.h"
#include "members/forms/member_batch_form.h"
#include "members/forms/members_module.h"
#include "members/member_batch.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/verification_word.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/members/user_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// Each row is one run: the numbers it must give, or the refusal it must get. In the second row 04
// falls to the skipped digit and 07 to the skipped ending, so six numbers starting at 01 end at
// 08. The empty skip digit skips nothing, and the ending " 7 " counts without its spaces. In the
// third row only 98 and 99 fit two digits, so five cannot be had.
TEST(BatchNumbers, NumbersSkipsAndRefusals) {
  const struct {
    const char* prefix;
    int length, start, amount;
    QStringList skipDigits, skipEndings;
    QStringList numbers;
    const char* error;
  } cases[] = {
      {"9", 5, 1, 3, {}, {}, {Q("90001"), Q("90002"), Q("90003")}, ""},
      {"", 2, 1, 6, {Q("4"), Q("")}, {Q(" 7 ")}, {Q("01"), Q("02"), Q("03"), Q("05"), Q("06"), Q("08")}, ""},
      {"", 2, 98, 5, {}, {}, {}, "此卡号长度内的可用会员数量不足！请检查！"},
      // The skipped 98 widens the run past the length.
      {"", 2, 98, 2, {}, {Q("8")}, {}, "此卡号长度内的可用会员数量不足！请检查！"},
      {"123", 3, 1, 1, {}, {}, {}, "卡号长度必须比前缀位数大！"},
      {"84", 5, 1, 1, {Q("4")}, {}, {}, "前缀中不能有跳过的数！"},
  };
  // The list and the error start fresh for each row, so the comparisons also show that a refused
  // run hands back no numbers at all, not the part that would have fitted, and that a good run
  // leaves the error empty.
  for (const auto& c : cases) {
    QStringList numbers;
    QString error;
    const bool ok = BatchCardNumbers(Q(c.prefix), c.length, c.start, c.amount, c.skipDigits, c.skipEndings, numbers, error);
    EXPECT_EQ(ok, QString::fromUtf8(c.error).isEmpty()) << c.prefix << c.start;
    EXPECT_EQ(error, Q(c.error));
    EXPECT_EQ(numbers, c.numbers) << c.prefix << c.start;
  }
}

// The rebate is paid / spendable * 100 in Currency's four decimals: 1000 / 1200 gives 83.3333. It
// is not capped, since 300 / 200 gives 150. A spendable amount of 0 yields 100 instead of a
// division by zero, whatever was paid.
TEST(BatchNumbers, RebateOfTheFirstRecharge) {
  const struct {
    const char *paid, *spendable, *rebate;
  } cases[] = {{"1000", "1200", "83.3333"}, {"1000", "1000", "100"}, {"500", "0", "100"}, {"0", "0", "100"},
               {"300", "200", "150"}};
  for (const auto& c : cases)
    EXPECT_EQ(BatchMemberRebate(Currency::parse(Q(c.paid)), Currency::parse(Q(c.spendable))), Currency::parse(Q(c.rebate)))
        << c.paid << "/" << c.spendable;
}

// Base of the batch and the import tests. It gives the operator every right, sets the shop's names
// and the default password that the expected texts rely on, and clears the MT rows before and
// after each test.
class MemberBulk : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    // Cleaning here as well as in TearDown keeps rows left by an interrupted run from upsetting
    // the counts.
    Clean();
    // These globals outlive a test, so the values found here are kept for TearDown. A test may
    // then switch them freely without changing what the next one sees.
    FPresent = SystemParameter.EnableClientPresentMoney;
    FRUR = ShopParameter.IsUseRURMode;
    FPopedom = UserPopedom;
    // One character per right, with right n at index n - 1. '6' grants it and the tests write '0'
    // to withhold it.
    UserPopedom = QString(400, QLatin1Char('6'));
    // Members created without a password of their own get this one; the batch test and the row
    // MT101 of the import compare against its encoded form.
    SystemParameter.DefaultPassWord = Q("888888");
    // Names and fields are paired by position, so both arrays must keep the same order. The names
    // show up in expected texts: the recharge remark lists them with their rebates, and a bad
    // service rebate is reported as 服务折扣.
    const char* names[] = {"商品", "服务", "商品1", "服务1", "服务2", "服务3"};
    QString* fields[] = {&SystemParameter.GTGoods,  &SystemParameter.GTServe,  &SystemParameter.GTGoods1,
                         &SystemParameter.GTServe1, &SystemParameter.GTServe2, &SystemParameter.GTServe3};
    for (int i = 0; i < 6; ++i) *fields[i] = Q(names[i]);
  }
  void TearDown() override {
    SystemParameter.EnableClientPresentMoney = FPresent;
    ShopParameter.IsUseRURMode = FRUR;
    UserPopedom = FPopedom;
    Clean();
    MembersTest::TearDown();
  }
  // Rows are found by their key prefix, MT for members, card types and tags and MTG for goods, so
  // new test data must keep to these prefixes. T_SUPPLEMENTPAYMENT is emptied whole, which lets
  // tests count that table without a condition.
  static void Clean() {
    Sql(Q("DELETE FROM T_SUPPLEMENT WHERE F_CLIENTID LIKE 'MT%'; DELETE FROM T_SUPPLEMENTBYTIME WHERE F_GOODSID LIKE 'MTG%';"
          "DELETE FROM T_MEMBERBYTIME WHERE F_MEMBERID LIKE 'MT%'; DELETE FROM T_SUPPLEMENTPAYMENT;"
          "DELETE FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'MT%'; DELETE FROM T_HANDBRAND WHERE F_SHOWID LIKE 'MT%';"
          "DELETE FROM T_CARDTYPE WHERE F_ID LIKE 'MT%'; DELETE FROM T_CARDTYPEBYTIME WHERE F_CARDTYPEID LIKE 'MT%';"
));
  }
  // The argument is pasted behind FROM, so it may be a bare table name or a table with its WHERE
  // clause.
  static int Count(const QString& aTableWhere) { return One(Q("SELECT COUNT(*) FROM ") + aTableWhere).toInt(); }
  bool FPresent = false, FRUR = false;
  QString FPopedom;
};

// The openers test their rights before any window: the batch both 7 and 9.
TEST_F(MemberBulk, OpenersRefuseWithoutTheirRights) {
  RegisterMembersModule(ModuleRegistry());
  // Right 271 belongs to the workbook import, 9 and 7 to the batch. Taking away one at a time,
  // with all others granted, shows that the batch needs both and that either one missing is enough
  // to refuse.
  for (int missing : {9, 7, 271}) {
    UserPopedom = QString(400, QLatin1Char('6'));
    UserPopedom[missing - 1] = QLatin1Char('0');
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    // A window shown would wait here for its operator.
    ModuleRegistry().RunCommand(missing == 271 ? Q("mmReadxls") : Q("mmiBatchMemberSupplement"), nullptr);
    // Exactly one text means that the refusal was told once and that no further dialog followed
    // it.
    EXPECT_EQ(answers.Texts().size(), 1) << missing;
  }
}

// ---- batch creation -------------------------------------------------------

class MemberBatch : public MemberBulk {
 protected:
  // The card type MTK costs 1000 and gives 1200 to spend, with rebates of 80 for services and 90
  // for goods and a credit limit of 50. Its two timed items count 5 and 2. The expected amounts of
  // the batch tests derive from these numbers.
  void SetUp() override {
    MemberBulk::SetUp();
    // The window brings back the numbering fields of an earlier one, so what was stored is removed
    // to start each test from empty boxes.
    QFile::remove(QDir(WexoAppPath()).filePath(Q("GridIni/cxpsBatch.ini")));
    Sql(Q("INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_PRICE, F_CANCOSTMONEY, F_REBATE, F_SERVEREBATE, F_GOODSREBATE, "
          "F_FIRSTLIMITMONEY, F_CANCHANGEMONEY) VALUES ('MTK', '金卡', 1000, 1200, 100, 80, 90, 50, 1);"
          "INSERT INTO T_CARDTYPEBYTIME (F_AUTOID, F_CARDTYPEID, F_GOODSID, F_AMOUNT, F_PRICE) VALUES "
          "(99101, 'MTK', 'MTG1', 5, 60), (99102, 'MTK', 'MTG2', 2, 120);"));
  }
  // Prefix MT9 and length 6 leave three digits, so start 3 becomes MT9003. Numbers ending in 4 are
  // skipped, which callers must allow for when they work out the expected run. The end date stays
  // empty. Without aCardType no amounts or timed items are filled in.
  static void Fill(TBatchMemberSupplemenTForm& aForm, const char* aStart, const char* aAmount, bool aCardType) {
    aForm.edtPrefix->setText(Q("MT9"));
    aForm.edtLength->setText(Q("6"));
    aForm.edtStart->setText(Q(aStart));
    aForm.edtAmount->setText(Q(aAmount));
    aForm.edtSkipEndings[0]->setText(Q("4"));
    aForm.edtStartDate->setText(Q("2026-01-01"));
    if (aCardType) aForm.ChooseCardType(aForm.lcbCardType->findData(Q("MTK")));
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void OnePacketWithRechargesTimedItemsPaymentsAndLogs();
  void WithoutTheFieldsRightTheServerKeepsTheCardTypesValues();
  void AHeldNumberRefusesTheWholeRun();
  void WithoutCardTypeOnlyMembersAndBadInput();
};
using MemberBatchOnPostgres = MemberServerOnPostgres<MemberBatch>;

void MemberBatch::OnePacketWithRechargesTimedItemsPaymentsAndLogs() {
  // With present money enabled, the card type's 1200 is split into the 1000 paid and 200 given on
  // top; the member row later stores the two parts separately.
  SystemParameter.EnableClientPresentMoney = true;
  TBatchMemberSupplemenTForm form;
  Fill(form, "3", "3", true);
  EXPECT_EQ(form.edtMoney->text(), Q("1000"));
  EXPECT_EQ(form.edtCanCostMoney->text(), Q("1000"));
  EXPECT_EQ(form.edtPresentMoney->text(), Q("200"));
  EXPECT_EQ(form.edtRebates[1]->text(), Q("80"));
  ASSERT_EQ(form.grdTimedItems->rowCount(), 2);
  // Column 4 holds the count. Raising it from 2 to 3 proves that the saved items come from the
  // grid and not from the card type again.
  form.grdTimedItems->item(1, 4)->setText(Q("3"));  // the second item's count, edited
  form.resize(720, 560);
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, Q("member_batch_create")).isEmpty());
  {
    TDialogAnswerer answers;
    // Answering no to the question must leave the database untouched and the window filled,
    // because the same form is saved again below.
    answers.Answer(ID::NO);
    EXPECT_FALSE(form.Save());
    EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID LIKE 'MT9%'")), 0);
  }
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  ASSERT_TRUE(form.Save());
  // 004 ends with the skipped 4: the run goes on to 006.
  EXPECT_EQ(answers.Texts(), QStringList{Q("共增加了3个会员, 编号为MT9003到MT9006, 真的要保存数据吗？")});
  EXPECT_EQ(Rows(Q("SELECT F_ID, F_NAME, F_CANCOSTMONEY, F_PRESENTMONEY, F_REBATE, F_SERVEREBATE, F_LIMITMONEY, "
                   "F_CARDTYPEID FROM T_CLIENT WHERE F_ID LIKE 'MT9%' ORDER BY F_ID")),
            Q("MT9003|MT9003|1000|200|100|80|50|MTK;MT9005|MT9005|1000|200|100|80|50|MTK;"
              "MT9006|MT9006|1000|200|100|80|50|MTK"));
  // No password was entered, so the default one is stored, encoded with the settings key.
  EXPECT_EQ(One(Q("SELECT F_PASSWORD FROM T_CLIENT WHERE F_ID = 'MT9003'")),
            TWexoSystem::ZarnEncry(Q("888888"), SettingsKey()));
  // The recharge keeps the spendable 1000 next to the card type's own 1200. In the remark 结束 is
  // followed directly by the rebates because the end date was left empty.
  EXPECT_EQ(Rows(Q("SELECT F_SUPPLEMENTTYPE, F_MONEY, F_CANCOSTMONEY, F_CARDCANCOSTMONEY, F_TYPE, F_REMARK "
                   "FROM T_SUPPLEMENT WHERE F_CLIENTID = 'MT9005'")),
            Q("续充|1000|1000|1200|现金|开始:2026-01-01结束服务：80% 服务1：100% 服务2：100% 服务3：100% 商品：90% 商品1：100%"));
  EXPECT_EQ(Count(Q("T_SUPPLEMENT WHERE F_CLIENTID LIKE 'MT9%'")), 3);
  // Three members with 5 + 3 timed units each make 24; with the count left unedited it would be
  // 21.
  EXPECT_EQ(One(Q("SELECT SUM(F_AMOUNT) FROM T_MEMBERBYTIME WHERE F_MEMBERID LIKE 'MT9%'")).toDouble(), 24.0);
  // Two timed items for each of three recharges, joined through the recharge's key to show that
  // the rows hang on the right parent.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENTBYTIME t JOIN T_SUPPLEMENT s ON s.F_ID = t.F_SUPPLEMENTID "
                  "WHERE s.F_CLIENTID LIKE 'MT9%'")),
            Q("6"));
  // One payment of 1000 per recharge. Payments are reached through their recharge, so a payment
  // with a wrong F_SupplementID would drop out of the count.
  EXPECT_EQ(Rows(Q("SELECT COUNT(*), SUM(p.F_Money) FROM T_SUPPLEMENTPAYMENT p JOIN T_SUPPLEMENT s "
                  "ON s.F_ID = p.F_SupplementID WHERE s.F_CLIENTID LIKE 'MT9%'")),
            Q("3|3000"));
  // The last column is 1 when the log's key is the F_ID of that member's own recharge, which ties
  // each balance change from 0 to 1000 to what caused it.
  EXPECT_EQ(Rows(Q("SELECT l.F_ACTION, l.F_OLDMONEY, l.F_CURMONEY, CASE WHEN l.F_KEYID = s.F_ID THEN 1 ELSE 0 END "
                   "FROM T_MONEYLOG l JOIN T_SUPPLEMENT s ON s.F_CLIENTID = l.F_MEMBERID "
                   "WHERE l.F_MEMBERID LIKE 'MT9%' ORDER BY l.F_MEMBERID")),
            Q("批量新增充值|0|1000|1;批量新增充值|0|1000|1;批量新增充值|0|1000|1"));
  // The check value is made from the member number and the balance of 1000, without the 200 of
  // present money. A row whose number or balance no longer matches it would fail here.
  for (const char* id : {"MT9003", "MT9005", "MT9006"})
    EXPECT_TRUE(CheckVerificationWord(Q(id), Q("1000"),
                                      One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = '%1'").arg(Q(id))),
                                      DefaultVerificationKey()))
        << id;
  // A successful save empties start and amount, so pressing save again cannot repeat the same run.
  // After a refusal both keep their text.
  EXPECT_TRUE(form.edtStart->text().isEmpty());
  EXPECT_TRUE(form.edtAmount->text().isEmpty());
}
TEST_F(MemberBatch, OnePacketWithRechargesTimedItemsPaymentsAndLogs) { OnePacketWithRechargesTimedItemsPaymentsAndLogs(); }
TEST_F(MemberBatchOnPostgres, OnePacketWithRechargesTimedItemsPaymentsAndLogs) { OnePacketWithRechargesTimedItemsPaymentsAndLogs(); }

// Logged in without the right of the discount and amount fields (73) and of
// the credit limit (159): the server takes the card type's values and
// refuses a packet whose discounts, amounts, credit limit or fixed timed
// items differ from them, saving nothing.
void MemberBatch::WithoutTheFieldsRightTheServerKeepsTheCardTypesValues() {
  QString rights(400, u'6');
  rights[73 - 1] = u'0';
  rights[159 - 1] = u'0';
  UserPopedom = rights;
  // The server works with the rights stored for this user, not with the window's UserPopedom, so
  // both get the same string. The stored form is made with the user name, which must therefore
  // match F_USERNAME.
  Sql(Q("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_USEFULSTATE, F_SHOPID) "
        "VALUES ('MTU', 'batch-op', '%1', '%2', 0, '001')")
          .arg(HashPassword(Q("batch-pw")), StoredRights(rights, Q("batch-op"))));
  // A destructor does the way back because a failing ASSERT returns from the method at once. It is
  // set up before the login, so even a failed login restores the test session and removes the
  // user.
  struct TBack {
    ~TBack() {
      TAppServerFixture::UseTestSession();
      Sql(Q("DELETE FROM T_USER WHERE F_ID = 'MTU'"));
    }
  } back;
  QString message, popedom, shop;
  ASSERT_TRUE(TUserRuleClient().Login(Q("batch-op"), Q("batch-pw"), message, popedom, shop)) << message.toStdString();
  const struct {
    const char* what;
    std::function<void(TBatchMemberSupplemenTForm&)> tamper;
    const char* refusal;  // "" when saved
  } cases[] = {
      {"the card type's values", [](TBatchMemberSupplemenTForm&) {}, ""},
      {"spendable amount", [](TBatchMemberSupplemenTForm& f) { f.edtCanCostMoney->setText(Q("5000")); }, "充值金额"},
      {"service discount", [](TBatchMemberSupplemenTForm& f) { f.edtRebates[1]->setText(Q("50")); }, "折扣"},
      {"credit limit", [](TBatchMemberSupplemenTForm& f) { f.edtCreditMoney->setText(Q("800")); }, "信用额度"},
      {"timed item of a fixed card type",
       [](TBatchMemberSupplemenTForm& f) {
         // The card type becomes fixed after the window has loaded it. The change stays in the
         // database for the rest of the test, so this case stands last.
         Sql(Q("UPDATE T_CARDTYPE SET F_CANCHANGEMONEY = 0 WHERE F_ID = 'MTK'"));
         f.grdTimedItems->item(1, 4)->setText(Q("9"));
       },
       "按次项目"},
  };
  // Each case gets its own number: 10, 11, 12, 13 and, as 14 is stepped over, 15. The counts by
  // number then speak of that case alone.
  int start = 10;
  for (const auto& c : cases) {
    if (start % 10 == 4) ++start;  // Fill skips the ending 4
    TBatchMemberSupplemenTForm form;
    Fill(form, QByteArray::number(start).constData(), "1", true);
    // Read-only stops typing, but setText still changes the box. That is how the cases below bring
    // a differing packet to the server although the window itself would not let an operator enter
    // it.
    EXPECT_TRUE(form.edtCanCostMoney->isReadOnly());
    c.tamper(form);
    const bool saves = QString::fromUtf8(c.refusal).isEmpty();
    TDialogAnswerer answers;
    answers.Answer(ID::YES);
    // A refused packet shows a second dialog after the question, so it needs a second answer.
    if (!saves) answers.Answer(ID::OK);
    // Three digits padded with zeros, as the batch numbers them: 10 becomes MT9010.
    const QString number = Q("MT9%1").arg(start, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(form.Save(), saves) << c.what;
    if (saves) {
      EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID = '%1'").arg(number)), 1) << c.what;
    } else {
      // ASSERT, not EXPECT, because the next line reads the second text and must not run without
      // it.
      ASSERT_EQ(answers.Texts().size(), 2) << c.what;
      EXPECT_EQ(answers.Texts()[1],
                Q("有错误产生,请检查!会员[%1]的%2与卡类型不符,您没有修改的权限!").arg(number, QString::fromUtf8(c.refusal)));
      EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID = '%1'").arg(number)), 0) << c.what;
      EXPECT_EQ(Count(Q("T_SUPPLEMENT WHERE F_CLIENTID = '%1'").arg(number)), 0) << c.what;
    }
    start += 1;
  }
}
TEST_F(MemberBatch, WithoutTheFieldsRightTheServerKeepsTheCardTypesValues) { WithoutTheFieldsRightTheServerKeepsTheCardTypesValues(); }
TEST_F(MemberBatchOnPostgres, WithoutTheFieldsRightTheServerKeepsTheCardTypesValues) { WithoutTheFieldsRightTheServerKeepsTheCardTypesValues(); }

void MemberBatch::AHeldNumberRefusesTheWholeRun() {
  // The run is MT9001 to MT9003, so the held number lies in the middle. MT9001 would be free, and
  // its absence afterwards shows that nothing ahead of the clash was kept.
  AddMember(Q("MT9002"), Q("老会员"));
  TBatchMemberSupplemenTForm form;
  Fill(form, "1", "3", true);
  TDialogAnswerer answers;
  answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(form.Save());
  ASSERT_EQ(answers.Texts().size(), 2);
  EXPECT_EQ(answers.Texts()[1], Q("有错误产生,请检查!会员卡号[MT9002]已经存在,没有保存任何会员!"));
  // The one row left is the old member added above.
  EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID LIKE 'MT9%'")), 1);
  for (const char* table : {"T_SUPPLEMENT WHERE F_CLIENTID LIKE 'MT9%'", "T_MEMBERBYTIME WHERE F_MEMBERID LIKE 'MT9%'",
                            "T_MONEYLOG WHERE F_MEMBERID LIKE 'MT9%'", "T_SUPPLEMENTPAYMENT"})
    EXPECT_EQ(Count(Q(table)), 0) << table;
  EXPECT_EQ(form.edtStart->text(), Q("1"));  // nothing cleared
  // The refused packet, in its order.
  EXPECT_EQ(SaveAllPacketTables(form.Batch().Packet()),
            (QStringList{Q("T_MONEYLOG"), Q("T_SUPPLEMENT"), Q("T_CLIENT"), Q("T_SUPPLEMENTBYTIME"), Q("T_MEMBERBYTIME"),
                         Q("T_SUPPLEMENTPAYMENT")}));
}
TEST_F(MemberBatch, AHeldNumberRefusesTheWholeRun) { AHeldNumberRefusesTheWholeRun(); }
TEST_F(MemberBatchOnPostgres, AHeldNumberRefusesTheWholeRun) { AHeldNumberRefusesTheWholeRun(); }

// The first window must be gone before the second is created, hence the inner block. Prefix,
// length and skips return; the start does not, as it belongs to one run.
TEST_F(MemberBatch, NumberingFieldsComeBackWithTheNextWindow) {
  {
    TBatchMemberSupplemenTForm form;
    Fill(form, "1", "3", false);
    form.edtSkipDigits[2]->setText(Q("13"));
  }
  TBatchMemberSupplemenTForm again;
  EXPECT_EQ(again.edtPrefix->text(), Q("MT9"));
  EXPECT_EQ(again.edtLength->text(), Q("6"));
  EXPECT_EQ(again.edtSkipDigits[2]->text(), Q("13"));
  EXPECT_EQ(again.edtSkipEndings[0]->text(), Q("4"));
  EXPECT_TRUE(again.edtStart->text().isEmpty());
}

void MemberBatch::WithoutCardTypeOnlyMembersAndBadInput() {
  TBatchMemberSupplemenTForm form;
  Fill(form, "1", "2", false);
  // The name is stored without its outer spaces and given to every member of the run. When the box
  // is empty, as in the other batch tests, the member's number serves as the name.
  form.edtName->setText(Q(" 散客 "));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::YES);
    ASSERT_TRUE(form.Save());
  }
  // No card type means no recharge: the balance is 0 and the rebate the full 100, and the tables
  // of recharge, timed items, log and payment get no rows.
  EXPECT_EQ(Rows(Q("SELECT F_ID, F_NAME, F_CANCOSTMONEY, F_REBATE FROM T_CLIENT WHERE F_ID LIKE 'MT9%' ORDER BY F_ID")),
            Q("MT9001|散客|0|100;MT9002|散客|0|100"));
  for (const char* table : {"T_SUPPLEMENT WHERE F_CLIENTID LIKE 'MT9%'", "T_MEMBERBYTIME WHERE F_MEMBERID LIKE 'MT9%'",
                            "T_MONEYLOG WHERE F_MEMBERID LIKE 'MT9%'", "T_SUPPLEMENTPAYMENT"})
    EXPECT_EQ(Count(Q(table)), 0) << table;

  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  // The save above has already emptied start and amount, so all three boxes named in the message
  // are empty by now.
  form.edtLength->clear();
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(answers.Texts(), QStringList{Q("起始编号、卡号长度和数量不能为空!")});
  EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID LIKE 'MT9%'")), 2);
}
TEST_F(MemberBatch, WithoutCardTypeOnlyMembersAndBadInput) { WithoutCardTypeOnlyMembersAndBadInput(); }
TEST_F(MemberBatchOnPostgres, WithoutCardTypeOnlyMembersAndBadInput) { WithoutCardTypeOnlyMembersAndBadInput(); }

// A box that is no number is named in the program's words; nothing is
// saved and the boxes keep what was typed, so the run can be mended.
TEST_F(MemberBatch, ABoxThatIsNoNumberIsToldAndNothingIsSaved) {
  const struct {
    // A pointer to member lets the table name a box before any window exists; each case applies it
    // to its own form.
    QLineEdit* TBatchMemberSupplemenTForm::*box;
    const char* text;
    const char* message;
  } cases[] = {{&TBatchMemberSupplemenTForm::edtLength, "六", "卡号长度[六]不是合法的数字!"},
               {&TBatchMemberSupplemenTForm::edtStart, "x1", "起始编号[x1]不是合法的数字!"},
               {&TBatchMemberSupplemenTForm::edtAmount, "-2", "数量[-2]不是合法的数字!"},
               {&TBatchMemberSupplemenTForm::edtAmount, "0", "数量必须大于0!"},
               {&TBatchMemberSupplemenTForm::edtCreditMoney, "多", "信用额度[多]不是合法的数字!"},
               {&TBatchMemberSupplemenTForm::edtMoney, "一千", "充值金额[一千]不是合法的数字!"},
               {&TBatchMemberSupplemenTForm::edtPresentMoney, "-5", "赠送金额不能为负数"}};
  for (const auto& c : cases) {
    TBatchMemberSupplemenTForm form;
    // The window is first filled with valid input and then a single box is spoiled, so the one
    // message expected must come from that box.
    Fill(form, "1", "2", true);
    (form.*c.box)->setText(Q(c.text));
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(form.Save()) << c.message;
    EXPECT_EQ(answers.Texts(), QStringList{Q(c.message)});
    EXPECT_EQ((form.*c.box)->text(), Q(c.text));
  }
  // A rebate and a timed item's count, by the names the shop gives them.
  TBatchMemberSupplemenTForm form;
  Fill(form, "1", "2", true);
  form.edtRebates[1]->setText(Q("八折"));
  TDialogAnswerer answers;
  // Two answers for two refusals: the first Save stops at the rebate, and only with that put right
  // does the second get as far as the timed item.
  answers.Answer(ID::OK).Answer(ID::OK);
  EXPECT_FALSE(form.Save());
  form.edtRebates[1]->setText(Q("80"));
  // Column 4 is the count and column 2 the item's text, which the message puts in front of 数量.
  form.grdTimedItems->item(0, 4)->setText(Q("五次"));
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(answers.Texts(), (QStringList{Q("服务折扣[八折]不是合法的数字!"),
                                          form.grdTimedItems->item(0, 2)->text() + Q("数量[五次]不是合法的数字!")}));
  EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID LIKE 'MT9%'")), 0);
  EXPECT_EQ(Count(Q("T_SUPPLEMENT WHERE F_CLIENTID LIKE 'MT9%'")), 0);
}

// ---- import from a workbook ------------------------------------------------

class MemberImport : public MemberBulk {
 protected:
  // The fourteen cells follow the order of the import headings. Tests change them by index: 0 is
  // the number, 1 the name, 5 the balance, 6 the birthday, 8 the service rebate, 11 the remark, 12
  // the points and 13 the password. The internal card number is IN plus the member number.
  static QStringList Row(const char* aID, const char* aName, const char* aMoney, const char* aBorn = "",
                         const char* aPassword = "") {
    return {Q(aID), Q(aName), Q("女"), Q("0571-1"), Q("13900000001"), Q(aMoney), Q(aBorn), Q("001"), Q("90"),
            QString(), Q("IN") + Q(aID), Q("导入"), Q("12"), Q(aPassword)};
  }
  QString Workbook(const char* aName, const std::vector<QStringList>& aRows) {
    const QString file = QDir(WexoAppPath()).filePath(Q(aName));
    QString error;
    // EXPECT is used because ASSERT can only stand in a function returning void. A failed write is
    // reported here, and the test goes on with the path.
    EXPECT_TRUE(WriteFirstWorksheet(file, aRows, error)) << error.toStdString();
    return file;
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TakenRowsCarryCardTagAndLogRefusedOnesReimportOnceMended();
  void ANumberCellThatIsNoNumberRefusesItsRow();
  void ServerTakesValuesAllOrNothing();
};
using MemberImportOnPostgres = MemberServerOnPostgres<MemberImport>;

TEST_F(MemberImport, TemplateHoldsTheHeadingsAndTheNote) {
  TAddClientByReadxlsForm form;
  // The name is given without an ending; the template is then read back with .xlsx appended.
  const QString file = QDir(WexoAppPath()).filePath(Q("模板"));
  TDialogAnswerer answers;
  answers.AnswerSaveFile(file).Answer(ID::OK);
  form.ExportTemplate();
  EXPECT_EQ(answers.Texts(), QStringList{Q("模板已保存!")});
  std::vector<QStringList> rows;
  QString error;
  ASSERT_TRUE(ReadFirstWorksheet(file + Q(".xlsx"), rows, error)) << error.toStdString();
  // Four rows up to the note, which stands in the fourth cell of the last one. Reading it with
  // value() gives an empty text for a short row instead of an access past its end.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], ClientImportHeadings());
  EXPECT_EQ(rows[0].size(), 14);
  EXPECT_EQ(rows[3].value(3), Q("请在EXCEL内新建文件创建上面格式的导入文件!!"));
}

void MemberImport::TakenRowsCarryCardTagAndLogRefusedOnesReimportOnceMended() {
  ShopParameter.IsUseRURMode = true;
  AddMember(Q("MT001"), Q("老会员"));
  QStringList longRemark = Row("MT104", "赵六", "7");
  // One character over the limit of 250.
  longRemark[11] = QString(251, u'备');
  // The last row is taken after refused ones: each row is tried once.
  const QString file = Workbook("members.xlsx", {Row("MT101", "O'Neil", "50.5"), Row("MT001", "重号", "10"),
                                                 Row("", "无卡号", "1"), Row("MT102", "李四", "", "abc", "p'w"),
                                                 Row("MT103", "王五", "abc"), longRemark, Row("MT106", " ", "1"),
                                                 Row("MT105", "钱七", "3")});
  TAddClientByReadxlsForm form;
  form.Open(file);
  // A bad birthday is reported while the file is read and does not refuse the row: MT102 is
  // imported below without a date.
  EXPECT_EQ(form.memError->toPlainText(), Q("MT102李四生日数据不合法，请检查！"));
  // Eight rows were written and the one without a member number is dropped on reading. The sheet
  // has no headings row here, and its first row still counts as a member.
  ASSERT_EQ(form.Rows().Rows().RecordCount(), 7);
  form.resize(1000, 600);
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, Q("member_import")).isEmpty());
  // Of the seven rows three are taken and four refused, each refusal with its own cause: a held
  // number, a balance that is no number, a remark too long and a blank name.
  form.Import();
  EXPECT_EQ(form.memOK->toPlainText(),
            Q("(MT101)O'Neil导入成功\n(MT102)李四导入成功\n(MT105)钱七导入成功\n3个会员导入成功！"));
  const QString errorFile = QDir(WexoAppPath()).filePath(Q("InportClientError.xlsx"));
  // Each refused row with the server's reason.
  EXPECT_EQ(form.memError->toPlainText(),
            Q("MT102李四生日数据不合法，请检查！\n(MT001)重号导入失败:会员卡号[MT001]已经存在!\n"
              "(MT103)王五导入失败:余额[abc]不是合法的数字!\n(MT104)赵六导入失败:备注超过250个字符!\n"
              "(MT106) 导入失败:姓名不能为空!\n4个会员导入失败！\n"
              "导入失败的会员保存到:\n") + errorFile);
  // The opening balances carry their check values.
  for (const char* id : {"MT101", "MT102", "MT105"}) {
    // The balance is read back from the table, so the check value is tested against what was
    // really stored, including the 0 of MT102.
    const QString balance = One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = '%1'").arg(Q(id)));
    EXPECT_TRUE(CheckVerificationWord(Q(id), balance,
                                      One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = '%1'").arg(Q(id))),
                                      DefaultVerificationKey()))
        << id;
  }

  // The apostrophe in the name arrives unchanged. The total rebate is 100 although the sheet has
  // no value checked for it, and the card type stays null.
  EXPECT_EQ(Rows(Q("SELECT F_NAME, F_CANCOSTMONEY, F_SERVEREBATE, F_INTEGRAL, F_REBATE, F_STATE, F_INTERNALCARDID, "
                   "COALESCE(F_CARDTYPEID, 'null') FROM T_CLIENT WHERE F_ID = 'MT101'")),
            Q("O'Neil|50.5|90|12|100|正常|INMT101|null"));
  EXPECT_EQ(One(Q("SELECT F_PASSWORD FROM T_CLIENT WHERE F_ID = 'MT101'")),
            TWexoSystem::ZarnEncry(Q("888888"), SettingsKey()));
  // A password in the sheet wins over the default one, and its apostrophe survives as well.
  EXPECT_EQ(One(Q("SELECT F_PASSWORD FROM T_CLIENT WHERE F_ID = 'MT102'")), TWexoSystem::ZarnEncry(Q("p'w"), SettingsKey()));
  // The unreadable birthday becomes null and the empty balance cell 0, unlike the balance "abc",
  // which refuses its row.
  EXPECT_EQ(Rows(Q("SELECT CASE WHEN F_BORNDATE IS NULL THEN 'null' ELSE 'date' END, F_CANCOSTMONEY FROM T_CLIENT "
                   "WHERE F_ID = 'MT102'")),
            Q("null|0"));
  for (const char* id : {"MT101", "MT102"}) {
    EXPECT_EQ(Rows(Q("SELECT F_TYPE, F_STATE, F_INTERNALCARDID, F_SHOPID FROM T_ExpenseCard WHERE F_CARDID = '%1'")
                       .arg(Q(id))),
              Q("会员|可用|IN%1|001").arg(Q(id)));
    // The tag shows the member number but points to the card by its internal number, IN plus the
    // member number.
    EXPECT_EQ(Rows(Q("SELECT F_TYPE, F_STATE, F_ISHIDE, F_CARDID FROM T_HANDBRAND WHERE F_SHOWID = '%1'").arg(Q(id))),
              Q("随意|空闲|1|IN%1").arg(Q(id)));
    // MT102 starts with a balance of 0 and still gets its log row.
    EXPECT_EQ(Count(Q("T_MONEYLOG WHERE F_MEMBERID = '%1'").arg(Q(id))), 1) << id;
  }
  // An import has no recharge to point to, so the log's key is the member number itself.
  EXPECT_EQ(Rows(Q("SELECT F_ACTION, F_OLDMONEY, F_CURMONEY, F_KEYID, F_REMARK FROM T_MONEYLOG WHERE F_MEMBERID = 'MT101'")),
            Q("批量导会员|0|50.5|MT101|通过[批量导会员]余额从[0]变化到[50.5]"));
  // The bad balance is refused, not read as 0; the held number keeps its member.
  EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID = 'MT103'")), 0);
  EXPECT_EQ(One(Q("SELECT F_NAME FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("老会员"));
  for (const char* table : {"T_MONEYLOG WHERE F_MEMBERID IN ('MT001', 'MT103')",
                            "T_ExpenseCard WHERE F_CARDID IN ('MT001', 'MT103')"})
    EXPECT_EQ(Count(Q(table)), 0) << table;
  EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID IN ('MT104', 'MT106')")), 0);
  EXPECT_EQ(form.Rows().Rows().RecordCount(), 4);  // the refused rows stay

  // The error workbook: the headings and the refused rows as read, the
  // long remark whole.
  std::vector<QStringList> rows;
  QString error;
  ASSERT_TRUE(ReadFirstWorksheet(errorFile, rows, error)) << error.toStdString();
  // The headings and the four refused rows in sheet order: MT001, MT103, MT104, MT106. The indexes
  // used below depend on this order.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], ClientImportHeadings());
  EXPECT_EQ(rows[1].value(0), Q("MT001"));
  EXPECT_EQ(rows[2].value(5), Q("abc"));
  EXPECT_EQ(rows[3].value(11), longRemark[11]);

  // Mended (the held number, the long remark and the nameless row dropped,
  // the balance made money), it imports.
  rows.erase(rows.begin() + 1);
  // With MT001 erased, cutting to two rows leaves the headings and MT103, whose balance cell is
  // then set to 30.
  rows.resize(2);
  rows[1][5] = Q("30");
  const QString mended = Workbook("mended.xlsx", rows);
  form.Open(mended);
  ASSERT_EQ(form.Rows().Rows().RecordCount(), 1);  // the headings row is no member
  form.Import();
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'MT103'")), Q("30"));
  EXPECT_EQ(One(Q("SELECT F_CURMONEY FROM T_MONEYLOG WHERE F_MEMBERID = 'MT103'")), Q("30"));
  EXPECT_EQ(form.Rows().Rows().RecordCount(), 0);
  // Each import writes the error workbook anew, so rows refused earlier do not linger in it once
  // they have been taken.
  ASSERT_TRUE(ReadFirstWorksheet(errorFile, rows, error));
  EXPECT_EQ(rows.size(), 1u);  // only the headings
}
TEST_F(MemberImport, TakenRowsCarryCardTagAndLogRefusedOnesReimportOnceMended) { TakenRowsCarryCardTagAndLogRefusedOnesReimportOnceMended(); }
TEST_F(MemberImportOnPostgres, TakenRowsCarryCardTagAndLogRefusedOnesReimportOnceMended) { TakenRowsCarryCardTagAndLogRefusedOnesReimportOnceMended(); }

// A service rebate or points cell that is no number refuses its row with
// the reason; the rows after it are read and taken.
void MemberImport::ANumberCellThatIsNoNumberRefusesItsRow() {
  std::vector<QStringList> sheet{Row("MT201", "甲", "1"), Row("MT202", "乙", "1"), Row("MT203", "丙", "1"),
                                 Row("MT204", "丁", "1")};
  // Cell 12 is the points of MT202, cell 8 the service rebate of MT203. The good rows before and
  // after them show that a refusal does not stop the run.
  sheet[1][12] = Q("很多");
  sheet[2][8] = Q("九折");
  TClientImport import;
  QStringList errors;
  import.ReadRows(sheet, errors);
  // Reading accepts these cells as text; the numbers are judged when the row is imported.
  EXPECT_TRUE(errors.isEmpty());
  ASSERT_EQ(import.Rows().RecordCount(), 4);
  QStringList done, failed;
  import.Import(done, failed, {}, QDir(WexoAppPath()).filePath(Q("number_errors.xlsx")));
  EXPECT_EQ(done, (QStringList{Q("(MT201)甲导入成功"), Q("(MT204)丁导入成功"), Q("2个会员导入成功！")}));
  // Only the first two lines are compared, since a summary follows the reasons.
  EXPECT_EQ(failed.mid(0, 2), (QStringList{Q("(MT202)乙导入失败:积分[很多]不是合法的数字!"),
                                           Q("(MT203)丙导入失败:服务折扣[九折]不是合法的数字!")}));
  EXPECT_EQ(import.Rows().RecordCount(), 2);
  EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID IN ('MT202', 'MT203')")), 0);
  EXPECT_EQ(Count(Q("T_MONEYLOG WHERE F_MEMBERID IN ('MT202', 'MT203')")), 0);
}
TEST_F(MemberImport, ANumberCellThatIsNoNumberRefusesItsRow) { ANumberCellThatIsNoNumberRefusesItsRow(); }
TEST_F(MemberImportOnPostgres, ANumberCellThatIsNoNumberRefusesItsRow) { ANumberCellThatIsNoNumberRefusesItsRow(); }

// The server's import takes values, never statements; a row failing in its
// last insert leaves nothing of it.
void MemberImport::ServerTakesValuesAllOrNothing() {
  // Packs one sheet row the way the server takes it: a single record with every field as text.
  // Values are set by position, so the cells must be in the order of ClientImportFields.
  const auto rowPacket = [](const QStringList& aValues) {
    TClientDataSet row;
    for (const QString& f : ClientImportFields()) row.FieldDefs().Add(f, ftWideString, 250);
    row.CreateDataSet();
    row.Append();
    for (int i = 0; i < aValues.size(); ++i) row.Fields(i)->SetAsString(aValues[i]);
    row.Post();
    return row.Data();
  };
  // The next hand tag number of shop MTS is taken already: the tag's insert fails last.
  const int last = One(Q("SELECT COALESCE(MAX(F_LASTID), 0) FROM T_AUTOID WHERE F_COUNTER = '117' AND F_SHOPID = 'MTS'")).toInt();
  // Tag numbers are the shop, a dash and six digits: with no counter row yet, last is 0 and the
  // next tag MTS-000001.
  const QString tag = Q("MTS-%1").arg(last + 1, 6, 10, QLatin1Char('0'));
  Sql(Q("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_TYPE) VALUES ('%1', 'X', '随意')").arg(tag));
  QString message;
  EXPECT_EQ(TClientRuleClient().ImportClient(rowPacket(Row("MT301", "赵", "5")), Variant::Null(), Q("MTS"), true, message),
            -1);
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID = 'MT301'")), 0);
  EXPECT_EQ(Count(Q("T_ExpenseCard WHERE F_CARDID = 'MT301'")), 0);
  // This row has the F_SHOWID X, which Clean does not match, so it is removed by its own key.
  Sql(Q("DELETE FROM T_HANDBRAND WHERE F_ID = '%1'").arg(tag));

  const struct {
    const char* cell;
    int column;
  } bad[] = {{"1.2.3", 5}, {"九十", 8}, {"x", 12}, {"MT3020000000000000000000", 0}, {"", 0}};
  for (const auto& b : bad) {
    QStringList values = Row("MT302", "钱", "5");
    values[b.column] = Q(b.cell);
    EXPECT_EQ(TClientRuleClient().ImportClient(rowPacket(values), Variant::Null(), Q("001"), false, message), -1)
        << b.cell;
  }
  // The pattern also covers the overlong number, so a row saved under a shortened form of it would
  // be counted too.
  EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID LIKE 'MT302%'")), 0);
  // The opening balance needs its balance-log row from 0 to it.
  const auto logOf = [](const char* aID, const char* aOld, const char* aNew) {
    TMoneyLog log;
    log.StartAppend();
    log.SetDateTime();
    log.SetAction(Q("批量导会员"));
    log.SetMemberID(Q(aID));
    log.SetKeyID(Q(aID));
    log.SetOldMoney(Currency::parse(Q(aOld)));
    log.SetCurMoney(Currency::parse(Q(aNew)));
    log.SetRemark();
    log.StopAppend();
    return log.Delta();
  };
  // The row's balance is 5, so these logs are in turn missing, wrong at the end (50 instead of 5)
  // and wrong at the start (1 instead of 0). All three get the same message.
  const struct {
    const char* from;
    const char* to;  // nullptr: no log row
  } logs[] = {{"0", nullptr}, {"0", "50"}, {"1", "5"}};
  for (const auto& l : logs) {
    EXPECT_EQ(TClientRuleClient().ImportClient(rowPacket(Row("MT304", "周", "5")),
                                               l.to ? logOf("MT304", l.from, l.to) : Variant::Null(), Q("001"), false,
                                               message),
              -1)
        << (l.to ? l.to : "none");
    EXPECT_EQ(message, Q("会员[MT304]的余额变动与余额变动记录不符,不能保存!"));
  }
  EXPECT_EQ(Count(Q("T_CLIENT WHERE F_ID = 'MT304'")), 0);
  // The same number goes through with the matching log from 0 to 5, which also shows that the
  // three refusals left nothing behind to hold it.
  EXPECT_EQ(TClientRuleClient().ImportClient(rowPacket(Row("MT304", "周", "5")), logOf("MT304", "0", "5"), Q("001"), false,
                                             message),
            1)
      << message.toStdString();
  // With card and tag the number must fit the tag's ten characters.
  EXPECT_EQ(TClientRuleClient().ImportClient(rowPacket(Row("MT30300000X", "孙", "5")), Variant::Null(), Q("001"), true,
                                             message),
            -1);
  // MT30300000X has eleven characters. The packet carries no log row either, yet the length is
  // what gets reported, so it is tested before the log.
  EXPECT_EQ(message, Q("卡号[MT30300000X]超过10个字符!"));

  // MT304 was saved just above, so the table is not empty and a delete that got through would
  // change the count.
  const int before = Count(Q("T_CLIENT"));
  EXPECT_EQ(TSystemRuleClient().ExecSQLByZPM(Q("DELETE FROM T_CLIENT"), QString(), QString()), -1);
  EXPECT_EQ(TSystemRuleClient().ExecSQLByRUR(Q("DELETE FROM T_CLIENT"), QString(), QString()), -1);
  EXPECT_EQ(Count(Q("T_CLIENT")), before);
}
TEST_F(MemberImport, ServerTakesValuesAllOrNothing) { ServerTakesValuesAllOrNothing(); }
TEST_F(MemberImportOnPostgres, ServerTakesValuesAllOrNothing) { ServerTakesValuesAllOrNothing(); }

}  // namespace
