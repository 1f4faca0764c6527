/*
 * Lists invoices in a read-only grid and edits the current one in a panel of plain line edits that
 * are not bound to the data set. ShowCurrent copies the current row into the boxes and TakeEdits
 * copies them back, so each entry runs AddClick or EditClick, then SaveClick, which posts the row,
 * sends the change log to the server and reloads. Prepare runs once at the first showing and reads
 * the public id members, so an opener sets them before that. LoadData picks the server query by
 * those ids, and ApplyFilter then narrows the loaded rows locally.
 */
#include "reports/invoice_manage_form.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/frontdesk/invoice_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "reports/engines/worker_report_rule.h"
#include "reports/report_grid.h"

using namespace cardfields;

namespace {

// The edit panel: caption and field; the business numbers and the member
// fields are skipped by Tab when the window was opened on them.
const std::pair<const char16_t*, const char*> kBoxes[] = {
    {u"发票号", "F_INVOICEID"},      {u"发票金额", "F_INVOICEMONEY"}, {u"发票抬头", "F_INVOICETITLE"},
    {u"录入时间", "F_CREATEDATETIME"}, {u"备注", "F_REMARK"},         {u"结账单号", "F_CHECKOUTID"},
    {u"接待单号", "F_RECEIVEID"},    {u"充值单号", "F_SUPPLEMENTID"}, {u"操作员", "F_USERNAME"},
    {u"往来支付金额", "F_PAYMENT"},  {u"会员卡号", "F_CLIENTID"},     {u"会员姓名", "F_CLIENTNAME"},
    {u"手机号", "F_MOVETEL"}};

}  // namespace

