// Arrears and repayments against the in-process server: the editor's
// limits, the paid-off state and the member's total after saves and
// deletes, two workstations repaying one arrears, and the two windows; the
// saves on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <QTemporaryDir>
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/search_frame.h"
#include "foundation/xlsx_reader.h"
#include "storedvalue/credit/arrearage_editor.h"
#include "storedvalue/forms/arrearage_forms.h"
#include <QJsonDocument>
#include <QJsonObject>

#include "cards/card_dataset_fields.h"
#include "online/quorna_base.h"
#include "platform/dbx_error.h"
#include "proxies/members/search_condition_rule_client.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/cloud_login.h"
#include "tests/support/cloud_peer.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

// The walk bodies are members defined below instead of inside TEST_F, so the SQLite test and its
// PostgreSQL twin run the same steps. They are protected because a TEST_F class derives from its
// fixture and calls them from there. Tests without a twin keep their body in TEST_F.
class Arrearage : public StoredValueTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void LimitsStateAndTotalFollowSavesAndDeletes();
  void RechargeArrearsAndRepaymentsNeverShareAnID();
  void TwoWorkstationsRepayingOneArrearsBookOnce();
  void ALostAnswerIsTakenAsTheRowStored();
};
using ArrearageOnPostgres = StoredValueOnPostgres<Arrearage>;

// Returns what Save tells the cashier: an empty text is success, otherwise the refusal. The row
// must already be open through Open, and for new arrears LoadMember comes first.
QString SaveWith(TArrearageEditor& e, const char* aMoney) {
  TClientDataSet* a = e.cdsArrearage.get();
  // A refused save leaves the row posted, so a second call on the same editor has to reopen it. A
  // row that a test has already put into edit keeps its pending changes, which are posted together
  // with the money.
  if (a->State() != dsEdit && a->State() != dsInsert) a->Edit();
  a->FieldByName(Q("F_MONEY"))->SetAsCurrency(Currency::parse(Q(aMoney)));
  a->Post();
  return e.Save();
}

// The empty id passed to Open starts new arrears. The id is read from the editor's own row after
// the save, so callers can open or delete exactly this row. A failed expectation here is recorded
// but does not stop the caller, which still gets whatever id the row holds.
QString NewArrearage(const char* aMoney, const char* aMember = "SV1") {
  TArrearageEditor e;
  e.Open(Q("欠款"), QString());
  EXPECT_EQ(e.LoadMember(Q(aMember)), QString());
  EXPECT_EQ(SaveWith(e, aMoney), QString());
  return e.cdsArrearage->FieldByName(Q("F_ID"))->AsString();
}

