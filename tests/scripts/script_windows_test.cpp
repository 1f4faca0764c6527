#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "admin/cal_money_parameter_list_form.h"
#include "admin/cal_syc_option_form.h"
#include "admin/scripts/cal_cyc_money_rule.h"
#include "foundation/shared/common_routines.h"
#include "tests/support/table_fill.h"
#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "proxies/members/auto_id_rule_client.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"

namespace {

class ScriptWindowsTest : public TRoutineServerTest {
 protected:
  static void SetUpTestSuite() { StartServer(nullptr); }
  void SetUp() override {
    TRoutineServerTest::SetUp();
    FShop = CurrentShopID;
    FRights = UserPopedom;
    CurrentShopID = QStringLiteral("01");
    UserPopedom = QString(400, u'6');
    Sql(QStringLiteral("DELETE FROM T_CALMONEYFUNCTION; DELETE FROM T_CALMONEYPARAMETER;"
                       "INSERT INTO T_CALMONEYPARAMETER (F_AUTOID, F_FIELDDISPLAYNAME, F_FIELDVARNAME, F_VARTYPE,"
                       " F_LINKFIELDNAME, F_ISRESULT, F_ISVIEW, F_REMARK) VALUES"
                       " (900001, '业绩', 'yj', '数值', '|业绩', 0, 1, '小类业绩'),"
                       " (900002, '阶梯总提成', 'zjtc', '数值', '|阶梯提成', 1, 1, '写入阶梯总提成')"));
  }
  void TearDown() override {
    CurrentShopID = FShop;
    UserPopedom = FRights;
    TRoutineServerTest::TearDown();
  }
  static void Refuse(int aRight) { UserPopedom[aRight - 1] = u'5'; }
  // Walked on SQLite and on PostgreSQL.
  void TheScriptsAreCheckedBeforeTheyAreSaved();
  void ARefusedSaveKeepsTheEditsAndTheRetryStoresOneRow();
  void EachRightIsCheckedOnTheScriptRow();
  void TheParameterListNumbersNewRowsOnSave();
  void ADeleteWithoutItsRightUndoesEveryUnsavedChange();
  void TheSavedScriptPaysTheNextReport();

  QString FShop, FRights;
};

class ScriptWindowsTestOnPostgres : public ScriptWindowsTest {
 protected:
  static void SetUpTestSuite() { StartServer(nullptr, nullptr, TSqlDialect::Kind::PostgreSQL); }
};

const QString GoodLadder = QStringLiteral("var x: Currency; begin x := 1; end.");

void ScriptWindowsTest::TheScriptsAreCheckedBeforeTheyAreSaved() {
  TDialogAnswerer answerer;
  TCalSycOptionForm form;
  ASSERT_EQ(form.Data()->State(), dsInsert);  // no row yet: a new one for the shop
  form.mmoFunction->setPlainText(QStringLiteral("begin\n  y := 2;\nend."));
  answerer.Answer(ID::OK);
  form.btnTestFunction->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("发生错误:[Error] (2:3): Unknown identifier 'y'\r\n"));
  answerer.Answer(ID::OK);
  form.bbtnSave->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("发生错误:[Error] (2:3): Unknown identifier 'y'\r\n"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CALMONEYFUNCTION")), QStringLiteral("0"));

  // A failing SMS script is shown but does not stop a good ladder script.
  form.mmoFunction->setPlainText(GoodLadder);
  form.mmoMsgFunction->setPlainText(QStringLiteral("begin FResult := ; end."));
  form.chkIsLadderDeduct->setChecked(true);
  answerer.Answer(ID::OK);
  form.bbtnSave->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("发生错误:[Error] (1:18):")));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CALMONEYFUNCTION WHERE F_SHOPID = '01' AND F_TYPE = '自定义'"
                               " AND F_ISLADDERDEDUCT = 1 AND F_AUTOID > 0")),
            QStringLiteral("1"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_FUNCTION FROM T_CALMONEYFUNCTION")), GoodLadder);
  SaveScreenshot(FFixture->Server().Database(), &form, QStringLiteral("cal_syc_option_form"));

  // Reopened, the row is in editing; both scripts empty: nothing at all.
  TCalSycOptionForm again;
  EXPECT_EQ(again.Data()->State(), dsEdit);
  EXPECT_EQ(again.mmoFunction->toPlainText(), GoodLadder);
  again.mmoFunction->setPlainText(QString());
  again.mmoMsgFunction->setPlainText(QString());
  const size_t boxes = answerer.Calls().size();
  again.bbtnSave->click();
  EXPECT_EQ(answerer.Calls().size(), boxes);
  EXPECT_EQ(One(QStringLiteral("SELECT F_FUNCTION FROM T_CALMONEYFUNCTION")), GoodLadder);
}
TEST_F(ScriptWindowsTest, TheScriptsAreCheckedBeforeTheyAreSaved) { TheScriptsAreCheckedBeforeTheyAreSaved(); }
TEST_F(ScriptWindowsTestOnPostgres, TheScriptsAreCheckedBeforeTheyAreSaved) { TheScriptsAreCheckedBeforeTheyAreSaved(); }

