/*
 * Shows the bills the server has locked for exceeding their timed money, and lets the operator
 * unlock one or resume its check. Each show event runs LoadData, which first has the server check
 * the shop's bills and then reads the result into FRows, the dataset the grid displays. The two
 * menu actions pass FRows to TReceiveLocks and repaint the grid, so the row colours follow the new
 * state without a reload. The grid's layout is loaded from its ini file at construction and saved
 * at destruction.
 */
#include "reception/receive_timing_locking_form.h"

#include <QAction>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/grid_layout_file.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/receive_locks.h"
#include "reception/receive_records.h"
#include "reception/reception_grid.h"

TReceiveTimingLockingForm::TReceiveTimingLockingForm(QWidget* aOwner)
    : QDialog(aOwner), FRows(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("ReceiveTimingLockingForm"));
  setWindowTitle(QStringLiteral("接待单超额锁定查询"));
  auto* root = new QVBoxLayout(this);
  grdReceive = new TReceptionGrid(QStringLiteral("grdReceive"), FRows.get(), this);
  // With this policy Qt builds the context menu from the widget's own actions, so adding the two
  // actions below is enough and no menu object is needed.
  grdReceive->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* unlock = new QAction(QStringLiteral("超额锁定解锁"), grdReceive);
  auto* resume = new QAction(QStringLiteral("超额锁定恢复自动检查"), grdReceive);
  grdReceive->addAction(unlock);
  grdReceive->addAction(resume);
  connect(unlock, &QAction::triggered, this, [this] {
    TReceiveLocks::UnlockBill(FRows.get());
    grdReceive->viewport()->update();
  });
  connect(resume, &QAction::triggered, this, [this] {
    TReceiveLocks::ResumeBillCheck(FRows.get());
    grdReceive->viewport()->update();
  });
  // The state is read by row number, so painting does not move the dataset's current record.
  // Without the field, -1 is returned instead of a lock colour.
  grdReceive->SetRowColor([](TClientDataSet* ds, int row) {
    TField* f = ds->FindField(QStringLiteral("F_RecieveLockingState"));
    return f == nullptr ? -1 : int(TReceiveLocks::LockStateColor(ds->ValueAt(row, f->Index()).toInt(true)));
  });
  // The lock first, then the bill, the room and tag by their shown numbers.
  grdReceive->Model()->SetColumns({{QStringLiteral("F_RecieveLockingState"), QStringLiteral("锁定状态")},
                                   {QStringLiteral("F_RecieveLockingTime"), QStringLiteral("锁定时间")},
                                   {QStringLiteral("F_ID"), QStringLiteral("单号")},
                                   {QStringLiteral("F_DATETIME"), QStringLiteral("接待时间")},
                                   {QStringLiteral("F_HANDBRANDSHOWID"), QStringLiteral("手牌")},
                                   {QStringLiteral("F_ROOMSHOWID"), QStringLiteral("房间")},
                                   {QStringLiteral("F_SINGELHANDID"), QStringLiteral("手工单号")},
                                   {QStringLiteral("F_PRIORCHECKOUTID"), QStringLiteral("预结账")},
                                   {QStringLiteral("F_MEMORANDUM"), QStringLiteral("备忘")},
                                   {QStringLiteral("F_JOINID"), QStringLiteral("团体号")},
                                   {QStringLiteral("F_DESTINEID"), QStringLiteral("预定单号")},
                                   {QStringLiteral("F_EARNEST"), QStringLiteral("定金")},
                                   {QStringLiteral("F_CLIENTID"), QStringLiteral("会员卡号")},
                                   {QStringLiteral("F_USERID"), QStringLiteral("操作员")},
                                   {QStringLiteral("F_IsContinuous"), QStringLiteral("是否续单")},
                                   {QStringLiteral("F_ContinuousId"), QStringLiteral("续单编号")},
                                   {QStringLiteral("F_IsChangedTheOrder"), QStringLiteral("是否改单")}});
  root->addWidget(grdReceive);
  resize(900, 420);
  // The layout file works on the grid's columns, so it is created and loaded after SetColumns.
  FLayout = new TGridLayoutFile(grdReceive, QStringLiteral("GridIni/ReceiveTimingLockingForm.Ini"));
  FLayout->Load();
}

// The layout is saved while the grid still exists. The grid is then deleted by hand because FRows
// is a member and dies before QDialog deletes its children; otherwise the grid would outlive the
// dataset it points to.
TReceiveTimingLockingForm::~TReceiveTimingLockingForm() {
  FLayout->Save();
  delete grdReceive;
}

void TReceiveTimingLockingForm::LoadData() {
  TReceiveRuleClient client;
  // The check runs before the read, so the rows fetched below carry the lock states it has just
  // set.
  client.CheckAllReceiveTimingMoneyOutnumberLocking(CurrentShopID);
  // Loaded and captioned with the controls off: the grid is built once.
  const checkout::TControlsOff quiet(FRows.get());
  FRows->Close();
  FRows->SetData(client.GetRecieveTimingMoneyOutnumberLockingData(CurrentShopID));
  // The lock state reads as a word; normal stays blank.
  if (TField* f = FRows->FindField(QStringLiteral("F_RecieveLockingState")))
    f->OnGetText = [](TField* aSender, QString& aText, bool aDisplay) {
      // A null state counts as normal and shows blank. When the text is not for display, the raw
      // number is handed out instead of the word.
      const int state = aSender->IsNull() ? rlsNormal : aSender->AsInteger();
      if (!aDisplay)
        aText = aSender->AsString();
      else
        aText = state == rlsLocked     ? QStringLiteral("锁定")
                : state == rlsUnlocked ? QStringLiteral("解锁")
                                       : QString();
    };
}

// Qt also sends a show event when a minimised window is restored, so the bills are checked and
// read again then too.
void TReceiveTimingLockingForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  LoadData();
}