// Follows one arrears of 100 through its life. The member's total goes 0, 100 when saved, 40 and 0
// after repayments of 60 and 40, back to 40 when the second repayment is deleted, and 0 when the
// arrears itself goes.
void Arrearage::LimitsStateAndTotalFollowSavesAndDeletes() {
  AddMember(Q("SV1"), Q("0"));
  {
    // One editor takes several refusals in a row. None of them may book anything: the total
    // checked after the next, valid arrears is exactly 100.
    TArrearageEditor e;
    e.Open(Q("欠款"), QString());
    EXPECT_EQ(e.LoadMember(Q("NONE")), Q("无此卡号，请检查！"));
    EXPECT_EQ(e.LoadMember(Q("SV1")), QString());
    EXPECT_EQ(SaveWith(e, "0"), Q("欠款金额不能为 0 ,请输入欠款金额！"));
    // SaveWith finds the row already in edit and does not reopen it, so the early due date and the
    // 100 reach Save together.
    e.cdsArrearage->Edit();
    // 48 hours back falls on an earlier calendar day whatever the time of the run.
    e.cdsArrearage->FieldByName(Q("F_BACKDATE"))->SetAsDateTime(TDateTime::Now().IncHour(-48));
    EXPECT_EQ(SaveWith(e, "100"), Q("还款日期不能早于日期！"));
  }
  const QString id = NewArrearage("100");
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 100);
  EXPECT_EQ(One(Q("SELECT F_State FROM T_ARREARAGE WHERE F_ID = '%1'").arg(id)), Q("未还清"));
  // Opens a fresh editor for every repayment, so neither a posted row nor an owed amount left from
  // an earlier try can influence the next one.
  auto repay = [&](const char* aMoney) {
    TArrearageEditor e;
    e.Open(Q("还款"), id);
    return SaveWith(e, aMoney);
  };
  // One cent over the 100 owed is enough for the limit. Zero and negative amounts get a different
  // text, because they break the rule that a repayment is above 0.
  EXPECT_EQ(repay("100.01"), Q("还款数不能大于欠款数！"));
  EXPECT_EQ(repay("0"), Q("请确认您输入的数据大于0!"));
  EXPECT_EQ(repay("-5"), Q("请确认您输入的数据大于0!"));
  EXPECT_EQ(repay("60"), QString());
  EXPECT_EQ(One(Q("SELECT F_State FROM T_ARREARAGE WHERE F_ID = '%1'").arg(id)), Q("未还清"));
  {
    TArrearageEditor e;
    e.Open(Q("还款"), id);
    // 100 less the 60 saved by another editor: the earlier repayment is counted when the arrears
    // is opened.
    EXPECT_EQ(e.StillOwed(), Currency::fromInt64(40));
    // The limit is inclusive: 40.01 is refused, and the same editor then takes exactly 40.
    EXPECT_EQ(SaveWith(e, "40.01"), Q("还款数不能大于欠款数！"));
    EXPECT_EQ(SaveWith(e, "40"), QString());
    // A due date belongs to arrears; the repayment row is stored without one.
    EXPECT_TRUE(e.cdsArrearage->FieldByName(Q("F_BACKDATE"))->IsNull());
  }
  EXPECT_EQ(One(Q("SELECT F_State FROM T_ARREARAGE WHERE F_ID = '%1'").arg(id)), Q("已还清"));
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 0);
  // Deleting the last repayment reopens the arrears and restores the total.
  const QString last = One(Q("SELECT F_ID FROM T_ARREARAGE WHERE F_TYPE = '还款' AND F_MONEY = 40"));
  // The 40 goes back on the total, 0 + 40, and the state must leave 已还清 because only 60 of the 100
  // is repaid now.
  EXPECT_EQ(TArrearageEditor::DeleteRepayment(last, Q("SV1"), Currency::fromInt64(40)), QString());
  EXPECT_EQ(One(Q("SELECT F_State FROM T_ARREARAGE WHERE F_ID = '%1'").arg(id)), Q("未还清"));
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 40);
  // Deleting the arrears takes what it still owed off the total.
  EXPECT_EQ(TArrearageEditor::DeleteArrearage(id, Q("SV1"), Currency::fromInt64(100)), QString());
  // The delete was given the arrears' full 100, but 60 of it had been repaid. The total drops by
  // the remaining 40 to 0, not to -60.
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 0);
  // Deleting the same arrears again finds nothing to take. It must report the failure and leave
  // the total at 0 instead of subtracting a second time.
  EXPECT_TRUE(TArrearageEditor::DeleteArrearage(id, Q("SV1"), Currency::fromInt64(100)).startsWith(Q("删除失败！")));
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 0);
}
TEST_F(Arrearage, LimitsStateAndTotalFollowSavesAndDeletes) { LimitsStateAndTotalFollowSavesAndDeletes(); }
TEST_F(ArrearageOnPostgres, LimitsStateAndTotalFollowSavesAndDeletes) { LimitsStateAndTotalFollowSavesAndDeletes(); }

