/*
 * Builds the voucher dialog and moves values between its boxes and a TTicketEdit, which holds the
 * ticket row and does the saving. ToRules copies the boxes into the rules and FromRules paints the
 * rules back over the boxes, so the type, card, preview and save handlers call ToRules first or
 * typed text would be lost. The constructor shows no voucher yet: SeTFormModel has to follow, as
 * it loads the ticket for the mode and decides which rows and buttons are visible. The "保存后新增"
 * tick outlives the dialog in an ini file.
 */
#include "storedvalue/vouchers/forms/ticket_edit_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "foundation/app_path.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "storedvalue/vouchers/forms/voucher_form_parts.h"

using namespace checkout;

namespace {

QString Fe(const char* aName) { return QString::fromLatin1(aName); }
// Read by the constructor and written by the destructor, so both reach the same file under the
// program folder.
QString IniFile() { return WexoAppPath() + QStringLiteral("GridIni/TicketEditFrm.ini"); }

}  // namespace

TTicketEdiTForm::TTicketEdiTForm(QWidget* aOwner) : QDialog(aOwner), FRules(std::make_unique<TTicketEdit>()) {
  setObjectName(QStringLiteral("TicketEdiTForm"));
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  FForm = new QFormLayout();
  QFormLayout* form = FForm;
  edtNumber = new QLineEdit(this);
  cbbType = new QComboBox(this);
  // The type's use kind, shown only.
  cbbFactorType = new QComboBox(this);
  cbbFactorType->addItems({QStringLiteral(u"金额"), QStringLiteral(u"折扣")});
  cbbFactorType->setEnabled(false);
  // The issuing shop: the current one, changed only with right 23.
  cbbShop = new QComboBox(this);
  FillShopBox(cbbShop, true);
  // Without a current shop the box stays locked even for a user who has the right.
  cbbShop->setEnabled(HasPopedomIn(UserPopedom, 23) && !CurrentShopID.isEmpty());
  lblAmount = new QLabel(QStringLiteral(u"金额:"), this);
  edtAmount = new QLineEdit(this);
  edtStart = new QLineEdit(this);
  edtEnd = new QLineEdit(this);
  edtSendDate = new QLineEdit(this);
  edtCard = new QLineEdit(this);
  edtName = new QLineEdit(this);
  edtPhone = new QLineEdit(this);
  edtRemark = new QLineEdit(this);
  edtEntry = new QLineEdit(this);
  form->addRow(QStringLiteral(u"消费券号"), edtNumber);
  form->addRow(QStringLiteral(u"券 类 型"), cbbType);
  form->addRow(QStringLiteral(u"使用方式"), cbbFactorType);
  form->addRow(lblAmount, edtAmount);
  form->addRow(QStringLiteral(u"开始时间"), edtStart);
  form->addRow(QStringLiteral(u"过期时间"), edtEnd);
  form->addRow(QStringLiteral(u"发出时间"), edtSendDate);
  form->addRow(QStringLiteral(u"所属卡号"), edtCard);
  form->addRow(QStringLiteral(u"姓名"), edtName);
  form->addRow(QStringLiteral(u"电话"), edtPhone);
  form->addRow(QStringLiteral(u"备注"), edtRemark);
  form->addRow(QStringLiteral(u"发出店号"), cbbShop);
  form->addRow(QStringLiteral(u"消费券号"), edtEntry);
  left->addLayout(form);
  gbBatch = new QGroupBox(this);
  auto* batch = new QFormLayout(gbBatch);
  edtCount = new QLineEdit(gbBatch);
  edtPrefix = new QLineEdit(gbBatch);
  edtLength = new QLineEdit(gbBatch);
  edtFirst = new QLineEdit(gbBatch);
  batch->addRow(QStringLiteral(u"数量"), edtCount);
  batch->addRow(QStringLiteral(u"前缀"), edtPrefix);
  batch->addRow(QStringLiteral(u"长度"), edtLength);
  batch->addRow(QStringLiteral(u"起始编号"), edtFirst);
  left->addWidget(gbBatch);
  auto* buttons = new QHBoxLayout();
  cbAddAfterSave = new QCheckBox(QStringLiteral(u"保存后新增"), this);
  // The button row's layout later moves this button from gbBatch to the dialog, so hiding gbBatch
  // does not hide it and SeTFormModel has to switch it separately.
  btnPreview = new QPushButton(QStringLiteral(u"预览(&P)"), gbBatch);
  btnSave = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  buttons->addWidget(cbAddAfterSave);
  buttons->addStretch();
  for (QPushButton* b : {btnPreview, btnSave, btnReturn}) {
    // A QDialog button is auto-default unless told otherwise; Enter in edtEntry would then press a
    // button as well as enter the number.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  left->addLayout(buttons);
  h->addLayout(left);
  gbPreview = new QGroupBox(QStringLiteral(u"消费券预览[0]"), this);
  auto* pv = new QVBoxLayout(gbPreview);
  lbPreview = new QListWidget(gbPreview);
  pv->addWidget(lbPreview);
  h->addWidget(gbPreview);

  // Each item carries the type's F_ID as its data; FromRules finds the item by that id and
  // ChooseType receives it.
  TClientDataSet* types = FRules->Types();
  for (types->First(); !types->Eof(); types->Next())
    cbbType->addItem(Str(types, Fe("F_NAME")), Str(types, Fe("F_ID")));
  cbAddAfterSave->setChecked(TIniFile(IniFile()).ReadBool(QStringLiteral("TicketEditFrm"), QStringLiteral("AddAfterSave"), false));

  // The activated signal comes from the user's choice alone, so the setCurrentIndex in FromRules
  // does not start this handler again.
  connect(cbbType, &QComboBox::activated, this, [this] {
    ToRules();
    FRules->ChooseType(cbbType->currentData().toString());
    FromRules();
  });
  // A refused card leaves the boxes as typed and puts the cursor back on the card; an accepted one
  // repaints them from the rules.
  connect(edtCard, &QLineEdit::editingFinished, this, [this] {
    ToRules();
    if (FRules->CardEntered(edtCard->text())) FromRules();
    else edtCard->setFocus();
  });
  // Leaving the box also raises editingFinished. The guard skips the check for a locked or empty
  // number, while the form is not visible, and when the user is leaving through the return button.
  connect(edtNumber, &QLineEdit::editingFinished, this, [this] {
    if (!edtNumber->isEnabled() || !isVisible() || btnReturn->hasFocus() || edtNumber->text().trimmed().isEmpty()) return;
    const QString before = Str(FRules->Ticket(), Fe("F_ID"));
    if (!FRules->NumberEntered(edtNumber->text())) {
      edtNumber->setFocus();
      return;
    }
    // A different F_ID means the rules have moved to another ticket while checking the number. The
    // form is then set again for that ticket, which repaints the boxes and locks the number.
    if (Str(FRules->Ticket(), Fe("F_ID")) != before) SeTFormModel(TTicketEditMode::Add, Str(FRules->Ticket(), Fe("F_ID")));
  });
  connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });
  connect(edtEntry, &QLineEdit::returnPressed, this, [this] { NumberEntered(); });
  connect(lbPreview, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* aItem) {
    // The text is read before the item is deleted. Removing it from Preview as well keeps the
    // title right: of 10 numbers, 9 remain and the title shows [9].
    FRules->Preview.removeAll(aItem->text());
    delete aItem;
    gbPreview->setTitle(QStringLiteral(u"消费券预览[%1]").arg(FRules->Preview.size()));
  });
}