TInvoiceManageForm::TInvoiceManageForm(QWidget* aOwner)
    : TBaseForm(aOwner), FInvoice(std::make_unique<TClientDataSet>(QStringLiteral("cdsInvoice"))) {
  setObjectName(QStringLiteral("InvoiceManageForm"));
  setWindowTitle(QStringLiteral(u"发票管理"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  btnAdd = new QPushButton(QStringLiteral(u"新增"), this);
  btnEdit = new QPushButton(QStringLiteral(u"编辑"), this);
  btnDel = new QPushButton(QStringLiteral(u"删除"), this);
  btnClose = new QPushButton(QStringLiteral(u"返回"), this);
  btnRefresh = new QPushButton(QStringLiteral(u"刷新"), this);
  btnSave = new QPushButton(QStringLiteral(u"保存"), this);
  cbObsolete = new QCheckBox(QStringLiteral(u"不显示作废项"), this);
  deStart = new QDateTimeEdit(this);
  deEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {deStart, deEnd}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  cbContinus = new QCheckBox(QStringLiteral(u"连续录入"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnEdit, btnDel, btnClose, btnRefresh, btnSave, cbObsolete})
    top->addWidget(w);
  top->addWidget(cbContinus);
  top->addStretch();
  // The period opens the search row, so that the commands' row fits the screen.
  auto* search = new QHBoxLayout;
  root->addLayout(search);
  search->addWidget(deStart);
  search->addWidget(new QLabel(QStringLiteral("==>>"), this));
  search->addWidget(deEnd);
  edtSearch = new QLineEdit(this);
  edtSearch->setPlaceholderText(QStringLiteral(u"刷卡或输入卡号"));
  btnSearch = new QPushButton(QStringLiteral(u"查找"), this);
  search->addWidget(edtSearch);
  search->addWidget(btnSearch);
  search->addStretch();
  grdInvoice = new QTableView(this);
  grdInvoice->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdInvoice->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdInvoice->setMinimumHeight(200);
  // The model works on FInvoice through a raw pointer. FInvoice is declared before FModel in the
  // class, so the model is destroyed first.
  FModel = std::make_unique<TDataSetModel>(FInvoice.get());
  FModel->SetReadOnly(true);
  FModel->SetColumns(report_grid::ColumnList(
      {{"F_INVOICEID", u"发票编号"}, {"F_INVOICETITLE", u"发票抬头"}, {"F_INVOICEMONEY", u"发票金额"},
       {"F_USERNAME", u"操作员"}, {"F_CREATEDATETIME", u"创建时间"}, {"F_REMARK", u"备注"},
       {"F_CHECKOUTID", u"结账单号"}, {"F_SUPPLEMENTID", u"充值单号"}, {"F_RECEIVEID", u"接待单号"},
       {"F_PAYMENT", u"往来金额"}, {"F_SHOPID", u"店号"}, {"F_CLIENTID", u"卡号"}, {"F_CLIENTNAME", u"姓名"},
       {"F_MOVETEL", u"手机"}}));
  grdInvoice->setModel(FModel.get());
  new TDataSetSelectionSync(grdInvoice, FModel.get());
  root->addWidget(grdInvoice, 1);
  lblCount = new QLabel(this);
  root->addWidget(lblCount);
  pnlContent = new QFrame(this);
  auto* g = new QGridLayout(pnlContent);
  int i = 0;
  // Three boxes to a grid row, each with its caption in the column before it: index 4, F_REMARK,
  // lands in row 1 with the caption in column 2 and the box in column 3.
  for (const auto& [caption, field] : kBoxes) {
    auto* box = new QLineEdit(pnlContent);
    box->setObjectName(QString::fromLatin1(field));
    // Read-only also matters when saving: TakeEdits passes over these two boxes, so the user name
    // and time set by AddClick are kept as they are.
    if (QLatin1String(field) == QLatin1String("F_CREATEDATETIME") || QLatin1String(field) == QLatin1String("F_USERNAME"))
      box->setReadOnly(true);
    // A whole moment ("2027-01-02 16:34:38") fits the time box.
    if (QLatin1String(field) == QLatin1String("F_CREATEDATETIME"))
      box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16);
    g->addWidget(new QLabel(QString::fromUtf16(caption), pnlContent), i / 3, (i % 3) * 2);
    g->addWidget(box, i / 3, (i % 3) * 2 + 1);
    // The pair keeps only the pointer to the name, which is valid because the names in kBoxes are
    // string literals.
    FBoxes.emplace_back(field, box);
    ++i;
  }
  edtIsVat = new QCheckBox(QStringLiteral(u"增值税"), pnlContent);
  edtIsObsolete = new QCheckBox(QStringLiteral(u"作废"), pnlContent);
  // The 13 boxes end in row 4, where the last one takes column 1. Here i is 13, so i / 3 + 1 is 5,
  // and the check boxes get a row of their own; without the + 1 this one would share a cell with
  // F_MOVETEL.
  g->addWidget(edtIsVat, i / 3 + 1, 1);
  g->addWidget(edtIsObsolete, i / 3 + 1, 3);
  root->addWidget(pnlContent);
  pnlAWoke = new QFrame(this);
  auto* hint = new QHBoxLayout(pnlAWoke);
  lblAwoke = new QLabel(pnlAWoke);
  QPalette red = lblAwoke->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  lblAwoke->setPalette(red);
  hint->addWidget(lblAwoke);
  pnlAWoke->hide();
  root->addWidget(pnlAWoke);

  connect(btnAdd, &QPushButton::clicked, this, &TInvoiceManageForm::AddClick);
  connect(btnEdit, &QPushButton::clicked, this, &TInvoiceManageForm::EditClick);
  connect(btnDel, &QPushButton::clicked, this, &TInvoiceManageForm::DeleteClick);
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(btnRefresh, &QPushButton::clicked, this, &TInvoiceManageForm::LoadData);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(btnSearch, &QPushButton::clicked, this, &TInvoiceManageForm::SearchClick);
  connect(edtSearch, &QLineEdit::returnPressed, this, &TInvoiceManageForm::SearchClick);
  // This keeps the panel in step with the grid: when the model reports a new current row, the
  // boxes are refilled from it.
  connect(FModel.get(), &TDataSetModel::currentRowChanged, this, [this] { ShowCurrent(); });

  const QDate today = QDate::currentDate();
  deEnd->setDateTime(QDateTime(today, QTime(23, 59, 59)));
  // The period starts at midnight 15 days back and ends with today's last second: on 2027-01-20 it
  // runs from 2027-01-05 00:00:00 to 2027-01-20 23:59:59.
  deStart->setDateTime(QDateTime(today.addDays(-15), QTime(0, 0)));
  UpdateCaption();
  SetEnterMovesOn();
}

TInvoiceManageForm::~TInvoiceManageForm() = default;

// Gives null for a field without a box. The callers here use the result unchecked, so the names
// they pass must stay in kBoxes.
QLineEdit* TInvoiceManageForm::Box(const char* aField) const {
  for (const auto& [field, box] : FBoxes)
    if (QLatin1String(field) == QLatin1String(aField)) return box;
  return nullptr;
}

// One of the three numbers is enough. A ClientID alone does not count, so a window opened on a
// member still lists by period and shop.
bool TInvoiceManageForm::BusinessMode() const {
  return !CheckOutID.isEmpty() || !ReceiveID.isEmpty() || !SupplementID.isEmpty();
}

void TInvoiceManageForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  Prepare();
}

