// The balance check value (exact text and hexadecimal, checks that fail)
// and the balance change log's rows, remark and JSON.
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/cards/cards_fixture.h"

#include "cards/money_log.h"
#include "cards/verification_word.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"

namespace {

// Every byte of the check text XOR the XOR of all key bytes.
QString Expected(const QString& aText, const QString& aKey) {
  int x = 0;
  for (QChar c : aKey) x ^= c.unicode();
  QString out;
  for (QChar c : aText) out += QStringLiteral("%1").arg(c.unicode() ^ x, 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

TEST(CheckValue, ExactTextAndHexadecimal) {
  struct Case {
    const char* id;
    const char* money;
    const char* key;
  };
  const Case cases[] = {
      {"M1", "100", "lzWxo"}, {"0001", "95.5", "quirm"}, {"VIP-88", "0", "abcde"}, {"M1", "100", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QString text = Q("[WexoClientID:") + Q(c.id) + Q(",Money:") + Q(c.money) + u']';
    const QString word = MakeVerificationWord(Q(c.id), Q(c.money), Q(c.key));
    EXPECT_EQ(word, Expected(text, Q(c.key)));
    EXPECT_TRUE(CheckVerificationWord(Q(c.id), Q(c.money), word, Q(c.key)));
    EXPECT_EQ(UnscrambleCheckText(word, Q(c.key)), text);
  }
  const QString m1 = MakeVerificationWord(Q("M1"), Q("100"), Q("lzWxo"));
  EXPECT_EQ(m1.size(), 54);
  EXPECT_EQ(Q("[WexoClientID:M1,Money:100]").size(), 27);
  // With no key the value is the text's hexadecimal.
  EXPECT_EQ(MakeVerificationWord(Q("M1"), Q("1"), QString()), TextToHexText(Q("[WexoClientID:M1,Money:1]")));
  EXPECT_EQ(TextToHexText(Q("A\u4e00")), Q("414E00"));
  EXPECT_EQ(HexTextToText(Q("414")), Q("A@"));
  EXPECT_THROW(HexTextToText(Q("4G")), EConvertError);
}

TEST(CheckValue, ChecksThatFail) {
  const QString word = MakeVerificationWord(Q("M1"), Q("100"), Q("lzWxo"));
  EXPECT_FALSE(CheckVerificationWord(Q("M1"), Q("100.00"), word, Q("lzWxo")));
  EXPECT_FALSE(CheckVerificationWord(Q("M2"), Q("100"), word, Q("lzWxo")));
  EXPECT_FALSE(CheckVerificationWord(Q("M1"), Q("100"), word, Q("other")));
  EXPECT_FALSE(CheckVerificationWord(Q("M1"), Q("100"), QString(), Q("lzWxo")));
  EXPECT_FALSE(CheckVerificationWord(Q("M1"), Q("100"), word.left(53), Q("lzWxo")));
  EXPECT_EQ(UnscrambleCheckText(Q("ABC"), Q("k")), QString());
  EXPECT_EQ(VerificationFailedText(), Q("会员余额校验出错,请通知管理员!"));
}

TEST(BalanceLog, RowsRemarkAndJson) {
  TMoneyLog log;
  EXPECT_TRUE(log.Delta().isEmptyOrNull());
  EXPECT_TRUE(log.JsonString().isEmptyOrNull());
  log.SetMemberID(Q("ghost"));  // outside an append: no trace
  log.StopAppend();
  log.Cancel();
  EXPECT_EQ(log.ChangeCount(), 0);

  auto row = [&](const char* aAction, int aOld, const char* aNew, const char* aID) {
    log.StartAppend();
    log.SetDateTime();
    log.SetAction(Q(aAction));
    log.SetMemberName(Q("张三"));
    log.SetMemberID(Q("M1"));
    log.SetUserID(Q("admin"));
    log.SetShopID(Q("01"));
    log.SetOldMoney(Currency(aOld));
    log.SetAutoID(Q(aID));
    log.SetCurMoney(Currency::parse(Q(aNew)));
  };
  row("会员充值", 100, "150", "L1");
  log.SetRemark();
  log.SetKeyID(Q("S1"));
  log.StopAppend();
  TClientDataSet& ds = *log.ClientDataSet();
  EXPECT_EQ(ds.FieldByName(Q("F_REMARK"))->AsString(), Q("通过[会员充值]余额从[100]变化到[150]"));

  row("反充值", 150, "54.5", "L2");
  log.SetRemark(Q("退95.5"));
  log.SetOldDateTime(TDateTime::fromQDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))));
  log.SetUnSupplementID(Q("S1"));
  log.StopAppend();
  EXPECT_EQ(ds.FieldByName(Q("F_REMARK"))->AsString(), Q("通过[反充值]余额从[150]变化到[54.5]金:退95.5"));

  // A row cancelled leaves nothing.
  row("兑换充值", 1, "2", "L3");
  log.Cancel();
  log.SetMemberID(Q("ghost"));
  EXPECT_EQ(log.ChangeCount(), 2);

  TClientDataSet delta;
  delta.SetData(log.Delta());
  EXPECT_EQ(delta.RecordCount(), 2);
  const QJsonObject o = QJsonDocument::fromJson(log.JsonString().toString().toUtf8()).object();
  EXPECT_EQ(o.value(Q("id")).toString(), Q("L2"));
  EXPECT_EQ(o.value(Q("action")).toString(), Q("反充值"));
  EXPECT_EQ(o.value(Q("unsupplementId")).toString(), Q("S1"));
  EXPECT_EQ(o.value(Q("memberName")).toString(), Q("张三"));
  // The converter's forms: money as its text, date-times to the second.
  EXPECT_EQ(o.value(Q("curMoney")).toString(), Q("54.50"));
  EXPECT_EQ(o.value(Q("oldMoney")).toString(), Q("150.00"));
  EXPECT_EQ(o.value(Q("oldDateTime")).toString(), Q("2026-01-02T03:04:05"));
  EXPECT_EQ(o.value(Q("keyId")).toString(), Q(""));  // a null text as the converter writes it
  for (const char* key : {"dateTime", "userId", "oldMoney", "shopId", "memberId", "remark"})
    EXPECT_TRUE(o.contains(Q(key))) << key;
}

}  // namespace
