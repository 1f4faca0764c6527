// The checkout types editor on the in-process server: the order, the
// duplicate names refused (on the workstation against the types as loaded,
// on the server among all), the "W2" type kept, and the saves.
// Every road runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include "appserver/database.h"
#include "online/forms/checkout_type_form.h"
#include "online/forms/get_client_id_browse_form.h"
#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"

namespace checkout_type_test {

// Drives two forms through their widgets and compares what the window shows with what the database
// holds. For each test a new fixture starts a server and SetUp resets the checkout types to three
// rows; only then is a form built, as it loads its rows on construction. The scenarios are methods
// of the base fixture, so both suites run the same bodies and differ only in FKind.
QString Q(const char* aText) { return QString::fromUtf8(aText); }

struct CheckoutTypeTest : ::testing::Test {
  // Fixture reads this while the test object is being constructed, so a change made in SetUp or in
  // a test body would come too late.
  inline static TSqlDialect::Kind FKind = TSqlDialect::Kind::SQLite;  // the twin's database
  TProxyFixture Fixture{{}, 4, {}, FKind};
  TDatabase& Db = Fixture.Server().Database();
  TDialogAnswerer Boxes;

  void SetUp() override {
    Db.Exec(Q("DELETE FROM T_CHECKOUTTYPE"));
    // Row 02 goes in ahead of 01, so a list in insertion order would open with 银行卡 and fail the
    // check for 现金.
    Db.Exec(Q("INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_OrderID, F_IsStop, F_IsCheckout, F_IsSupplent, "
              "F_IsNeedAuthorize) VALUES ('02', '银行卡', '001', 0, 1, 1, 0), ('01', '现金', '000', 0, 1, 1, 0), "
              "('03', '微信W2', '002', 0, 1, 0, 1)"));
  }
  QString Names() {
    QSqlQuery q = Db.Prepare(Q("SELECT F_NAME FROM T_CHECKOUTTYPE ORDER BY F_ID"));
    TDatabase::Exec(q);
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    return names.join(u',');
  }
  // aRow is the grid position counted from 0, not an F_ID: 1 selects type 02.
  void Select(TCheckoutTypeEditForm& aForm, int aRow) {
    aForm.cxgrdCheckoutType->setCurrentIndex(aForm.cxgrdCheckoutType->model()->index(aRow, 0));
  }
  // The answer is set before the save because the box opens inside btnSaveClick. This suits saves
  // that end in a box; a save that ends in the banner calls btnSaveClick directly.
  QString Saved(TCheckoutTypeEditForm& aForm) {
    Boxes.Answer(1);
    aForm.btnSaveClick();
    return Boxes.Last().text;
  }
 public:
  // Walked on SQLite and on PostgreSQL.
  void NewAndRenamedTypesAreCheckedAgainstTheTypesAsLoaded();
  void TwoNewTypesOfOneNamePassTheWindowButNotTheServer();
  void TheMemberCodeBrowserListsThePeriodsRecordsOfTheShops();
};
// GoogleTest calls SetUpTestSuite before it constructs the suite's first test, so Fixture already
// sees PostgreSQL. The teardown puts SQLite back for suites that run later.
struct CheckoutTypeOnPostgres : CheckoutTypeTest {
  static void SetUpTestSuite() { FKind = TSqlDialect::Kind::PostgreSQL; }
  static void TearDownTestSuite() { FKind = TSqlDialect::Kind::SQLite; }
};

void CheckoutTypeTest::NewAndRenamedTypesAreCheckedAgainstTheTypesAsLoaded() {
  TCheckoutTypeEditForm form;
  EXPECT_EQ(form.windowTitle(), Q("结帐类型"));
  ASSERT_EQ(form.cdsCheckoutType->RecordCount(), 3);
  EXPECT_EQ(form.edtName->text(), Q("现金"));  // "000" first
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, Q("checkout_type_form")).isEmpty());

  // Nothing changed.
  EXPECT_EQ(Saved(form), Q("没有需要保存的内容!"));

  // A new type named like a loaded one disappears.
  form.btnAdd->click();
  EXPECT_TRUE(form.chkIsCheckOut->isChecked());
  EXPECT_TRUE(form.chkIsSupplent->isChecked());
  form.edtID->setText(Q("04"));
  form.edtName->setText(Q("现金"));
  EXPECT_EQ(Saved(form), Q("重复的结账方式[现金]"));
  EXPECT_EQ(form.cdsCheckoutType->RecordCount(), 3);

  // Renamed to another type's name: refused; to its own: accepted.
  Select(form, 1);
  ASSERT_EQ(form.edtID->text(), Q("02"));
  form.edtName->setText(Q("现金"));
  EXPECT_EQ(Saved(form), Q("重复的结账方式[现金]"));
  // A refused rename keeps the row but restores its loaded name, so the next save carries the new
  // order under the type's own name.
  EXPECT_EQ(form.edtName->text(), Q("银行卡"));
  form.edtOrderID->setText(Q("005"));
  form.btnSaveClick();  // the banner, no box
  EXPECT_EQ(Db.Scalar(Q("SELECT F_OrderID FROM T_CHECKOUTTYPE WHERE F_ID = '02'")).toString(), Q("005"));

  // The "W2" type stays; another goes with the next save.
  Select(form, 2);
  // Type 02 now has order 005, above the 002 of W2, yet W2 is still at row 2. The row numbers used
  // below rely on the grid not being re-sorted by a save.
  ASSERT_EQ(form.edtName->text(), Q("微信W2"));
  form.btnDelete->click();
  EXPECT_EQ(form.cdsCheckoutType->RecordCount(), 3);
  Select(form, 1);
  form.btnDelete->click();
  EXPECT_EQ(form.cdsCheckoutType->RecordCount(), 2);
  form.btnSaveClick();
  EXPECT_EQ(Names(), Q("现金,微信W2"));
}

