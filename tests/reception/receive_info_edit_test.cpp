// The bill finder's editing modes (修改接待信息, 换房/团体/人数) under the
// offscreen platform against the demo shop: the window edits the working
// bill in place, checks on "确定&S" and posts; the room change note, the
// hand-tag and room refusals, consumption-card tags, group numbers, cancel,
// the field check boxes' navigation and their settings. Nothing here is
// saved to the server: the working bill only.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "foundation/app_path.h"
#include "checkout/bill_session.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "reception/input_receive_form.h"
#include "serverlink/cds_dssm.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/screenshot.h"

namespace {

class ReceiveInfoEditTest : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    QFile::remove(WexoAppPath() + QStringLiteral("/GridIni/InputReceiveForm.ini"));
  }
  void TearDown() override {
    FBill.cdsReceive->Close();
    TReceptionTest::TearDown();
  }
  TClientDataSet* Bill() { return FBill.cdsReceive; }
  QString F(const char* name) { return Bill()->FieldByName(QString::fromLatin1(name))->AsString(); }
  bool IsNull(const char* name) { return Bill()->FieldByName(QString::fromLatin1(name))->IsNull(); }
  // An open bill of the demo shop as the cashier's working bill.
  void LoadBill(const QString& id) {
    Bill()->Close();
    Bill()->SetData(TReceiveRuleClient().GetByID(id));
    ASSERT_EQ(Bill()->RecordCount(), 1);
    // The demo keeps the head count as the person count only.
    Bill()->Edit();
    Bill()->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(Bill()->FieldByName(QStringLiteral("F_PersonAmount"))->AsInteger());
    Bill()->Post();
    Bill()->MergeChangeLog();
  }
  // A new bill as the cashier appends it ("新增", one guest).
  void NewBill(const QString& room, const QString& id = QStringLiteral("新增")) {
    Bill()->Close();
    Bill()->SetData(TReceiveRuleClient().GetByID(QStringLiteral("-1")));
    Bill()->Append();
    Bill()->FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
    Bill()->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(QStringLiteral("001"));
    if (!room.isEmpty()) Bill()->FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(room);
    Bill()->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(1);
    Bill()->FieldByName(QStringLiteral("F_MALEAMOUNT"))->SetAsInteger(0);
    Bill()->Post();
  }
  static void Choose(QComboBox* box, const QString& id) {
    const int i = box->findData(id);
    ASSERT_GE(i, 0) << id.toStdString();
    box->setCurrentIndex(i);
  }
  static bool Accepted(const TInputReceiveForm& form) { return form.result() == QDialog::Accepted; }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheEditingPanelShowsTheBill();
  void ARoomChangeLeavesOneNote();
  void ANewTagIsCheckedWithTheServer();
  void ConsumptionCardTags();
  void GroupNumberOnceAndCancel();
  void TheBillNumber();
};
using ReceiveInfoEditOnPostgres = BoardOnPostgres<ReceiveInfoEditTest>;

}  // namespace

// Mode 2 fetches a bill: only the lookup shows, in a window of its size.
TEST_F(ReceiveInfoEditTest, TheFetchModeShowsOnlyTheLookup) {
  TInputReceiveForm form(FBill);
  form.SetInputType(2);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("取得接待信息"));
  EXPECT_FALSE(form.btnGetReceive->isHidden());
  EXPECT_TRUE(form.gbCheckOut->isHidden());
  EXPECT_TRUE(form.grdMerged->isHidden());
  EXPECT_LE(form.height(), form.sizeHint().height());
}