void TInvoiceManageForm::Prepare() {
  if (FPrepared) return;
  // Show events come again whenever the window is reopened; the flag keeps later ones from reading
  // the member and the invoices anew.
  FPrepared = true;
  // NoFocus keeps out mouse clicks as well as Tab. The boxes are not read-only, though, so
  // TakeEdits still writes their texts to the row.
  if (BusinessMode())
    for (const char* f : {"F_CHECKOUTID", "F_RECEIVEID", "F_SUPPLEMENTID"}) Box(f)->setFocusPolicy(Qt::NoFocus);
  if (!ClientID.isEmpty()) {
    for (const char* f : {"F_CLIENTID", "F_CLIENTNAME", "F_MOVETEL"}) Box(f)->setFocusPolicy(Qt::NoFocus);
    TClientDataSet member;
    member.SetData(TClientRuleClient().GetByID(ClientID));
    // A member that is found replaces the name and phone the opener gave; otherwise those stand.
    // AddClick later copies both into new invoices.
    if (Row(&member)) {
      ClientName = Text(&member, "F_NAME");
      MoveTel = Text(&member, "F_MOVETEL");
    }
  }
  LoadData();
}

void TInvoiceManageForm::LoadData() {
  TInvoiceRuleClient rule;
  // Controls stay detached until the new rows are filtered, so the grid does not follow the steps
  // in between.
  FInvoice->DisableControls();
  // With a business number given, the period editors and the shop play no part in the query.
  if (BusinessMode())
    FInvoice->SetData(rule.GetByBussinessID(CheckOutID, ReceiveID, SupplementID));
  else
    FInvoice->SetData(rule.GetVByBetweenDateTime(deStart->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                                 deEnd->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                                 CurrentShopID));
  ApplyFilter();
  FInvoice->EnableControls();
  // Each load ends with the panel locked and the grid open again, which is also how a successful
  // save leaves editing.
  SetEditing(false);
}

// "不显示作废项" and the member searched for hold together.
void TInvoiceManageForm::ApplyFilter() {
  // Conditions are gathered as a list so that one, both or neither can hold. With both, the filter
  // reads F_ISOBSOLETE <> 1 and F_CLIENTID = the quoted id; with neither, filtering is switched
  // off.
  QStringList parts;
  if (cbObsolete->isChecked()) parts << QStringLiteral("F_ISOBSOLETE <> 1");
  if (!FMemberFilter.isEmpty()) parts << QStringLiteral("F_CLIENTID = ") + QuotedId(FMemberFilter);
  FInvoice->SetFilter(parts.join(QStringLiteral(" and ")));
  FInvoice->SetFiltered(!parts.isEmpty());
  lblCount->setText(QStringLiteral(u"数量:") + QString::number(FInvoice->Active() ? FInvoice->RecordCount() : 0));
  ShowCurrent();
}

void TInvoiceManageForm::SearchClick() {
  const QString text = edtSearch->text().trimmed();
  // Cleared before the lookup, so an empty search text, or one that finds nobody, shows the
  // invoices of all members again.
  FMemberFilter.clear();
  if (!text.isEmpty()) {
    TClientDataSet found;
    found.SetData(TClientRuleClient().GetByNamePhoneMoveTelNameABC(text.toUpper()));
    if (Row(&found)) {
      // The answer is not walked: one row supplies the id even if several members match. Only
      // invoices already loaded are filtered by it, so one outside the period does not appear.
      FMemberFilter = Text(&found, "F_ID");
      edtSearch->setText(FMemberFilter);
    }
  }
  ApplyFilter();
}

// The grid is disabled along with the commands because the entry belongs to the current row;
// moving to another row during it would pull the boxes away from the row being edited.
void TInvoiceManageForm::SetEditing(bool aEditing) {
  for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnEdit, btnDel, grdInvoice}) w->setEnabled(!aEditing);
  pnlContent->setEnabled(aEditing);
}

void TInvoiceManageForm::ShowCurrent() {
  // A closed or empty data set blanks all boxes and unticks both checks, so nothing of a former
  // row stays on screen.
  const bool row = FInvoice->Active() && !FInvoice->IsEmpty();
  for (const auto& [field, box] : FBoxes) {
    const TField* f = row ? FInvoice->FindField(QString::fromLatin1(field)) : nullptr;
    box->setText(f ? f->DisplayText() : QString());
    box->setCursorPosition(0);  // a long value is read from its start
  }
  edtIsVat->setChecked(row && Text(FInvoice.get(), "F_ISVAT") == u"1");
  edtIsObsolete->setChecked(row && Text(FInvoice.get(), "F_ISOBSOLETE") == u"1");
}

