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
  grdReceive->SetRowColor([](TClientDataSet* ds, int row) {
    TField* f = ds->FindField(QStringLiteral("F_RecieveLockingState"));
    return f == nullptr ? -1 : int(TReceiveLocks::LockStateColor(ds->ValueAt(row, f->Index()).toInt(true)));
  });
  root->addWidget(grdReceive);
  FLayout = new TGridLayoutFile(grdReceive, QStringLiteral("GridIni/ReceiveTimingLockingForm.Ini"));
  FLayout->Load();
}

TReceiveTimingLockingForm::~TReceiveTimingLockingForm() {
  FLayout->Save();
  delete grdReceive;
}

void TReceiveTimingLockingForm::LoadData() {
  TReceiveRuleClient client;
  client.CheckAllReceiveTimingMoneyOutnumberLocking(CurrentShopID);
  // Loaded and captioned with the controls off: the grid is built once.
  const checkout::TControlsOff quiet(FRows.get());
  FRows->Close();
  FRows->SetData(client.GetRecieveTimingMoneyOutnumberLockingData(CurrentShopID));
  ApplyReceptionCaptions(
      FRows.get(),
      {QStringLiteral("F_RecieveLockingState"), QStringLiteral("F_RecieveLockingTime"),
       QStringLiteral("F_ID"), QStringLiteral("F_DATETIME"), QStringLiteral("F_HANDBRANDSHOWID"),
       QStringLiteral("F_ROOMSHOWID"), QStringLiteral("F_SINGELHANDID"), QStringLiteral("F_PRIORCHECKOUTID"),
       QStringLiteral("F_MEMORANDUM"), QStringLiteral("F_JOINID"), QStringLiteral("F_DESTINEID"),
       QStringLiteral("F_EARNEST"), QStringLiteral("F_CLIENTID"), QStringLiteral("F_USERID"),
       QStringLiteral("F_IsContinuous"), QStringLiteral("F_ContinuousId"),
       QStringLiteral("F_IsChangedTheOrder")});
  // The lock state reads as a word; normal stays blank.
  if (TField* f = FRows->FindField(QStringLiteral("F_RecieveLockingState")))
    f->OnGetText = [](TField* aSender, QString& aText, bool aDisplay) {
      const int state = aSender->IsNull() ? rlsNormal : aSender->AsInteger();
      if (!aDisplay)
        aText = aSender->AsString();
      else
        aText = state == rlsLocked     ? QStringLiteral("锁定")
                : state == rlsUnlocked ? QStringLiteral("解锁")
                                       : QString();
    };
}

void TReceiveTimingLockingForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  LoadData();
}