// Modes 3 and 4 show the editing panel on the working bill; rights, a new
// bill, the shop's head counting and consumption-card mode decide the boxes.
void ReceiveInfoEditTest::TheEditingPanelShowsTheBill() {
  TDialogAnswerer answers;
  LoadBill(QStringLiteral("D-R0001"));
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(3);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("修改接待信息"));
    EXPECT_TRUE(form.pnlInput->isHidden());
    EXPECT_FALSE(form.pnlEdit->isHidden());
    EXPECT_TRUE(form.gbCheckOut->isHidden());
    EXPECT_FALSE(form.edtReceiveID->isEnabled());
    EXPECT_EQ(form.edtReceiveID->text(), QStringLiteral("D-R0001"));
    EXPECT_EQ(form.cbRoom->currentText(), QStringLiteral("101"));
    EXPECT_EQ(form.cbHandBrand->currentText(), QStringLiteral("001"));
    EXPECT_EQ(form.sePerson->value(), 2);
    EXPECT_EQ(form.seMale->value(), 1);
    EXPECT_EQ(form.edtFemale->text(), QStringLiteral("1"));
    EXPECT_EQ(form.edtFemale->toolTip(), QStringLiteral("女宾数=人数-男宾数,自动产生不能输入"));
    EXPECT_FALSE(form.cbNotShow->isHidden());
    EXPECT_TRUE(form.edtHandBrand->isHidden());
    EXPECT_TRUE(form.cbRoom->isEnabled());
    // The men box follows the shared list's rules: never above the count.
    form.seMale->setValue(5);
    EXPECT_EQ(form.sePerson->value(), 5);
    EXPECT_EQ(form.edtFemale->text(), QStringLiteral("0"));
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_receive_info")).isEmpty());
    form.btnCancel->click();
    EXPECT_EQ(F("F_AMOUNT"), QStringLiteral("2"));
  }
  // Mode 4 without the room and tag rights; "不显示" belongs to mode 3.
  UserPopedom[163] = u'0';
  UserPopedom[164] = u'0';
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(4);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("换房/团体/人数"));
    EXPECT_TRUE(form.cbNotShow->isHidden());
    EXPECT_FALSE(form.cbRoom->isEnabled());
    EXPECT_FALSE(form.cbHandBrand->isEnabled());
  }
  // A new bill takes room and tag whatever the rights.
  NewBill(QStringLiteral("001-R108"));
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(4);
    EXPECT_TRUE(form.cbRoom->isEnabled());
    EXPECT_TRUE(form.cbHandBrand->isEnabled());
    EXPECT_EQ(form.cbRoom->currentText(), QStringLiteral("108"));
  }
  // Totals kept by the shop hide the head counts; consumption-card mode
  // reads the tag into a text box.
  ShopParameter.AutoUpdateTotalAmount = true;
  ShopParameter.IsUseRURMode = true;
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(3);
    EXPECT_TRUE(form.sePerson->isHidden());
    EXPECT_TRUE(form.seMale->isHidden());
    EXPECT_TRUE(form.edtFemale->isHidden());
    EXPECT_TRUE(form.cbHandBrand->isHidden());
    EXPECT_FALSE(form.edtHandBrand->isHidden());
    EXPECT_EQ(form.edtHandBrand->placeholderText(), QStringLiteral("刷手牌"));
  }
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}
TEST_F(ReceiveInfoEditTest, TheEditingPanelShowsTheBill) { TheEditingPanelShowsTheBill(); }
TEST_F(ReceiveInfoEditOnPostgres, TheEditingPanelShowsTheBill) { TheEditingPanelShowsTheBill(); }