// The arrears of a recharge and the rows of the editor share one table and
// one numbering: with the recharge and arrears counters side by side, the
// repayment of a recharge's arrears still saves.
void Arrearage::RechargeArrearsAndRepaymentsNeverShareAnID() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  // The two counters are set one apart, so ids drawn from them independently would soon meet in
  // the shared table. The old rows go first so that each counter has just the one value given
  // here.
  Sql(Q("DELETE FROM T_AUTOID WHERE F_SHOPID = '001' AND F_COUNTER IN ('1', '35');"
        "INSERT INTO T_AUTOID (F_COUNTER, F_SHOPID, F_LASTID) VALUES ('1', '001', 700), ('35', '001', 701)"));
  Prepare(Q("SV1"), "1000", "1250");
  TUIValue ui = UI();
  // The unpaid part of the recharge is what makes SaveAdd write an arrears row of its own, outside
  // the arrears editor.
  ui.ArrearageMoney = Q("200");
  TFullValue full;
  const TResultValue r = TSupplementLogic::SaveAdd(Sets(), ui, TSupplementAddValues(), full);
  ASSERT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
  const QString owed = One(Q("SELECT F_ID FROM T_ARREARAGE WHERE F_TYPE = '欠款'"));
  // Stops here if the recharge wrote no arrears, since the repayment below needs a real id to
  // open.
  ASSERT_FALSE(owed.isEmpty());
  TArrearageEditor e;
  e.Open(Q("还款"), owed);
  EXPECT_EQ(SaveWith(e, "200"), QString());
  // The arrears and its repayment make two distinct ids; a shared one would count as 1.
  EXPECT_EQ(One(Q("SELECT COUNT(DISTINCT F_ID) FROM T_ARREARAGE")).toInt(), 2);
  EXPECT_EQ(One(Q("SELECT F_State FROM T_ARREARAGE WHERE F_ID = '%1'").arg(owed)), Q("已还清"));
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 0);
}
TEST_F(Arrearage, RechargeArrearsAndRepaymentsNeverShareAnID) { RechargeArrearsAndRepaymentsNeverShareAnID(); }
TEST_F(ArrearageOnPostgres, RechargeArrearsAndRepaymentsNeverShareAnID) { RechargeArrearsAndRepaymentsNeverShareAnID(); }

// The second workstation still believes 100 is owed, so its 60 is within the limit it knows, and
// the refusal is not the editor's limit text. Booking both would leave the total at -20 and two
// repayment rows instead of 40 and one.
void Arrearage::TwoWorkstationsRepayingOneArrearsBookOnce() {
  AddMember(Q("SV1"), Q("0"));
  const QString id = NewArrearage("100");
  TArrearageEditor first, second;
  // Both editors must load the arrears before either saves; opened later, the second would already
  // see 40 owed.
  first.Open(Q("还款"), id);
  second.Open(Q("还款"), id);
  EXPECT_EQ(SaveWith(first, "60"), QString());
  EXPECT_TRUE(SaveWith(second, "60").startsWith(Q("有错误产生，请检查！")));
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 40);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_ARREARAGE WHERE F_TYPE = '还款'")).toInt(), 1);
}
TEST_F(Arrearage, TwoWorkstationsRepayingOneArrearsBookOnce) { TwoWorkstationsRepayingOneArrearsBookOnce(); }
TEST_F(ArrearageOnPostgres, TwoWorkstationsRepayingOneArrearsBookOnce) { TwoWorkstationsRepayingOneArrearsBookOnce(); }

// New arrears and a repayment whose answers the link lost after the server
// stored them: each goes on as stored, and the cashier's second press
// neither books it again nor is told a failure.
void Arrearage::ALostAnswerIsTakenAsTheRowStored() {
  AddMember(Q("SV1"), Q("0"));
  // Saved before the relay is put in between, so this arrears is stored and answered normally.
  const QString owed = NewArrearage("100");
  // The text picks out the Save call of the arrears rule, so the reads made by Open and LoadMember
  // are not the ones to lose their answer.
  TAnswerDropper relay(FFixture->Server().Port(), "TArrearageRule\",\"method\":\"Save\"");
  TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
  // The empty id runs the pass for new arrears of 30, the other one a repayment of 30 on the
  // arrears of 100.
  for (const QString& back : {QString(), owed}) {
    SCOPED_TRACE(back.toStdString());
    TArrearageEditor e;
    e.Open(back.isEmpty() ? Q("欠款") : Q("还款"), back);
    if (back.isEmpty()) ASSERT_EQ(e.LoadMember(Q("SV1")), QString());
    // Armed only after the editor is open and the member loaded, so that the save is what meets
    // the loss.
    relay.Arm();
    // Starts non-empty so that an exception out of SaveWith, which leaves it unassigned, also
    // leads to the second press.
    QString told = Q("lost");
    try {
      told = SaveWith(e, "30");
    } catch (const TDBXError&) {
    }
    // Calls Save directly instead of SaveWith: the row is sent again as it stands, without a new
    // edit, as a second press of the button would do.
    if (!told.isEmpty()) told = e.Save();  // the cashier presses again
    EXPECT_EQ(told, QString());
  }
  // 100 + 30 - 30. If both passes were booked twice, the total would still come to 100, so the row
  // count below is needed as well: 3 rows, not 5.
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 100);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_ARREARAGE")).toInt(), 3);
  EXPECT_EQ(One(Q("SELECT F_State FROM T_ARREARAGE WHERE F_ID = '%1'").arg(owed)), Q("未还清"));
}
TEST_F(Arrearage, ALostAnswerIsTakenAsTheRowStored) { ALostAnswerIsTakenAsTheRowStored(); }
TEST_F(ArrearageOnPostgres, ALostAnswerIsTakenAsTheRowStored) { ALostAnswerIsTakenAsTheRowStored(); }

