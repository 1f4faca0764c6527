/*
 * Asks for a new pay type in a modal dialog and returns it as text. ShowChangeCheckoutType fills
 * the labels and runs the dialog; bbtnOtherSaveClick checks the choice against the current type in
 * lblatype and only then writes NewType. A cancelled dialog and one accepted without a choice
 * therefore both return an empty string.
 */
#include "reports/change_checkout_type_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "cards/card_dataset_fields.h"
#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "reports/engines/supplement_journal.h"
#include "serverlink/base_dssm.h"

TChangeCheckoutTypeForm::TChangeCheckoutTypeForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("ChangeCheckoutTypeForm"));
  setWindowTitle(QStringLiteral(u"修改结帐方式"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* g = new QGridLayout(this);
  lblCheckOutID = new QLabel(this);
  lblCheckInfo = new QLabel(this);
  lblatype = new QLabel(this);
  cbCheckOutType = new QComboBox(this);
  cbCheckOutType->setEditable(false);
  g->addWidget(lblCheckOutID, 0, 0, 1, 2);
  g->addWidget(lblCheckInfo, 1, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral(u"类型: "), this), 2, 0);
  g->addWidget(lblatype, 2, 1);
  g->addWidget(new QLabel(QStringLiteral(u"付账方式"), this), 3, 0);
  g->addWidget(cbCheckOutType, 3, 1);
  auto* buttons = new QHBoxLayout;
  bbtnOtherSave = new QPushButton(QStringLiteral(u"确定"), this);
  bbtnOtherExit = new QPushButton(QStringLiteral(u"取消"), this);
  buttons->addWidget(bbtnOtherSave);
  buttons->addWidget(bbtnOtherExit);
  g->addLayout(buttons, 4, 0, 1, 2);
  connect(bbtnOtherSave, &QPushButton::clicked, this, &TChangeCheckoutTypeForm::bbtnOtherSaveClick);
  connect(bbtnOtherExit, &QPushButton::clicked, this, &QDialog::reject);
  // These two come first and are offered even when the pay type table is not open; the loop below
  // skips their names so neither appears twice.
  cbCheckOutType->addItems({QStringLiteral(u"现金"), QStringLiteral(u"银行卡")});
  if (BaseDSSM && BaseDSSM->cdsT_CHECKOUTTYPE && BaseDSSM->cdsT_CHECKOUTTYPE->Active()) {
    TClientDataSet* types = BaseDSSM->cdsT_CHECKOUTTYPE;
    types->SetFilter(QStringLiteral("F_IsStop = 0 and F_IsCheckout = 1"));
    types->SetFiltered(true);
    for (types->First(); !types->Eof(); types->Next()) {
      const QString name = cardfields::Text(types, "F_NAME");
      if (name != u"现金" && name != u"银行卡") cbCheckOutType->addItem(name);
    }
  }
  // Without this the combo box would start on its first entry, 现金, and the save handler could not
  // tell that nothing was chosen.
  cbCheckOutType->setCurrentIndex(-1);
  UpdateCaption();
}

void TChangeCheckoutTypeForm::bbtnOtherSaveClick() {
  const QString chosen = cbCheckOutType->currentText();
  // No choice means no change, except when the current type contains 储值卡 or is 挂账: 现金 without a
  // choice closes at once, 挂账 goes on to the refusal check with an empty text.
  if (chosen.isEmpty() && !lblatype->text().contains(QStringLiteral(u"储值卡")) && lblatype->text() != u"挂账") {
    accept();
    return;
  }
  const QString refusal = supplement_journal::PayTypeChangeRefusal(lblatype->text(), chosen);
  // An empty refusal allows the change. Otherwise the dialog stays open after the message, so
  // another type can be picked.
  if (!refusal.isEmpty()) {
    AppInfo(refusal);
    return;
  }
  NewType = chosen;
  accept();
}

QString ShowChangeCheckoutType(QWidget* aOwner, const QString& aTitle, const QString& aMoney,
                               const QString& aCurrentType) {
  TChangeCheckoutTypeForm form(aOwner);
  form.lblCheckOutID->setText(aTitle);
  form.lblCheckInfo->setText(QStringLiteral(u"金额: ") + aMoney);
  // Has to be set before exec, because the save handler takes the current type from this label.
  form.lblatype->setText(aCurrentType);
  form.exec();
  return form.NewType;
}