// A room change appends one note naming both rooms; a refused check leaves
// none behind, and a second edit without a room change adds nothing.
void ReceiveInfoEditTest::ARoomChangeLeavesOneNote() {
  TDialogAnswerer answers;
  ShopParameter.IsAllowSetHandBrandNull = false;
  LoadBill(QStringLiteral("D-R0001"));
  const QString before = F("F_REMARK");
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(4);
    form.show();
    Choose(form.cbRoom, QStringLiteral("001-R108"));
    Choose(form.cbHandBrand, QString());
    answers.Answer(ID::OK);
    form.btnOK->click();
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("手牌不允许修改为空,请检查!"));
    EXPECT_FALSE(Accepted(form));
    EXPECT_TRUE(form.cbHandBrand->hasFocus() || !QApplication::focusWidget());
    EXPECT_EQ(F("F_REMARK"), before);
    Choose(form.cbHandBrand, QStringLiteral("001-H001"));
    form.btnOK->click();
    EXPECT_TRUE(Accepted(form));
  }
  EXPECT_EQ(Bill()->State(), dsBrowse);
  EXPECT_EQ(F("F_ROOMID"), QStringLiteral("001-R108"));
  EXPECT_EQ(F("F_ROOMSHOWID"), QStringLiteral("108"));
  EXPECT_EQ(F("F_REMARK"), before + QStringLiteral(" 换房间  【101】->【108】"));
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(4);
    form.edtMemo->setText(QStringLiteral("靠窗"));
    form.btnOK->click();
    EXPECT_TRUE(Accepted(form));
  }
  EXPECT_EQ(F("F_MEMORANDUM"), QStringLiteral("靠窗"));
  EXPECT_EQ(F("F_REMARK"), before + QStringLiteral(" 换房间  【101】->【108】"));
  EXPECT_EQ(answers.Texts().size(), 1);
}
TEST_F(ReceiveInfoEditTest, ARoomChangeLeavesOneNote) { ARoomChangeLeavesOneNote(); }
TEST_F(ReceiveInfoEditOnPostgres, ARoomChangeLeavesOneNote) { ARoomChangeLeavesOneNote(); }

// Clearing an original tag or room is refused unless the shop allows it;
// an allowed clear stores null.
TEST_F(ReceiveInfoEditTest, ClearingTagOrRoomFollowsTheShop) {
  const struct {
    bool tag, allowed;
    const char* refusal;
  } cases[] = {
      {true, false, "手牌不允许修改为空,请检查!"},
      {true, true, ""},
      {false, false, "房号不允许修改为空,请检查!"},
      {false, true, ""},
  };
  for (const auto& c : cases) {
    TDialogAnswerer answers;
    ShopParameter.IsAllowSetHandBrandNull = c.tag && c.allowed;
    ShopParameter.IsAllowSetRoomNull = !c.tag && c.allowed;
    LoadBill(QStringLiteral("D-R0001"));
    TInputReceiveForm form(FBill);
    form.SetInputType(3);
    Choose(c.tag ? form.cbHandBrand : form.cbRoom, QString());
    if (*c.refusal) answers.Answer(ID::OK);
    form.btnOK->click();
    const char* field = c.tag ? "F_HANDBRANDID" : "F_ROOMID";
    EXPECT_EQ(Accepted(form), !*c.refusal) << field;
    EXPECT_EQ(answers.Texts().join(u'|'), QString::fromUtf8(c.refusal)) << field;
    if (!*c.refusal) { EXPECT_TRUE(IsNull(field)) << field; }
  }
}

