/*
 * Edits one field of the bill's current line through a plain text box that is not bound to the
 * dataset. SetField copies the stored value in; bbtnOKClick fetches the line again, has
 * EditConsumeRefusal check the text, and only then opens the row for editing, writes and posts it.
 * The bill must therefore stay on the same record while the dialog is open. Closing goes through
 * done, which cancels an edit still open on the line unless FPosted is set.
 */
#include "cashier/edit_consume_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

using namespace checkout;

namespace {

QString FieldName(TEditConsumeField aField) {
  switch (aField) {
    case TEditConsumeField::Amount:
      return QStringLiteral("F_AMOUNT");
    case TEditConsumeField::Price:
      return QStringLiteral("F_PRICE");
    case TEditConsumeField::Remark:
      break;
  }
  return QStringLiteral("F_REMARK");
}


}  // namespace

// The checks run in order: number, sign, upper limit. For an amount, "abc" fails the parse, "-2"
// needs right 295 and an item that is not a package, "10000" passes and "10001" is refused. A
// price has no upper limit here, and a remark passes whatever it holds.
QString EditConsumeRefusal(TEditConsumeField aField, const QString& aText, const QString& aGoodsID) {
  if (aField == TEditConsumeField::Remark) return QString();
  Currency value;
  try {
    value = Currency::parse(aText.trimmed());
  } catch (const std::exception&) {
    return QStringLiteral(u"[") + aText + QStringLiteral(u"]不是有效的数值,请检查!");
  }
  if (value < Currency()) {
    if (!HasPopedomIn(UserPopedom, 295)) return QStringLiteral(u"您没有权限进行改负数量操作!");
    TClientDataSet* sale = CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr;
    if (HasRow(sale) && sale->Lookup(QStringLiteral("F_ID"), Variant(aGoodsID), QStringLiteral("F_ISPACKAGE")).toString() == u"1")
      return QStringLiteral(u"套票项目不允许进行改负数量操作!");
  }
  if (aField == TEditConsumeField::Amount && value > Currency(10000)) return QStringLiteral(u"数量不能超过10000,请检查!");
  return QString();
}

// Null without CdsDSSM even though the bill has its own dataset pointer, so callers test the
// result before using it.
TClientDataSet* TEditConsumeForm::Line() const { return CdsDSSM ? FBill.cdsConsume : nullptr; }

TEditConsumeForm::TEditConsumeForm(TBillSession& aBill, QWidget* aOwner) : TBaseForm(aOwner), FBill(aBill) {
  setObjectName(QStringLiteral("EditConsumeForm"));
  setWindowTitle(QStringLiteral(u"请输入内容!按回车确定,ESC取消"));
  auto* v = new QVBoxLayout(this);
  lblGoodsID = new QLabel(this);
  v->addWidget(lblGoodsID);
  lblNote = new QLabel(QStringLiteral(u"注：如果项目设置了开始计时时间和金额，此处修改单价无效"), this);
  v->addWidget(lblNote);
  auto* radios = new QHBoxLayout();
  rbAmount = new QRadioButton(QStringLiteral(u"数量"), this);
  rbPrice = new QRadioButton(QStringLiteral(u"现价"), this);
  rbRemark = new QRadioButton(QStringLiteral(u"备注"), this);
  for (QRadioButton* r : {rbAmount, rbPrice, rbRemark}) radios->addWidget(r);
  v->addLayout(radios);
  edtValue = new QLineEdit(this);
  v->addWidget(edtValue);
  auto* buttons = new QHBoxLayout();
  bbtnOK = new QPushButton(QStringLiteral(u"确定&O"), this);
  bbtnCancel = new QPushButton(QStringLiteral(u"取消&C"), this);
  // Enter in the edit already arrives through returnPressed; an auto-default button would be
  // clicked by the same key.
  bbtnOK->setAutoDefault(false);
  bbtnCancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(bbtnOK);
  buttons->addWidget(bbtnCancel);
  v->addLayout(buttons);
  rbPrice->setEnabled(HasPopedomIn(UserPopedom, 67));
  rbAmount->setEnabled(HasPopedomIn(UserPopedom, 163));
  connect(rbAmount, &QRadioButton::clicked, this, [this] { SetField(TEditConsumeField::Amount); });
  connect(rbPrice, &QRadioButton::clicked, this, [this] { SetField(TEditConsumeField::Price); });
  connect(rbRemark, &QRadioButton::clicked, this, [this] { SetField(TEditConsumeField::Remark); });
  connect(edtValue, &QLineEdit::returnPressed, this, [this] { bbtnOKClick(true); });
  connect(bbtnOK, &QPushButton::clicked, this, [this] { bbtnOKClick(false); });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  if (TClientDataSet* line = Line(); HasRow(line)) lblGoodsID->setText(Str(line, QStringLiteral("F_GOODSID")));
}

TEditConsumeForm::~TEditConsumeForm() = default;

void TEditConsumeForm::SetField(TEditConsumeField aField) {
  // Setting a radio from code does not emit clicked, the signal the radios are connected to, so
  // SetField does not call itself. Switching fields reloads the stored value and drops unsaved
  // typing.
  FField = aField;
  (aField == TEditConsumeField::Amount ? rbAmount : aField == TEditConsumeField::Price ? rbPrice : rbRemark)
      ->setChecked(true);
  TClientDataSet* line = Line();
  edtValue->setText(HasRow(line) ? Str(line, FieldName(aField)) : QString());
  edtValue->selectAll();
}

void TEditConsumeForm::bbtnOKClick(bool aFromEnter) {
  TClientDataSet* line = Line();
  if (!HasRow(line)) {
    reject();
    return;
  }
  const QString refusal = EditConsumeRefusal(FField, edtValue->text(), Str(line, QStringLiteral("F_GOODSID")));
  if (!refusal.isEmpty()) {
    // From the button the dialog is closed before the message appears. From Enter it stays open
    // with the text in place for correction.
    if (!aFromEnter) reject();
    AppMessageBox(refusal, AppCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  EnsureEdit(line);
  const QString name = FieldName(FField);
  if (FField == TEditConsumeField::Remark)
    Set(line, name, edtValue->text());
  else
    SetMoney(line, name, Currency::parse(edtValue->text().trimmed()));
  line->Post();
  // Must be set before accept(), which runs done(). If Post throws, the flag stays false and a
  // later close cancels the edit.
  FPosted = true;
  accept();
}

void TEditConsumeForm::done(int r) {
  if (!FPosted) {
    TClientDataSet* line = Line();
    // Cancel is called just in the two editing states; a line that is merely being browsed is left
    // alone.
    if (line && line->Active() && (line->State() == dsEdit || line->State() == dsInsert)) line->Cancel();
  }
  TBaseForm::done(r);
}

bool ExecEditConsumeForm(TBillSession& aBill, QWidget* aOwner, bool aIsPrice) {
  TEditConsumeForm form(aBill, aOwner);
  form.SetField(aIsPrice ? TEditConsumeField::Price : TEditConsumeField::Amount);
  return form.exec() == QDialog::Accepted;
}
