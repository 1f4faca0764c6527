// The texts and lists of a bill's edit and delete from the takings journal:
// the question per bill kind, the receptions and rooms sent, the backup
// text, the member's SMS.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/engines/bill_correction.h"

using namespace bill_correction;

namespace {

// Checks the text builders of a bill correction against literal strings, calling them as plain
// functions with no server or window. The expected questions are put together from shared
// fragments, so the cases differ only in which warnings follow the first sentence. The backup case
// builds one row in memory, and the SMS case keeps one set of values while the card, its digit
// limit and the edit flag change.
QString BillQ(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(BillCorrectionTexts, TheQuestionAnnouncesWhatTheBillHolds) {
  // The credit warning stands in every expected text, whatever the pay type; the stored-value and
  // top-up warnings follow it in this order.
  const QString credit = BillQ("如该帐单存在挂账单,挂账单将被删除!");
  const QString stored = BillQ("该帐单是储值卡结帐,会员余额将自动加回!");
  const QString topUp = BillQ("该帐单存在补充金额,补充充值单将被删除,补充金额将自动扣除!");
  // A supplement of 30 brings in the top-up text and 0 leaves it out. Each voucher takes one "\r"
  // line, its amount shown as given, such as 20.5.
  struct TCase {
    bool change;
    const char* types;
    int supplement;
    std::vector<TVoucher> vouchers;
    QString expected;
  } cases[] = {
      {false, "现金", 0, {}, BillQ("您真的要删除单号为[C1]的结帐单吗？") + "\r\r" + credit},
      {true, "现金", 0, {},
       BillQ("您真的要对[C1]改单吗？\r\r改单后您可以在[未结帐单]中找到该接待单重新进行操作！\r\r") + credit},
      {false, "储值卡", 30, {}, BillQ("您真的要删除单号为[C1]的结帐单吗？\r\r") + credit + "\r\r" + stored + "\r\r" + topUp},
      // Stored value beside another type still gives its money back.
      {false, "现金|储值卡", 0, {}, BillQ("您真的要删除单号为[C1]的结帐单吗？\r\r") + credit + "\r\r" + stored},
      {false, "储值卡赠送", 0, {}, BillQ("您真的要删除单号为[C1]的结帐单吗？\r\r") + credit},
      {false, "现金", 0, {{BillQ("T1"), BillQ("50")}, {BillQ("T2"), BillQ("20.5")}},
       BillQ("您真的要删除单号为[C1]的结帐单吗？\r\r") + credit +
           BillQ("\r\r该账单使用了消费券！\r消费券号:[T1] 金额:[50]\r消费券号:[T2] 金额:[20.5]\r将还原为未使用状态！")},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Question(c.change, BillQ("C1"), BillQ(c.types), Currency(c.supplement), c.vouchers), c.expected) << c.types;
}

TEST(BillCorrectionTexts, ReceptionsAndRoomsAsSent) {
  // The text is split at the space. The quoted list doubles an inner apostrophe, R'2 becoming
  // 'R''2', while ids keeps the raw text.
  const TReceptions two = Receptions(BillQ("R1 R'2"));
  EXPECT_EQ(two.quoted, BillQ("'R1','R''2'"));
  EXPECT_EQ(two.ids, (QStringList{BillQ("R1"), BillQ("R'2")}));
  // A bill without receptions reopens none.
  EXPECT_EQ(Receptions(QString()).ids.value(0), QString());
  // The repeated A1 is dropped, first-seen order is kept, and the double space yields no empty
  // room.
  EXPECT_EQ(Rooms(BillQ("A1 A2 A1  A3")), BillQ("'A1','A2','A3'"));
  EXPECT_EQ(Rooms(QString()), QString());
  // Types match by whole piece between the bars, so a longer name that merely begins with the
  // wanted one does not count.
  EXPECT_TRUE(TypesInclude(BillQ("移动支付|现金"), BillQ("移动支付")));
  EXPECT_FALSE(TypesInclude(BillQ("储值卡赠送"), BillQ("储值卡")));
}

TEST(BillCorrectionTexts, TheBackupTextNamesEveryFieldInOrder) {
  TClientDataSet row;
  row.FieldDefs().Add(BillQ("F_ID"), ftString, 20);
  row.FieldDefs().Add(BillQ("F_GATHERINGSUM"), ftCurrency);
  row.FieldDefs().Add(BillQ("现金"), ftCurrency);
  // A field without a caption of its own goes out under its field name, so a new column still
  // reaches the backup. Every pair ends with a space, the last one too.
  row.FieldDefs().Add(BillQ("F_NEWTHING"), ftString, 10);
  row.CreateDataSet();
  row.AppendRecord({Variant(BillQ("C9")), Variant(Currency(88)), Variant(Currency(88)), Variant(BillQ("x"))});
  EXPECT_EQ(BackupText(row), BillQ("/改单记录备份 - 结账单号:C9 应收:88 现金:88 F_NEWTHING:x "));
}

TEST(BillCorrectionTexts, TheSmsFillsEveryPlaceholder) {
  TSmsValues v;
  v.name = BillQ("张三");
  v.shopName = BillQ("一店");
  v.checkOutID = BillQ("C1");
  v.user = BillQ("管理员");
  v.amount = Currency(120);
  // The raw value counts ten-thousandths: 3805000 / 10000 = 380.5.
  v.balance = Currency::fromRaw(3805000);
  v.timeFormat = BillQ("MM月DD日hh:nn");
  v.now = TDateTime::EncodeDateTime(2026, 3, 4, 9, 5, 0, 0);
  // Only the inner brackets belong to a placeholder: [[店名]] leaves [一店], while [金额] leaves a bare
  // 120.
  const QString tmpl = BillQ("尊敬的[姓名]，您的卡[[卡号]]在本店[[店名]]消费了[金额]的结帐单[[结账单号]]，已[操作方式]，"
                         "新余额为[余额]，时间[时间], 操作员[操作员]");
  // A card longer than the digit limit shows its tail, 12345678 with 4 giving 尾号5678. At or under
  // the limit it goes out whole and without the prefix.
  struct TCase {
    const char* card;
    int digits;
    bool change;
    const char* shown;
    const char* way;
  } cases[] = {{"12345678", 4, false, "尾号5678", "删单"}, {"1234", 4, true, "1234", "改单"}, {"123", 4, false, "123", "删单"}};
  for (const TCase& c : cases) {
    v.cardID = BillQ(c.card);
    v.cardDigits = c.digits;
    v.isChange = c.change;
    EXPECT_EQ(SmsText(tmpl, v), BillQ("尊敬的张三，您的卡[") + BillQ(c.shown) + BillQ("]在本店[一店]消费了120的结帐单[C1]，已") + BillQ(c.way) +
                                    BillQ("，新余额为380.5，时间03月04日09:05, 操作员管理员"))
        << c.card;
  }
  // Every occurrence, whatever the letter case.
  EXPECT_EQ(SmsText(BillQ("[结账单号]/[结账单号]"), v), BillQ("C1/C1"));
}