// A cloud shop's arrears: the member and the lists from the cloud, the new
// arrears and a repayment saved there with the member's total in one
// request, the deletes sent there; the server's arrears untouched.
TEST_F(Arrearage, CloudShopKeepsItsArrearsInTheCloud) {
  TCloudPeer cloud;
  const TCloudShopOnServer cloudShop = UseCloudMemberService(cloud);
  AddMember(Q("SV1"), Q("0"));
  // The 50 already owed exists only in the cloud's copy of the member, so seeing it in the editor
  // proves where the member was read from.
  cloud.Put(Q("members"), QJsonObject{{"id", "SV1"}, {"name", "云会员"}, {"state", "正常"}, {"cancostmoney", 0},
                                      {"arrearagemoney", 50}, {"shopid", "001"}});
  // Reads the last request the peer received, so it has to be called right after the action under
  // test, before anything else talks to the cloud.
  auto sent = [&] { return QJsonDocument::fromJson(QByteArray::fromStdString(cloud.Peer().LastRequest()->body)).object(); };
  {
    TArrearageEditor e;
    e.Open(Q("欠款"), QString());
    EXPECT_EQ(e.LoadMember(Q("SV1")), QString());
    EXPECT_EQ(cardfields::Money(e.cdsClient.get(), "F_ARREARAGEMONEY"), Currency::fromInt64(50));
    EXPECT_EQ(SaveWith(e, "30"), QString());
    const QJsonObject body = sent();
    // The request carries the member's new total, 50 + 30, beside the arrears itself. Amounts
    // travel as text with two decimals.
    EXPECT_EQ(body.value("client").toObject().value("arrearagemoney").toString(), Q("80.00"));
    EXPECT_EQ(body.value("arrearage").toObject().value("money").toString(), Q("30.00"));
    EXPECT_TRUE(body.value("oldArrearage").isUndefined() || body.value("oldArrearage").isNull());
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_ARREARAGE")), Q("0"));
  ASSERT_EQ(cloud.Table(Q("arrearages")).size(), 1);
  // A second arrears with a known id, so that the earlier repayment and the checks below can name
  // it.
  const QString id = Q("001-A9");
  cloud.Put(Q("arrearages"), QJsonObject{{"id", id}, {"clientId", "SV1"}, {"money", 30}, {"type", "欠款"},
                                         {"state", "未还清"}, {"shopId", "001"}});
  cloud.Put(Q("backArrearages"), QJsonObject{{"id", "B1"}, {"backId", id}, {"clientId", "SV1"}, {"money", 20.25},
                                             {"type", "还款"}});
  {
    // What the cloud says was repaid before: 20.25 of 30.
    TArrearageEditor e;
    e.Open(Q("还款"), id);
    // 30 - 20.25 = 9.75; one cent more is refused and the exact rest is accepted.
    EXPECT_EQ(e.StillOwed(), Currency::parse(Q("9.75")));
    EXPECT_EQ(SaveWith(e, "9.76"), Q("还款数不能大于欠款数！"));
    EXPECT_EQ(SaveWith(e, "9.75"), QString());
    const QJsonObject body = sent();
    // The repayment request also carries the arrears it settles, already marked paid off, since
    // 20.25 + 9.75 reaches 30.
    EXPECT_EQ(body.value("oldArrearage").toObject().value("state").toString(), Q("已还清"));
    EXPECT_EQ(body.value("arrearage").toObject().value("backid").toString(), id);
  }
  TArrearageBrowseForm list;
  // The arrears saved through the editor and the one put in directly.
  EXPECT_EQ(list.cdsVArrearage->RecordCount(), 2);
  // Both repayments are shown under the arrears they repay.
  ASSERT_TRUE(list.cdsVArrearage->Locate(Q("F_ID"), Variant(id)));
  EXPECT_EQ(list.cdsVBackArrearage->RecordCount(), 2);
  EXPECT_EQ(list.cdsVArrearage->FieldByName(Q("F_ARREARAGETYPE"))->AsString(), Q("其它"));
  // The last argument names the arrears being repaid; it is sent along as arrearageId.
  EXPECT_EQ(TArrearageEditor::DeleteRepayment(Q("B1"), Q("SV1"), Currency::parse(Q("20.25")), id), QString());
  EXPECT_EQ(sent().value("arrearageId").toString(), id);
  EXPECT_EQ(TArrearageEditor::DeleteArrearage(id, Q("SV1"), Currency::fromInt64(30)), QString());
  EXPECT_EQ(cloud.Peer().LastRequest()->path, "/member/arrearage/delArrearage");
  // From here the peer answers this path from the script, and the delete must tell the operator it
  // failed, not return the empty text that means success.
  cloud.Peer().SetScript("/member/arrearage/delArrearage", {200, std::string(), {}, {}, true});
  EXPECT_EQ(TArrearageEditor::DeleteArrearage(id, Q("SV1"), Currency::fromInt64(30)), Q("删除失败"));
  ResetQuornaToken();
}

TEST_F(Arrearage, ListAndEditorWindows) {
  AddMember(Q("SV1"), Q("0"));
  NewArrearage("100");
  // Marks the arrears as coming from a recharge. The update names no member, so it has to run
  // before SV2's arrears exists; otherwise both rows would be marked and none would show as 其它.
  Sql(Q("UPDATE T_ARREARAGE SET F_SUPPLEMENTID = '001-X' WHERE F_TYPE = '欠款'"));
  AddMember(Q("SV2"), Q("0"));
  NewArrearage("30", "SV2");
  TArrearageBrowseForm list;
  list.show();
  ASSERT_EQ(list.cdsVArrearage->RecordCount(), 2);
  list.cdsVArrearage->First();
  EXPECT_EQ(list.cdsVArrearage->FieldByName(Q("F_ARREARAGETYPE"))->AsString(), Q("充值欠款"));
  list.cdsVArrearage->Next();
  EXPECT_EQ(list.cdsVArrearage->FieldByName(Q("F_ARREARAGETYPE"))->AsString(), Q("其它"));
  EXPECT_EQ(list.cdsVArrearage->FieldByName(Q("F_ABILLARREARAGEMONEY"))->AsCurrency(), Currency::fromInt64(30));
  // None of them has a due date: the due filter leaves none.
  list.cbIsBackArrearage->setChecked(true);
  EXPECT_EQ(list.cdsVArrearage->RecordCount(), 0);
  list.cbIsBackArrearage->setChecked(false);
  EXPECT_TRUE(FitProblems(&list, false).isEmpty()) << FitProblems(&list, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&list, Q("arrearage_browse")).isEmpty());
  // "导出Excel": the grid's rows into the workbook the operator names.
  {
    QTemporaryDir dir;
    TDialogAnswerer files;
    // The file name has to be scripted before the export asks for it.
    files.AnswerSaveFile(dir.filePath(Q("欠还款报表.xlsx")));
    list.ExportExcel();
    std::vector<QStringList> rows;
    QString error;
    ASSERT_TRUE(ReadFirstWorksheet(dir.filePath(Q("欠还款报表.xlsx")), rows, error)) << error.toStdString();
    // The heading row and one row for each arrears, in the list's order, which puts SV2 in the
    // last one.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].contains(Q("欠款类型")));
    EXPECT_TRUE(rows[2].join(u'|').contains(Q("SV2")));
  }

  // Returns to SV1's arrears, so the 100 typed below pays it off completely.
  list.cdsVArrearage->First();
  TArrearageEdiTForm edit;
  edit.Open(Q("还款"), list.cdsVArrearage->FieldByName(Q("F_ID"))->AsString());
  edit.show();
  // A repayment's member is given by the arrears it was opened on and cannot be changed.
  EXPECT_FALSE(edit.edtClientID->isEnabled());
  EXPECT_TRUE(EnterMovesOnFrom(edit.edtMoney));
  EXPECT_TRUE(FitProblems(&edit, false).isEmpty()) << FitProblems(&edit, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&edit, Q("arrearage_edit")).isEmpty());
  edit.edtMoney->setText(Q("100"));
  EXPECT_TRUE(edit.SaveClick());
  EXPECT_EQ(One(Q("SELECT F_State FROM T_ARREARAGE WHERE F_SUPPLEMENTID = '001-X' AND F_TYPE = '欠款'")), Q("已还清"));
}

