/*
 * Keeps the book of income and expense in two windows. The browse window loads the entries of a
 * period and shops into FList, shows them read-only and opens the edit window for additions. The
 * edit window binds its controls to the row in FDetail and sends that row's changes to the server.
 * SetAutoID must run before the edit window is used, as it loads the handlers and creates the row;
 * SaveEntry calls it again after each success, so entries follow one another in the same window.
 * Deleting starts from the list and works on a freshly fetched copy of the entry.
 */
#include "admin/account_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "admin/office_setup.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/search_frame.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/account_detail_rule_client.h"
#include "proxies/members/account_type_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

// In this format nn is the minutes, since mm is the month.
const QString EntryTimeFormat = QStringLiteral("yyyy/mm/dd hh:nn:ss");
// Stands for "no date chosen": it is the lowest date the optional edits accept, DateEmpty compares
// with it, and a successful save sets it again.
const QDate NoDate(1900, 1, 1);

// A date edit that may stand empty (its lowest date shows blank).
QDateEdit* OptionalDate(QWidget* aOwner, const char* aName) {
  auto* edit = new QDateEdit(aOwner);
  edit->setObjectName(QLatin1String(aName));
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edit->setMinimumDate(NoDate);
  // Qt shows this text in place of the minimum date. It is a space because an empty text would
  // switch that off and show the date itself.
  edit->setSpecialValueText(QStringLiteral(" "));
  edit->setCalendarPopup(true);
  edit->setDate(NoDate);
  return edit;
}

bool DateEmpty(QDateEdit* aEdit) { return aEdit->date() <= NoDate; }

// Reads the error count that Save hands back: a positive number or -1 is a refusal, 0 is not.
bool RefusedCount(int aErrors) { return aErrors > 0 || aErrors == -1; }

}  // namespace

// ---- TAccountDetailEdiTForm ----