// Keeps the tick for the next opening. The folder is made first, and a failed write is caught
// because an exception leaving a destructor would end the program.
TTicketEdiTForm::~TTicketEdiTForm() {
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  try {
    TIniFile(IniFile()).WriteBool(QStringLiteral("TicketEditFrm"), QStringLiteral("AddAfterSave"), cbAddAfterSave->isChecked());
  } catch (const std::exception&) {
    // A read-only program folder only loses the tick.
  }
}

// Puts the form into a mode. SetModel runs first because the caption and the boxes are taken from
// the rules it sets up. A non-empty aAutoId opens an existing ticket, whose number is locked; an
// empty one leaves the number open for typing.
void TTicketEdiTForm::SeTFormModel(TTicketEditMode aValue, const QString& aAutoId) {
  FRules->SetModel(aValue, aAutoId);
  setWindowTitle(FRules->Caption());
  const bool batch = aValue == TTicketEditMode::BatchAdd, next = aValue == TTicketEditMode::Continuation;
  gbBatch->setVisible(batch);
  gbPreview->setVisible(batch);
  btnPreview->setVisible(batch);  // the batch's numbers only
  FForm->setRowVisible(edtEntry, next);
  btnSave->setVisible(!next);
  FForm->setRowVisible(edtNumber, aValue == TTicketEditMode::Add);
  cbAddAfterSave->setVisible(aValue == TTicketEditMode::Add);
  edtNumber->setEnabled(aAutoId.isEmpty());
  resize(batch ? 600 : 439, height());
  FromRules();
}