// The row the operator clicks is the arrears 删除欠款 takes: SV2's goes and
// the first row's, SV1's, stays.
TEST_F(Arrearage, TheClickedRowIsTheArrearsTheButtonsTake) {
  AddMember(Q("SV1"), Q("0"));
  AddMember(Q("SV2"), Q("0"));
  NewArrearage("100");
  NewArrearage("30", "SV2");
  TArrearageBrowseForm list;
  list.resize(1000, 600);
  list.show();
  TClientDataSet& view = *list.cdsVArrearage;
  ASSERT_EQ(view.RecordCount(), 2);
  int row = 0;
  for (view.First(); view.FieldByName(Q("F_CLIENTID"))->AsString() != Q("SV2"); view.Next()) ++row;
  // SV2 must not be the first row: the cursor starts there, and the test could not tell a working
  // click from an ignored one.
  ASSERT_EQ(row, 1);
  // The search loop left the cursor on SV2, so it is moved away and only the click can bring it
  // back.
  view.First();
  const QModelIndex cell = list.grdArrearage->model()->index(row, 0);
  QTest::mouseClick(list.grdArrearage->viewport(), Qt::LeftButton, {}, list.grdArrearage->visualRect(cell).center());
  EXPECT_EQ(view.FieldByName(Q("F_CLIENTID"))->AsString(), Q("SV2"));
  TDialogAnswerer answers;
  // The answer to the confirmation is scripted first, because the box opens while the click is
  // still being handled.
  answers.Answer(ID::YES);
  list.btnArrearageDelete->click();
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_ARREARAGE WHERE F_CLIENTID = 'SV2'")), Q("0"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_ARREARAGE WHERE F_CLIENTID = 'SV1'")), Q("1"));
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 100);
}

}  // namespace

