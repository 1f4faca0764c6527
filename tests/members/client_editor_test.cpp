// The member editor's rules over the in-process server and the simulated
// card reader: the save checks in their order with their texts, the upload
// remark, the state log, a new member on a stored-value card (mode 1) found,
// edited and read back, a refused save that leaves card and data as they
// were, and a card write failing after the save that a retry finishes with
// one member row.
#include <gtest/gtest.h>

#include "cards/card_content.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "cards/verification_word.h"
#include "foundation/sync_card_balance_dialog.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_exception.h"
#include "foundation/wexo_system.h"
#include "members/client_editor.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/client_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/support/camera_keys.h"
#include "tests/support/dialog_answerer.h"

namespace {

const QByteArray CardKey = QByteArray::fromHex("B0B1B2B3B4B5");

class ClientEditorTest : public MembersTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TwoWorkstationsEditOneMemberTheSecondIsRefusedNothingLost();
  void StoredValueCardMemberFromNewToEditedAndReadBack();
  void SetUp() override {
    MembersTest::SetUp();
    FSystem = SystemParameter;
    FShop = ShopParameter;
    FRights = UserPopedom;
    UserPopedom = QString(400, u'6');
    SystemParameter.DefaultPassWord = Q("123456");
    SimulatedCardReader().Reset();
    TIniFile ini(FFixture->Folder() + Q("/System.ini"));
    ini.WriteString(Q("ICard"), Q("Simulated"), Q("1"));
    ini.WriteString(Q("ICard"), Q("Key"), QString::number(ickRF330));
    ini.WriteString(Q("ICard"), Q("Password"), TWexoSystem::ZarnEncry(Q("B0B1B2B3B4B5"), SettingsKey()));
  }
  void TearDown() override {
    SimulatedCardReader().Reset();
    SystemParameter = FSystem;
    ShopParameter = FShop;
    UserPopedom = FRights;
    MembersTest::TearDown();
  }
  std::shared_ptr<TSimulatedCard> PutCard() {
    auto c = TSimulatedCard::BlankMifare(0x5A100001);
    c->SetAllKeys(CardKey, ICardTransportKeyB());
    SimulatedCardReader().PutCard(c);
    return c;
  }
  static QStringList CardLines() {
    TICardReader r;
    QString content;
    if (!r.ReadEncryptAsciiData(content, QString())) return {};
    return TICardContent::Split(content);
  }
  static void Type(TClientEditor& e, const char* aField, const QString& aValue) {
    TClientDataSet& c = e.Client();
    if (c.State() == dsBrowse) c.Edit();
    c.FieldByName(QLatin1String(aField))->SetAsString(aValue);
  }
  TSystemParameter FSystem;
  TShopWorkerQueueParameter FShop;
  QString FRights;
};

