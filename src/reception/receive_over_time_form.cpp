/*
 * Shows a dialog listing hand tags against their time limit, coloured by the minutes left, with
 * lock and unlock on the grid's context menu. Showing the window runs LoadData, which fetches
 * fresh rows and ends in ApplyFilter; ticking the box runs ApplyFilter alone on the rows already
 * loaded. Grid, filter, count and lock commands share the one dataset held by FRows, and the tick
 * is remembered in an ini file.
 */
#include "reception/receive_over_time_form.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/receive_locks.h"
#include "reception/receive_records.h"
#include "reception/reception_grid.h"
#include "serverlink/cds_dssm.h"

namespace {
QString OverTimeIniPath() { return WexoAppPath() + QStringLiteral("/GridIni/ReceiveOverTimeForm.Ini"); }
}  // namespace

TReceiveOverTimeForm::TReceiveOverTimeForm(QWidget* aOwner) : QDialog(aOwner), FRows(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("ReceiveOverTimeForm"));
  setWindowTitle(QStringLiteral("接待单超时查询"));
  auto* root = new QVBoxLayout(this);
  cbFilter = new QCheckBox(QStringLiteral("过滤已经超时的接待单"), this);
  cbFilter->setObjectName(QStringLiteral("cbFilter"));
  // The saved tick is restored before the toggled signal is connected, so opening the form neither
  // rewrites the ini file nor filters a closed dataset.
  cbFilter->setChecked(TIniFile(OverTimeIniPath()).ReadBool(QStringLiteral("Filter"), QStringLiteral("Checked"), false));
  root->addWidget(cbFilter);
  grdOverTime = new TReceptionGrid(QStringLiteral("grdOverTime"), FRows.get(), this);
  // With this policy Qt builds the right-click menu from the actions added to the grid.
  grdOverTime->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* lock = new QAction(QStringLiteral("手牌锁定"), grdOverTime);
  auto* unlock = new QAction(QStringLiteral("手牌解锁"), grdOverTime);
  grdOverTime->addAction(lock);
  grdOverTime->addAction(unlock);
  connect(lock, &QAction::triggered, this, [this] { LockClick(true); });
  connect(unlock, &QAction::triggered, this, [this] { LockClick(false); });
  grdOverTime->SetRowColor([](TClientDataSet* ds, int row) {
    // Colours are asked for by row number, so the value is read from that row and not from the
    // current record.
    const int f = ds->FieldByName(QStringLiteral("F_MINUTE"))->Index();
    return int(TReceiveLocks::OverTimeColor(ds->ValueAt(row, f).toInt(true)));
  });
  root->addWidget(grdOverTime);
  lblCount = new QLabel(QStringLiteral("合计：0"), this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  root->addWidget(lblCount);
  connect(cbFilter, &QCheckBox::toggled, this, [this](bool on) {
    // The folder may not exist yet, and the setting could not be written without it.
    QDir().mkpath(QFileInfo(OverTimeIniPath()).absolutePath());
    TIniFile(OverTimeIniPath()).WriteBool(QStringLiteral("Filter"), QStringLiteral("Checked"), on);
    ApplyFilter();
  });
}

// Members are destroyed before QDialog deletes its child widgets, so the grid is deleted by hand
// while the dataset it points to still lives.
TReceiveOverTimeForm::~TReceiveOverTimeForm() { delete grdOverTime; }

void TReceiveOverTimeForm::LoadData() {
  {
    // Loaded and captioned with the controls off: the grid is built once.
    const checkout::TControlsOff quiet(FRows.get());
    FRows->Close();
    FRows->SetData(TReceiveRuleClient().GetHandbrandOverTimeData(CurrentShopID));
    ApplyReceptionCaptions(FRows.get());
    // Must follow the shared captions, which would otherwise put "单号" and "接待时间" back on these two
    // columns.
    if (TField* f = FRows->FindField(QStringLiteral("F_ID"))) f->SetDisplayLabel(QStringLiteral("编号"));
    if (TField* f = FRows->FindField(QStringLiteral("F_DATETIME")))
      f->SetDisplayLabel(QStringLiteral("开单时间"));
  }
  ApplyFilter();
}

void TReceiveOverTimeForm::ApplyFilter() {
  if (FRows->Active()) {
    FRows->SetFilter(TReceiveLocks::OverTimeFilter());
    FRows->SetFiltered(cbFilter->isChecked());
  }
  // Counted after the filter is set, so the total follows the tick box; a closed dataset shows 0.
  lblCount->setText(QStringLiteral("合计：%1").arg(FRows->Active() ? FRows->RecordCount() : 0));
}

void TReceiveOverTimeForm::LockClick(bool aLock) { TReceiveLocks::SetHandBrandLock(FRows.get(), CdsDSSM->cdsHandBrand(), aLock); }

void TReceiveOverTimeForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  // Each show event reloads, so a reopened window does not present old minutes.
  LoadData();
}

void TReceiveOverTimeForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F8) {
    close();
    return;
  }
  QDialog::keyPressEvent(aEvent);
}