void ScriptWindowsTest::ARefusedSaveKeepsTheEditsAndTheRetryStoresOneRow() {
  TDialogAnswerer answerer;
  TCalSycOptionForm form;
  form.mmoFunction->setPlainText(GoodLadder);
  // The number the save will draw is taken already.
  const int next = TAutoIDRuleClient().GetNewAutoID(70, 1) + 1;
  Sql(QStringLiteral("INSERT INTO T_CALMONEYFUNCTION (F_AUTOID, F_SHOPID, F_TYPE) VALUES (%1, '99', '自定义')").arg(next));
  answerer.Answer(ID::OK);
  form.bbtnSave->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("保存错误:")));
  EXPECT_EQ(form.mmoFunction->toPlainText(), GoodLadder);
  EXPECT_EQ(form.Data()->ChangeCount(), 1);
  form.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CALMONEYFUNCTION WHERE F_SHOPID = '01'")), QStringLiteral("1"));
  EXPECT_EQ(form.Data()->ChangeCount(), 0);
}
TEST_F(ScriptWindowsTest, ARefusedSaveKeepsTheEditsAndTheRetryStoresOneRow) { ARefusedSaveKeepsTheEditsAndTheRetryStoresOneRow(); }
TEST_F(ScriptWindowsTestOnPostgres, ARefusedSaveKeepsTheEditsAndTheRetryStoresOneRow) { ARefusedSaveKeepsTheEditsAndTheRetryStoresOneRow(); }

void ScriptWindowsTest::EachRightIsCheckedOnTheScriptRow() {
  TDialogAnswerer answerer;
  Refuse(187);
  answerer.Answer(ID::OK);
  {
    TCalSycOptionForm form;
    EXPECT_EQ(answerer.Last().text, NoRightText);
    EXPECT_TRUE(form.Data()->IsEmpty());
    EXPECT_EQ(form.Data()->State(), dsBrowse);
  }
  Sql(QStringLiteral("INSERT INTO T_CALMONEYFUNCTION (F_AUTOID, F_SHOPID, F_TYPE, F_FUNCTION) VALUES (5, '01', '自定义', 'begin end.')"));
  Refuse(188);
  answerer.Answer(ID::OK);
  TCalSycOptionForm form;
  EXPECT_EQ(answerer.Last().text, NoRightText);
  EXPECT_EQ(form.Data()->State(), dsBrowse);
  // Typing is refused as well, and the text comes back.
  answerer.Answer(ID::OK);
  form.mmoFunction->setPlainText(QStringLiteral("x"));
  EXPECT_EQ(form.mmoFunction->toPlainText(), QStringLiteral("begin end."));
  EXPECT_EQ(form.Data()->ChangeCount(), 0);
  // The shop list: shown with right 23, enabled with 113.
  Refuse(113);
  answerer.Answer(ID::OK);
  TCalSycOptionForm third;
  EXPECT_FALSE(third.cbbShopID->isEnabled());

  TModuleRegistry registry;
  RegisterScriptWindows(registry);
  EXPECT_TRUE(registry.HasCommand(QStringLiteral("N65")));
}
TEST_F(ScriptWindowsTest, EachRightIsCheckedOnTheScriptRow) { EachRightIsCheckedOnTheScriptRow(); }
TEST_F(ScriptWindowsTestOnPostgres, EachRightIsCheckedOnTheScriptRow) { EachRightIsCheckedOnTheScriptRow(); }

void ScriptWindowsTest::TheParameterListNumbersNewRowsOnSave() {
  TDialogAnswerer answerer;
  TCalMoneyParameterLisTForm form;
  EXPECT_EQ(form.lblCount->text(), QStringLiteral("字段数:2"));
  form.btnAppend->click();
  EXPECT_EQ(form.Data()->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), -1000);
  form.edtDisplayName->setText(QStringLiteral("性别"));
  emit form.edtDisplayName->textEdited(QStringLiteral("性别"));
  form.btnAppend->click();
  EXPECT_EQ(form.Data()->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), -999);
  form.edtDisplayName->setText(QStringLiteral("工龄"));
  emit form.edtDisplayName->textEdited(QStringLiteral("工龄"));
  form.cbbVarType->setCurrentIndex(0);
  SaveScreenshot(FFixture->Server().Database(), &form, QStringLiteral("cal_money_parameter_list_form"));
  form.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CALMONEYPARAMETER WHERE F_AUTOID > 0 AND F_AUTOID < 900000")), QStringLiteral("2"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CALMONEYPARAMETER WHERE F_AUTOID < 0")), QStringLiteral("0"));
  EXPECT_EQ(form.lblCount->text(), QStringLiteral("字段数:4"));
}
TEST_F(ScriptWindowsTest, TheParameterListNumbersNewRowsOnSave) { TheParameterListNumbersNewRowsOnSave(); }
TEST_F(ScriptWindowsTestOnPostgres, TheParameterListNumbersNewRowsOnSave) { TheParameterListNumbersNewRowsOnSave(); }