// A new tag must be handed out and free for this bill; the server's
// refusal empties it.
void ReceiveInfoEditTest::ANewTagIsCheckedWithTheServer() {
  TDialogAnswerer answers;
  LoadBill(QStringLiteral("D-R0003"));
  TInputReceiveForm form(FBill);
  form.SetInputType(4);
  // 002 is on bill D-R0002.
  Choose(form.cbHandBrand, QStringLiteral("001-H002"));
  answers.Answer(ID::OK);
  form.btnOK->click();
  EXPECT_FALSE(Accepted(form));
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("手牌[002]已被接待单[D-R0002]使用"));
  EXPECT_TRUE(IsNull("F_HANDBRANDID"));
  EXPECT_EQ(form.cbHandBrand->currentText(), QString());
  // A tag not handed out while activation is in use.
  ShopParameter.EnableHandBrandActivate = true;
  TClientDataSet* tags = CdsDSSM->cdsHandBrand();
  ASSERT_TRUE(tags->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-H003"))));
  tags->Edit();
  tags->FieldByName(QStringLiteral("F_ACTIVATED"))->SetAsInteger(0);
  tags->Post();
  Choose(form.cbHandBrand, QStringLiteral("001-H003"));
  answers.Answer(ID::OK);
  form.btnOK->click();
  EXPECT_FALSE(Accepted(form));
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("手牌 未发牌！"));
  Choose(form.cbHandBrand, QStringLiteral("001-H004"));
  form.btnOK->click();
  EXPECT_TRUE(Accepted(form));
  EXPECT_EQ(F("F_HANDBRANDID"), QStringLiteral("001-H004"));
  EXPECT_EQ(F("F_HANDBRANDSHOWID"), QStringLiteral("004"));
  EXPECT_EQ(answers.Texts().size(), 2);
}
TEST_F(ReceiveInfoEditTest, ANewTagIsCheckedWithTheServer) { ANewTagIsCheckedWithTheServer(); }
TEST_F(ReceiveInfoEditOnPostgres, ANewTagIsCheckedWithTheServer) { ANewTagIsCheckedWithTheServer(); }

// Consumption-card mode: only a tag bound to a card is read; a new bill
// may share a registered tag after Yes; an existing bill keeps its tag.
void ReceiveInfoEditTest::ConsumptionCardTags() {
  TDialogAnswerer answers;
  ShopParameter.IsUseRURMode = true;
  Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_BindExpenseCardID = 'EC-T1' WHERE F_ID IN ('001-H002', '001-H012')"));
  NewBill(QStringLiteral("001-R108"));
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(3);
    answers.Answer(ID::OK);
    form.edtHandBrand->setText(QStringLiteral("003"));
    form.HandBrandTextExit();
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("手牌[003]未绑定消费卡,不允许消费!"));
    EXPECT_TRUE(form.edtHandBrand->text().isEmpty());
    EXPECT_TRUE(IsNull("F_HANDBRANDID"));
    // Typed in full width, as an input method gives it.
    form.edtHandBrand->setText(QStringLiteral("００２"));
    form.HandBrandTextExit();
    EXPECT_EQ(form.edtHandBrand->text(), QStringLiteral("002"));
    EXPECT_EQ(F("F_HANDBRANDID"), QStringLiteral("001-H002"));
    // Registered on D-R0002: No empties it with the server's words.
    answers.Answer(ID::NO).Answer(ID::OK);
    form.btnOK->click();
    EXPECT_FALSE(Accepted(form));
    EXPECT_EQ(answers.Texts().mid(1), (QStringList{QStringLiteral("该手牌已经登记过,是否进行联房操作?"),
                                                   QStringLiteral("手牌[002]已被接待单[D-R0002]使用")}));
    EXPECT_TRUE(IsNull("F_HANDBRANDID"));
    form.edtHandBrand->setText(QStringLiteral("002"));
    form.HandBrandTextExit();
    answers.Answer(ID::YES);
    form.btnOK->click();
    EXPECT_TRUE(Accepted(form));
    EXPECT_EQ(F("F_HANDBRANDID"), QStringLiteral("001-H002"));
  }
  // An existing bill cannot change its tag.
  LoadBill(QStringLiteral("D-R0003"));
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(4);
    form.edtHandBrand->setText(QStringLiteral("012"));
    form.HandBrandTextExit();
    answers.Answer(ID::OK);
    form.btnOK->click();
    EXPECT_FALSE(Accepted(form));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("消费卡模式下手牌不允许修改,请检查!"));
  }
  Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_BindExpenseCardID = NULL WHERE F_ID IN ('001-H002', '001-H012')"));
}
TEST_F(ReceiveInfoEditTest, ConsumptionCardTags) { ConsumptionCardTags(); }
TEST_F(ReceiveInfoEditOnPostgres, ConsumptionCardTags) { ConsumptionCardTags(); }