// Writes into the current row, so the data set must be in edit or insert state; SaveClick calls it
// only then.
void TInvoiceManageForm::TakeEdits() {
  for (const auto& [field, box] : FBoxes) {
    if (box->isReadOnly()) continue;
    TField* f = FInvoice->FindField(QString::fromLatin1(field));
    // A box whose column the server's answer does not contain is passed over.
    if (!f) continue;
    if (f->DataType() == ftCurrency || f->DataType() == ftBCD || f->DataType() == ftFloat) {
      Currency money;
      // Text that does not parse as money is stored as zero rather than null, and no message is
      // shown.
      f->SetValue(Currency::tryParse(box->text().trimmed(), &money) ? Variant(money) : Variant(Currency()));
    } else {
      // A cleared box is stored as null, not as an empty string.
      f->SetValue(box->text().isEmpty() ? Variant::Null() : Variant(box->text()));
    }
  }
  Put(FInvoice.get(), "F_ISVAT", Variant(edtIsVat->isChecked() ? 1 : 0));
  Put(FInvoice.get(), "F_ISOBSOLETE", Variant(edtIsObsolete->isChecked() ? 1 : 0));
}

void TInvoiceManageForm::AddClick() {
  if (FInvoice->State() == dsEdit || FInvoice->State() == dsInsert) SaveClick();
  FInvoice->Append();
  Put(FInvoice.get(), "F_USERNAME", Variant(LoginUserName));
  Put(FInvoice.get(), "F_CREATEDATETIME", Variant(TDateTime::Now()));
  Put(FInvoice.get(), "F_SHOPID", Variant(CurrentShopID));
  Put(FInvoice.get(), "F_ISOBSOLETE", Variant(0));
  Put(FInvoice.get(), "F_ISVAT", Variant(0));
  const std::pair<const char*, QString> given[] = {{"F_CHECKOUTID", CheckOutID}, {"F_SUPPLEMENTID", SupplementID},
                                                   {"F_RECEIVEID", ReceiveID},   {"F_CLIENTID", ClientID},
                                                   {"F_CLIENTNAME", ClientName}, {"F_MOVETEL", MoveTel}};
  // Empty values are left out, so those columns stay unset. The others are the same for each
  // invoice added from this window, also during continuous entry.
  for (const auto& [field, value] : given)
    if (!value.isEmpty()) Put(FInvoice.get(), field, Variant(value));
  // The boxes must be refilled before saving, because TakeEdits writes back every writable one.
  // Without this the texts of the row shown before would end up in the new invoice.
  ShowCurrent();
  SetEditing(true);
  Box("F_INVOICEID")->setFocus();
}

void TInvoiceManageForm::EditClick() {
  if (FInvoice->State() == dsEdit || FInvoice->State() == dsInsert) SaveClick();
  // Checked after the possible save, since that reloads the rows and may leave none to edit.
  if (!FInvoice->Active() || FInvoice->IsEmpty()) return;
  FInvoice->Edit();
  ShowCurrent();
  SetEditing(true);
  Box("F_INVOICEID")->setFocus();
}

void TInvoiceManageForm::DeleteClick() {
  if (!FInvoice->Active() || FInvoice->IsEmpty()) return;
  FInvoice->Delete();
  // No row is being edited after the delete, so SaveClick skips the panel and sends just the
  // change log. The deletion thus reaches the server at once.
  SaveClick();
}

bool TInvoiceManageForm::SaveClick() {
  // Read before Post, which ends the insert state; both the new id and continuous entry depend on
  // it.
  const bool adding = FInvoice->State() == dsInsert;
  const bool continuous = adding && cbContinus->isChecked();
  if (FInvoice->State() == dsEdit || adding) {
    TakeEdits();
    // The id is fetched only at saving, so an entry that is given up uses none.
    if (adding) Put(FInvoice.get(), "F_ID", Variant(GetNewStringIDByShop(174)));
    FInvoice->Post();
  }
  // Save is called even without changes, with a null in place of the delta.
  const Variant delta = FInvoice->ChangeCount() > 0 ? FInvoice->Delta() : Variant::Null();
  int errors = 0;
  QString message;
  TInvoiceRuleClient().Save(delta, errors, message);
  if (errors != 0) {
    Hint(message);
    // No reload here: the posted change stays in the data set and its log, where a reload would
    // replace it.
    return false;
  }
  Hint(QStringLiteral(u"保存成功!"));
  LoadData();
  // LoadData has brought fresh rows by now, so AddClick finds no open entry and does not save a
  // second time.
  if (continuous) AddClick();
  return true;
}

// The hint shows for a second, in red.
void TInvoiceManageForm::Hint(const QString& aText) {
  lblAwoke->setText(aText);
  pnlAWoke->show();
  // With the panel as the timer's context object, Qt drops the call if the window is destroyed
  // within that second.
  QTimer::singleShot(1000, pnlAWoke, &QWidget::hide);
}
