// Card keys: the stored digest, the workbook import end to end with refused
// rows and the key window's two pages.
// The import and the demo stock run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "members/card_passwords.h"
#include "members/forms/card_password_forms.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/card_manger_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/members/qstring_print.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/workbook_file.h"

namespace {

// Follows a card key from the bare digest to the table row, the key window and the demo shop's
// stock. The import takes rows from a workbook, digests each key with the salt from System.ini,
// stores what passes and keeps the refused rows in the grid for another try. The digests in the
// first table return in the import's expectations, so a change to the digest breaks both. The
// application path must be set before the salt is written, because the settings file is found
// through it.
TEST(CardPassWordDigest, SaltedUpperCaseMD5OfTheAnsiText) {
  // The key 123456 stands here under two salts and must give two digests, which proves that the
  // salt takes part. An empty key still gives a full digest, not an empty text.
  const struct {
    const char *password, *salt, *digest;
  } cases[] = {
      {"123456", "qjv", "5D187B46F96AA1319A8375F43A863486"},
      {"abc", "qjv", "CE03EC495768D6166DCA766E732A7FB3"},
      {"密码", "qjv", "BFEE34E158CE2FD9481789715456CD85"},  // GBK bytes, as the shops' code page
      {"", "qjv", "2D19FFDFFEF2B2636D1ADD252A155F32"},
      {"123456", "xyz", "3C7A71E1B859A94A35BE988B0E7A633C"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CardPassWords::Digest(Q(c.password), Q(c.salt)), Q(c.digest)) << c.password;
}

class CardPassWordImport : public MembersTest {
 protected:
  void SetUp() override {
    MembersTest::SetUp();
    // The old path and rights are kept before they are replaced, for TearDown to put back.
    FOldPath = WexoAppPath();
    SetWexoAppPath(FDir.path());
    // This must follow SetWexoAppPath: the salt would otherwise land in the settings file of the
    // former path.
    SetSalt(Q("qjv"));
    FOldRights = UserPopedom;
    UserPopedom = QString(400, u'6');
  }
  void TearDown() override {
    // The whole table is emptied, not just known cards, because the tests count its rows without a
    // condition.
    Sql(Q("DELETE FROM T_CARDPASSWORD"));
    SetWexoAppPath(FOldPath);
    UserPopedom = FOldRights;
    MembersTest::TearDown();
  }
  void SetSalt(const QString& aSalt) {
    // The file name is asked for on each call, so it follows the application path of the moment.
    TIniFile(TAppInfo().SystemFile()).WriteString(Q("CardPassWord"), Q("Salt"), aSalt);
  }
  // A row may have fewer cells than the sheet has columns; the rows without a fifth cell are how
  // an absent remark is tested.
  static TWorkbookRow Row(std::initializer_list<const char*> aCells) {
    TWorkbookRow row;
    for (const char* c : aCells) row.push_back({TWorkbookCell::Shared, Q(c)});
    return row;
  }
  static QStringList Items(const QListWidget* aList) {
    QStringList items;
    for (int i = 0; i < aList->count(); ++i) items << aList->item(i)->text();
    return items;
  }
  QTemporaryDir FDir;
  QString FOldPath, FOldRights;
  TDialogAnswerer FUnexpected;  // a box no step scripted fails the test
  // Walked on SQLite and on PostgreSQL.
  void RowsAreCheckedAndBoundAndTheRefusedStayForASecondTry();
  void WithoutTheSaltSettingNothingIsSent();
};

using CardPassWordImportOnPostgres = MemberServerOnPostgres<CardPassWordImport>;

void CardPassWordImport::RowsAreCheckedAndBoundAndTheRefusedStayForASecondTry() {
  // K009 already has a key and must be refused. K001 and K003 are issued cards of shop 001 that
  // get one; K777 belongs to shop 002 and gets none, so it must stay out of the key window's
  // count.
  Sql(
      Q("INSERT INTO T_CARDPASSWORD (F_CARDID, F_PASSWORD, F_SHOPID) VALUES ('K009', "
        "'5D187B46F96AA1319A8375F43A863486', '001');"
        "INSERT INTO T_CARDMANGER (F_ID, F_TYPE, F_STATE, F_SHOPID, F_USERID) VALUES "
        "('K001', 'IC卡', '正常', '001', 'admin'), ('K003', 'ID卡', '正常', '001', 'admin'),"
        "('K777', 'ID卡', '正常', '002', 'admin')"));
  const QString book = FDir.filePath(Q("keys.xlsx"));
  // Quotes in a card number have to reach the table as plain text and must not change the
  // statement.
  const QString quoteCard = Q("K' OR '1'='1");
  // Of seven rows, K002 lacks a shop and another lacks a card number, which leaves five in the
  // grid. The last number has 32 characters against a limit of 30.
  ASSERT_TRUE(WriteWorkbook(
      book,
      {Row({"K001", "123456", "001", "T1", "首批"}), Row({"K002", "abc", "", "T1", "没有店号"}),  // not read
       Row({"", "abc", "001", "T1"}),                                                             // not read
       Row({"K009", "888", "001", "T1"}),  // has a key: refused
       Row({"K003", "密码", "001", "T2"}), Row({"K' OR '1'='1", "1", "001", "T1"}),
       Row({"K0123456789012345678901234567890", "1", "001", "T1"})}));  // too long
  TAddCardPassWordByReadxlsForm form;
  {
    TDialogAnswerer answers;
    // The file name is scripted before the click, since the click doesn't return until the dialog
    // has been answered.
    answers.AnswerOpenFile(book);
    form.btnOpen->click();
    EXPECT_EQ(answers.Last().filter, Q("Excel文件|*.xlsx|全部文件|*.*"));
  }
  ASSERT_EQ(form.grdRows->rowCount(), 5);
  form.btnImport->click();
  // One line for each stored card in workbook order, then the total: three here and two refused
  // make up the five rows.
  EXPECT_EQ(Items(form.lstDone), (QStringList{Q("(K001)导入成功"), Q("(K003)导入成功"),
                                              Q("(") + quoteCard + Q(")导入成功"), Q("3张卡导入成功！")}));
  EXPECT_EQ(Items(form.lstError),
            (QStringList{Q("(K009)导入失败:卡号[K009]已有密钥!"),
                         Q("(K0123456789012345678901234567890)导入失败:卡号超过30个字符!"), Q("2张卡导入失败！")}));
  // The stored rows have left the grid; the refused ones moved up, with K009 first.
  ASSERT_EQ(form.grdRows->rowCount(), 2);
  EXPECT_EQ(form.grdRows->item(0, 0)->text(), Q("K009"));
  EXPECT_EQ(One(Q("SELECT F_PASSWORD || '|' || F_SHOPID || '|' || F_CARDTYPEID || '|' || F_REMARK FROM "
                  "T_CARDPASSWORD "
                  "WHERE F_CARDID = 'K001'")),
            Q("5D187B46F96AA1319A8375F43A863486|001|T1|首批"));
  // A missing remark is stored as NULL, not as an empty text, and the date is filled in by the
  // import. The digest is the one of 密码 in GBK bytes.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDPASSWORD WHERE F_CARDID = 'K003' AND F_REMARK IS NULL "
                  "AND F_DATETIME IS NOT NULL AND F_PASSWORD = 'BFEE34E158CE2FD9481789715456CD85'")),
            Q("1"));
  // The workbook offered 888 for K009; the digest from before the import must survive.
  EXPECT_EQ(One(Q("SELECT F_PASSWORD FROM T_CARDPASSWORD WHERE F_CARDID = 'K009'")),
            Q("5D187B46F96AA1319A8375F43A863486"));
  // One key was there before and three were imported.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDPASSWORD")), Q("4"));
  // Doubling the quotes in the SQL literal gives the card number back exactly as the workbook had
  // it.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDPASSWORD WHERE F_CARDID = 'K'' OR ''1''=''1'")), Q("1"));
  // The second try sends only the refused rows; a grid emptied adds no line.
  for (int i = 0; i < 2; ++i) {
    // Row 0 is deleted twice: after the first time the remaining row has moved up to it.
    form.grdRows->setCurrentCell(0, 0);
    form.btnDelete->click();
  }
  EXPECT_EQ(form.grdRows->rowCount(), 0);
  // Importing from an empty grid still clears the lines of the first try, and it doesn't write
  // totals of zero.
  form.btnImport->click();
  EXPECT_TRUE(Items(form.lstDone).isEmpty());
  EXPECT_TRUE(Items(form.lstError).isEmpty());

  // The key window: the shop's keys, and its issued cards that have one.
  TCardPassWordForm keys;
  EXPECT_EQ(keys.lblKeys->text(), Q("合计:4"));
  // K001 and K003 qualify. K009 and the card with quotes have keys but aren't in the stock, and
  // K777 has no key.
  EXPECT_EQ(keys.lblIssued->text(), Q("合计:2"));
  ASSERT_TRUE(keys.cdsVCardManger->Locate(Q("F_CARDID"), Variant(Q("K003"))));
  // The key comes from the key table and the kind below from the stock, so this row shows the two
  // joined by card number.
  EXPECT_EQ(keys.cdsVCardManger->FieldByName(Q("F_PASSWORD"))->AsString(),
            Q("BFEE34E158CE2FD9481789715456CD85"));
  EXPECT_EQ(keys.cdsVCardManger->FieldByName(Q("F_TYPE"))->AsString(), Q("ID卡"));
  keys.resize(760, 420);
  keys.show();
  EXPECT_FALSE(SaveScreenshot(&keys, Q("member_card_password")).isEmpty());
  // Only this position changes, counted from zero, so the refusal below depends on this single
  // right.
  UserPopedom[262] = u'0';
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  bool opened = false;
  // The hook would be handed the import window; the flag staying false shows that the right is
  // checked before one is opened.
  keys.OnImport = [&](TAddCardPassWordByReadxlsForm&) { opened = true; };
  keys.btnImport->click();
  EXPECT_FALSE(opened);
  // value(0) gives an empty text if no box came up, so the test fails here instead of reading past
  // the end.
  EXPECT_TRUE(answers.Texts().value(0).startsWith(Q("对不起，您没有")))
      << answers.Texts().value(0).toStdString();
}
TEST_F(CardPassWordImport, RowsAreCheckedAndBoundAndTheRefusedStayForASecondTry) {
  RowsAreCheckedAndBoundAndTheRefusedStayForASecondTry();
}
TEST_F(CardPassWordImportOnPostgres, RowsAreCheckedAndBoundAndTheRefusedStayForASecondTry) {
  RowsAreCheckedAndBoundAndTheRefusedStayForASecondTry();
}