TEST_F(ClientEditorTest, SaveChecksInTheirOrderWithTheirTexts) {
  AddMember(Q("MT001"), Q("张三"));
  struct Case {
    const char* name;
    std::function<void(TClientEditor&)> arrange;
    const char* text;
  };
  const Case cases[] = {
      {"card number too long in hand-tag mode",
       [](TClientEditor& e) {
         ShopParameter.IsUseRURMode = true;
         Type(e, "F_ID", Q("MT12345678X"));
       },
       "会员卡长度不能超过10位数!"},
      {"editing without right 95",
       [](TClientEditor& e) {
         e.SetID(Q("MT001"));
         UserPopedom[94] = u'0';
       },
       "对不起,您没有修改会员的权限!"},
      {"typed over the card number",
       [](TClientEditor& e) {
         e.SetID(Q("MT001"));
         Type(e, "F_ID", Q("MT002"));
       },
       "您不能进行直接修改卡号操作, 修改卡号请进行换卡操作!"},
      {"empty card number", [](TClientEditor&) {}, "卡号不能为空！"},
      {"introducer is the member",
       [](TClientEditor& e) {
         Type(e, "F_ID", Q("MT050"));
         Type(e, "F_INTRODUCERID", Q("MT050"));
       },
       "推荐人不能和会员相同，请检查！"},
      {"unknown shop",
       [](TClientEditor& e) {
         Type(e, "F_ID", Q("MT050"));
         Type(e, "F_SHOPID", Q("099"));
       },
       "店号不存在，请检查！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopParameter = FShop;
    UserPopedom = QString(400, u'6');
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    TClientEditor editor;
    editor.SetID(QString());
    c.arrange(editor);
    EXPECT_FALSE(editor.SaveClient());
    EXPECT_EQ(answers.Texts(), QStringList{Q(c.text)});
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID LIKE 'MT%'")), Q("1"));

  // Two passwords that differ: the password page, nothing saved.
  TClientEditor editor;
  bool passwordPage = false;
  editor.ShowPasswordPage = [&] { passwordPage = true; };
  editor.SetID(QString());
  Type(editor, "F_ID", Q("MT060"));
  Type(editor, "F_NAME", Q("新人"));
  editor.Password1 = Q("abcdef");
  editor.Password2 = Q("abcdeg");
  EXPECT_FALSE(editor.SaveClient());
  EXPECT_TRUE(passwordPage);
  EXPECT_EQ(editor.Tip1, Q("修改密码有错,请重新设置密码!"));
  EXPECT_TRUE(editor.Password2.isEmpty());
}

TEST_F(ClientEditorTest, NewMemberHasEmptyOldValuesAndAnEditListsEveryChangeInOrder) {
  AddMember(Q("MT001"), Q("张三"));
  Sql(Q("UPDATE T_CLIENT SET F_REBATE = 95, F_SERVEREBATE = 90, F_CANDEBTMONEY = 0 WHERE F_ID = 'MT001'"));
  TClientEditor editor;
  editor.SetID(Q("MT001"));
  ASSERT_EQ(editor.Old().Name, Q("张三"));
  // A new member after that one: nothing of the last member remains.
  editor.SetID(QString());
  EXPECT_TRUE(editor.Old().Name.isEmpty());
  EXPECT_TRUE(editor.Old().Phone.isEmpty());

  editor.SetID(Q("MT001"));
  Type(editor, "F_SHOPID", Q("002"));
  Type(editor, "F_REBATE", Q("87.5"));
  Type(editor, "F_NAME", Q("张三丰"));
  Type(editor, "F_MOVETEL", Q("13911112222"));
  Type(editor, "F_SERVEREBATE", Q("80"));
  EXPECT_EQ(editor.UploadRemark(),
            Q("/店号:001修改成002/实际折扣:95修改成87.5/会员姓名:张三修改成张三丰/会员手机号:1390000MT001修改成13911112222"
              "/服务折扣:90修改成80"));
}

TEST_F(ClientEditorTest, StopDuringAnEditRefusesTheEditAndAStateChangeLogsOnce) {
  AddMember(Q("MT001"), Q("张三"));
  TClientEditor editor;
  editor.SetID(Q("MT001"));
  Type(editor, "F_REMARK", Q("备注"));
  // Another workstation stops the card meanwhile.
  Sql(Q("UPDATE T_CLIENT SET F_STATE = '停用' WHERE F_ID = 'MT001'"));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(editor.SaveClient());
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].startsWith(Q("保存信息时有错误产生，请检查！")));
    EXPECT_TRUE(answers.Texts()[0].contains(TWexoException::RecordChangedText));
  }
  EXPECT_EQ(editor.Client().FieldByName(Q("F_REMARK"))->AsString(), Q("备注"));
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_CLIENT WHERE F_ID = 'MT001'")), QString());

  editor.SetID(Q("MT001"));
  Type(editor, "F_STATE", Q("正常"));
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(One(Q("SELECT F_CONTENT FROM T_CLIENTSTATECHANGELOG WHERE F_CLIENTID = 'MT001'")), Q("取消停卡"));
  editor.SetID(Q("MT001"));
  Type(editor, "F_REMARK", Q("只改备注"));
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTSTATECHANGELOG")), Q("1"));
}

// Two workstations edit one member: the later save is refused with the
// server's record-changed text and keeps its edits; after a reload it saves
// without losing the first one's change.
using ClientEditorOnPostgres = MemberServerOnPostgres<ClientEditorTest>;

