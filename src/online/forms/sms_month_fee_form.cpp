/*
 * Manages the monthly SMS fee of a shop's members: it lists the fee records of a period, charges
 * all members or a single one, and deletes a record. cdsClient holds the members that charging and
 * deleting work on, cdsVSMSMonthFee the records in the grid, and cdsClientLike the hits of a
 * member search. Reload fills the first two together. Both ways of charging pass through SaveRun,
 * and after a refusal the members are fetched again, because the attempt may have altered them in
 * memory.
 */
#include "online/forms/sms_month_fee_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/system_parameter.h"
#include "online/sms_month_fee.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/sms_rule_client.h"

namespace {

// Field and heading of each grid column, in the order shown.
const std::vector<std::pair<QString, QString>> FeeColumns = {
    {QStringLiteral("F_CLIENTID"), QStringLiteral(u"会员卡号")}, {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
    {QStringLiteral("f_movetel"), QStringLiteral(u"手机号")},    {QStringLiteral("F_FEE"), QStringLiteral(u"月费金额")},
    {QStringLiteral("F_DATETIME"), QStringLiteral(u"扣费日期")}, {QStringLiteral("F_CANCOSTMONEY"), QStringLiteral(u"剩余金额")},
    {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},       {QStringLiteral("F_USERID"), QStringLiteral(u"操作员")},
    {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}};

// The field reads the record its data set currently stands on, so the callers position the data
// set before they ask for a value.
TField* F(TClientDataSet& aData, const char* aName) { return aData.FieldByName(QString::fromLatin1(aName)); }

}  // namespace

// The filters get their starting values before the signals are connected, so only the Reload at
// the end fetches data while the window is being built.
TSMSMonthFeeBrowseForm::TSMSMonthFeeBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsClient(std::make_unique<TClientDataSet>()),
      cdsVSMSMonthFee(std::make_unique<TClientDataSet>()),
      cdsClientLike(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("SMSMonthFeeBrowseForm"));
  setWindowTitle(QStringLiteral(u"会员短信月费管理"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  const QDate today = QDate::currentDate();
  chkStartDate = new QCheckBox(this);
  chkStartDate->setChecked(true);
  // The default period runs from the first of this month to today: opened on 17 March, it is 1
  // March to 17 March.
  dtpStartDate = new QDateEdit(QDate(today.year(), today.month(), 1), this);
  chkEndDate = new QCheckBox(this);
  chkEndDate->setChecked(true);
  dtpEndDate = new QDateEdit(today, this);
  for (QDateEdit* d : {dtpStartDate, dtpEndDate}) d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  cbbDayType = new QComboBox(this);
  cbbDayType->addItems({QStringLiteral(u"当月"), QStringLiteral(u"上个月")});
  dblcehShop = new QComboBox(this);
  dblcehShop->setEditable(true);
  dblcehShop->setEditText(CurrentShopID);
  // The shop can be changed only on a workstation that has a shop of its own; without one the box
  // stays empty and locked.
  dblcehShop->setEnabled(!CurrentShopID.isEmpty());
  top->addWidget(chkStartDate);
  top->addWidget(dtpStartDate);
  top->addWidget(new QLabel(QStringLiteral(u"至"), this));
  top->addWidget(chkEndDate);
  top->addWidget(dtpEndDate);
  top->addWidget(cbbDayType);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  top->addWidget(dblcehShop);
  top->addStretch();
  root->addLayout(top);

  auto* buttons = new QHBoxLayout;
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  btnDeductFee = new QPushButton(QStringLiteral(u"扣除短信费"), this);
  btnDelete = new QPushButton(QStringLiteral(u"删除(&D)"), this);
  btnAdd = new QPushButton(QStringLiteral(u"新增(&A)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  for (QPushButton* b : {btnRefresh, btnDeductFee, btnDelete, btnAdd, btnReturn}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  root->addLayout(buttons);

  grpAdd = new QGroupBox(QStringLiteral(u"新增扣费记录"), this);
  auto* add = new QHBoxLayout(grpAdd);
  edtID = new QLineEdit(grpAdd);
  edtID->setPlaceholderText(QStringLiteral(u"输入卡号/姓名/手机号/姓名缩写"));
  cbbClientID = new QComboBox(grpAdd);
  cbbClientID->setMaxVisibleItems(10);
  cbbClientID->hide();
  btnOK = new QPushButton(QStringLiteral(u"确定"), grpAdd);
  btnCancel = new QPushButton(QStringLiteral(u"取消"), grpAdd);
  add->addWidget(edtID, 1);
  add->addWidget(cbbClientID, 1);
  add->addWidget(btnOK);
  add->addWidget(btnCancel);
  grpAdd->hide();
  root->addWidget(grpAdd);

  cxgrdFee = new QTableView(this);
  FModel = new TDataSetModel(cdsVSMSMonthFee.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns(FeeColumns);
  cxgrdFee->setModel(FModel);
  cxgrdFee->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxgrdFee->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgrdFee->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(cxgrdFee, 1);
  resize(900, 520);

  connect(btnRefresh, &QPushButton::clicked, this, &TSMSMonthFeeBrowseForm::Reload);
  connect(btnDeductFee, &QPushButton::clicked, this, &TSMSMonthFeeBrowseForm::btnDeductFeeClick);
  connect(btnDelete, &QPushButton::clicked, this, &TSMSMonthFeeBrowseForm::btnDeleteClick);
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    grpAdd->show();
    edtID->setFocus();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { grpAdd->hide(); });
  connect(btnOK, &QPushButton::clicked, this, &TSMSMonthFeeBrowseForm::btnOKClick);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // Comes only when the entry changes. Picking the entry already shown does not reset dates that
  // were edited by hand.
  connect(cbbDayType, &QComboBox::currentIndexChanged, this, &TSMSMonthFeeBrowseForm::cbbDayTypeChange);
  // This signal comes on Enter and also whenever the box loses the focus. If the focus went to one
  // of these four widgets the search is skipped, or pressing cancel with half a name typed would
  // first bring up the "not found" message.
  connect(edtID, &QLineEdit::editingFinished, this, [this] {
    QWidget* to = QApplication::focusWidget();
    if (to == btnCancel || to == cbbClientID || to == btnReturn || to == btnOK) return;
    FindMember();
  });
  connect(cbbClientID, &QComboBox::activated, this, [this](int aIndex) {
    // The list is hidden first, then the bare id from the item's data replaces the typed text, not
    // the long line that was displayed. FindMember can then match it exactly.
    cbbClientID->hide();
    edtID->setText(cbbClientID->itemData(aIndex).toString());
    FindMember();
  });
  Reload();
  SetEnterMovesOn();
}

TSMSMonthFeeBrowseForm::~TSMSMonthFeeBrowseForm() {
  // The child widgets are destroyed after this class's data sets. Losing the focus during that
  // time could make edtID report the end of editing and run FindMember on data sets that no longer
  // exist. The model is detached for the same reason: it is a child too and outlives
  // cdsVSMSMonthFee.
  edtID->disconnect(this);
  FModel->SetDataSet(nullptr);
}

void TSMSMonthFeeBrowseForm::Reload() {
  LoadMembers();
  LoadFeeList();
}

// The fee and the limit are read again together with the members, so the next charge uses the
// settings of the moment the members were loaded.
void TSMSMonthFeeBrowseForm::LoadMembers() {
  cdsClient->SetData(TClientRuleClient().GetMonthFeeDataByShopID(dblcehShop->currentText()));
  SMSMonthFee = int(ShopParameter.SMSMonthFee);
  SMSMonthFeeLimitMoney = int(ShopParameter.SMSMonthFeeLimitMoney);
}

void TSMSMonthFeeBrowseForm::LoadFeeList() {
  // The two check boxes differ when unchecked: the start falls back to a fixed early date, while
  // the end falls back to today and not to an open end. The times make both border days count in
  // full, from 00:00:00 to 23:59:59.
  const QString start = chkStartDate->isChecked()
                            ? dtpStartDate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")
                            : QStringLiteral("2000-01-01 00:00:00");
  const QDate end = chkEndDate->isChecked() ? dtpEndDate->date() : QDate::currentDate();
  cdsVSMSMonthFee->SetData(TSMSRuleClient().GetVMonthFeeByDateTime(
      start, end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"), dblcehShop->currentText()));
  // The rows were replaced behind the model's back; this makes the grid show them.
  FModel->Refresh();
}

void TSMSMonthFeeBrowseForm::cbbDayTypeChange() {
  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1);
  // On 17 March, first is 1 March, so last month becomes 1 February up to the day before 1 March.
  // Counting back from the first gives the right last day for any month length. The check boxes
  // are not touched, so an unchecked date still has no effect.
  if (cbbDayType->currentIndex() == 1) {
    dtpStartDate->setDate(first.addMonths(-1));
    dtpEndDate->setDate(first.addDays(-1));
  } else {
    dtpStartDate->setDate(first);
    dtpEndDate->setDate(today);
  }
  Reload();
}

// Charges every member when the id is empty, else that one member, and returns whether it was
// saved. The caller has to make sure that members are loaded and, for a single one, that the fee
// is due.
bool TSMSMonthFeeBrowseForm::SaveRun(const QString& aOnlyClientID) {
  online::TMonthFeeTerms terms;
  terms.Fee = Currency(SMSMonthFee);
  terms.LimitMoney = Currency(SMSMonthFeeLimitMoney);
  terms.IsVerification = ShopParameter.IsCompelVerificationClinetCanMoney;
  terms.ShopID = dblcehShop->currentText().trimmed();
  terms.UserID = LoginUserName;
  terms.OnlyClientID = aOnlyClientID;
  // Set for the run over all members and not for a single one.
  terms.SwitchOutAtLimit = aOnlyClientID.isEmpty();
  terms.NewAutoID = [] { return TAutoIDRuleClient().GetNewAutoID(103, 1); };
  QString refusal;
  // The reason is caught by reference in a local, which works because the callback is used while
  // the call is still running. Its second argument is not needed here.
  const bool saved = online::DeductSMSMonthFee(*cdsClient, terms, TDateTime::Now(),
                                               [&refusal](const QString& aText, const QString&) { refusal = aText; });
  if (!saved) AppMessageBox(refusal, AppCaption, MB::OK);
  // A refused attempt's member changes must not go with a later save.
  if (saved)
    Reload();
  else
    LoadMembers();
  return saved;
}

void TSMSMonthFeeBrowseForm::btnDeductFeeClick() {
  if (!cdsClient->Active() || cdsClient->IsEmpty()) return;
  SaveRun(QString());
}

void TSMSMonthFeeBrowseForm::btnOKClick() {
  const QString id = edtID->text().trimmed();
  // Leaves the rejected id selected, so that typing replaces it. Returning its void result ends
  // the click handler in the same statement.
  auto refuse = [this](const QString& aText) {
    AppInfo(aText);
    edtID->setFocus();
    edtID->selectAll();
  };
  if (id.isEmpty()) {
    AppInfo(QStringLiteral(u"请输入会员！"));
    edtID->setFocus();
    return;
  }
  // Locate also moves cdsClient to the member, and the date read below belongs to that record, so
  // this step must stay ahead of it.
  if (!cdsClient->Locate(QStringLiteral("F_ID"), Variant(id)))
    return refuse(QStringLiteral(u"您输入的会员不存在，请检查后再试！"));
  TField* last = F(*cdsClient, "F_LASTMonthFeeDateTime");
  // A member never charged has a null date. It is passed as "no date" with an empty TDateTime, so
  // the field is not converted while null.
  if (!online::IsMonthFeeDue(!last->IsNull(), last->IsNull() ? TDateTime() : last->AsDateTime(), TDateTime::Now()))
    return refuse(QStringLiteral(u"会员:") + id + QStringLiteral(u"本月月费已扣除，不能重复扣！"));
  // After a refusal the id stays in the box and the panel stays open for another try.
  if (!SaveRun(id)) return;
  edtID->clear();
  cbbClientID->clear();
  grpAdd->hide();
}

void TSMSMonthFeeBrowseForm::btnDeleteClick() {
  if (!cdsVSMSMonthFee->Active() || cdsVSMSMonthFee->IsEmpty()) return;
  const QModelIndex current = cxgrdFee->currentIndex();
  // Grid rows count from 0 and records from 1, so row 2 is record 3. Without a selected row the
  // record the data set stands on is used, and the question below names it by date and card
  // number.
  if (current.isValid()) cdsVSMSMonthFee->SetRecNo(current.row() + 1);
  const QString client = F(*cdsVSMSMonthFee, "F_CLIENTID")->AsString();
  if (!AppAsk(QStringLiteral(u"您真的要删除") + F(*cdsVSMSMonthFee, "F_DATETIME")->AsString() +
                  QStringLiteral(u"\r卡号:[") + client + QStringLiteral(u"]的短信月费记录吗？"),
              true))
    return;
  QString message;
  // The members go along with the record's number, its member and its fee. If the deletion fails
  // they are loaded afresh, as after a refused charge, so that no half-done change stays in
  // cdsClient.
  if (online::DeleteSMSMonthFee(*cdsClient, F(*cdsVSMSMonthFee, "F_AUTOID")->AsInteger(), client,
                                F(*cdsVSMSMonthFee, "F_FEE")->AsCurrency(),
                                ShopParameter.IsCompelVerificationClinetCanMoney, message)) {
    Reload();
    return;
  }
  AppInfo(message);
  LoadMembers();
}

void TSMSMonthFeeBrowseForm::FindMember() {
  const QString text = edtID->text().trimmed();
  if (text.isEmpty()) return;
  // An exact card number among the loaded members settles it without asking the server.
  if (cdsClient->Active() && cdsClient->Locate(QStringLiteral("F_ID"), Variant(text))) {
    btnOK->setFocus();
    return;
  }
  // Capitals let typed initials such as "zs" match as "ZS". A hit only fills in the id; btnOKClick
  // still looks it up among the loaded members before charging.
  cdsClientLike->SetData(TClientRuleClient().GetSMSByNamePhoneMoveTelNameABC(text.toUpper(), CurrentShopID));
  if (cdsClientLike->RecordCount() == 1) {
    edtID->setText(F(*cdsClientLike, "F_ID")->AsString());
    btnOK->setFocus();
    return;
  }
  if (cdsClientLike->RecordCount() > 1) {
    // Removes the hits of an earlier search, which would otherwise remain above the new ones.
    cbbClientID->clear();
    for (cdsClientLike->First(); !cdsClientLike->Eof(); cdsClientLike->Next())
      cbbClientID->addItem(F(*cdsClientLike, "F_ID")->AsString() + QStringLiteral("  ") +
                               F(*cdsClientLike, "F_NAME")->AsString() + QStringLiteral("  ") +
                               F(*cdsClientLike, "F_MOVETEL")->AsString() + QStringLiteral("  ") +
                               F(*cdsClientLike, "F_CANCOSTMONEY")->AsString(),
                           F(*cdsClientLike, "F_ID")->AsString());
    // Shown before it is focused, because a hidden widget cannot take the focus. When the focus
    // leaves edtID for this list, the handler of editingFinished recognises it and starts no
    // second search.
    cbbClientID->show();
    cbbClientID->setFocus();
    // The popup is opened only when the window itself is on screen.
    if (isVisible()) cbbClientID->showPopup();
    return;
  }
  AppInfo(QStringLiteral(u"您输入的会员不存在，请检查后再试！"));
  // The cursor returns to the box for a correction, but not if the user has switched to another
  // window or the list of hits is still open.
  if (isActiveWindow() && cbbClientID->isHidden()) edtID->setFocus();
}
