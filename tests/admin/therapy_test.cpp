// The acupoints and the therapy plans against the in-process server: the
// shared point list left as the server has it, the typed keys, the picked
// comma lists and the saves that have nothing to send.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "admin/therapy_forms.h"
#include "foundation/field_selector_form.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "tests/admin/admin_fixture.h"
#include "tests/foundation/msg_form_capture.h"
#include "tests/support/typing.h"
#include "tests/support/window_keys.h"

namespace {

class TherapyTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    Sql(QStringLiteral("DELETE FROM T_POINT; DELETE FROM T_CASEHISTORY; "
                       "INSERT INTO T_POINT (F_ID, F_NAME) VALUES ('P1', '合谷'), ('P2', '足三里'), ('P3', '内关')"));
  }
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void PointsSavedByTypedKeyAndClosingDropsUnsavedRows();
  void PlansPickCommaListsAndSaveSilentlyWithoutChanges();
};
using TherapyOnPostgres = AdminOnPostgres<TherapyTest>;

void TherapyTest::PointsSavedByTypedKeyAndClosingDropsUnsavedRows() {
  TPointBrowseForm points;
  EXPECT_EQ(points.windowTitle(), QStringLiteral(u"穴位管理"));
  ASSERT_NE(points.bbtnChangeID, nullptr);
  TClientDataSet* shared = CdsDSSM->cdsPoint();
  EXPECT_EQ(shared->RecordCount(), 3);
  // Enter moves on from the grid too.
  points.show();
  EXPECT_TRUE(EnterMovesOnFrom(points.grid));
  points.hide();
  // Nothing changed: the common message, raised to the error handler.
  try {
    points.Editor().SaveData();
    ADD_FAILURE() << "saved without changes";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"您未进行任何数据修改!"));
  }
  // A new point: no number proposed, the key typed.
  points.bbtnAdd->click();
  EXPECT_TRUE(points.edtKey->text().isEmpty());
  EXPECT_FALSE(points.edtKey->isReadOnly());
  TypeText(points.edtKey, QStringLiteral("P9"));
  TypeText(points.findChild<QLineEdit*>(QStringLiteral("edtName")), QStringLiteral(u"百会"));
  points.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME FROM T_POINT WHERE F_ID = 'P9'")), QStringLiteral(u"百会"));
  EXPECT_TRUE(points.edtKey->isReadOnly());
  // A taken key comes back refused through the server's message.
  points.bbtnAdd->click();
  TypeText(points.edtKey, QStringLiteral("P1"));
  TypeText(points.findChild<QLineEdit*>(QStringLiteral("edtName")), QStringLiteral(u"重复"));
  FAnswerer.Answer(ID::OK);
  points.bbtnSave->click();
  EXPECT_TRUE(FAnswerer.Last().text.startsWith(QStringLiteral(u"有错误产生，请检查！")));
  EXPECT_GT(shared->ChangeCount(), 0);
  // Closing reads the shared list again: the unsaved point leaves no trace.
  points.reject();
  EXPECT_EQ(shared->ChangeCount(), 0);
  EXPECT_FALSE(shared->Locate(QStringLiteral("F_NAME"), Variant(QStringLiteral(u"重复"))));
  EXPECT_EQ(shared->RecordCount(), 4);
}
TEST_F(TherapyTest, PointsSavedByTypedKeyAndClosingDropsUnsavedRows) { PointsSavedByTypedKeyAndClosingDropsUnsavedRows(); }
TEST_F(TherapyOnPostgres, PointsSavedByTypedKeyAndClosingDropsUnsavedRows) { PointsSavedByTypedKeyAndClosingDropsUnsavedRows(); }

void TherapyTest::PlansPickCommaListsAndSaveSilentlyWithoutChanges() {
  TCaseHistoryfrom plans;
  EXPECT_EQ(plans.windowTitle(), QStringLiteral(u"理疗方案"));
  CdsDSSM->cdsPoint()->SetData(TBaseInfoRuleClient().GetAll(10, true, false));
  // Nothing to pick on an empty list that is not being edited.
  plans.Pick(QStringLiteral("F_MASTERPOINT"));
  plans.bbtnAdd->click();
  TypeText(plans.edtKey, QStringLiteral("C1"));
  TypeText(plans.findChild<QLineEdit*>(QStringLiteral("edtName")), QStringLiteral(u"颈肩调理"));
  // Enter moves to the next control, inside the grid too.
  plans.show();
  EXPECT_TRUE(EnterMovesOnFrom(plans.edtMasterPoint));
  EXPECT_TRUE(EnterMovesOnFrom(plans.grid));
  plans.hide();
  const auto pick = [&](const std::function<void(TFieldSelectorForm*)>& aAct) {
    EXPECT_TRUE(RunWhileShown<TFieldSelectorForm>([&] { plans.Pick(QStringLiteral("F_MASTERPOINT")); }, aAct));
  };
  TClientDataSet* plan = plans.Editor().DataSet();
  // Two points chosen give "A,B".
  pick([](TFieldSelectorForm* f) {
    f->cdsSource()->First();
    f->ToDest();
    f->ToDest();
    f->btnEnter->click();
  });
  EXPECT_EQ(plan->FieldByName(QStringLiteral("F_MASTERPOINT"))->AsString(), QStringLiteral(u"合谷,足三里"));
  // Reopened: both preselected; cancelling keeps the value.
  pick([](TFieldSelectorForm* f) {
    EXPECT_EQ(f->cdsDest()->RecordCount(), 2);
    f->btnCancel->click();
  });
  EXPECT_EQ(plans.edtMasterPoint->text(), QStringLiteral(u"合谷,足三里"));
  plans.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_MASTERPOINT FROM T_CASEHISTORY WHERE F_ID = 'C1'")), QStringLiteral(u"合谷,足三里"));
  // Confirming with nothing chosen clears the field to null.
  pick([](TFieldSelectorForm* f) {
    f->ToSourceByAll();
    f->btnEnter->click();
  });
  EXPECT_TRUE(plan->FieldByName(QStringLiteral("F_MASTERPOINT"))->IsNull());
  plans.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT COALESCE(F_MASTERPOINT, 'null') FROM T_CASEHISTORY WHERE F_ID = 'C1'")),
            QStringLiteral("null"));
  // Without changes the plans' save says nothing.
  const size_t shown = FAnswerer.Calls().size();
  plans.bbtnSave->click();
  EXPECT_EQ(FAnswerer.Calls().size(), shown);
  EXPECT_TRUE(plans.bbtnSave->isEnabled());
}
TEST_F(TherapyTest, PlansPickCommaListsAndSaveSilentlyWithoutChanges) { PlansPickCommaListsAndSaveSilentlyWithoutChanges(); }
TEST_F(TherapyOnPostgres, PlansPickCommaListsAndSaveSilentlyWithoutChanges) { PlansPickCommaListsAndSaveSilentlyWithoutChanges(); }

}  // namespace