// "生成" gives the bill a group number once; cancelling puts back all that
// the window changed, the posted group number included.
void ReceiveInfoEditTest::GroupNumberOnceAndCancel() {
  TDialogAnswerer answers;
  LoadBill(QStringLiteral("D-R0003"));
  TInputReceiveForm form(FBill);
  form.SetInputType(4);
  form.show();
  form.btnNewJoinID->click();
  const QString join = form.edtJoinID->text();
  EXPECT_FALSE(join.isEmpty());
  EXPECT_EQ(F("F_JOINID"), join);
  EXPECT_EQ(Bill()->State(), dsBrowse);
  form.btnNewJoinID->click();
  EXPECT_EQ(F("F_JOINID"), join);
  Choose(form.cbRoom, QStringLiteral("001-R109"));
  form.sePerson->setValue(4);
  form.close();
  EXPECT_FALSE(Accepted(form));
  EXPECT_TRUE(F("F_JOINID").isEmpty());
  EXPECT_EQ(F("F_ROOMID"), QStringLiteral("001-R103"));
  EXPECT_EQ(F("F_AMOUNT"), QStringLiteral("1"));
  EXPECT_EQ(Bill()->State(), dsBrowse);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}
TEST_F(ReceiveInfoEditTest, GroupNumberOnceAndCancel) { GroupNumberOnceAndCancel(); }
TEST_F(ReceiveInfoEditOnPostgres, GroupNumberOnceAndCancel) { GroupNumberOnceAndCancel(); }

// The bill id: empty is refused; a bill still without a number ("-1")
// takes one, which must not be another bill's.
void ReceiveInfoEditTest::TheBillNumber() {
  TDialogAnswerer answers;
  NewBill(QStringLiteral("001-R108"), QStringLiteral("-1"));
  TInputReceiveForm form(FBill);
  form.SetInputType(3);
  form.setWindowTitle(QStringLiteral("请输入接待单号！"));
  ASSERT_TRUE(form.edtReceiveID->isEnabled());
  form.edtReceiveID->clear();
  answers.Answer(ID::OK);
  form.btnOK->click();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("单号不能为空,请检查!"));
  form.edtReceiveID->setText(QStringLiteral("D-R0002"));
  answers.Answer(ID::OK);
  form.btnOK->click();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("您输入的接待单已经存在,请检查!"));
  EXPECT_FALSE(Accepted(form));
  form.edtReceiveID->setText(QStringLiteral("T-RI1"));
  form.btnOK->click();
  EXPECT_TRUE(Accepted(form));
  EXPECT_EQ(F("F_ID"), QStringLiteral("T-RI1"));
  EXPECT_EQ(answers.Texts().size(), 2);
}
TEST_F(ReceiveInfoEditTest, TheBillNumber) { TheBillNumber(); }
TEST_F(ReceiveInfoEditOnPostgres, TheBillNumber) { TheBillNumber(); }

// Enter moves to the next box whose check box is checked; the check boxes
// are kept in GridIni\InputReceiveForm.ini.
TEST_F(ReceiveInfoEditTest, FieldCheckBoxesSteerEnterAndAreKept) {
  TDialogAnswerer answers;
  LoadBill(QStringLiteral("D-R0003"));
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(3);
    form.show();
    QApplication::setActiveWindow(&form);
    form.chkRoom->setChecked(false);
    form.chkJoinID->setChecked(false);
    form.cbHandBrand->setFocus();
    QTest::keyClick(form.cbHandBrand, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.sePerson);
    QTest::keyClick(form.sePerson, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.seMale);
    EXPECT_FALSE(Accepted(form));
  }
  TInputReceiveForm again(FBill);
  again.SetInputType(3);
  again.show();
  EXPECT_FALSE(again.chkRoom->isChecked());
  EXPECT_FALSE(again.chkJoinID->isChecked());
  EXPECT_TRUE(again.chkMemo->isChecked());
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}
