// The reception windows under the offscreen platform against the demo
// shop: each shown with its data and saved as a screenshot, and the
// commands that only tell the operator something.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "checkout/cash_base_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/client_cash_screen.h"
#include "devices/keyboard_wedge_reader.h"
#include "foundation/module_registry.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "reception/combination_receive_form.h"
#include "reception/hang_receive_panel.h"
#include "reception/input_receive_form.h"
#include "reception/pre_pay_form.h"
#include "reception/receive_change_form.h"
#include "reception/receive_group.h"
#include "reception/receive_over_time_form.h"
#include "reception/receive_prepay.h"
#include "reception/receive_timing_locking_form.h"
#include "reception/reception_grid.h"
#include "reportengine/report.h"
#include "tests/reception/reception_fixture.h"
#include "tests/reception/recording_cashier.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_keys.h"

namespace {
class ReceptionWindowsTest : public TReceptionTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void GroupWindow();
  void TransferWindow();
  void TransferBoxesLoadWhenLeft();
  void PrepayLockListsAndFinder();
  void HangPanel();
  void FinderTakesOnlyReadHandTags();
  void PrepayChooserKeysAndRowButtons();
  void EnterTwiceOnAddAddsThePrepaymentOnce();
  void ThePrepayWindowFollowsTheBillsPrepayments();
  void ThePrepayRowButtonsFollowTheRows();
};
using ReceptionWindowsOnPostgres = BoardOnPostgres<ReceptionWindowsTest>;
}  // namespace

// The grouping window proposes the target's group when the dragged room
// has none, and refuses an empty number.
void ReceptionWindowsTest::GroupWindow() {
  TDialogAnswerer answers;
  TCombinationReceiveForm form;
  form.AddReceive(QStringLiteral("001-R105"), 1);
  form.AddReceive(QStringLiteral("001-R106"), 1);
  form.CreateNewJoinID(QStringLiteral("105"), 1);
  EXPECT_EQ(form.edtJoinID->text(), QStringLiteral("D-J001"));
  EXPECT_EQ(form.lblCount->text(), QStringLiteral("2"));
  // The tick is a check box; unticking a bill counts it out.
  TDataSetModel* model = form.grdReceive->Model();
  const QModelIndex tick = model->index(0, model->ColumnOf(QStringLiteral("F_FLAG")));
  EXPECT_EQ(model->data(tick, Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_TRUE(model->setData(tick, int(Qt::Unchecked), Qt::CheckStateRole));
  EXPECT_EQ(form.lblCount->text(), QStringLiteral("1"));
  EXPECT_FALSE(model->flags(model->index(0, model->ColumnOf(QStringLiteral("F_ID")))) & Qt::ItemIsEditable);
  EXPECT_TRUE(model->setData(tick, int(Qt::Checked), Qt::CheckStateRole));
  EXPECT_EQ(model->data(model->index(0, model->ColumnOf(QStringLiteral("F_DATETIME")))).toString().size(), 5);  // hh:mm
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_group")).isEmpty());
  EXPECT_TRUE(EnterMovesOnFrom(form.edtJoinID));
  form.edtJoinID->clear();
  answers.Answer(ID::OK);
  form.btnSaveClick();
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("请输入团体号！")});
}
TEST_F(ReceptionWindowsTest, GroupWindow) { GroupWindow(); }
TEST_F(ReceptionWindowsOnPostgres, GroupWindow) { GroupWindow(); }

