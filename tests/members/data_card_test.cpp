// Data cards: the birthday window by month and day, the editor's member
// lookup, required values and saves, the list's birthday filter over a
// search-frame condition, its SMS and clipboard numbers, the delete, the
// reminder count and the daily greeting's numbers, and the openers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/daily_sms_sources.h"
#include "members/data_card.h"
#include "members/forms/data_card_forms.h"
#include "members/forms/members_module.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "proxies/staff/dye_burn_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/app_server_fixture.h"

namespace {

class DataCards : public MembersOf001Test {
 protected:
  void SetUp() override {
    MembersOf001Test::SetUp();
    Sql(Q("DELETE FROM T_DYEBURN;"));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_DYEBURN;"));
    MembersOf001Test::TearDown();
  }
  // A card of aDate in aShop; aBorn empty for none.
  static void AddCard(int aID, const QDate& aDate, const QString& aName, const QString& aBorn, const QString& aMobile,
                      const char* aShop = "001") {
    Sql(Q("INSERT INTO T_DYEBURN (F_AUTOID, F_DATE, F_NAME, F_BORNDATE, F_MOVETEL, F_MONEY, F_USERNAME, F_SHOPID) "
          "VALUES (%1, '%2', '%3', %4, %5, 0, '管理员', '%6')")
            .arg(aID)
            .arg(aDate.toString(Q("yyyy-MM-dd")), aName, aBorn.isEmpty() ? Q("NULL") : Q("'%1'").arg(aBorn),
                 aMobile.isEmpty() ? Q("NULL") : Q("'%1'").arg(aMobile), Q(aShop)));
  }
  template <class W, class F>
  static void OnModal(F aStep) {
    QTimer::singleShot(0, [aStep] {
      if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) aStep(w);
    });
  }
};

TEST(DataCardBirthday, WindowByMonthAndDay) {
  struct TCase {
    const char *born, *from, *to;
    bool in;
  } cases[] = {
      {"1980-03-07", "2024-03-01", "2024-03-07", true},   // the end is inside
      {"1980-03-01", "2024-03-01", "2024-03-07", true},   // so is the start
      {"1980-03-08", "2024-03-01", "2024-03-07", false},  // the day after
      {"1975-02-29", "2024-02-28", "2024-03-01", false},  // no such day: no birth date
      {"1976-02-29", "2024-02-28", "2024-03-01", true},   // the year plays no part
      {"1990-01-02", "2024-12-28", "2025-01-03", true},   // a week over the new year wraps
      {"1990-12-27", "2024-12-28", "2025-01-03", false},
      {"", "2024-03-01", "2024-03-07", false},            // no birth date never passes
  };
  for (const TCase& c : cases)
    EXPECT_EQ(DataCard::BirthdayInWindow(QDate::fromString(Q(c.born), Q("yyyy-MM-dd")), QDate::fromString(Q(c.from), Q("yyyy-MM-dd")),
                                         QDate::fromString(Q(c.to), Q("yyyy-MM-dd"))),
              c.in)
        << c.born << " " << c.from << ".." << c.to;
}

