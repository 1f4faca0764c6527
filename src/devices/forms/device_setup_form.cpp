#include "devices/forms/device_setup_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/master_data_editor.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"

QTableView* DeviceSetupGrid(QWidget* aOwner, const char* aName, TDataSetModel* aModel) {
  auto* g = new QTableView(aOwner);
  g->setObjectName(QLatin1String(aName));
  g->setModel(aModel);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  new TDataSetSelectionSync(g, aModel);
  return g;
}

TDeviceSetupForm::TDeviceSetupForm(QWidget* aOwner, const QString& aTitle) : QDialog(aOwner) {
  lblTitle = new QLabel(aTitle, this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont big = lblTitle->font();
  big = PointsLarger(big, 6);
  big.setBold(true);
  lblTitle->setFont(big);
  pcMain = new QTabWidget(this);
  pcMain->setObjectName(QStringLiteral("pcMain"));
}

TDeviceSetupForm::~TDeviceSetupForm() = default;

void TDeviceSetupForm::LayOut(bool aSaveBeforeCancel) {
  auto* buttons = new QHBoxLayout;
  bbtnAdd = DeviceSetupButton(this, buttons, "bbtnAdd", u"新增(&A)");
  bbtnDelete = DeviceSetupButton(this, buttons, "bbtnDelete", u"删除(&D)");
  if (aSaveBeforeCancel) {
    bbtnSave = DeviceSetupButton(this, buttons, "bbtnSave", u"保存(&S)");
    bbtnCancel = DeviceSetupButton(this, buttons, "bbtnCancel", u"取消(&C)");
  } else {
    bbtnCancel = DeviceSetupButton(this, buttons, "bbtnCancel", u"取消(&C)");
    bbtnSave = DeviceSetupButton(this, buttons, "bbtnSave", u"保存(&S)");
  }
  bbtnRefresh = DeviceSetupButton(this, buttons, "bbtnRefresh", u"刷新(&F)");
  bbtnClose = DeviceSetupButton(this, buttons, "bbtnClose", u"返回(&R)");
  buttons->addStretch();
  pnlAWoke = new QFrame(this);
  pnlAWoke->setObjectName(QStringLiteral("pnlAWoke"));
  pnlAWoke->setFrameShape(QFrame::Box);
  (new QHBoxLayout(pnlAWoke))->addWidget(new QLabel(SavedHintText, pnlAWoke));
  pnlAWoke->hide();
  auto* top = new QVBoxLayout(this);
  top->addWidget(lblTitle);
  top->addLayout(buttons);
  top->addWidget(pnlAWoke);
  top->addWidget(pcMain, 1);

  connect(bbtnAdd, &QPushButton::clicked, this, [this] { Guard([this] { AddRow(); }); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Guard([this] { DeleteRow(); }); });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { Guard([this] { CancelChanges(); }); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Guard([this] { Save(); }); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Guard([this] { RefreshAll(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TDeviceSetupForm::SetLists(std::unique_ptr<TMasterDataEditor> aDevices, QTableView* aDeviceGrid,
                                TClientDataSet* aSettings) {
  FDevices = std::move(aDevices);
  FDevices->SavedNotice = [this] { ShowPanelHint(pnlAWoke, Qt::red, HintMilliseconds); };
  FDeviceGrid = aDeviceGrid;
  FDeviceGrid->installEventFilter(this);
  FSettings = aSettings;
}

void TDeviceSetupForm::Guard(const std::function<void()>& aCommand) {
  try {
    aCommand();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

void TDeviceSetupForm::AddRow() {
  if (pcMain->currentIndex() == SettingTab) {
    FSettings->CheckBrowseMode();
    FSettings->Append();
    AppendSetting();
    return;
  }
  FDevices->Add();
  FDeviceGrid->setFocus();
}

void TDeviceSetupForm::DeleteRow() {
  if (pcMain->currentIndex() == SettingTab) {
    if (FSettings->Active() && !FSettings->IsEmpty()) FSettings->Delete();
    return;
  }
  FDevices->Delete();
}

void TDeviceSetupForm::CancelChanges() {
  if (pcMain->currentIndex() == SettingTab) {
    FSettings->Cancel();
    FSettings->CancelUpdates();
    return;
  }
  FDevices->Cancel();
}

void TDeviceSetupForm::Save() {
  if (pcMain->currentIndex() == SettingTab)
    SaveSettings();
  else
    SaveDevices();
}

void TDeviceSetupForm::SaveDevices() {
  if (!FDevices->SaveData()) return;
  FAutoID = -10000;
  RefreshAll();
}

void TDeviceSetupForm::SendSettings(TClientDataSet* aRows, int aNumbering, const TSend& aSend,
                                    const QString& aFailurePrefix, const std::function<void()>& aReload) {
  AssignAutoIDs(aRows, aNumbering, 1);
  if (aRows->ChangeCount() == 0) throw EWexoException(NothingToSaveText);
  int errors = 0;
  QString message;
  aSend(aRows->Delta(), errors, message);
  if (errors != 0) {
    // The grid keeps its rows; the next save rebuilds the changes from it.
    aRows->CancelUpdates();
    AppMessageBox(aFailurePrefix + message, AppCaption, MB::OK);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, HintMilliseconds);
  aReload();
  FAutoID = -10000;
}

void TDeviceSetupForm::done(int aResult) {
  FLayout->Save();
  Guard([this] { ReloadShared(); });
  QDialog::done(aResult);
}

bool TDeviceSetupForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == FDeviceGrid && aEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Delete &&
      !FDeviceGrid->indexWidget(FDeviceGrid->currentIndex()) && !FDeviceGrid->findChild<QLineEdit*>()) {
    Guard([this] { FDevices->Delete(); });
    return true;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}