namespace {

// Repays aMoney of the arrears aID.
void Repay(const QString& aID, const char* aMoney) {
  // The assertion ends only this helper when it fails, not the test that called it.
  TArrearageEditor e;
  e.Open(Q("还款"), aID);
  ASSERT_EQ(SaveWith(e, aMoney), QString());
}

// Clicks the middle of the row's first cell. visualRect is in viewport coordinates, so the event
// goes to the viewport, and the grid must already be shown and laid out.
void ClickRow(QTableView* aGrid, int aRow) {
  const QModelIndex cell = aGrid->model()->index(aRow, 0);
  QTest::mouseClick(aGrid->viewport(), Qt::LeftButton, {}, aGrid->visualRect(cell).center());
}

}  // namespace

// The repayments shown are those of the arrears row the operator is on;
// 删除还款 takes the clicked one of them; the search frame narrows the
// arrears by the list's own columns.
TEST_F(Arrearage, RepaymentsFollowTheArrearsRowAndTheSearchNarrowsTheList) {
  // The search conditions are loaded before the window is created, so that 卡号 can be found in its
  // search box further down.
  FModule.cdsSearchCondition()->SetData(TSearchConditionRuleClient().GetAll(true));
  AddMember(Q("SV1"), Q("0"));
  AddMember(Q("SV2"), Q("0"));
  NewArrearage("100");
  NewArrearage("30", "SV2");
  auto arrearsOf = [](const char* aMember) {
    return One(Q("SELECT F_ID FROM T_ARREARAGE WHERE F_TYPE = '欠款' AND F_CLIENTID = '%1'").arg(Q(aMember)));
  };
  // Each arrears stays partly unpaid, and the amounts 40, 10 and 5 all differ, so a repayment can
  // be recognised by its money alone.
  Repay(arrearsOf("SV1"), "40");
  Repay(arrearsOf("SV2"), "10");
  Repay(arrearsOf("SV2"), "5");
  TArrearageBrowseForm list;
  list.resize(1000, 600);
  list.show();
  TClientDataSet& arrears = *list.cdsVArrearage;
  TClientDataSet& repayments = *list.cdsVBackArrearage;
  ASSERT_EQ(arrears.RecordCount(), 2);
  ASSERT_EQ(arrears.FieldByName(Q("F_CLIENTID"))->AsString(), Q("SV1"));
  ASSERT_EQ(repayments.RecordCount(), 1);
  EXPECT_EQ(repayments.FieldByName(Q("F_MONEY"))->AsCurrency(), Currency::fromInt64(40));
  ClickRow(list.grdArrearage, 1);
  ASSERT_EQ(arrears.FieldByName(Q("F_CLIENTID"))->AsString(), Q("SV2"));
  ASSERT_EQ(repayments.RecordCount(), 2);

  // The second of SV2's repayments goes; SV1's and SV2's first stay.
  repayments.Last();
  // Remembers which amount the second row holds, because the test does not rely on the order of
  // SV2's two repayments. If the 5 is deleted the 10 must remain, and the other way round.
  const Currency clicked = repayments.FieldByName(Q("F_MONEY"))->AsCurrency();
  ClickRow(list.grdBackArrearage, 1);
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  list.btnBackArrearageDelete->click();
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_ARREARAGE WHERE F_TYPE = '还款' AND F_CLIENTID = 'SV2'")), Q("1"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_ARREARAGE WHERE F_TYPE = '还款' AND F_CLIENTID = 'SV1'")), Q("1"));
  EXPECT_EQ(One(Q("SELECT F_MONEY FROM T_ARREARAGE WHERE F_TYPE = '还款' AND F_CLIENTID = 'SV2'")).toDouble(),
            clicked == Currency::fromInt64(5) ? 10 : 5);

  // A column hidden under 设置 stays hidden when the list is loaded again.
  std::vector<bool> hidden(size_t(list.grdArrearage->model()->columnCount()), false);
  hidden[1] = true;
  KeepGridColumnsHidden(list.grdArrearage, hidden);
  list.LoadData();
  EXPECT_TRUE(list.grdArrearage->isColumnHidden(1));
  // The neighbouring column is checked too, so hiding everything would not pass.
  EXPECT_FALSE(list.grdArrearage->isColumnHidden(0));

  TSearchFrame& search = *list.frmSearch;
  search.dblcSearchCondition->setCurrentIndex(search.dblcSearchCondition->findText(Q("卡号")));
  // findText gives -1 for a missing entry, and filtering without a condition would prove nothing.
  ASSERT_GE(search.dblcSearchCondition->currentIndex(), 0);
  search.dblcSearchConditionChange();
  search.edtContent->setText(Q("SV2"));
  search.bbtnFilter->click();
  ASSERT_EQ(arrears.RecordCount(), 1);
  EXPECT_EQ(arrears.FieldByName(Q("F_CLIENTID"))->AsString(), Q("SV2"));
  // SV1 also has exactly one repayment, so the count alone could not show that the lower grid
  // followed the filter; the member checked next does.
  ASSERT_EQ(repayments.RecordCount(), 1);
  EXPECT_EQ(repayments.FieldByName(Q("F_CLIENTID"))->AsString(), Q("SV2"));
}
