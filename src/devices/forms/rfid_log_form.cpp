/*
 * Shows the RFID readings of one hand tag in a modal window: the tag's number goes into an edit,
 * and a load turns it into an id, asks the service and puts the rows into cdsLog. LogModel
 * presents that dataset to the read-only grid, so it must be told to refresh after each fill.
 * Enter, the button and OpenRFIDLog all end in the same LoadData.
 */
#include "devices/forms/rfid_log_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/rfid_rule_client.h"

TRFIDLogForm::TRFIDLogForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsLog"))) {
  setObjectName(QStringLiteral("RFIDLogForm"));
  setWindowTitle(QStringLiteral(u"手牌位置浏览"));
  resize(720, 480);
  LogModel = new TDataSetModel(cdsLog.get(), this);
  LogModel->SetReadOnly(true);
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  edtShop = new QLineEdit(CurrentShopID, this);
  edtShop->setObjectName(QStringLiteral("edtShop"));
  edtShop->setEnabled(false);
  edtHandBrand = new QLineEdit(this);
  edtHandBrand->setObjectName(QStringLiteral("edtHandBrand"));
  btnRefresh = new QPushButton(QStringLiteral(u"刷 新"), this);
  btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
  // In a dialog an auto-default button is also clicked by Enter, so one key press in edtHandBrand
  // would load twice.
  btnRefresh->setAutoDefault(false);
  bar->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  bar->addWidget(edtShop);
  bar->addWidget(new QLabel(QStringLiteral(u"手牌号"), this));
  bar->addWidget(edtHandBrand);
  bar->addWidget(btnRefresh);
  bar->addStretch(1);
  top->addLayout(bar);
  gridLog = new QTableView(this);
  gridLog->setObjectName(QStringLiteral("gridLog"));
  gridLog->setModel(LogModel);
  top->addWidget(gridLog, 1);
  lblCount = new QLabel(QStringLiteral(u"合计:0"), this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  top->addWidget(lblCount);
  connect(edtHandBrand, &QLineEdit::returnPressed, this, [this] { LoadData(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
}

// cdsLog dies with the members, before Qt deletes the child LogModel, so the model lets go of it
// here first.
TRFIDLogForm::~TRFIDLogForm() { LogModel->SetDataSet(nullptr); }

void TRFIDLogForm::SetHandbrandShowID(const QString& aHandbrandID) { edtHandBrand->setText(aHandbrandID); }

void TRFIDLogForm::LoadData() {
  const QString id = GetHandBrandID(edtHandBrand->text().trimmed(), QString());
  // The argument is the tag's id, not a shop id; edtShop is display only and does not enter the
  // query.
  FillCdsData(cdsLog.get(), TRFIDRuleClient().GetRFIDLogByShopID(id));
  const std::pair<const char*, const char16_t*> shown[] = {{"F_ID", u"编号"},   {"F_SHOPID", u"店号"},
                                                           {"F_HANDBRANDSHOWID", u"手牌号"}, {"F_SEAT", u"位置"},
                                                           {"F_DATETIME", u"时间"}, {"F_REMARK", u"备注"}};
  // Labels are set after each fill, and a column the answer lacks is skipped.
  for (const auto& [name, label] : shown)
    if (TField* f = cdsLog->FindField(QLatin1String(name))) f->SetDisplayLabel(QString::fromUtf16(label));
  LogModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(cdsLog->Active() ? cdsLog->RecordCount() : 0));
}

void OpenRFIDLog(QWidget* aOwner, const QString& aHandBrandShowID) {
  TRFIDLogForm form(aOwner);
  form.SetHandbrandShowID(aHandBrandShowID);
  form.LoadData();
  form.exec();
}
