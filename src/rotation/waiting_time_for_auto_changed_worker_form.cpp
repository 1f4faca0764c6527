/*
 * Edits rows that give a job title its minutes, keeping two input boxes in step with the current
 * row of the grid. RowChanged copies the row into the boxes and PostInputs copies the boxes back
 * into the row, while FLoading stops the first from setting off the second. Loading and saving run
 * through the base window's commands with the reader and saver given to Setup.
 */
#include "rotation/waiting_time_for_auto_changed_worker_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/waiting_time_for_auto_changed_worker_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

TWaitingTimeForAutoChangedWorkerForm::TWaitingTimeForAutoChangedWorkerForm(QWidget* aOwner)
    : TTimeSettingsForm(QStringLiteral("自动换技师时间设置"), aOwner), FHeadShip(std::make_unique<TClientDataSet>()),
      FOwnRows(std::make_unique<TClientDataSet>()) {
  QHBoxLayout* in = Inputs();
  in->addWidget(new QLabel(QStringLiteral("职务"), this));
  cbbHeadShip = new QComboBox(this);
  in->addWidget(cbbHeadShip);
  in->addWidget(new QLabel(QStringLiteral("时长"), this));
  edtTime = new QLineEdit(this);
  edtTime->setValidator(new QIntValidator(0, 100000, edtTime));
  in->addWidget(edtTime);
  in->addWidget(new QLabel(QStringLiteral("分钟"), this));
  in->addStretch();

  // The titles go into the box before Load, because Load ends in RowChanged, which looks up the
  // row's title there.
  FHeadShip->SetData(TWorkerQueueRuleClient().GetWorkerQueueHeadShipsData(CurrentShopID));
  TClientDataSet* names = CdsDSSM ? CdsDSSM->cdsHeadShip() : nullptr;
  for (FHeadShip->First(); !FHeadShip->Eof(); FHeadShip->Next()) {
    const QString id = FHeadShip->FieldByName(QStringLiteral("F_HEADSHIPID"))->AsString();
    QString name;
    if (names && names->Active()) name = names->Lookup(QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_NAME")).toString();
    // The item carries the id as its data and shows the name, or the id itself when no name is
    // found. The id is what gets written to the row.
    cbbHeadShip->addItem(name.isEmpty() ? id : name, id);
  }
  TClientDataSet* rows = FOwnRows.get();
  Setup(
      rows, [](const QString& shops) { return TWaitingTimeForAutoChangedWorkerRuleClient().GetData(shops); },
      [](const Variant& delta, int& errors, QString& message) {
        TWaitingTimeForAutoChangedWorkerRuleClient().Save(delta, errors, message);
      });
  Load();
  // Connected last, so filling the box and the first load do not post anything.
  connect(cbbHeadShip, &QComboBox::currentIndexChanged, this, [this] { PostInputs(); });
  connect(edtTime, &QLineEdit::editingFinished, this, [this] { PostInputs(); });
}

// The rows are a member of this class and are destroyed before the base destructor runs, so the
// model has to let go of them here.
TWaitingTimeForAutoChangedWorkerForm::~TWaitingTimeForAutoChangedWorkerForm() { ReleaseRows(); }

// The grid shows the shop's name.
void TWaitingTimeForAutoChangedWorkerForm::AfterLoad() {
  TField* shop = Rows()->FindField(QStringLiteral("F_SHOPID"));
  if (!shop) return;
  // Only the displayed text changes; the field keeps the shop id, which also shows when the shop
  // list is closed or has no name for it.
  shop->OnGetText = [](TField* f, QString& text, bool) {
    TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
    text = f->AsString();
    if (shops && shops->Active()) {
      const QString name = shops->Lookup(QStringLiteral("F_ID"), Variant(text), QStringLiteral("F_NAME")).toString();
      if (!name.isEmpty()) text = name;
    }
  };
}

// A new row starts with the job title the box shows (the first one when none).
void TWaitingTimeForAutoChangedWorkerForm::NewRow() {
  if (cbbHeadShip->count() == 0) return;
  const int i = cbbHeadShip->currentIndex() < 0 ? 0 : cbbHeadShip->currentIndex();
  Rows()->FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(cbbHeadShip->itemData(i).toString());
}

void TWaitingTimeForAutoChangedWorkerForm::RowChanged() {
  TClientDataSet* r = Rows();
  if (!r->Active() || r->IsEmpty()) return;
  // setCurrentIndex signals at once, while edtTime still holds the previous row's minutes. Without
  // the flag, moving from a row with 30 to one with 45 would write 30 into the second.
  FLoading = true;
  cbbHeadShip->setCurrentIndex(cbbHeadShip->findData(r->FieldByName(QStringLiteral("F_HEADSHIPID"))->AsString()));
  edtTime->setText(r->FieldByName(QStringLiteral("F_TIME"))->AsString());
  FLoading = false;
}

void TWaitingTimeForAutoChangedWorkerForm::PostInputs() {
  TClientDataSet* r = Rows();
  if (FLoading || !r->Active() || r->IsEmpty()) return;
  r->Edit();
  r->FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(cbbHeadShip->currentData().toString());
  // An empty box stores null; toInt would turn it into 0 minutes.
  if (edtTime->text().isEmpty())
    r->FieldByName(QStringLiteral("F_TIME"))->Clear();
  else
    r->FieldByName(QStringLiteral("F_TIME"))->SetAsInteger(edtTime->text().toInt());
  r->Post();
}
