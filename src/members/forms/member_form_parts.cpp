#include "members/forms/member_form_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "devices/device_services.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

TMemberFormKey MemberFormEntryKey(const QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Escape) return TMemberFormKey::Escape;
  if (aEvent->key() != Qt::Key_Return && aEvent->key() != Qt::Key_Enter) return TMemberFormKey::Other;
  return qobject_cast<QPushButton*>(QApplication::focusWidget()) ? TMemberFormKey::Other : TMemberFormKey::Next;
}

QPushButton* MemberFormButton(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* b = new QPushButton(aText, aOwner);
  b->setObjectName(QLatin1String(aName));
  b->setAutoDefault(false);
  return b;
}

TCheckComboBox* MemberFormShopBox(QWidget* aOwner) {
  auto* box = new TCheckComboBox(aOwner);
  box->setObjectName(QStringLiteral("cxccbShop"));
  box->setMinimumWidth(120);
  FillShopCheckCombo(box);
  box->setEnabled(HasPopedomIn(UserPopedom, 23));
  return box;
}

QComboBox* MemberFormShopLookup(QWidget* aOwner, const char* aName) {
  auto* box = new QComboBox(aOwner);
  box->setObjectName(QLatin1String(aName));
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet* shops = CdsDSSM->cdsShop();
    for (shops->First(); !shops->Eof(); shops->Next()) box->addItem(shops->FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  if (CurrentShopID.isEmpty()) {
    box->setCurrentIndex(-1);
    box->setEnabled(false);
    return box;
  }
  if (box->findText(CurrentShopID) < 0) box->addItem(CurrentShopID);
  box->setCurrentIndex(box->findText(CurrentShopID));
  box->setEnabled(HasPopedomIn(UserPopedom, 23));
  return box;
}

QDateEdit* MemberFormDayEdit(QWidget* aOwner, const char* aName) {
  auto* d = new QDateEdit(QDate::currentDate(), aOwner);
  d->setObjectName(QLatin1String(aName));
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return d;
}

TColumnSetupPanel::TColumnSetupPanel(QTableView* aGrid, QWidget* aOwner)
    : QGroupBox(QStringLiteral(u"请选择要查看/打印的列"), aOwner), FGrid(aGrid), FChecks(new QGridLayout) {
  setObjectName(QStringLiteral("pnlSetup"));
  auto* root = new QVBoxLayout(this);
  // Many columns scroll: "确定" and "取消" stay in the window.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("scrSetup"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* checks = new QWidget(scroll);
  checks->setLayout(FChecks);
  scroll->setWidget(checks);
  root->addWidget(scroll, 1);
  auto* buttons = new QHBoxLayout;
  QPushButton* ok = MemberFormButton(this, "btnSetupOk", QStringLiteral(u"确定"));
  QPushButton* cancel = MemberFormButton(this, "btnSetupCancel", QStringLiteral(u"取消"));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  root->addLayout(buttons);
  hide();
  // A reload of the list keeps the columns chosen here.
  if (QAbstractItemModel* model = aGrid->model())
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
      for (int c = 0; c < int(FHidden.size()); ++c) FGrid->setColumnHidden(c, FHidden[size_t(c)]);
    });
  connect(ok, &QPushButton::clicked, this, &TColumnSetupPanel::Apply);
  connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

void TColumnSetupPanel::Open() {
  for (QCheckBox* box : Checks) delete box;
  Checks.clear();
  const QAbstractItemModel* model = FGrid->model();
  for (int c = 0; model && c < model->columnCount(); ++c) {
    auto* box = new QCheckBox(model->headerData(c, Qt::Horizontal).toString(), FChecks->parentWidget());
    box->setChecked(!FGrid->isColumnHidden(c));
    FChecks->addWidget(box, c / 3, c % 3);
    Checks.push_back(box);
  }
  show();
}

void TColumnSetupPanel::Apply() {
  FHidden.clear();
  for (QCheckBox* box : Checks) FHidden.push_back(!box->isChecked());
  for (int c = 0; c < int(FHidden.size()); ++c) FGrid->setColumnHidden(c, FHidden[size_t(c)]);
  hide();
}

void TColumnSetupPanel::KeepHiddenColumns() {
  FHidden.clear();
  const QAbstractItemModel* model = FGrid->model();
  for (int c = 0; model && c < model->columnCount(); ++c) FHidden.push_back(FGrid->isColumnHidden(c));
}

void ShowListCaptureCentre(QWidget* aOwner, TClientDataSet* aRows, int aActionType) {
  QString refusal;
  if (!CheckPopedom(UserPopedom, 273, refusal)) {
    AppInfo(refusal);
    return;
  }
  if (const TCaptureViewer* centre = ServiceOrNotice<TCaptureViewer>(); centre && centre->SetData)
    centre->SetData(aOwner, aRows, QStringLiteral("F_AUTOID"), aActionType);
}