// The transfer window lists the source room's bill and lines and the
// target's bill; its print button previews the ticket of the ticked lines.
void ReceptionWindowsTest::TransferWindow() {
  TDialogAnswerer answers;
  TReceiveChangeForm form(FBill);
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
  ASSERT_TRUE(QFile::copy(TestReportDir() + QStringLiteral("/TurnReceive.frf"), WexoAppPath() + QStringLiteral("Report/TurnReceive.frf")));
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
TEST_F(ReceptionWindowsTest, TransferWindow) { TransferWindow(); }
TEST_F(ReceptionWindowsOnPostgres, TransferWindow) { TransferWindow(); }

// The operator types the source and clicks on: leaving the source box
// loads its bills; leaving the target box for 返回(&R) loads nothing.
void ReceptionWindowsTest::TransferBoxesLoadWhenLeft() {
  TDialogAnswerer answers;
  TReceiveChangeForm form(FBill);
  form.SetReceiveChangeModal(TReceiveChangeModal::cRMRoom);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.edtId->setFocus();
  QTest::keyClicks(form.edtId, QStringLiteral("101"));
  form.edtInId->setFocus();
  EXPECT_EQ(form.Transfer().Source()->RecordCount(), 1);
  EXPECT_EQ(form.Transfer().Choice()->RecordCount(), 2);
  QTest::keyClicks(form.edtInId, QStringLiteral("101"));
  form.btnReturn->setFocus();
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
  form.edtInId->setFocus();
  form.edtInId->setText(QStringLiteral("102"));
  form.edtCopies->setFocus();
  EXPECT_EQ(form.Transfer().Target()->RecordCount(), 1);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}
TEST_F(ReceptionWindowsTest, TransferBoxesLoadWhenLeft) { TransferBoxesLoadWhenLeft(); }
TEST_F(ReceptionWindowsOnPostgres, TransferBoxesLoadWhenLeft) { TransferBoxesLoadWhenLeft(); }

// The transfer window's grids follow its engine's lists: a source and a
// target set through the engine show at once with their captions and only
// their shown fields, and a line unticked there shows unticked, with no
// call from the window.
TEST_F(ReceptionWindowsTest, TheTransferGridsFollowTheirEngine) {
  TDialogAnswerer answers;
  TReceiveChangeForm form(FBill);
  form.SetReceiveChangeModal(TReceiveChangeModal::cRMRoom);
  form.show();
  EXPECT_TRUE(EnterMovesOnFrom(form.edtCopies));
  const auto heads = [](QTableView* grid) {
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
      out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
  };
  ASSERT_TRUE(form.Transfer().SetSource(QStringLiteral("101")));
  EXPECT_EQ(form.grdSource->model()->rowCount(), 1);
  EXPECT_EQ(heads(form.grdSource),
            (QStringList{QStringLiteral("选择"), QStringLiteral("转单次数"), QStringLiteral("单号"),
                         QStringLiteral("接待时间"), QStringLiteral("人数")}));
  ASSERT_TRUE(form.Transfer().SetTarget(QStringLiteral("102")));
  EXPECT_EQ(form.grdTarget->model()->rowCount(), 1);
  EXPECT_EQ(heads(form.grdTarget),
            (QStringList{QStringLiteral("选择"), QStringLiteral("单号"), QStringLiteral("接待时间"),
                         QStringLiteral("人数"), QStringLiteral("房间"), QStringLiteral("手牌")}));
  QAbstractItemModel* lines = form.grdLines->model();
  ASSERT_EQ(lines->rowCount(), 2);
  // A line's amount is its quantity, not a bill's head count.
  EXPECT_TRUE(heads(form.grdLines).contains(QStringLiteral("数量")));
  EXPECT_FALSE(heads(form.grdLines).contains(QStringLiteral("人数")));
  form.Transfer().Choice()->First();
  form.Transfer().TickLine(false);
  EXPECT_EQ(lines->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  EXPECT_EQ(lines->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  // A click on the tick ticks the line again; a double click elsewhere on
  // the row unticks it.
  emit form.grdLines->clicked(lines->index(0, 0));
  EXPECT_EQ(lines->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  emit form.grdLines->doubleClicked(lines->index(0, 2));
  EXPECT_EQ(lines->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  emit form.grdLines->doubleClicked(lines->index(1, 0));  // the tick's own double click is its two clicks
  EXPECT_EQ(lines->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// The transfer window keeps its three grids' layouts in one file: what the
// operator set (also across a tick of a line) is written when the window
// goes and comes back in the next one; a window that loaded nothing keeps
// the file as it was.
TEST_F(ReceptionWindowsTest, TransferWindowKeepsItsGridLayouts) {
  TDialogAnswerer answers;
  const QString file = WexoAppPath() + QStringLiteral("/GridIni/ReceiveChange.ini");
  QFile::remove(file);
  const auto open = [](TReceiveChangeForm& form) {
    form.SetReceiveChangeModal(TReceiveChangeModal::cRMRoom);
    form.SetHandBrandAndRoomId(QStringLiteral("101"));
    form.edtInId->setText(QStringLiteral("102"));
    form.edtInIdExit();
  };
  {
    TReceiveChangeForm form(FBill);
    open(form);
    form.show();
    ASSERT_GE(form.grdSource->model()->columnCount(), 2);
    ASSERT_GE(form.grdLines->model()->columnCount(), 3);
    ASSERT_GE(form.grdTarget->model()->columnCount(), 2);
    form.grdSource->setColumnWidth(1, 123);
    form.grdLines->setColumnHidden(2, true);
    form.grdTarget->horizontalHeader()->moveSection(1, 0);
    // Unticking a line reloads the grids.
    const QModelIndex line = form.grdLines->model()->index(0, 0);
    form.grdLines->setCurrentIndex(line);
    emit form.grdLines->clicked(line);
    EXPECT_EQ(form.Transfer().Choice()->FieldByName(QStringLiteral("F_FLAG"))->AsInteger(), 0);
    EXPECT_EQ(form.grdSource->columnWidth(1), 123);
    EXPECT_TRUE(form.grdLines->isColumnHidden(2));
  }
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(TIniFile(file).ReadSections(), (QStringList{QStringLiteral("grdSource"), QStringLiteral("grdTarget"),
                                                        QStringLiteral("grdLines")}));
  { TReceiveChangeForm nothingLoaded(FBill); }
  TReceiveChangeForm form(FBill);
  open(form);
  EXPECT_EQ(form.grdSource->columnWidth(1), 123);
  EXPECT_TRUE(form.grdLines->isColumnHidden(2));
  EXPECT_FALSE(form.grdLines->isColumnHidden(1));
  EXPECT_EQ(form.grdTarget->horizontalHeader()->visualIndex(1), 0);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// The prepayment window, the two lock lists and the bill finder, shown.
void ReceptionWindowsTest::PrepayLockListsAndFinder() {
  TDialogAnswerer answers;
  {
    TPrePayForm form(FBill);
    form.ReceiveID = QStringLiteral("D-R0002");
    form.show();
    EXPECT_EQ(form.lblReceiveID->text(), QStringLiteral("接待单号: D-R0002"));
    EXPECT_GE(form.cbPayType->count(), 1);
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_prepay")).isEmpty());
  }
  // The cashier's button does nothing for a new bill.
  FBill.cdsReceive->Close();
  FBill.cdsReceive->SetData(TReceiveRuleClient().GetByID(QStringLiteral("-1")));
  FBill.cdsReceive->Append();
  FBill.cdsReceive->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("新增1"));
  FBill.cdsReceive->Post();
  EXPECT_FALSE(ShowPrePayForCashier(FBill, nullptr));
  FBill.cdsReceive->Close();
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
    FBill.Context().RegisterCashForm(cash, 0);
    TInputReceiveForm form(FBill);
    form.show();
    form.SetKind(TReceivePriorType::HandBrand);
    form.edtValue->setText(QStringLiteral("001"));
    form.AddToCheckOut();
    EXPECT_EQ(FBill.cdsReceive->RecordCount(), 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("并单结帐"));
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral("reception_finder")).isEmpty());
    // The checkout belongs to the cashier, which is not installed here.
    answers.Answer(ID::OK);
    form.CheckOutClick(QStringLiteral("现金"));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("该功能暂未开放!"));
  }
}
TEST_F(ReceptionWindowsTest, PrepayLockListsAndFinder) { PrepayLockListsAndFinder(); }
TEST_F(ReceptionWindowsOnPostgres, PrepayLockListsAndFinder) { PrepayLockListsAndFinder(); }

// The hang panel: nothing is hung in the checked-out view; placeholder and
// unknown work numbers are refused; with DontEmptyRoomIDWhenHangReceive the
// bill keeps its room; a cancelled record leaves the valid list.
void ReceptionWindowsTest::HangPanel() {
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
  // The list read again by the cancel keeps its captions.
  EXPECT_EQ(panel.grdHang->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("编号"));
  panel.Reload();
  EXPECT_EQ(panel.lblCount->text(), QStringLiteral("数量:0"));
  Sql(QStringLiteral("DELETE FROM T_HANGRECEIVE WHERE F_RECEIVEID = 'D-R0003'; UPDATE T_WORKERQUEUEPARAMETER SET F_VALUE = '0' "
                     "WHERE F_ID = 'DontEmptyRoomIDWhenHangReceive' AND F_SHOPID = '001'"));
}
TEST_F(ReceptionWindowsTest, HangPanel) { HangPanel(); }
TEST_F(ReceptionWindowsOnPostgres, HangPanel) { HangPanel(); }

namespace {

// The second screen as the finder reaches it: what it was told.
class TRecordingScreen : public TClientCashScreen {
 public:
  void ShowQRCode(const QImage&, const QString&) override { ++Codes; }
  void SetPayOrderID(const QString& aPayOrderID) override { PayOrders << aPayOrderID; }
  int Codes = 0;
  QStringList PayOrders;
};

}  // namespace

// The bill finder of a merge: it clears the cashier's and the second
// screen's pay order when it starts, rebuilds the member-pay code on the
// screen after each change of bills with lines, removes bills by its menu
// and the Delete key, and hands the member-card entry, the bill print and
// the line list to the cashier.
TEST_F(ReceptionWindowsTest, FinderMenuKeysSecondScreenAndCashier) {
  TDialogAnswerer answers;
  TRecordingCashForm cashier(FBill, [](const QString&) {});
  ModuleRegistry().Refill<TCashierHost>(&cashier);
  TRecordingScreen screen;
  ModuleRegistry().Refill<TClientCashScreenWindow>().Current = [&] { return &screen; };
  ShopParameter.IsClientCashWeChatCode = true;
  ShopParameter.WeChatClientPayScanQRCodeURI = QStringLiteral("[BASEURI]/pay?order=[OrderID]");
  TCashFormContext cash;
  FBill.Context().RegisterCashForm(cash, 0);
  {
    TInputReceiveForm form(FBill);
    EXPECT_EQ(cashier.Calls, QStringList{QStringLiteral("ClearPayOrder")});
    EXPECT_EQ(screen.PayOrders, QStringList{QString()});
    form.show();
    form.SetKind(TReceivePriorType::Room);
    for (const char* room : {"101", "102"}) {
      form.edtValue->setText(QString::fromLatin1(room));
      form.AddToCheckOut();
    }
    ASSERT_EQ(FBill.cdsReceive->RecordCount(), 2);
    EXPECT_EQ(screen.Codes, 2);
    // "删除其它" keeps the current bill only.
    const QString kept = FBill.cdsReceive->FieldByName(QStringLiteral("F_ID"))->AsString();
    form.pmiDeleteOthers->trigger();
    ASSERT_EQ(FBill.cdsReceive->RecordCount(), 1);
    EXPECT_EQ(FBill.cdsReceive->FieldByName(QStringLiteral("F_ID"))->AsString(), kept);
    EXPECT_EQ(screen.Codes, 3);
    // The Delete key takes the last one out; without lines there is no code.
    QTest::keyClick(form.grdMerged, Qt::Key_Delete);
    EXPECT_EQ(FBill.cdsReceive->RecordCount(), 0);
    EXPECT_EQ(screen.Codes, 3);
    EXPECT_TRUE(EnterMovesOnFrom(form.grdMerged));
    EXPECT_EQ(form.btnCash->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(form.btnCard->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form.btnSwipe->shortcut(), QKeySequence(Qt::Key_F8));
    form.btnSwipe->click();
    form.btnPrint->click();
    emit form.grdMerged->clicked(QModelIndex());
    EXPECT_EQ(cashier.Calls.mid(1), (QStringList{QStringLiteral("InputClient"), QStringLiteral("PrintBill"),
                                                 QStringLiteral("RefreshLines")}));
  }
  ModuleRegistry().Empty<TClientCashScreenWindow>();
  ModuleRegistry().Empty<TCashierHost>();
  for (TClientDataSet* ds : {FBill.cdsReceive, FBill.cdsConsume, FBill.cdsConsumeWorker, FBill.cdsReceivePrepay})
    ds->Close();
}

// The merged bills' list of a merge begun without a bill (并单结账 on an
// empty bill) shows its own columns, as it does once a bill is merged.
TEST_F(ReceptionWindowsTest, TheMergedListShowsItsColumnsBeforeABillIsIn) {
  FBill.cdsReceive->Close();
  FBill.cdsReceive->SetData(TReceiveRuleClient().GetByID(QStringLiteral("-1")));
  TCashFormContext cash;
  FBill.Context().RegisterCashForm(cash, 0);
  {
    TInputReceiveForm form(FBill);
    form.SetInputType(1);
    form.show();
    QStringList shown;
    const QAbstractItemModel* m = form.grdMerged->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (!form.grdMerged->isColumnHidden(c)) shown << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral(u"单号"), QStringLiteral(u"接待时间"), QStringLiteral(u"房间"),
                                  QStringLiteral(u"手牌")}));
  }
  FBill.cdsReceive->Close();
}

// The hand-tag rule in the finder: a tag read by the reader (fast keys and
// Enter) is merged and opens the checkout buttons; one typed by hand is
// refused and cleared, by Enter or by leaving the box.
void ReceptionWindowsTest::FinderTakesOnlyReadHandTags() {
  TDialogAnswerer answers;
  TRecordingCashForm cashier(FBill, [](const QString&) {});
  ModuleRegistry().Refill<TCashierHost>(&cashier);
  ShopParameter.IsUseHandbrand = 1;
  SystemParameter.ReadCardWaitMillisecond = 100;
  UserPopedom[175] = u'0';  // right 176
  qint64 now = 1000;
  TKeyboardWedgeWatch::SetTickClock([&] { return now; });
  TCashFormContext cash;
  FBill.Context().RegisterCashForm(cash, 0);
  {
    TInputReceiveForm form(FBill);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_FALSE(form.btnCash->isEnabled());
    EXPECT_FALSE(form.rbRoom->isEnabled());
    EXPECT_TRUE(form.rbHandBrand->isChecked());
    const auto advance = [&](int ms) { now += ms; };
    answers.Answer(ID::OK);
    TSimulatedWedgeReader::Swipe(form.edtValue, QStringLiteral("002"), true, advance, 80);
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("对不起！你没有手工输入电子手牌的权限，请刷电子手牌！")});
    EXPECT_TRUE(form.edtValue->text().isEmpty());
    EXPECT_FALSE(FBill.cdsReceive->Active() && FBill.cdsReceive->RecordCount() > 0);
    TSimulatedWedgeReader::Swipe(form.edtValue, QStringLiteral("001"), true, advance, 5);
    ASSERT_EQ(FBill.cdsReceive->RecordCount(), 1);
    EXPECT_TRUE(form.btnCash->isEnabled());
    EXPECT_TRUE(cashier.Calls.contains(QStringLiteral("SetIsUseHandBrand 1")));
    // Typed by hand and the box left with it.
    form.edtValue->setFocus();
    TSimulatedWedgeReader::Swipe(form.edtValue, QStringLiteral("002"), false, advance, 80);
    answers.Answer(ID::OK);
    form.btnAdd->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(answers.Texts().size(), 2);
    EXPECT_TRUE(form.edtValue->text().isEmpty());
  }
  TKeyboardWedgeWatch::SetTickClock({});
  ModuleRegistry().Empty<TCashierHost>();
  for (TClientDataSet* ds : {FBill.cdsReceive, FBill.cdsConsume, FBill.cdsConsumeWorker, FBill.cdsReceivePrepay})
    ds->Close();
}
TEST_F(ReceptionWindowsTest, FinderTakesOnlyReadHandTags) { FinderTakesOnlyReadHandTags(); }
TEST_F(ReceptionWindowsOnPostgres, FinderTakesOnlyReadHandTags) { FinderTakesOnlyReadHandTags(); }

