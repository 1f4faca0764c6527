#include "reception/pre_pay_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "checkout/checkout_rows.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/receive_prepay.h"
#include "reception/receive_records.h"
#include "reception/reception_grid.h"
#include "serverlink/cds_dssm.h"

TPrePayForm::TPrePayForm(QWidget* aOwner) : QDialog(aOwner), FPayTypes(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("PrePayForm"));
  setWindowTitle(QStringLiteral("消费预付"));
  auto* root = new QGridLayout(this);
  lblReceiveID = new QLabel(this);
  lblReceiveID->setObjectName(QStringLiteral("lblReceiveID"));
  root->addWidget(lblReceiveID, 0, 0, 1, 4);
  root->addWidget(new QLabel(QStringLiteral("支付方式"), this), 1, 0);
  cbPayType = new QComboBox(this);
  cbPayType->setObjectName(QStringLiteral("cbPayType"));
  root->addWidget(cbPayType, 1, 1);
  root->addWidget(new QLabel(QStringLiteral("金额"), this), 1, 2);
  edtMoney = new QLineEdit(this);
  edtMoney->setObjectName(QStringLiteral("edtMoney"));
  edtMoney->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,12}(\\.\\d{0,2})?")), edtMoney));
  root->addWidget(edtMoney, 1, 3);
  btnAdd = new QPushButton(QStringLiteral("增加"), this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  root->addWidget(btnAdd, 1, 4);
  grdPrepay = new TReceptionGrid(QStringLiteral("grdPrepay"), CdsDSSM->cdsReceivePrepay, this);
  root->addWidget(grdPrepay, 2, 0, 1, 5);
  lblSum = new QLabel(this);
  lblSum->setObjectName(QStringLiteral("lblSum"));
  root->addWidget(lblSum, 3, 0, 1, 3);
  btnRemove = new QPushButton(QStringLiteral("移除"), this);
  btnRemove->setObjectName(QStringLiteral("btnRemove"));
  root->addWidget(btnRemove, 3, 3);
  lblTotals = new QLabel(this);
  lblTotals->setObjectName(QStringLiteral("lblTotals"));
  root->addWidget(lblTotals, 4, 0, 1, 5);
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  root->addWidget(btnClose, 3, 4);
  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  connect(edtMoney, &QLineEdit::returnPressed, btnAdd, [this] { btnAdd->setFocus(); });
  TReceivePrepay::LoadPayTypes(FPayTypes.get());
  for (FPayTypes->First(); !FPayTypes->Eof(); FPayTypes->Next())
    cbPayType->addItem(FPayTypes->FieldByName(QStringLiteral("F_NAME"))->AsString());
  cbPayType->setCurrentIndex(-1);
}

TPrePayForm::~TPrePayForm() = default;

void TPrePayForm::Reload() {
  ApplyReceptionCaptions(CdsDSSM->cdsReceivePrepay, {QStringLiteral("F_ID"), QStringLiteral("F_PAYMENTTYPE"),
                                                     QStringLiteral("F_GATHERING"), QStringLiteral("F_REMARK"),
                                                     QStringLiteral("F_TYPE")});
  if (TField* f = CdsDSSM->cdsReceivePrepay->FindField(QStringLiteral("F_ID"))) f->SetDisplayLabel(QStringLiteral("编号"));
  grdPrepay->Reload();
  lblSum->setText(QStringLiteral("预付: ") + TReceivePrepay::Sum().toFixed(2));
  // The bill's totals from the cashier's lines.
  const checkout::TLineTotals t = CdsDSSM->cdsConsume->Active() ? checkout::LineTotals(CdsDSSM->cdsConsume) : checkout::TLineTotals();
  lblTotals->setText(QStringLiteral("应收: ") + t.Receivable.toFixed(2) + QStringLiteral("  总消费: ") + t.Gathering.toFixed(2) +
                     QStringLiteral("  折扣额: ") + t.Rebate.toFixed(2) + QStringLiteral("  券金额: ") + t.Ticket.toFixed(2));
}

void TPrePayForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  lblReceiveID->setText(QStringLiteral("接待单号: ") + ReceiveID);
  TReceivePrepay::GetReceivePrepayOuterCall(ReceiveID);
  Reload();
  cbPayType->setFocus();
}

void TPrePayForm::btnAddClick() {
  const Currency amount = edtMoney->text().trimmed().isEmpty() ? Currency(0) : Currency::parse(edtMoney->text().trimmed());
  TReceivePrepay::Add(ReceiveID, amount, cbPayType->currentText());
  Reload();
}

void TPrePayForm::btnRemoveClick() {
  TReceivePrepay::RemoveCurrent();
  Reload();
}

bool ShowPrePayForCashier(QWidget* aOwner) {
  TClientDataSet* bills = CdsDSSM->cdsReceive;
  if (!bills->Active() || bills->RecordCount() != 1) return false;
  bills->First();
  const QString id = bills->FieldByName(QStringLiteral("F_ID"))->AsString();
  if (id.isEmpty() || id.contains(QStringLiteral("新增"))) return false;
  TPrePayForm form(aOwner);
  form.ReceiveID = id;
  form.exec();
  return true;
}