void ClientEditorTest::TwoWorkstationsEditOneMemberTheSecondIsRefusedNothingLost() {
  AddMember(Q("MT001"), Q("张三"));
  TClientEditor first, second;
  first.SetID(Q("MT001"));
  second.SetID(Q("MT001"));
  Type(first, "F_REMARK", Q("第一台"));
  Type(second, "F_ADDRESS", Q("第二台地址"));
  ASSERT_TRUE(first.SaveClient());
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(second.SaveClient());
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].contains(TWexoException::RecordChangedText));
  }
  EXPECT_EQ(second.Client().FieldByName(Q("F_ADDRESS"))->AsString(), Q("第二台地址"));
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("第一台"));
  EXPECT_EQ(One(Q("SELECT F_ADDRESS FROM T_CLIENT WHERE F_ID = 'MT001'")), QString());
  second.SetID(Q("MT001"));
  Type(second, "F_ADDRESS", Q("第二台地址"));
  ASSERT_TRUE(second.SaveClient());
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("第一台"));
  EXPECT_EQ(One(Q("SELECT F_ADDRESS FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("第二台地址"));
}

TEST_F(ClientEditorTest, TwoWorkstationsEditOneMemberTheSecondIsRefusedNothingLost) { TwoWorkstationsEditOneMemberTheSecondIsRefusedNothingLost(); }
TEST_F(ClientEditorOnPostgres, TwoWorkstationsEditOneMemberTheSecondIsRefusedNothingLost) { TwoWorkstationsEditOneMemberTheSecondIsRefusedNothingLost(); }

void ClientEditorTest::StoredValueCardMemberFromNewToEditedAndReadBack() {
  SystemParameter.IsMoneySaveCard = 1;
  ShopParameter.IsCompelVerificationClinetCanMoney = true;
  ShopParameter.IsUseCardManger = 2;
  Sql(Q("INSERT INTO T_CARDMANGER (F_ID, F_INTERNALCARDID, F_TYPE, F_STATE, F_USERID) VALUES "
        "('MT300', 'IC-300', '会员卡', '未使用', 'admin')"));
  PutCard();
  TClientEditor editor;
  editor.CanChangeID = false;
  editor.SetID(QString());
  // The stock card swiped into the card number box gives its printed number.
  EXPECT_EQ(editor.LoadCardStock(Q("IC-300")), Q("MT300"));
  Type(editor, "F_ID", Q("MT300"));
  Type(editor, "F_NAME", Q("赵钱"));
  editor.Password1 = editor.Password2 = Q("654321");
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CARDMANGER WHERE F_ID = 'MT300'")), Q("使用"));
  EXPECT_EQ(TWexoSystem::ZarnDecry(One(Q("SELECT F_PASSWORD FROM T_CLIENT WHERE F_ID = 'MT300'")), SettingsKey()),
            Q("654321"));
  EXPECT_TRUE(CheckVerificationWord(Q("MT300"), Q("0"),
                                    One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = 'MT300'")),
                                    VerificationKey()));
  QStringList lines = CardLines();
  ASSERT_EQ(lines.size(), 19);
  EXPECT_EQ(lines[0], Q("MT300"));
  EXPECT_EQ(lines[1], Q("赵钱"));
  EXPECT_EQ(lines[10], Q("001"));
  // Add mode went on to the next new member.
  EXPECT_TRUE(editor.ID().isEmpty());

  // Found by name, edited: the card follows the new name.
  TClientDataSet found;
  found.SetData(TClientRuleClient().GetVByIDNamePhoneMoveTel(Q("钱"), Q("001")));
  ASSERT_EQ(found.RecordCount(), 1);
  TClientEditor edit;
  edit.CanChangeID = true;
  edit.SetID(found.FieldByName(Q("F_ID"))->AsString());
  Type(edit, "F_NAME", Q("赵钱孙"));
  Type(edit, "F_REMARK", Q("老会员"));
  ASSERT_TRUE(edit.SaveClient());
  EXPECT_EQ(edit.Client().FieldByName(Q("F_REMARK"))->AsString(), Q("老会员"));
  lines = CardLines();
  ASSERT_EQ(lines.size(), 19);
  EXPECT_EQ(lines[1], Q("赵钱孙"));

  // Only the remark changed: the card is not touched.
  SimulatedCardReader().Trace.clear();
  Type(edit, "F_REMARK", Q("再改"));
  ASSERT_TRUE(edit.SaveClient());
  EXPECT_TRUE(SimulatedCardReader().Trace.isEmpty()) << SimulatedCardReader().Trace.join(u' ').toStdString();
}

TEST_F(ClientEditorTest, StoredValueCardMemberFromNewToEditedAndReadBack) { StoredValueCardMemberFromNewToEditedAndReadBack(); }
TEST_F(ClientEditorOnPostgres, StoredValueCardMemberFromNewToEditedAndReadBack) { StoredValueCardMemberFromNewToEditedAndReadBack(); }

TEST_F(ClientEditorTest, RefusedSaveLeavesCardAndDataAndAFailedCardWriteIsRetriedAlone) {
  CameraKeys camera;
  SystemParameter.IsMoneySaveCard = 1;
  AddMember(Q("MT001"), Q("张三"));
  auto card = PutCard();
  // The server refuses (the number exists): no card write.
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    TClientEditor editor;
    editor.SetID(QString());
    Type(editor, "F_ID", Q("MT001"));
    Type(editor, "F_NAME", Q("重复"));
    EXPECT_FALSE(editor.SaveClient());
    EXPECT_TRUE(answers.Texts().value(0).startsWith(Q("保存信息时有错误产生，请检查！")));
    EXPECT_EQ(editor.Client().FieldByName(Q("F_NAME"))->AsString(), Q("重复"));
    EXPECT_LT(CardLines().size(), 10);
    EXPECT_EQ(camera.Keys, (QStringList{Q("snap"), Q("end:failed")}));
  }
  // The card leaves the reader during the write, after the server saved.
  TClientEditor editor;
  editor.SetID(QString());
  Type(editor, "F_ID", Q("MT002"));
  Type(editor, "F_NAME", Q("李四"));
  SimulatedCardReader().TakeCardAfterWrites(1);
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(editor.SaveClient());
    EXPECT_EQ(answers.Texts(), QStringList{Q("写储值卡错误,请检查!")});
  }
  EXPECT_TRUE(editor.CardPending());
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = 'MT002'")), Q("1"));
  // The card back on the reader: the retry writes it and sends nothing else.
  SimulatedCardReader().TakeCardAfterWrites(-1);
  SimulatedCardReader().PutCard(card);
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_FALSE(editor.CardPending());
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = 'MT002'")), Q("1"));
  const QStringList lines = CardLines();
  ASSERT_EQ(lines.size(), 19);
  EXPECT_EQ(lines[0], Q("MT002"));
  // The record of the saved member ends as saved once its card is written.
  EXPECT_EQ(camera.Keys, (QStringList{Q("snap"), Q("end:failed"), Q("snap"), Q("end:saved")}));
}