TAccountDetailEdiTForm::TAccountDetailEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FDetail(std::make_unique<TClientDataSet>(QStringLiteral("cdsAccountDetail"))),
      FTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsAccountType"))),
      FHandlers(std::make_unique<TClientDataSet>(QStringLiteral("cdsHandle"))) {
  // The controls are bound to fields of FDetail while it has no rows yet; those come with
  // SetAutoID.
  setWindowTitle(QStringLiteral(u"收支新增"));
  gbEdit = new TEditGroup(FDetail.get(), RunShowingFailure, this, this);
  gbEdit->setTitle(QStringLiteral(u"信息编辑"));
  edtID = gbEdit->BindEdit("edtID", QStringLiteral(u"单    号"), QStringLiteral("F_ID"));
  gbEdit->BindEdit("edtDateTime", QStringLiteral(u"日    期"), QStringLiteral("F_DATETIME"));
  cbbType = gbEdit->BindCombo("cbbType", QStringLiteral(u"类    型"), QStringLiteral("F_ACCOUNTTYPEID"));
  edtAmount = gbEdit->BindEdit("edtAmount", QStringLiteral(u"收支金额"), QStringLiteral("F_AMOUNT"));
  QComboBox* payment = gbEdit->BindTextBox("cbbPayment", QStringLiteral(u"支付类型"), QStringLiteral("F_Payment"));
  payment->addItems({QStringLiteral(u"现金"), QStringLiteral(u"银行卡")});
  cbbHandle = gbEdit->BindCombo("cbbHandle", QStringLiteral(u"经 手 人"), QStringLiteral("F_HANDLEID"));
  cbbShop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店    号"), QStringLiteral("F_SHOPID"));
  ShopNameItems(cbbShop);
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备    注"), QStringLiteral("F_REMARK"));
  chkDays = new QCheckBox(QStringLiteral(u"非单日收入和支出"), gbEdit);
  chkDays->setObjectName(QStringLiteral("chkDays"));
  dtpStart = OptionalDate(gbEdit, "dtpStart");
  dtpEnd = OptionalDate(gbEdit, "dtpEnd");
  auto* days = new QWidget(gbEdit);
  auto* daysRow = new QHBoxLayout(days);
  daysRow->setContentsMargins(0, 0, 0, 0);
  daysRow->addWidget(chkDays);
  daysRow->addWidget(new QLabel(QStringLiteral(u"开始日期"), days));
  daysRow->addWidget(dtpStart);
  daysRow->addWidget(new QLabel(QStringLiteral(u"结束日期"), days));
  daysRow->addWidget(dtpEnd);
  gbEdit->AddControl(QString(), days);
  // The two dates open with the check box, and SaveEntry demands both once it is ticked.
  dtpStart->setEnabled(false);
  dtpEnd->setEnabled(false);
  connect(chkDays, &QCheckBox::toggled, this, [this](bool aOn) {
    dtpStart->setEnabled(aOn);
    dtpEnd->setEnabled(aOn);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnSave = CommandButton(this, buttons, "bbtnSave", QStringLiteral(u"保存(&S)"));
  bbtnClose = CommandButton(this, buttons, "bbtnClose", QStringLiteral(u"返回(&R)"));
  auto* top = new QVBoxLayout(this);
  top->addWidget(gbEdit);
  top->addLayout(buttons);
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(bbtnSave, &QPushButton::clicked, this, [this] {
    // Off during the save, so a second click cannot send the entry again while the server call or
    // a message box is open.
    bbtnSave->setEnabled(false);
    RunShowingFailure([this] { SaveEntry(); });
    bbtnSave->setEnabled(true);
  });
  // findChildren sees the controls that exist now, so this comes after the window is built; a
  // control added later would miss the Enter and Escape handling.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  resize(620, 460);
  RunShowingFailure([this] {
    // Read once per window. FTypes stays loaded because ChosenKind looks up the chosen type in it.
    FTypes->SetData(TAccountTypeRuleClient().GetAll());
    // The empty first item stands for "nothing chosen", which SaveEntry refuses.
    cbbType->addItem(QString());
    for (FTypes->First(); !FTypes->Eof(); FTypes->Next())
      cbbType->addItem(FTypes->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                       FTypes->FieldByName(QStringLiteral("F_ID"))->AsString());
  });
}

// gbEdit works on FDetail. As a child widget it would be deleted after the members, when FDetail
// is already gone, so it is deleted here first.
TAccountDetailEdiTForm::~TAccountDetailEdiTForm() { delete gbEdit; }

// Runs before the first showing and again after each successful save. The handlers are listed
// before the row is shown, so that cbbHandle already has its items when ShowRow runs.
void TAccountDetailEdiTForm::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  // The handlers: a copy of the shared staff list without the placeholders.
  TClientDataSet* staff = CdsDSSM ? (SystemParameter.IsInputAllWorker ? CdsDSSM->cdsVWorkerAllNatural() : CdsDSSM->cdsVWorkerNatural())
                                  : nullptr;
  // Rebuilt each time, so that a changed staff list shows up in the next entry. With no staff
  // list, or a closed one, the box holds just the empty item.
  FHandlers->Close();
  cbbHandle->clear();
  cbbHandle->addItem(QString());
  if (staff && staff->Active()) {
    FHandlers->SetData(staff->Data());
    // The placeholders go first: deleting the last row steps back onto the
    // row before it, which a listing loop would take twice.
    for (FHandlers->First(); !FHandlers->Eof();) {
      // Delete makes the following row current, so the loop steps on just when a row is kept. With
      // 男, 女 and 随意 in a row, a Next after each delete would jump over 女 and leave it in the list.
      const QString id = FHandlers->FieldByName(QStringLiteral("F_ID"))->AsString();
      if (id == QStringLiteral(u"男") || id == QStringLiteral(u"女") || id == QStringLiteral(u"随意"))
        FHandlers->Delete();
      else
        FHandlers->Next();
    }
    for (FHandlers->First(); !FHandlers->Eof(); FHandlers->Next()) {
      const QString id = FHandlers->FieldByName(QStringLiteral("F_ID"))->AsString();
      // The number is shown together with the name but kept alone as the item's data: number "07"
      // and name "A" read "07  A", while the data is "07".
      cbbHandle->addItem(id + QStringLiteral("  ") + FHandlers->FieldByName(QStringLiteral("F_NAME"))->AsString(), id);
    }
  }
  FDetail->Close();
  // Asked for a negative number too: the reply brings the fields that Append needs for a new row.
  FDetail->SetData(TAccountDetailRuleClient().GetByAutoID(aAutoID));
  if (TField* at = FDetail->FindField(QStringLiteral("F_DATETIME"))) {
    at->DisplayFormat = EntryTimeFormat;
    at->EditFormat = EntryTimeFormat;
  }
  if (aAutoID < 0) {
    FDetail->Append();
    // A mark for "not numbered yet"; SaveEntry draws the real number.
    FDetail->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(-1);
    FDetail->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
    FDetail->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsCurrency(Currency());
    FDetail->FieldByName(QStringLiteral("F_Payment"))->SetAsString(QStringLiteral(u"现金"));
    FDetail->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
    if (!CurrentShopID.isEmpty()) FDetail->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  }
  // Comes after the defaults are set, so that the controls show them.
  gbEdit->ShowRow();
}

// Looks the row's type up in FTypes and returns its F_TYPE, or an empty text when the type is not
// found. Locate moves the cursor of FTypes, so this must not be called from within a walk over it.
QString TAccountDetailEdiTForm::ChosenKind() const {
  const QString type = FDetail->FieldByName(QStringLiteral("F_ACCOUNTTYPEID"))->AsString();
  return FTypes->Locate(QStringLiteral("F_ID"), Variant(type)) ? FTypes->FieldByName(QStringLiteral("F_TYPE"))->AsString()
                                                              : QString();
}

// Checks, completes, posts and sends the row. False means there is no row, a check failed, there
// was nothing to send or the server refused; an exception passes on to the caller.
bool TAccountDetailEdiTForm::SaveEntry() {
  TClientDataSet* d = FDetail.get();
  if (!d->Active() || d->IsEmpty()) return false;
  const auto refuse = [](const QString& aText, QWidget* aFocus) {
    AppMessageBox(aText, AppCaption, MB::ICONINFORMATION);
    aFocus->setFocus();
    return false;
  };
  // The checks stop at the first miss, and its control gets the focus.
  if (d->FieldByName(QStringLiteral("F_ID"))->AsString().trimmed().isEmpty()) return refuse(QStringLiteral(u"请输入单号！"), edtID);
  if (d->FieldByName(QStringLiteral("F_HANDLEID"))->AsString().isEmpty()) return refuse(QStringLiteral(u"请选择经手人！"), cbbHandle);
  if (d->FieldByName(QStringLiteral("F_ACCOUNTTYPEID"))->AsString().isEmpty()) return refuse(QStringLiteral(u"请选择类型！"), cbbType);
  if (chkDays->isChecked() && DateEmpty(dtpStart)) return refuse(QStringLiteral(u"请选择开始时间！"), dtpStart);
  if (chkDays->isChecked() && DateEmpty(dtpEnd)) return refuse(QStringLiteral(u"请选择结束时间！"), dtpEnd);
  const QString kind = ChosenKind();
  // The new entry not yet stored: numbered, signed and spread over its days
  // at every attempt (a refusal put the typed amount back).
  const bool fresh = d->State() == dsInsert || d->UpdateStatus() == usInserted;
  if (fresh) {
    // At the first attempt the row is still being inserted. After a refusal it is already posted,
    // in browse state with the status inserted, and must be opened again for the changes below.
    if (d->State() == dsBrowse) d->Edit();
    // Drawn at each attempt, so the number of a refused attempt is overwritten.
    d->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(16, 1));
    TField* amount = d->FieldByName(QStringLiteral("F_AMOUNT"));
    // The sign is set before the daily amount is worked out, because that starts from the signed
    // figure.
    amount->SetAsCurrency(SignedAccountAmount(amount->AsCurrency(), kind));
    if (chkDays->isChecked()) {
      // Without the tick these three fields are not touched.
      const TDateTime start = TDateTime::fromQDate(dtpStart->date());
      const TDateTime end = TDateTime::fromQDate(dtpEnd->date());
      d->FieldByName(QStringLiteral("F_STARTDATETIME"))->SetAsDateTime(start);
      d->FieldByName(QStringLiteral("F_ENDDATETIME"))->SetAsDateTime(end);
      d->FieldByName(QStringLiteral("F_AVGAMOUNT"))->SetAsCurrency(DailyAccountAmount(amount->AsCurrency(), start, end));
    }
  }
  // The delta holds posted changes, so the row has to leave its edit state before Save.
  if (d->State() != dsBrowse) d->Post();
  // A loaded entry that was not changed has nothing to send.
  if (d->ChangeCount() == 0) return false;
  int errors = 0;
  QString message;
  TAccountDetailRuleClient().Save(d->Delta(), errors, message);
  if (RefusedCount(errors)) {
    // Puts the typed figure back: an expense of 50 went out as -50 and stands as 50 again, ready
    // to be signed afresh at the next attempt.
    if (fresh && kind == ExpenseKind) {
      d->Edit();
      TField* amount = d->FieldByName(QStringLiteral("F_AMOUNT"));
      amount->SetAsCurrency(-amount->AsCurrency());
      d->Post();
    }
    // The amount was changed in the data set and not in its box, so the controls are refreshed
    // before the message appears.
    gbEdit->ShowRow();
    AppMessageBox(DefaultFailurePrefix + message, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // The server has the row now; merging empties the change log, so the row no longer counts as a
  // change to send.
  d->MergeChangeLog();
  // Starts the next entry. The two date edits are not bound to fields and are emptied by hand;
  // chkDays keeps its state, so when it is ticked the next entry asks for new dates.
  SetAutoID(-1);
  dtpStart->setDate(NoDate);
  dtpEnd->setDate(NoDate);
  edtID->setFocus();
  return true;
}

// Enter moves on to the next control, except on a button, where the key goes through to the
// button. Escape returns to the number box and is consumed, so it does not close the dialog as Qt
// would by default.
bool TAccountDetailEdiTForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(aWatched)) {
      focusNextChild();
      return true;
    }
    if (key == Qt::Key_Escape) {
      edtID->setFocus();
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// ---- TAccountDetailBrowseForm ----

TAccountDetailBrowseForm::TAccountDetailBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FList(std::make_unique<TClientDataSet>(QStringLiteral("cdsAccountDetail"))) {
  setWindowTitle(QStringLiteral(u"收支查询"));
  clcbShop = new TCheckComboBox(this);
  clcbShop->setObjectName(QStringLiteral("clcbShop"));
  FillShopCheckCombo(clcbShop);
  // Without right 23 the user cannot change the choice of shops.
  clcbShop->setEnabled(HasPopedomIn(UserPopedom, 23));
  edtStart = new QLineEdit(this);
  edtStart->setObjectName(QStringLiteral("edtStart"));
  edtEnd = new QLineEdit(this);
  edtEnd->setObjectName(QStringLiteral("edtEnd"));
  // The opening period follows the business start and end times, so it need not match the calendar
  // day.
  const TQuickPeriod day = QuickReportPeriod(0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
  edtStart->setText(day.Start.FormatDateTime(EntryTimeFormat));
  edtEnd->setText(day.End.FormatDateTime(EntryTimeFormat));
  // The period's moments shown whole.
  for (QLineEdit* moment : {edtStart, edtEnd}) moment->setMinimumWidth(MomentWidth(moment));
  frmSearch = new TSearchFrame(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  bar->addWidget(clcbShop);
  bar->addWidget(edtStart);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(edtEnd);
  bar->addStretch();
  auto* buttons = new QHBoxLayout;
  bbtnAdd = CommandButton(this, buttons, "bbtnAdd", QStringLiteral(u"新增(&A)"));
  bbtnDelete = CommandButton(this, buttons, "bbtnDelete", QStringLiteral(u"删除(&D)"));
  bbtnRefresh = CommandButton(this, buttons, "bbtnRefresh", QStringLiteral(u"刷新(&F)"));
  bbtnPrint = CommandButton(this, buttons, "bbtnPrint", QStringLiteral(u"打印(&P)"));
  bbtnClose = CommandButton(this, buttons, "bbtnClose", QStringLiteral(u"返回(&R)"));
  buttons->addWidget(frmSearch, 1);
  // Rights 70 and 71 are read once, here; a change of rights shows in the next window.
  bbtnAdd->setEnabled(HasPopedomIn(UserPopedom, 70));
  bbtnDelete->setEnabled(HasPopedomIn(UserPopedom, 71));
  FModel = new TDataSetModel(FList.get(), this);
  FModel->SetReadOnly(true);
  grid = EditorGrid(this, FModel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(bar);
  top->addLayout(buttons);
  top->addWidget(grid, 1);
  // The commands that reach the server run inside RunShowingFailure, because an exception must not
  // travel through Qt's signal delivery.
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { AddEntry(); }); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { DeleteEntry(); }); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { LoadData(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  resize(1000, 600);
  RunShowingFailure([this] {
    // Loaded first, so that the search frame gets an open data set; if the load throws, the frame
    // is left without a table.
    LoadData();
    FSearched = FList.get();
    frmSearch->SetTable(QStringLiteral("V_ACCOUNTDETAIL"), FSearched);
  });
}

// FModel is a child object and outlives FList, so the link between them is cut first.
TAccountDetailBrowseForm::~TAccountDetailBrowseForm() { FModel->SetDataSet(nullptr); }

void TAccountDetailBrowseForm::LoadData() {
  // Copies, so that the adjustments below leave the text in the boxes as the user typed it.
  QString start = edtStart->text(), end = edtEnd->text();
  AccountListPeriod(start, end);
  FList->Close();
  // The boxes write the date with slashes and the server call gets dashes: yyyy/mm/dd becomes
  // yyyy-mm-dd, and the time stays as it is.
  FList->SetData(TAccountDetailRuleClient().GetVByBetweenDate(start.replace(u'/', u'-'), end.replace(u'/', u'-'),
                                                              TAppInfo::GetShopID(clcbShop)));
  FModel->SetDataSet(FList.get());
  FModel->SetColumns({{QStringLiteral("F_AUTOID"), QStringLiteral(u"序号")},
                      {QStringLiteral("F_ID"), QStringLiteral(u"单号")},
                      {QStringLiteral("F_DATETIME"), QStringLiteral(u"日期")},
                      {QStringLiteral("F_ACCOUNTTYPENAME"), QStringLiteral(u"名称")},
                      {QStringLiteral("F_STARTDATETIME"), QStringLiteral(u"开始日期")},
                      {QStringLiteral("F_ENDDATETIME"), QStringLiteral(u"结束日期")},
                      {QStringLiteral("F_TYPE"), QStringLiteral(u"类型")},
                      {QStringLiteral("F_AMOUNT"), QStringLiteral(u"金额")},
                      {QStringLiteral("F_Payment"), QStringLiteral(u"支付方式")},
                      {QStringLiteral("F_AVGAMOUNT"), QStringLiteral(u"日均金额")},
                      {QStringLiteral("F_HANDLEID"), QStringLiteral(u"经手人")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                      {QStringLiteral("F_USERNAME"), QStringLiteral(u"操作员")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
}

void TAccountDetailBrowseForm::AddEntry() {
  {
    // The inner block destroys the entry window before the list is read again.
    TAccountDetailEdiTForm entry(this);
    entry.SetAutoID(-1);
    if (RunEntry)
      RunEntry(entry);
    else
      entry.exec();
  }
  // Read again whatever the window returned: it saves entry after entry by itself and its close
  // button rejects, so the result does not tell whether anything was stored.
  LoadData();
  FList->Last();
}

void TAccountDetailBrowseForm::DeleteEntry() {
  TClientDataSet* d = FList.get();
  if (!d->Active() || d->IsEmpty()) return;
  // "No" is the default button, so a stray Enter deletes nothing.
  if (AppMessageBox(QStringLiteral(u"您真的要删除吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  // The rows of the list carry extra columns such as F_ACCOUNTTYPENAME, so the delete is recorded
  // on the entry itself, fetched by its number, and that delta is sent.
  TClientDataSet stored;
  stored.SetData(TAccountDetailRuleClient().GetByAutoID(d->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger()));
  // When the entry is already gone there is nothing to send, and the row just leaves the list.
  if (!stored.IsEmpty()) stored.Delete();
  if (stored.ChangeCount() > 0) {
    int errors = 0;
    QString message;
    TAccountDetailRuleClient().Save(stored.Delta(), errors, message);
    if (RefusedCount(errors)) {
      AppMessageBox(QStringLiteral(u"删除失败！") + message, AppCaption, MB::ICONERROR);
      return;
    }
  }
  // Reached after the server accepted the delete or had nothing to delete; on a refusal the row
  // stays. Merging clears the local delete from the change log, so the list holds no pending
  // change.
  d->Delete();
  d->MergeChangeLog();
}
