// End to end with the demo shop and the simulated reader: the demo's member
// cards read as the card windows read them, their balance line compared
// with the server's; the card under the factory key gets the shop's key;
// the card holding a balance the shop does not hold is reported by the
// balance question; a balance changed in the database without a new check
// value is refused.
#include <gtest/gtest.h>
#include <QSqlQuery>

#include "appserver/program/demo_shop.h"
#include "cards/demo_cards.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "cards/verification_word.h"
#include "foundation/app_path.h"
#include "foundation/sync_card_balance_dialog.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/client_rule_client.h"
#include "tests/cards/cards_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

namespace {

class DemoCards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FFixture = new TProxyFixture(nullptr);
    ASSERT_TRUE(InitDemoShop(FFixture->Server().Database(), {Q("admin-pw"), Q("cashier-pw")}).created);
  }
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    SetWexoAppPath(FFixture->Folder());
    SimulatedCardReader().Reset();
    FFiles = WriteDemoCards();
  }
  void TearDown() override {
    SimulatedCardReader().Reset();
    ReplaceSystemParameter(TSystemParameter());
  }
  void OnReader(const char* aCard) {
    TIniFile(FFixture->Folder() + Q("/System.ini"))
        .WriteString(Q("ICard"), Q("SimulatedCard"), Q("DemoCards/%1.card").arg(Q(aCard)));
  }
  static TProxyFixture* FFixture;
  QStringList FFiles;
};
TProxyFixture* DemoCards::FFixture = nullptr;

TEST_F(DemoCards, MemberCardsAgainstTheServer) {
  EXPECT_EQ(FFiles.size(), 11);
  TDialogAnswerer answers;
  for (const char* id : {"M001", "M002", "M003", "M004", "M101", "M120", "M103", "M111"}) {
    SCOPED_TRACE(id);
    OnReader(id);
    TICardReader reader;
    QString number;
    ASSERT_TRUE(reader.ReadAsciiData(number)) << reader.Info().join(u'|').toStdString();
    EXPECT_EQ(number, Q(id));
    if (Q(id) == Q("M003")) { EXPECT_TRUE(reader.Info().contains(Q("自动修改旧密钥成功"))); }
    QStringList lines;
    bool toWrite = false;
    QString message;
    ASSERT_TRUE(ReadMemberCardContent(reader, lines, toWrite, message)) << message.toStdString();
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[0], Q(id));
    TClientDataSet member;
    member.SetData(TClientRuleClient().GetByID(Q(id)));
    ASSERT_EQ(member.RecordCount(), 1);
    const QString balance = member.FieldByName(Q("F_CANCOSTMONEY"))->AsString();
    if (Q(id) != Q("M004")) {
      EXPECT_EQ(lines[6], balance);
      EXPECT_TRUE(SyncCardBalanceWarning(lines, &member).isEmpty());
      EXPECT_EQ(SyncCardBalanceDialog(lines, &member, nullptr), SyncCardBalance::CardToSystem);
    } else {
      // The card holds 800, the shop 100: the operator is asked.
      EXPECT_EQ(lines[6], Q("800"));
      EXPECT_EQ(balance, Q("100"));
      EXPECT_FALSE(SyncCardBalanceWarning(lines, &member).isEmpty());
      answers.Answer(ID::CANCEL);
      EXPECT_EQ(SyncCardBalanceDialog(lines, &member, nullptr), SyncCardBalance::Back);
      EXPECT_EQ(answers.Last().caption, SyncCardBalanceCaption);
    }
  }
  // The card payment's cases: gift money and credit, arrears, another
  // shop's member and card; a master card with a slave and a free card.
  QSqlQuery q = FFixture->Server().Database().Exec(
      Q("SELECT (SELECT F_PRESENTMONEY || '/' || F_CANDEBTMONEY FROM T_CLIENT WHERE F_ID = 'M120') || ';' || "
        "(SELECT CAST(F_ARREARAGEMONEY AS INTEGER) FROM T_CLIENT WHERE F_ID = 'M103') || ';' || "
        "(SELECT F_SHOPID FROM T_CLIENT WHERE F_ID = 'M111') || ';' || "
        "(SELECT F_SlaveCARDID FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = 'E001') || ';' || "
        "(SELECT CAST(F_CANCOSTMONEY AS INTEGER) FROM T_ExpenseCard WHERE F_ID = 'E003')"),
      {});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), Q("100/500;80;002;E002;30"));
  // A blank card holds no member.
  OnReader("blank1");
  TICardReader reader;
  QStringList lines;
  bool toWrite = false;
  QString message;
  EXPECT_FALSE(ReadMemberCardContent(reader, lines, toWrite, message));
  EXPECT_EQ(message, Q("读储值卡错误,请检查!"));
}