TEST_F(CheckoutTypeTest, NewAndRenamedTypesAreCheckedAgainstTheTypesAsLoaded) { NewAndRenamedTypesAreCheckedAgainstTheTypesAsLoaded(); }
TEST_F(CheckoutTypeOnPostgres, NewAndRenamedTypesAreCheckedAgainstTheTypesAsLoaded) { NewAndRenamedTypesAreCheckedAgainstTheTypesAsLoaded(); }

void CheckoutTypeTest::TwoNewTypesOfOneNamePassTheWindowButNotTheServer() {
  TCheckoutTypeEditForm form;
  for (const char* id : {"05", "06"}) {
    form.btnAdd->click();  // the second posts the first
    form.edtID->setText(Q(id));
    form.edtName->setText(Q("美团"));
  }
  // The window compares new names with the three loaded ones, and 美团 is not among them, so the
  // save reaches the server. The prefix 保存失败 marks the server's answer; the window's refusal of 现金
  // has none.
  EXPECT_EQ(Saved(form), Q("保存失败:重复的结账方式[美团]"));
  EXPECT_EQ(Names(), Q("现金,银行卡,微信W2"));
  // Three loaded rows plus 05 and 06 make five; the refused save stored neither new row, so both
  // still count as changes.
  EXPECT_EQ(form.cdsCheckoutType->RecordCount(), 5);  // kept for a correction
  EXPECT_EQ(form.cdsCheckoutType->ChangeCount(), 2);

  // A blank name is the window's refusal.
  form.btnAdd->click();
  form.edtID->setText(Q("07"));
  form.edtName->setText(Q("  "));
  // Two spaces count as blank. 05 and 06 are still pending under one name, so this text also shows
  // that the blank check comes before the server's duplicate check.
  EXPECT_EQ(Saved(form), Q("名称不能为空!!!!!"));
}

TEST_F(CheckoutTypeTest, TwoNewTypesOfOneNamePassTheWindowButNotTheServer) { TwoNewTypesOfOneNamePassTheWindowButNotTheServer(); }
TEST_F(CheckoutTypeOnPostgres, TwoNewTypesOfOneNamePassTheWindowButNotTheServer) { TwoNewTypesOfOneNamePassTheWindowButNotTheServer(); }

void CheckoutTypeTest::TheMemberCodeBrowserListsThePeriodsRecordsOfTheShops() {
  const QString today = QDate::currentDate().toString(Q("yyyy-MM-dd"));
  const QString yesterday = QDate::currentDate().addDays(-1).toString(Q("yyyy-MM-dd"));
  Db.Exec(Q("INSERT INTO T_WEIXINGETCLIENTID (F_ID, F_SHOPID, F_OPENID, F_CLIENTID, F_SOURCE, F_NONCESTR, F_DATETIME, "
            "F_USER) VALUES ('A', '001', 'o1', 'K1', '扫码', 'n1', ?, 'admin'), ('B', '002', 'o2', 'K2', '扫码', 'n2', ?, "
            "'admin'), ('C', '001', 'o3', 'K3', '扫码', 'n3', ?, 'admin')"),
          {today + Q(" 10:00:00"), today + Q(" 11:00:00"), yesterday + Q(" 10:00:00")});
  const QString shops = DefaultShopList;
  // Set before the form is built, since construction already runs the first listing. Record B
  // belongs to shop 002 and C is from yesterday, so only A is listed.
  DefaultShopList = Q("'001'");
  TGetClientIdBrowseForm form;
  EXPECT_EQ(form.windowTitle(), Q("微信获取会"));
  EXPECT_EQ(form.dtpEnd->date(), QDate::currentDate().addDays(1));
  ASSERT_EQ(form.cdsGetClientIdBrowse->RecordCount(), 1);
  EXPECT_EQ(form.cdsGetClientIdBrowse->FieldByName(Q("F_NONCESTR"))->AsString(), Q("n1"));
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, Q("get_client_id_browse_form")).isEmpty());
  // Starting a day earlier adds C, giving two; clearing the shop list later adds B, giving three.
  // Each change is followed by a refresh to list again.
  form.dtpStart->setDate(QDate::currentDate().addDays(-1));
  form.btnRefresh->click();
  EXPECT_EQ(form.cdsGetClientIdBrowse->RecordCount(), 2);
  DefaultShopList = QString();  // every shop
  form.btnRefresh->click();
  EXPECT_EQ(form.cdsGetClientIdBrowse->RecordCount(), 3);
  DefaultShopList = shops;
}

TEST_F(CheckoutTypeTest, TheMemberCodeBrowserListsThePeriodsRecordsOfTheShops) { TheMemberCodeBrowserListsThePeriodsRecordsOfTheShops(); }
TEST_F(CheckoutTypeOnPostgres, TheMemberCodeBrowserListsThePeriodsRecordsOfTheShops) { TheMemberCodeBrowserListsThePeriodsRecordsOfTheShops(); }

}  // namespace checkout_type_test
