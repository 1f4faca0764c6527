// The reception windows under the offscreen platform against the demo
// shop: each shown with its data and saved as a screenshot, and the
// commands that only tell the operator something.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "checkout/cash_base_behavior.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "reception/combination_receive_form.h"
#include "reception/hang_receive_panel.h"
#include "reception/input_receive_form.h"
#include "reception/pre_pay_form.h"
#include "reception/receive_change_form.h"
#include "reception/receive_group.h"
#include "reception/receive_over_time_form.h"
#include "reception/receive_timing_locking_form.h"
#include "reception/reception_grid.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/screenshot.h"

namespace {
class ReceptionWindowsTest : public TReceptionTest {};
}  // namespace

// The grouping window proposes the target's group when the dragged room
// has none, and refuses an empty number.
TEST_F(ReceptionWindowsTest, GroupWindow) {
  TDialogAnswerer answers;
  TCombinationReceiveForm form;
  form.AddReceive(QStringLiteral("001-R105"), 1);
  form.AddReceive(QStringLiteral("001-R106"), 1);
  form.CreateNewJoinID(QStringLiteral("105"), 1);
  EXPECT_EQ(form.edtJoinID->text(), QStringLiteral("D-J001"));
  EXPECT_EQ(form.lblCount->text(), QStringLiteral("2"));
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_group")).isEmpty());
  form.edtJoinID->clear();
  answers.Answer(ID::OK);
  form.btnSaveClick();
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("请输入团体号！")});
}

// The transfer window lists the source room's bill and lines and the
// target's bill; its print button previews the ticket of the ticked lines.
TEST_F(ReceptionWindowsTest, TransferWindow) {
  TDialogAnswerer answers;
  TReceiveChangeForm form;
  form.SetReceiveChangeModal(TReceiveChangeModal::cRMRoom);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("房间转单"));
  form.SetHandBrandAndRoomId(QStringLiteral("101"));
  EXPECT_EQ(form.Transfer().Source()->RecordCount(), 1);
  EXPECT_EQ(form.Transfer().Choice()->RecordCount(), 2);
  form.edtInId->setText(QStringLiteral("102"));
  form.edtInIdExit();
  EXPECT_EQ(form.Transfer().Target()->RecordCount(), 1);
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_transfer")).isEmpty());
  QStringList shown;
  form.ShowReport = [&](TReport& report) { shown = report.Prepared()->PageTexts(0); };
  EXPECT_EQ(form.cbPrint->toolTip(), QStringLiteral("转单自动打印已关闭"));
  form.cbPrint->setChecked(true);
  EXPECT_EQ(form.cbPrint->toolTip(), QStringLiteral("转单自动打印已开启"));
  TClientDataSet* choice = form.Transfer().Choice();
  choice->First();
  const QString kept = choice->FieldByName(QStringLiteral("F_GOODSNAME"))->AsString();
  choice->Next();
  const QString left = choice->FieldByName(QStringLiteral("F_GOODSNAME"))->AsString();
  ASSERT_NE(kept, left);
  form.Transfer().TickLine(false);
  // No template beside the program: the window's words, nothing shown.
  answers.Answer(ID::OK);
  form.btnPrint->click();
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("打印转单票据出错，请检查打印机是否正确！")});
  EXPECT_TRUE(shown.isEmpty());
  QDir().mkpath(WexoAppPath() + QStringLiteral("Report"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(WEXO_REPORT_DIR "/TurnReceive.frf"), WexoAppPath() + QStringLiteral("Report/TurnReceive.frf")));
  form.btnPrint->click();
  EXPECT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(shown.contains(QStringLiteral("转单票据")));
  EXPECT_TRUE(shown.contains(QStringLiteral("原房间：101")));
  EXPECT_TRUE(shown.contains(QStringLiteral("转入房间：102")));
  EXPECT_TRUE(shown.contains(kept));
  EXPECT_FALSE(shown.contains(left));
  // The same text on both sides is refused.
  answers.Answer(ID::OK);
  form.edtInId->setText(QStringLiteral("101"));
  form.edtInIdExit();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("原房间编号 和转入房间编号 不能相同!"));
}