TEST_F(DemoCards, NumberOnlyFallbackAndOldContentKey) {
  // A card holding only its number gets the member's content.
  TSystemParameter p;
  p.IsSaveDataToICCard = 2;
  ReplaceSystemParameter(std::move(p));
  OnReader("M002");
  auto card = TSimulatedCard::Load(FFixture->Folder() + Q("/DemoCards/M002.card"));
  card->SetBlock(1, QByteArray(16, '\0'));
  for (int b : {4, 5, 6, 8, 9, 10, 12}) card->SetBlock(b, QByteArray(16, '\0'));
  card->FileName.clear();
  SimulatedCardReader().PutCard(card);
  TIniFile(FFixture->Folder() + Q("/System.ini")).DeleteKey(Q("ICard"), Q("SimulatedCard"));
  TICardReader reader;
  QStringList lines;
  bool toWrite = false;
  QString message;
  ASSERT_TRUE(ReadMemberCardContent(reader, lines, toWrite, message)) << message.toStdString();
  EXPECT_TRUE(toWrite);
  EXPECT_EQ(lines.size(), 19);
  EXPECT_EQ(lines[1], Q("李四"));
  EXPECT_EQ(lines[6], Q("300"));
  // Written under the new content key, the card reads again.
  EXPECT_TRUE(reader.WriteEncryptAsciiData(lines.join(u'\r'), Q("k-new")));
  TSystemParameter q;
  q.CardPassword = TWexoSystem::ZarnEncry(Q("k-other"), SettingsKey());
  q.OldCardPassword = TWexoSystem::ZarnEncry(Q("k-new"), SettingsKey());
  ReplaceSystemParameter(std::move(q));
  ASSERT_TRUE(ReadMemberCardContent(reader, lines, toWrite, message));
  EXPECT_TRUE(toWrite);  // read with the old key: to be written with the new one
  EXPECT_EQ(lines[6], Q("300"));
}

TEST_F(DemoCards, BalanceChangedInTheDatabaseIsRefused) {
  TDatabase& db = FFixture->Server().Database();
  const QString word = MakeVerificationWord(Q("M001"), Q("500"), VerificationKey());
  db.Exec(Q("UPDATE T_CLIENT SET F_VerificationWord = ? WHERE F_ID = 'M001'"), {word});
  auto check = [&] {
    TClientDataSet member;
    member.SetData(TClientRuleClient().GetByID(Q("M001")));
    return CheckVerificationWord(member.FieldByName(Q("F_ID"))->AsString(),
                                 member.FieldByName(Q("F_CANCOSTMONEY"))->AsString(),
                                 member.FieldByName(Q("F_VerificationWord"))->AsString(), VerificationKey());
  };
  EXPECT_TRUE(check());
  db.Exec(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 5000 WHERE F_ID = 'M001'"), {});
  EXPECT_FALSE(check());
  EXPECT_EQ(VerificationFailedText(), Q("会员余额校验出错,请通知管理员!"));
  db.Exec(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 500, F_VerificationWord = NULL WHERE F_ID = 'M001'"), {});
}

}  // namespace