void CardPassWordImport::WithoutTheSaltSettingNothingIsSent() {
  // This overwrites the salt written by SetUp with an empty one.
  SetSalt(QString());
  std::vector<CardPassWords::TKeyRow> rows{{Q("K100"), Q("1"), Q("001"), Q("T1"), QString()}};
  TAddCardPassWordByReadxlsForm form;
  // The row is set directly, without a workbook, and is complete; the missing salt is then the one
  // reason to refuse it.
  form.Rows = rows;
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.Import();
  EXPECT_EQ(answers.Texts(),
            QStringList{Q("卡密钥的加密设置(System.ini [CardPassWord] Salt)为空,不能导入!")});
  // The row stays in the window, so the import can be repeated once a salt is set.
  EXPECT_EQ(form.Rows.size(), 1u);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CARDPASSWORD")), Q("0"));
}
TEST_F(CardPassWordImport, WithoutTheSaltSettingNothingIsSent) { WithoutTheSaltSettingNothingIsSent(); }
TEST_F(CardPassWordImportOnPostgres, WithoutTheSaltSettingNothingIsSent) {
  WithoutTheSaltSettingNothingIsSent();
}

}  // namespace

#include "tests/support/test_demo_shop.h"

namespace {

// The dialect is a parameter, so each of the two tests below builds its own server and demo shop
// on one database.
void StockCardsOfEachKindAndKeysUnderTheDemoSalt(TSqlDialect::Kind aKind) {
  TProxyFixture fixture(nullptr, 4, {}, aKind);
  ASSERT_TRUE(InitTestDemoShop(fixture.Server(), {Q("admin-pw"), Q("cashier-pw")}).created);
  TClientDataSet stock, keys, issued;
  TCardMangerRuleClient rule;
  stock.SetData(rule.GetByShop(Q("001")));
  QStringList kinds;
  // Cards in another state are passed over, so each kind must be found among the cards ready for
  // use.
  for (stock.First(); !stock.Eof(); stock.Next())
    if (stock.FieldByName(Q("F_STATE"))->AsString() == Q("正常"))
      kinds << stock.FieldByName(Q("F_TYPE"))->AsString();
  kinds.removeDuplicates();
  // Duplicates go and the kinds are sorted, which frees the comparison from the order and number
  // of the rows.
  kinds.sort();
  EXPECT_EQ(kinds, (QStringList{Q("IC卡"), Q("ID卡"), Q("M1卡")}));
  keys.SetData(rule.GetPassWordByShop(Q("001")));
  issued.SetData(rule.GetVByShop(Q("001")));
  EXPECT_EQ(keys.RecordCount(), 5);
  // Fewer than the five keys, as this set holds the issued cards.
  EXPECT_EQ(issued.RecordCount(), 3);
  // The field is read where the set stands after loading, without a Locate, and must match a
  // digest worked out anew from the demo key and salt.
  EXPECT_EQ(keys.FieldByName(Q("F_PASSWORD"))->AsString(), CardPassWords::Digest(Q("123456"), Q("qjv")));
}
TEST(DemoShopCardStock, StockCardsOfEachKindAndKeysUnderTheDemoSalt) {
  StockCardsOfEachKindAndKeysUnderTheDemoSalt(TSqlDialect::Kind::SQLite);
}
TEST(DemoShopCardStockOnPostgres, StockCardsOfEachKindAndKeysUnderTheDemoSalt) {
  StockCardsOfEachKindAndKeysUnderTheDemoSalt(TSqlDialect::Kind::PostgreSQL);
}

}  // namespace