// The prepayment window, the two lock lists and the bill finder, shown.
TEST_F(ReceptionWindowsTest, PrepayLockListsAndFinder) {
  TDialogAnswerer answers;
  {
    TPrePayForm form;
    form.ReceiveID = QStringLiteral("D-R0002");
    form.show();
    EXPECT_EQ(form.lblReceiveID->text(), QStringLiteral("接待单号: D-R0002"));
    EXPECT_GE(form.cbPayType->count(), 1);
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_prepay")).isEmpty());
  }
  // The cashier's button does nothing for a new bill.
  CdsDSSM->cdsReceive->Close();
  CdsDSSM->cdsReceive->SetData(TReceiveRuleClient(nullptr).GetByID(QStringLiteral("-1")));
  CdsDSSM->cdsReceive->Append();
  CdsDSSM->cdsReceive->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("新增1"));
  CdsDSSM->cdsReceive->Post();
  EXPECT_FALSE(ShowPrePayForCashier(nullptr));
  CdsDSSM->cdsReceive->Close();
  SetShopParameter(QStringLiteral("HandBrandOverTimeOut"), QStringLiteral("30"));
  {
    TReceiveOverTimeForm form;
    form.show();
    EXPECT_GE(form.cdsReceiveOverTime()->RecordCount(), 1);
    form.cbFilter->setChecked(true);
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_overtime")).isEmpty());
    form.cbFilter->setChecked(false);
  }
  Sql(QStringLiteral("UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '0' WHERE F_ID = 'HandBrandOverTimeOut' AND F_SHOPID = '001'"));
  {
    TReceiveTimingLockingForm form;
    form.show();
    EXPECT_TRUE(form.cdsReceive()->Active());
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_timing_locking")).isEmpty());
  }
  {
    TCashFormContext cash;
    TCashBaseBehavior::RegisterCashForm(cash, 0);
    TInputReceiveForm form;
    form.show();
    form.SetKind(TReceivePriorType::HandBrand);
    form.edtValue->setText(QStringLiteral("001"));
    form.AddToCheckOut();
    EXPECT_EQ(CdsDSSM->cdsReceive->RecordCount(), 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("并单结帐"));
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_finder")).isEmpty());
    // The checkout belongs to the cashier, which is not installed here.
    answers.Answer(ID::OK);
    form.CheckOutClick(QStringLiteral("现金"));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("该功能暂未开放!"));
  }
}

// The hang panel: nothing is hung in the checked-out view; placeholder and
// unknown work numbers are refused; with DontEmptyRoomIDWhenHangReceive the
// bill keeps its room; a cancelled record leaves the valid list.
TEST_F(ReceptionWindowsTest, HangPanel) {
  TDialogAnswerer answers;
  SetShopParameter(QStringLiteral("DontEmptyRoomIDWhenHangReceive"), QStringLiteral("1"));
  bool checkedOut = true;
  THangBrowserLink link;
  link.checkedOutView = [&] { return checkedOut; };
  link.selectedReceiveID = [] { return QStringLiteral("D-R0003"); };
  link.selectedRoomShowID = [] { return QStringLiteral("103"); };
  link.selectedHandBrandShowID = [] { return QString(); };
  link.hasBills = [] { return true; };
  QString filter;
  link.setBillFilter = [&](const QString& f) { filter = f; };
  THangReceivePanel panel(link);
  panel.cbExpand->setChecked(true);
  answers.Answer(ID::OK);
  panel.HangClick();
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("已结账的接待单")});
  checkedOut = false;
  answers.AnswerInput(QStringLiteral("挂单")).AnswerInput(QStringLiteral("随意")).Answer(ID::OK);
  panel.HangClick();
  answers.AnswerInput(QStringLiteral("挂单")).AnswerInput(QStringLiteral("99")).Answer(ID::OK);
  panel.HangClick();
  answers.AnswerInput(QStringLiteral("挂单")).AnswerInput(QStringLiteral("02")).Answer(ID::OK);
  panel.HangClick();
  EXPECT_EQ(answers.Texts().mid(1), (QStringList{QStringLiteral("工号[随意]非法!!"), QStringLiteral("您输入的工号[99]不存在"),
                                                 QStringLiteral("挂单成功")}));
  EXPECT_EQ(panel.lblCount->text(), QStringLiteral("数量:1"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ROOMID FROM T_RECEIVE WHERE F_ID = 'D-R0003'")), QStringLiteral("001-R103"));
  panel.FilterBills();
  EXPECT_EQ(filter, QStringLiteral("F_ID in ('D-R0003')"));
  panel.show();
  EXPECT_FALSE(SaveScreenshot(&panel, QStringLiteral("reception_hang_panel")).isEmpty());
  answers.AnswerInput(QStringLiteral("误挂")).Answer(ID::OK);
  EXPECT_TRUE(panel.Hangs().Cancel());
  panel.Reload();
  EXPECT_EQ(panel.lblCount->text(), QStringLiteral("数量:0"));
  Sql(QStringLiteral("DELETE FROM T_HANGRECEIVE WHERE F_RECEIVEID = 'D-R0003'; UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '0' "
                     "WHERE F_ID = 'DontEmptyRoomIDWhenHangReceive' AND F_SHOPID = '001'"));
}