TEST_F(DataCards, EditorLooksUpTheMemberRequiresItsValuesAndSaves) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  AddMember(Q("MT001"), Q("李四"));
  Sql(Q("UPDATE T_CLIENT SET F_TELEPHONE = '0571-1234' WHERE F_ID = 'MT001'"));
  TDyeBurnEdiTForm editor;
  EXPECT_EQ(editor.windowTitle(), Q("资料卡"));
  EXPECT_TRUE(editor.Editor().IsNew());
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    editor.edtClientID->setText(Q("MT999"));
    EXPECT_FALSE(editor.LookUpMember());
    EXPECT_EQ(answers.Texts(), QStringList{Q("您输入的会员不存在,请检查!")});
  }
  editor.edtClientID->setText(Q("MT001"));
  ASSERT_TRUE(editor.LookUpMember());
  EXPECT_EQ(editor.edtName->text(), Q("李四"));
  EXPECT_EQ(editor.edtTelephone->text(), Q("0571-1234"));
  EXPECT_EQ(editor.edtMoveTel->text(), Q("1390000MT001"));

  // Without a name the data layer refuses and no number is taken.
  editor.edtName->clear();
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(editor.SaveCard());
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].contains(Q("must have a value")));
    EXPECT_TRUE(editor.bbtnSave->isEnabled());
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DYEBURN")), Q("0"));
  // A bad amount is refused before anything changes.
  editor.edtName->setText(Q("李四"));
  editor.edtMoney->setText(Q("12x"));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(editor.SaveCard());
    EXPECT_EQ(answers.Texts(), QStringList{Q("您输入的金额不合法,请检查!")});
  }
  editor.edtMoney->setText(Q("168.50"));
  editor.edtDyeBurn->setText(Q("烫发 锡纸烫"));
  editor.chkBornDate->setChecked(true);
  editor.dtpBornDate->setDate(QDate(1988, 5, 20));
  SaveScreenshot(&editor, Q("dye_burn_edit"));
  ASSERT_TRUE(editor.SaveCard());
  EXPECT_EQ(editor.pnlHint->text(), Q("恭喜,保存成功"));
  EXPECT_EQ(One(Q("SELECT F_NAME || '|' || F_CLIENTID || '|' || F_DYEBURN || '|' || F_USERNAME || '|' || F_SHOPID "
                  "FROM T_DYEBURN")),
            Q("李四|MT001|烫发 锡纸烫|管理员|001"));
  EXPECT_EQ(One(Q("SELECT CAST(F_MONEY * 100 AS INTEGER) FROM T_DYEBURN")), Q("16850"));
  // At once ready for the next new card.
  EXPECT_TRUE(editor.Editor().IsNew());
  EXPECT_TRUE(editor.edtName->text().isEmpty());
  EXPECT_FALSE(editor.chkBornDate->isChecked());

  // An edited card shows its saved values after the save.
  const int key = One(Q("SELECT F_AUTOID FROM T_DYEBURN")).toInt();
  EXPECT_GT(key, 0);
  TDyeBurnEdiTForm edit;
  edit.SetAutoID(key);
  EXPECT_EQ(edit.edtName->text(), Q("李四"));
  EXPECT_EQ(edit.dtpBornDate->date(), QDate(1988, 5, 20));
  edit.edtType->setText(Q("VIP"));
  ASSERT_TRUE(edit.SaveCard());
  EXPECT_EQ(edit.AutoID(), key);
  EXPECT_EQ(edit.edtType->text(), Q("VIP"));
  EXPECT_FALSE(edit.Editor().IsNew());
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_DYEBURN WHERE F_AUTOID = %1").arg(key)), Q("VIP"));
}

TEST_F(DataCards, ListFiltersBirthdaysSendsAndCopiesNumbersAndDeletes) {
  const QDate today = QDate::currentDate();
  const auto born = [&](int aDaysAhead) { return today.addDays(aDaysAhead).addYears(-30).toString(Q("yyyy-MM-dd")); };
  AddCard(1, today.addDays(-3), Q("王一"), born(2), Q("13900000001"));
  AddCard(2, today.addDays(-2), Q("王二"), born(20), Q("13900000002"));
  AddCard(3, today.addDays(-1), Q("王三"), QString(), QString());
  AddCard(4, today.addDays(-40), Q("旧卡"), born(1), Q("13900000004"));  // before the range
  AddCard(5, today, Q("他店"), born(1), Q("13900000005"), "002");           // another shop
  TDyeBurnBrowseForm list;
  EXPECT_EQ(list.windowTitle(), Q("资料卡查询"));
  EXPECT_EQ(list.Cards().RecordCount(), 3);
  EXPECT_EQ(list.lblCount->text(), Q("数量:3"));

  // A search-frame condition, then the birthday box: the loaded range again,
  // filtered by birthday only.
  list.Cards().SetFilter(Q("F_NAME = '王二'"));
  list.Cards().SetFiltered(true);
  ASSERT_EQ(list.Cards().RecordCount(), 1);
  const int nameWidth = list.grdDyeBurn->columnWidth(3);
  list.cbOnlyBirthday->click();
  ASSERT_EQ(list.Cards().RecordCount(), 1);
  EXPECT_EQ(list.Cards().FieldByName(Q("F_NAME"))->AsString(), Q("王一"));
  EXPECT_EQ(list.lblCount->text(), Q("数量:1"));
  // The columns keep the width of their texts (they fell back to 100).
  EXPECT_EQ(list.grdDyeBurn->columnWidth(3), nameWidth);
  list.cbOnlyBirthday->click();
  EXPECT_EQ(list.Cards().RecordCount(), 3);
  EXPECT_TRUE(list.grdDyeBurn->isColumnHidden(0));  // 序号 and 店号 stay hidden
  EXPECT_TRUE(list.grdDyeBurn->isColumnHidden(13));
  SaveScreenshot(&list, Q("dye_burn_browse"));

  // "短信(&M)": every row's mobile joined by ";" for the SMS program.
  QFile::remove(WexoAppFile(Q("sms.txt")));
  list.bbtnSMS->click();
  QFile sms(WexoAppFile(Q("sms.txt")));
  ASSERT_TRUE(sms.open(QIODevice::ReadOnly));
  const QString handed = Gbk::decode(sms.readAll());
  EXPECT_TRUE(handed.contains(Q("13900000001")) && handed.contains(Q("13900000002"))) << handed.toStdString();
  EXPECT_FALSE(handed.contains(Q("发送内容")));
  // "复制手机" leaves out the card without one.
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    list.CopyMobiles();
    EXPECT_EQ(answers.Texts(), QStringList{Q("手机号码复制成功,请打开 Excel 或 记事本 进行[粘贴]")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Q("13900000001\n13900000002"));
  }

  // An unticked start reaches the old card; a delete asks, No keeps it.
  list.chkStartDate->setChecked(false);
  list.bbtnSearch->click();
  EXPECT_EQ(list.Cards().RecordCount(), 4);
  ASSERT_TRUE(list.Cards().Locate(Q("F_AUTOID"), Variant(int32_t(4))));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::NO);
    list.DeleteCard();
    EXPECT_EQ(answers.Texts(), QStringList{Q("您真的要删除吗？")});
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DYEBURN WHERE F_AUTOID = 4")), Q("1"));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::YES);
    list.DeleteCard();
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DYEBURN WHERE F_AUTOID = 4")), Q("0"));
  EXPECT_EQ(list.Cards().RecordCount(), 3);
  QString message;
  EXPECT_FALSE(TDyeBurnRuleClient().DeleteByAutoID(4, message));
  EXPECT_EQ(message, Q("资料卡[4]不存在!"));

  // Without right 77 "修改(&E)" refuses.
  UserPopedom[76] = u'0';
  TDyeBurnBrowseForm limited;
  EXPECT_FALSE(limited.bbtnEdit->isEnabled());
  EXPECT_FALSE(limited.bbtnDelete->isEnabled());
  EXPECT_TRUE(limited.bbtnAdd->isEnabled());
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  limited.EditCard();
  EXPECT_EQ(answers.Texts(), QStringList{Q("对不起，您没有该权限！")});
}