// Copies the typed values into the ticket row, which must be in edit state before the first Set.
// The type and the card are missing here on purpose of order: ChooseType and CardEntered take
// those to the rules when the user enters them.
void TTicketEdiTForm::ToRules() {
  TClientDataSet* t = FRules->Ticket();
  EnsureEdit(t);
  Set(t, Fe("F_SNID"), edtNumber->text().trimmed());
  try {
    SetMoney(t, Fe("F_MONEY"), Currency::parse(edtAmount->text().trimmed()));
  } catch (const std::exception&) {
    // An amount that is no amount keeps the type's.
  }
  for (const auto& [field, edit] : {std::pair{"F_STARTDATE", edtStart}, std::pair{"F_ENDDATE", edtEnd}, std::pair{"F_SENDDATE", edtSendDate}}) {
    // The text must match the full pattern, seconds included. A day without a time, or an emptied
    // box, is not valid and leaves the ticket's earlier value in place.
    const QDateTime dt = QDateTime::fromString(edit->text().trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) Set(t, Fe(field), Variant(TDateTime::fromQDateTime(dt)));
  }
  // A shop the list lacks is kept as it is.
  if (cbbShop->currentIndex() >= 0) {
    // The item with empty data stands for no shop and is stored as Null, not as an empty text.
    const QString shop = cbbShop->currentData().toString();
    Set(t, Fe("F_SENDSHOPID"), shop.isEmpty() ? Variant::Null() : Variant(shop));
  }
  Set(t, Fe("F_NAME"), edtName->text());
  Set(t, Fe("F_PHONE"), edtPhone->text());
  Set(t, Fe("F_REMARK"), edtRemark->text());
  // The batch values go over as raw text; nothing is converted or checked here.
  FRules->Prefix = edtPrefix->text();
  FRules->LengthText = edtLength->text();
  FRules->FirstText = edtFirst->text();
  FRules->CountText = edtCount->text();
}

// Overwrites the boxes with the rules' state, the preview list included. A type that is not in the
// list gives index -1, so the box shows no choice.
void TTicketEdiTForm::FromRules() {
  TClientDataSet* t = FRules->Ticket();
  edtNumber->setText(Str(t, Fe("F_SNID")));
  cbbType->setCurrentIndex(cbbType->findData(Str(t, Fe("F_TYPE"))));
  cbbFactorType->setCurrentIndex(FRules->DiscountType() ? 1 : 0);
  SelectData(cbbShop, Str(t, Fe("F_SENDSHOPID")));
  lblAmount->setText(FRules->AmountLabel());
  edtAmount->setText(Money(t, Fe("F_MONEY")).toString());
  edtStart->setText(TicketTimeText(t, Fe("F_STARTDATE")));
  edtEnd->setText(TicketTimeText(t, Fe("F_ENDDATE")));
  edtSendDate->setText(TicketTimeText(t, Fe("F_SENDDATE")));
  edtCard->setText(Str(t, Fe("F_CLIENTID")));
  edtName->setText(Str(t, Fe("F_NAME")));
  edtPhone->setText(Str(t, Fe("F_PHONE")));
  edtRemark->setText(Str(t, Fe("F_REMARK")));
  edtPrefix->setText(FRules->Prefix);
  edtLength->setText(FRules->LengthText);
  edtFirst->setText(FRules->FirstText);
  edtCount->setText(FRules->CountText);
  lbPreview->clear();
  lbPreview->addItems(FRules->Preview);
  gbPreview->setTitle(QStringLiteral(u"消费券预览[%1]").arg(FRules->Preview.size()));
}

void TTicketEdiTForm::btnPreviewClick() {
  btnPreview->setEnabled(false);
  // BuildPreview works from the rules, so the typed prefix, length, first number and count must
  // reach them beforehand.
  ToRules();
  FRules->BuildPreview();
  FromRules();
  btnPreview->setEnabled(true);
}

// Saves in add and batch mode. A failed save repaints from the rules and keeps the dialog open.
// After a single add, the tick decides between an empty new voucher with the cursor on the number
// and the saved one reopened with the cursor on the amount.
void TTicketEdiTForm::btnSaveClick() {
  ToRules();
  if (!FRules->Save()) {
    FromRules();
    return;
  }
  if (FRules->Mode() == TTicketEditMode::Add) {
    // The id is copied before SeTFormModel sets the rules up again.
    const QString saved = Str(FRules->Ticket(), Fe("F_ID"));
    SeTFormModel(TTicketEditMode::Add, cbAddAfterSave->isChecked() ? QString() : saved);
    (cbAddAfterSave->isChecked() ? edtNumber : edtAmount)->setFocus();
  } else {
    FromRules();
    edtPrefix->setFocus();
  }
}

// Saves one voucher per Enter in continuous mode. The number is cleared only after success, so a
// refused one can be corrected, and the focus stays for the next number.
void TTicketEdiTForm::NumberEntered() {
  ToRules();
  if (FRules->SaveNumber(edtEntry->text())) edtEntry->clear();
  edtEntry->setFocus();
}