// The camera's trail of a save: a snapshot before the checks, the record
// ended as failed when nothing changed and as saved after a save.
TEST_F(ClientEditorTest, CameraTrailOfASave) {
  AddMember(Q("MT001"), Q("张三"));
  CameraKeys camera;
  TClientEditor editor;
  editor.CanChangeID = true;
  editor.SetID(Q("MT001"));
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(camera.Keys, (QStringList{Q("snap"), Q("end:failed")}));
  camera.Keys.clear();
  Type(editor, "F_REMARK", Q("回头客"));
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(camera.Keys, (QStringList{Q("snap"), Q("end:saved")}));
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("回头客"));
}

}  // namespace

namespace {

// F12: a stored-value card read into the editor loads its member; the
// balance question decides whether the card's values are taken, and "返回"
// closes the editor; a card of an unknown number starts a new member.
TEST_F(ClientEditorTest, CardReadLoadsTheMemberAndTheBalanceAnswerDecides) {
  SystemParameter.IsMoneySaveCard = 1;
  AddMember(Q("MT001"), Q("张三"), Q("正常"), Q("100"));
  PutCard();
  TDialogAnswerer answers;  // no box expected
  const auto write = [](const QString& aNumber, const QString& aName, const QString& aBalance,
                         const QString& aPoints = Q("33")) {
    QStringList lines{aNumber, aName, Q(""), Q("100"), Q("100"), Q("90"), aBalance, Q(""), Q(""), Q("0"), Q("001"),
                      Q("100"), Q("100"), Q("100"), Q("100"), Q(""), Q(""), Q("0"), aPoints};
    TICardReader r;
    ASSERT_TRUE(r.WriteEncryptAsciiData(TICardContent::Join(lines), QString()));
  };
  write(Q("MT001"), Q("张三卡"), Q("80"));
  struct Case {
    int answer;
    bool keeps;
    const char* name;
    const char* balance;
  } cases[] = {{SyncCardBalance::SystemToCard, true, "张三", "100"}, {SyncCardBalance::CardToSystem, true, "张三卡", "80"},
               {SyncCardBalance::Back, false, "", ""}};
  for (const Case& c : cases) {
    TClientEditor editor;
    editor.SetID(QString());
    editor.SyncBalance = [&c](const QStringList& aLines, TClientDataSet*) {
      EXPECT_EQ(aLines.size(), 19);
      return c.answer;
    };
    EXPECT_EQ(editor.ReadMemberCard(), c.keeps);
    if (!c.keeps) continue;
    EXPECT_EQ(editor.ID(), Q("MT001"));
    EXPECT_EQ(editor.Client().FieldByName(Q("F_NAME"))->AsString(), Q(c.name));
    EXPECT_EQ(editor.Client().FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency(), Currency::parse(Q(c.balance)));
  }
  // A card no member has: a new member from its content (without money:
  // stored value and points come only through the server's money rules).
  write(Q("MT077"), Q("新卡"), Q("0"), Q("0"));
  TClientEditor editor;
  editor.SetID(QString());
  editor.SyncBalance = [](const QStringList&, TClientDataSet*) { return SyncCardBalance::CardToSystem; };
  ASSERT_TRUE(editor.ReadMemberCard());
  EXPECT_TRUE(editor.ID().isEmpty());
  EXPECT_EQ(editor.Client().FieldByName(Q("F_ID"))->AsString(), Q("MT077"));
  EXPECT_EQ(editor.Client().FieldByName(Q("F_NAME"))->AsString(), Q("新卡"));
  EXPECT_EQ(editor.Client().FieldByName(Q("F_INTEGRAL"))->AsCurrency(), Currency());
  answers.Answer(ID::YES);  // "该卡内已有会员数据，要覆盖吗？"
  ASSERT_TRUE(editor.SaveClient());
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'MT077'")), Q("正常"));
}

// A card that holds only its number (IsSaveDataToICCard 2): its content comes
// from the member record, and the operator confirms the system's balance;
// "no" takes nothing.
TEST_F(ClientEditorTest, NumberOnlyCardAsksForTheSystemBalance) {
  SystemParameter.IsMoneySaveCard = 1;
  SystemParameter.IsSaveDataToICCard = 2;
  AddMember(Q("MT001"), Q("张三"), Q("正常"), Q("100"));
  PutCard();
  {
    TICardReader r;
    ASSERT_TRUE(r.WriteEncryptAsciiData(Q("MT001"), QString()));
    ASSERT_TRUE(r.WriteAsciiData(Q("MT001")));
  }
  const QString question = Q("此卡号[MT001]在电脑中保存的余额为[100]元,请在原系统核对卡上保存的余额是否相符?\r"
                             "相符请按[是]继续,不相符则按[否]换卡后再操作");
  for (const int answer : {ID::NO, ID::YES}) {
    SCOPED_TRACE(answer);
    TDialogAnswerer answers;
    answers.Answer(answer);
    TClientEditor editor;
    editor.SetID(QString());
    editor.SyncBalance = [](const QStringList&, TClientDataSet*) { return SyncCardBalance::SystemToCard; };
    EXPECT_TRUE(editor.ReadMemberCard());
    ASSERT_EQ(answers.Texts(), QStringList{question});
    EXPECT_EQ(answers.Last().caption, Q("岚舟软件提示"));
    EXPECT_EQ(editor.ID(), answer == ID::YES ? Q("MT001") : QString());
  }
  // A renamed member's save reads the card the same way: "yes" writes it the
  // full content.
  TClientEditor edit;
  edit.SetID(Q("MT001"));
  Type(edit, "F_NAME", Q("张三丰"));
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  ASSERT_TRUE(edit.SaveClient());
  EXPECT_EQ(answers.Texts(), QStringList{question});
  const QStringList lines = CardLines();
  ASSERT_EQ(lines.size(), 19);
  EXPECT_EQ(lines[1], Q("张三丰"));
  EXPECT_EQ(lines[6], Q("100"));
}

}  // namespace
