// The follow-up visits: two new visits saved in a row, the refusal without a
// card number, the list by member, by period and by next contact, the
// delete with its question, the export, and the list window (screenshot).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <QMenu>

#include "foundation/check_combo_box.h"
#include "foundation/grid_menu_pool.h"
#include "members/forms/client_visit_forms.h"
#include "platform/field.h"
#include "proxies/members/shop_rule_client.h"
#include "tests/members/members_fixture.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

class MemberVisits : public MembersOf001Test {};

TEST_F(MemberVisits, EditorListDeleteAndExport) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  AddMember(Q("MT001"), Q("张三"));
  TClientVisitEdiTForm editor;
  editor.show();
  EXPECT_TRUE(EnterMovesOnFrom(editor.edtContent));
  EXPECT_TRUE(EscapeGoesBackTo(editor.edtClientID));
  editor.hide();
  {
    TDialogAnswerer answers;
    answers.Answer(ID::OK);
    EXPECT_FALSE(editor.SaveClientVisit());
    EXPECT_EQ(answers.Texts(), QStringList{Q("卡号不能为空！")});
  }
  for (const char* content : {"第一次回访", "第二次回访"}) {
    editor.SetClientID(Q("MT001"));
    editor.edtContent->setText(Q(content));
    editor.dtpNextDate->setDate(QDate::currentDate());
    ASSERT_TRUE(editor.SaveClientVisit());
    EXPECT_TRUE(editor.edtClientID->text().isEmpty());
  }
  EXPECT_EQ(One(Q("SELECT COUNT(DISTINCT F_AUTOID) FROM T_CLIENTVISIT WHERE F_CLIENTID = 'MT001'")), Q("2"));
  EXPECT_EQ(One(Q("SELECT F_USERNAME FROM T_CLIENTVISIT WHERE F_CONTENT = '第一次回访'")), Q("管理员"));

  TClientVisitBrowseForm list;
  list.resize(1000, 500);
  list.show();
  list.SetFindValue(Q("MT001"));
  EXPECT_EQ(list.Visits().RecordCount(), 2);
  EXPECT_EQ(list.Visits().FieldByName(Q("F_CLIENTNAME"))->AsString(), Q("张三"));
  EXPECT_FALSE(SaveScreenshot(&list, Q("client_visit_browse")).isEmpty());
  list.SetFindValue(QString());
  EXPECT_EQ(list.Visits().RecordCount(), 2);
  list.cbConnectDate->setChecked(true);
  EXPECT_EQ(list.Visits().RecordCount(), 2);

  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(list.GridMenu()->ExportXlsx(dir.filePath(Q("visits.xlsx")), &error)) << error.toStdString();
  EXPECT_GT(QFile(dir.filePath(Q("visits.xlsx"))).size(), 0);

  // The clicked visit is the one deleted; the first row stays.
  TClientDataSet& visits = list.Visits();
  visits.First();
  const QString kept = visits.FieldByName(Q("F_CONTENT"))->AsString();
  const QModelIndex second = list.grdVisit->model()->index(1, 0);
  QTest::mouseClick(list.grdVisit->viewport(), Qt::LeftButton, {}, list.grdVisit->visualRect(second).center());
  TDialogAnswerer answers;
  answers.Answer(ID::NO).Answer(ID::YES);
  list.DeleteClientVisit();
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTVISIT")), Q("2"));
  list.DeleteClientVisit();
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTVISIT")), Q("1"));
  EXPECT_EQ(list.Visits().RecordCount(), 1);
  EXPECT_EQ(One(Q("SELECT F_CONTENT FROM T_CLIENTVISIT")), kept);
}