TEST_F(DataCards, ReminderCountGreetingNumbersAndOpeners) {
  const QDate today = QDate::currentDate();
  const auto born = [&](int aDaysAhead) { return today.addDays(aDaysAhead).addYears(-25).toString(Q("yyyy-MM-dd")); };
  AddCard(1, today.addDays(-3), Q("赵一"), born(0), Q("13700000001"));
  AddCard(2, today.addDays(-3), Q("赵二"), born(7), Q("13700000002"));
  AddCard(3, today.addDays(-3), Q("赵三"), born(8), Q("13700000003"));
  AddCard(4, today.addDays(-3), Q("赵四"), born(3), QString());
  AddCard(5, today.addDays(-60), Q("赵五"), born(1), Q("13700000005"));
  const QString day = Q("yyyy-MM-dd");
  TClientDataSet due;
  due.SetData(TDyeBurnRuleClient().GetAworkByBetweenDate(today.addDays(-30).toString(day), today.addDays(1).toString(day), Q("'001'")));
  EXPECT_EQ(due.RecordCount(), 3);  // today, in a week, and the one without a mobile

  TModuleRegistry registry;
  RegisterMembersModule(registry);
  const TMemberSmsSources* sms = registry.Find<TMemberSmsSources>();
  ASSERT_TRUE(sms && sms->BirthdayNumbers);
  const QStringList numbers = sms->BirthdayNumbers(TDateTime::fromQDate(today), TDateTime::fromQDate(today));
  for (const char* n : {"13700000001", "13700000002"}) EXPECT_TRUE(numbers.contains(Q(n))) << n;
  for (const char* n : {"13700000003", "13700000005", ""}) EXPECT_FALSE(numbers.contains(Q(n))) << n;

  // Openers: the rights 75 and 78, the label the list's 78; the label ticks the box.
  const auto opened = [&](const char* aCommand) {
    bool ticked = false;
    const QString caption = OpenedCaption(registry, aCommand, [&](QWidget* w) {
      if (auto* list = qobject_cast<TDyeBurnBrowseForm*>(w)) ticked = list->cbOnlyBirthday->isChecked();
    });
    return caption + (ticked ? Q("+") : QString());
  };
  EXPECT_EQ(opened("mmiDyeBurnAdd"), Q("资料卡"));
  EXPECT_EQ(opened("mmiDyeBurnBrowse"), Q("资料卡查询"));
  EXPECT_EQ(opened("lblDyeBurn"), Q("资料卡查询+"));
  // Without the list's right neither way opens it.
  UserPopedom[77] = u'0';
  TDialogAnswerer answers;
  answers.Answer(ID::OK).Answer(ID::OK);
  EXPECT_TRUE(opened("mmiDyeBurnBrowse").isEmpty());
  EXPECT_TRUE(opened("lblDyeBurn").isEmpty());
  EXPECT_EQ(answers.Texts().size(), 2u);
}

}  // namespace