namespace {

// The prepayment window's keys and rows: Enter in the pay-type chooser goes
// on to 增加, closing the chooser goes to the amount, each row has its
// "移除" in the column "操作", and the amount takes amounts only.
void ReceptionWindowsTest::PrepayChooserKeysAndRowButtons() {
  TDialogAnswerer answers;
  ASSERT_TRUE(TReceivePrepay(FBill).Add(QStringLiteral("D-R0003"), Currency(50), QStringLiteral("现金")));
  TPrePayForm form(FBill);
  form.ReceiveID = QStringLiteral("D-R0003");
  form.show();
  QAbstractItemModel* rows = form.grdPrepay->model();
  ASSERT_EQ(rows->rowCount(), 1);
  const int last = rows->columnCount() - 1;
  EXPECT_EQ(rows->headerData(last, Qt::Horizontal).toString(), QStringLiteral("操作"));
  auto* remove = qobject_cast<QPushButton*>(form.grdPrepay->indexWidget(rows->index(0, last)));
  ASSERT_TRUE(remove);
  EXPECT_EQ(remove->text(), QStringLiteral("移除"));
  EXPECT_EQ(form.findChildren<QPushButton*>(QStringLiteral("btnRemove")).size(), 1);

  form.cbPayType->setFocus();
  QTest::keyClick(form.cbPayType, Qt::Key_Return);
  EXPECT_EQ(form.focusWidget(), form.btnAdd);
  form.cbPayType->showPopup();
  form.cbPayType->hidePopup();
  EXPECT_EQ(form.focusWidget(), form.edtMoney);

  answers.Answer(ID::OK);
  QTest::keyClick(form.edtMoney, Qt::Key_A);
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("金额错误！请重新输入"));
  EXPECT_TRUE(form.edtMoney->text().isEmpty());
  QTest::keyClicks(form.edtMoney, QStringLiteral("-5"));
  EXPECT_EQ(form.edtMoney->text(), QStringLiteral("-5"));  // a prepayment may be negative