// Enter walks the edit panel to its last check box without ticking any.
TEST_F(ScriptWindowsTest, EnterMovesThroughTheEditPanel) {
  TDialogAnswerer answerer;
  TCalMoneyParameterLisTForm form;
  form.show();
  QApplication::setActiveWindow(&form);
  const QList<QWidget*> order{form.edtDisplayName, form.edtVarName, form.edtRemark, form.cbbVarType,
                              form.edtLinkField,   form.chkIsResult, form.chkIsView};
  order.first()->setFocus();
  const bool ticked = form.chkIsResult->isChecked();
  for (qsizetype i = 0; i + 1 < order.size(); ++i) {
    ASSERT_EQ(QApplication::focusWidget(), order[i]) << i;
    QTest::keyClick(order[i], Qt::Key_Return);
  }
  EXPECT_EQ(QApplication::focusWidget(), form.chkIsView);
  EXPECT_EQ(form.chkIsResult->isChecked(), ticked);
  EXPECT_EQ(form.Data()->ChangeCount(), 0);
}

void ScriptWindowsTest::ADeleteWithoutItsRightUndoesEveryUnsavedChange() {
  TDialogAnswerer answerer;
  Refuse(190);
  TCalMoneyParameterLisTForm form;
  form.Data()->First();
  emit form.edtRemark->textEdited(QStringLiteral("改了"));
  form.Data()->Post();
  form.btnAppend->click();
  emit form.edtDisplayName->textEdited(QStringLiteral("新的"));
  form.Data()->Post();
  ASSERT_EQ(form.Data()->ChangeCount(), 2);
  answerer.Answer(ID::OK);
  form.btnDelete->click();
  EXPECT_EQ(answerer.Last().text, NoRightText);
  EXPECT_EQ(form.Data()->ChangeCount(), 0);
  EXPECT_EQ(form.Data()->RecordCount(), 2);
  EXPECT_EQ(form.Data()->Lookup(QStringLiteral("F_AUTOID"), Variant(900001), QStringLiteral("F_REMARK")).toString(),
            QStringLiteral("小类业绩"));
  // Without 187 no row is added.
  Refuse(187);
  answerer.Answer(ID::OK);
  form.btnAppend->click();
  EXPECT_EQ(form.Data()->RecordCount(), 2);
  EXPECT_EQ(form.Data()->State(), dsBrowse);
}
TEST_F(ScriptWindowsTest, ADeleteWithoutItsRightUndoesEveryUnsavedChange) { ADeleteWithoutItsRightUndoesEveryUnsavedChange(); }
TEST_F(ScriptWindowsTestOnPostgres, ADeleteWithoutItsRightUndoesEveryUnsavedChange) { ADeleteWithoutItsRightUndoesEveryUnsavedChange(); }

// What the window saves is what the next report's ladder run computes.
void ScriptWindowsTest::TheSavedScriptPaysTheNextReport() {
  TDialogAnswerer answerer;
  TModuleRegistry host;
  RegisterScriptHostModule(host);
  ModuleRegistry().Refill<TCalMoneyScript>(host.Find<TCalMoneyScript>());
  {
    TCalSycOptionForm form;
    form.mmoFunction->setPlainText(QStringLiteral(
        "var yj: Currency; begin cds.Locate('F_FIELDDISPLAYNAME', '业绩', []); yj := cds.FieldByName('F_VALUEDEC').AsCurrency;\n"
        "cds.Locate('F_FIELDDISPLAYNAME', '阶梯总提成', []); cds.Edit; cds.FieldByName('F_VALUEDEC').AsCurrency := yj / 10; cds.Post; end."));
    form.chkIsLadderDeduct->setChecked(true);
    form.bbtnSave->click();
  }
  TClientDataSet report, categories;
  FillTable(&report, {{"工号", ftString, 10}, {"足浴|业绩", ftCurrency}, {"足浴|阶梯提成", ftCurrency}, {"阶梯总提成", ftCurrency}},
            {{"7", Currency(1234), Currency(0), Currency(0)}, {"8", Currency(50), Currency(0), Currency(0)}});
  FillTable(&categories, {{"F_Name", ftString, 10}, {"F_ISSALE", ftInteger}}, {{"足浴", 1}});
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  EXPECT_EQ(report.Lookup(QStringLiteral("工号"), Variant("7"), QStringLiteral("阶梯总提成")).toString(), QStringLiteral("123.4"));
  EXPECT_EQ(report.Lookup(QStringLiteral("工号"), Variant("8"), QStringLiteral("足浴|阶梯提成")).toString(), QStringLiteral("5"));
  ModuleRegistry().Empty<TCalMoneyScript>();
}
TEST_F(ScriptWindowsTest, TheSavedScriptPaysTheNextReport) { TheSavedScriptPaysTheNextReport(); }
TEST_F(ScriptWindowsTestOnPostgres, TheSavedScriptPaysTheNextReport) { TheSavedScriptPaysTheNextReport(); }

}  // namespace
