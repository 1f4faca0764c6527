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

#include "foundation/grid_menu_pool.h"
#include "members/forms/client_visit_forms.h"
#include "platform/field.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_keys.h"

namespace {

class MemberVisits : public MembersOf001Test {};

TEST_F(MemberVisits, EditorListDeleteAndExport) {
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

}  // namespace