  // The row's own button removes it, after the question.
  answers.Answer(ID::YES);
  remove->click();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("是否移除该记录?"));
  EXPECT_EQ(rows->rowCount(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'D-R0003'")), QStringLiteral("0"));
}
TEST_F(ReceptionWindowsTest, PrepayChooserKeysAndRowButtons) { PrepayChooserKeysAndRowButtons(); }
TEST_F(ReceptionWindowsOnPostgres, PrepayChooserKeysAndRowButtons) { PrepayChooserKeysAndRowButtons(); }

// A prepayment typed and added with Enter is added once: a second Enter on
// 增加 finds the amount cleared.
void ReceptionWindowsTest::EnterTwiceOnAddAddsThePrepaymentOnce() {
  TDialogAnswerer answers;
  TPrePayForm form(FBill);
  form.ReceiveID = QStringLiteral("D-R0004");
  form.show();
  QApplication::setActiveWindow(&form);
  const int before = form.grdPrepay->model()->rowCount();
  form.cbPayType->setCurrentText(QStringLiteral("现金"));
  form.edtMoney->setFocus();
  QTest::keyClicks(form.edtMoney, QStringLiteral("50"));
  QTest::keyClick(form.edtMoney, Qt::Key_Return);
  ASSERT_EQ(form.focusWidget(), form.btnAdd);
  QTest::keyClick(form.btnAdd, Qt::Key_Return);
  QTest::keyClick(form.btnAdd, Qt::Key_Return);
  EXPECT_EQ(form.grdPrepay->model()->rowCount(), before + 1);
  EXPECT_TRUE(form.edtMoney->text().isEmpty());
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'D-R0004'")), QString::number(before + 1));
  Sql(QStringLiteral("DELETE FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'D-R0004'"));
}
TEST_F(ReceptionWindowsTest, EnterTwiceOnAddAddsThePrepaymentOnce) { EnterTwiceOnAddAddsThePrepaymentOnce(); }
TEST_F(ReceptionWindowsOnPostgres, EnterTwiceOnAddAddsThePrepaymentOnce) { EnterTwiceOnAddAddsThePrepaymentOnce(); }

// The prepayment window follows the bill's prepayments: one added beside
// it shows in its list and its sum at once.
void ReceptionWindowsTest::ThePrepayWindowFollowsTheBillsPrepayments() {
  TDialogAnswerer answers;
  TPrePayForm form(FBill);
  form.ReceiveID = QStringLiteral("D-R0003");
  form.show();
  const int before = form.grdPrepay->model()->rowCount();
  ASSERT_TRUE(TReceivePrepay(FBill).Add(QStringLiteral("D-R0003"), Currency(30), QStringLiteral("现金")));
  EXPECT_EQ(form.grdPrepay->model()->rowCount(), before + 1);
  EXPECT_EQ(form.lblSum->text(), QStringLiteral("预付: ") + TReceivePrepay(FBill).Sum().toFixed(2));
  Sql(QStringLiteral("DELETE FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'D-R0003'"));
}
TEST_F(ReceptionWindowsTest, ThePrepayWindowFollowsTheBillsPrepayments) { ThePrepayWindowFollowsTheBillsPrepayments(); }
TEST_F(ReceptionWindowsOnPostgres, ThePrepayWindowFollowsTheBillsPrepayments) { ThePrepayWindowFollowsTheBillsPrepayments(); }

// The prepayment rows' "移除" follow the rows as the engine adds and removes
// them: one per row, none left over, each removing its own row.
void ReceptionWindowsTest::ThePrepayRowButtonsFollowTheRows() {
  TDialogAnswerer answers;
  TPrePayForm form(FBill);
  form.ReceiveID = QStringLiteral("D-R0004");
  form.show();
  QAbstractItemModel* rows = form.grdPrepay->model();
  const auto button = [&](int aRow) {
    return qobject_cast<QPushButton*>(
        form.grdPrepay->indexWidget(rows->index(aRow, rows->columnCount() - 1)));
  };
  for (int amount : {20, 30, 40})
    ASSERT_TRUE(
        TReceivePrepay(FBill).Add(QStringLiteral("D-R0004"), Currency(amount), QStringLiteral("现金")));
  ASSERT_EQ(rows->rowCount(), 3);
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(button(row)) << row;
  EXPECT_EQ(form.findChildren<QPushButton*>(QStringLiteral("btnRemove")).size(), 3);

  FBill.cdsReceivePrepay->First();
  answers.Answer(ID::YES);
  ASSERT_TRUE(TReceivePrepay(FBill).RemoveCurrent());
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(form.findChildren<QPushButton*>(QStringLiteral("btnRemove")).size(), 2);
  EXPECT_EQ(form.lblSum->text(), QStringLiteral("预付: 70.00"));

  // The second row's button removes the second row.
  answers.Answer(ID::YES);
  button(1)->click();
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(form.lblSum->text(), QStringLiteral("预付: 30.00"));
  EXPECT_TRUE(button(0));
  Sql(QStringLiteral("DELETE FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'D-R0004'"));
}
TEST_F(ReceptionWindowsTest, ThePrepayRowButtonsFollowTheRows) { ThePrepayRowButtonsFollowTheRows(); }
TEST_F(ReceptionWindowsOnPostgres, ThePrepayRowButtonsFollowTheRows) { ThePrepayRowButtonsFollowTheRows(); }

}  // namespace