// The period and the reminder list take the shops ticked in the shop box,
// not every shop of the list; a double click edits the visit and the list
// comes back on it; the pop-up exports the list.
TEST_F(MemberVisits, ShopBoxDoubleClickAndPopUp) {
  const bool had001 = One(Q("SELECT COUNT(*) FROM T_SHOP WHERE F_ID = '001'")) == Q("1");
  Sql(Q("DELETE FROM T_SHOP WHERE F_ID = 'X1'; INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('X1', '甲店')"));
  if (!had001) Sql(Q("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店')"));
  FModule.cdsShop()->SetData(TShopRuleClient().GetAll(true));
  DefaultShopList = Q("'001','X1'");
  AddMember(Q("MT001"), Q("张三"));
  const QString today = QDate::currentDate().toString(Q("yyyy-MM-dd")) + Q(" 10:00:00.000");
  for (const auto& [id, shop] : {std::pair{1, "001"}, std::pair{2, "001"}, std::pair{3, "X1"}})
    Sql(Q("INSERT INTO T_CLIENTVISIT (F_AUTOID, F_DATE, F_CLIENTID, F_CONTENT, F_NEXTCONTECTDATE, F_SHOPID) "
          "VALUES (%1, '%2', 'MT001', '回访%1', '%2', '%3')")
            .arg(id)
            .arg(today, Q(shop)));

  TClientVisitBrowseForm list;
  list.show();
  EXPECT_TRUE(FitProblems(&list, false).isEmpty()) << FitProblems(&list, false).join(u'\n').toStdString();
  ASSERT_TRUE(list.cxccbShop->isEnabled());
  ASSERT_EQ(list.cxccbShop->ItemCount(), 2);
  list.SetFindValue(QString());
  EXPECT_EQ(list.Visits().RecordCount(), 2);  // the current shop's only
  list.cbConnectDate->setChecked(true);
  EXPECT_EQ(list.Visits().RecordCount(), 2);
  for (int i = 0; i < list.cxccbShop->ItemCount(); ++i) list.cxccbShop->SetChecked(i, true);
  list.bbtnRefresh->click();
  EXPECT_EQ(list.Visits().RecordCount(), 3);
  list.cbConnectDate->setChecked(false);
  EXPECT_EQ(list.Visits().RecordCount(), 3);
  EXPECT_FALSE(SaveScreenshot(&list, Q("client_visit_browse_shops")).isEmpty());

  // A double click on the second row opens that visit; the list is back on it.
  const QModelIndex second = list.grdVisit->model()->index(1, 0);
  TClientDataSet& visits = list.Visits();
  visits.First();
  visits.Next();
  const int clicked = visits.FieldByName(Q("F_AUTOID"))->AsInteger();
  visits.First();
  QString shownContent;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TClientVisitEdiTForm*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    shownContent = editor->edtContent->text();
    editor->edtContent->setText(Q("改过的回访"));
    EXPECT_TRUE(editor->SaveClientVisit());
    editor->reject();
  });
  QTest::mouseClick(list.grdVisit->viewport(), Qt::LeftButton, {}, list.grdVisit->visualRect(second).center());
  QTest::mouseDClick(list.grdVisit->viewport(), Qt::LeftButton, {}, list.grdVisit->visualRect(second).center());
  EXPECT_EQ(shownContent, Q("回访%1").arg(clicked));
  EXPECT_EQ(One(Q("SELECT F_CONTENT FROM T_CLIENTVISIT WHERE F_AUTOID = %1").arg(clicked)), Q("改过的回访"));
  EXPECT_EQ(visits.FieldByName(Q("F_AUTOID"))->AsInteger(), clicked);

  QStringList commands;
  for (QAction* a : list.GridMenu()->GridMenu()->actions()) commands << a->text();
  EXPECT_TRUE(commands.contains(Q("导出Excel"))) << commands.join(u' ').toStdString();

  // Closing unticks the reminder box.
  list.cbConnectDate->setChecked(true);
  list.close();
  EXPECT_FALSE(list.cbConnectDate->isChecked());
  Sql(Q("DELETE FROM T_SHOP WHERE F_ID = 'X1'"));
  if (!had001) Sql(Q("DELETE FROM T_SHOP WHERE F_ID = '001'"));
}

// The one list window, shown again from another member, starts on the
// coming week and that member's visits.
TEST_F(MemberVisits, ShowingAgainStartsOnTheComingWeek) {
  AddMember(Q("MT001"), Q("张三"));
  TClientVisitBrowseForm* list = ShowClientVisitBrowseForm(nullptr, Q("MT001"));
  ASSERT_NE(list, nullptr);
  list->dtehStartDate->setDate(QDate(2020, 1, 1));
  list->dtehEndDate->setDate(QDate(2020, 1, 2));
  EXPECT_EQ(ShowClientVisitBrowseForm(nullptr, Q("MT001")), list);
  EXPECT_EQ(list->dtehStartDate->date(), QDate::currentDate());
  EXPECT_EQ(list->dtehEndDate->date(), QDate::currentDate().addDays(7));
  delete list;
  EXPECT_EQ(ClientVisitBrowseForm, nullptr);
}

}  // namespace
