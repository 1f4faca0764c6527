/*
 * Records the change of a worker's card and lists the changes made. In the edit form, what the
 * user enters goes straight into the dataset held by TWorkerCardChange, and ShowRecord copies the
 * other way under a flag that keeps the two from feeding each other. Leaving the worker or the new
 * card field has the record check the entry; Save then stores it and readies the form for the next
 * worker. The browse form loads the changes of a date range, opens the edit form modally and
 * reloads afterwards. Refusals come back as text to show, while failures are left to
 * RunShowingFailure.
 */
#include "staff/forms/worker_card_change_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/rule_list_parts.h"
#include "staff/worker_card_change.h"

namespace {

const QString CardNoRightText = QStringLiteral(u"对不起，您没有该权限！");

}  // namespace

// ---- TWorkerCardChangeForm ----

TWorkerCardChangeForm::TWorkerCardChangeForm(QWidget* aOwner)
    : TBaseForm(aOwner), FChange(std::make_unique<TWorkerCardChange>()) {
  setObjectName(QStringLiteral("WorkerCardChangeForm"));
  setWindowTitle(QStringLiteral(u"技师换卡编辑"));
  auto* root = new QVBoxLayout(this);
  pnlAWoke = SavedBanner(this);
  root->addWidget(pnlAWoke);
  auto* form = new QFormLayout;
  root->addLayout(form);
  dtDate = new QDateEdit(this);
  dtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edtWorker = new QLineEdit(this);
  edtOldCard = new QLineEdit(this);
  edtNewCard = new QLineEdit(this);
  edtMoney = new QLineEdit(this);
  cbbReason = new QComboBox(this);
  cbbReason->setEditable(true);
  cbbReason->addItems({QStringLiteral(u"丢失"), QStringLiteral(u"坏了")});
  cbbShop = new QComboBox(this);
  // The shop is shown but not chosen here: the box is disabled and has no handler that writes
  // F_SHOPID.
  cbbShop->setEnabled(false);
  if (TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr; shops && shops->Active())
    for (int r = 0; r < shops->RecordCount(); ++r)
      cbbShop->addItem(shops->ValueAt(r, shops->FieldByName(QStringLiteral("F_ID"))->Index()).toString());
  form->addRow(QStringLiteral(u"日  期"), dtDate);
  form->addRow(QStringLiteral(u"工  号"), edtWorker);
  form->addRow(QStringLiteral(u"原卡号"), edtOldCard);
  form->addRow(QStringLiteral(u"新卡号"), edtNewCard);
  form->addRow(QStringLiteral(u"换卡费"), edtMoney);
  form->addRow(QStringLiteral(u"原  因"), cbbReason);
  form->addRow(QStringLiteral(u"店  号"), cbbShop);
  auto* buttons = new QHBoxLayout;
  btnSave = new QPushButton(QStringLiteral(u"保 存(&S)"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取 消(&C)"), this);
  buttons->addStretch();
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  root->addLayout(buttons);
  for (auto [edit, field] : {std::pair{edtOldCard, "F_OLDCARDID"}, std::pair{edtNewCard, "F_NEWCARDID"},
                             std::pair{edtMoney, "F_MONEY"}})
  {
    const char* f = field;
    // textEdited fires for the user's typing and not for setText, so ShowRecord sets off no write
    // here. The combo box and date signals further down do fire on changes made by code, and for
    // them Write checks FShowing.
    connect(edit, &QLineEdit::textEdited, this, [this, f](const QString& t) { Write(f, t.trimmed()); });
  }
  connect(cbbReason, &QComboBox::currentTextChanged, this, [this](const QString& t) { Write("F_REMARK", t); });
  connect(dtDate, &QDateEdit::dateChanged, this, [this] { Write("F_DATETIME", dtDate->date().toString(QStringLiteral("yyyy-MM-dd"))); });
  connect(edtWorker, &QLineEdit::editingFinished, this, [this] {
    // Clicking cancel takes the focus from this field and ends its editing. Without the test the
    // user could get a refusal about the worker while leaving the form.
    if (!btnCancel->hasFocus()) WorkerLeft();
  });
  connect(edtNewCard, &QLineEdit::editingFinished, this, [this] { NewCardLeft(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Starts on the record loaded for an empty ID, so the form can be used for a new change as it
  // is. The browse form calls SetID again with the row's ID.
  SetID(QString());
  SetEnterMovesOn();
}

TWorkerCardChangeForm::~TWorkerCardChangeForm() = default;

// ShowRecord runs even when the load failed, so the fields show what the record holds now and not
// the one before.
void TWorkerCardChangeForm::SetID(const QString& aID) {
  FID = aID;
  RunShowingFailure([&] { FChange->Load(aID); });
  ShowRecord();
}

void TWorkerCardChangeForm::Write(const char* aField, const QString& aText) {
  // The change came from ShowRecord, so the record already has this value; writing it back would
  // put an untouched record into edit mode.
  if (FShowing) return;
  TClientDataSet& r = FChange->Record();
  if (!r.Active() || r.IsEmpty()) return;
  RunShowingFailure([&] {
    // The first change opens the record for editing. One that is already being inserted or edited
    // stays in its state.
    if (r.State() == dsBrowse) r.Edit();
    TField* f = r.FieldByName(QString::fromLatin1(aField));
    // Empty text is stored as null, so a cleared fee isn't handed to the field as a text to
    // convert.
    if (aText.isEmpty()) f->Clear(); else f->SetAsString(aText);
  });
}

void TWorkerCardChangeForm::ShowRecord() {
  FShowing = true;
  TClientDataSet& r = FChange->Record();
  // F_WORKERID holds the archive ID, while the field shows the worker's number, so the value is
  // translated on the way out.
  edtWorker->setText(GetWorkerIDByArchivesID(FieldText(r, "F_WORKERID")));
  edtOldCard->setText(FieldText(r, "F_OLDCARDID"));
  edtNewCard->setText(FieldText(r, "F_NEWCARDID"));
  edtMoney->setText(FieldText(r, "F_MONEY"));
  cbbReason->setCurrentText(FieldText(r, "F_REMARK"));
  // The box isn't editable, so setCurrentText just selects a matching item; a shop that isn't in
  // the list leaves the selection as it is.
  cbbShop->setCurrentText(FieldText(r, "F_SHOPID"));
  TField* d = r.Active() && !r.IsEmpty() ? r.FindField(QStringLiteral("F_DATETIME")) : nullptr;
  // An empty date is shown as today. FShowing is still set, so this doesn't write today into the
  // record.
  dtDate->setDate(d && !d->IsNull() ? d->AsDateTime().toQDate() : RoutineNow().toQDate());
  FShowing = false;
}

// TakeWorker gives an empty text when it accepts the worker. A refusal puts the focus back and
// leaves the other fields as they were; otherwise they are filled from the record.
void TWorkerCardChangeForm::WorkerLeft() {
  QString refusal;
  if (!RunShowingFailure([&] { refusal = FChange->TakeWorker(edtWorker->text()); })) return;
  if (!refusal.isEmpty()) {
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    edtWorker->setFocus();
    return;
  }
  // ShowRecord rewrites this field from the record, so the text as typed is kept aside and put
  // back.
  const QString typed = edtWorker->text();
  ShowRecord();
  edtWorker->setText(typed);
}

// Just checks the number, which Write has already stored while it was typed. After a refusal the
// text is selected, so the next entry replaces it.
void TWorkerCardChangeForm::NewCardLeft() {
  QString refusal;
  if (!RunShowingFailure([&] { refusal = FChange->CheckNewCard(edtNewCard->text()); })) return;
  if (refusal.isEmpty()) return;
  AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
  edtNewCard->setFocus();
  edtNewCard->selectAll();
}

// There are three outcomes: a failure ends the method at once, a refusal shows its text and keeps
// the entries for correction, and a success flashes the banner.
void TWorkerCardChangeForm::Save() {
  QString refusal;
  bool saved = false;
  if (!RunShowingFailure([&] { saved = FChange->Save(refusal); })) return;
  if (!saved) {
    AppMessageBox(refusal, AppCaption, MB::ICONERROR);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  ShowRecord();
  // Cleared after ShowRecord, which would otherwise fill the field again; the focus then waits for
  // the next worker.
  edtWorker->clear();
  edtWorker->setFocus();
}

// ---- TWorkerCardChangeBrowseForm ----

TWorkerCardChangeBrowseForm::TWorkerCardChangeBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardChange"))) {
  setObjectName(QStringLiteral("WorkerCardChangeBrowseForm"));
  setWindowTitle(QStringLiteral(u"职员换卡浏览"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  for (auto [b, text] : {std::pair{&btnAdd, u"新增(&A)"}, std::pair{&btnEdit, u"编辑(&E)"},
                         std::pair{&btnDelete, u"删除(&D)"}, std::pair{&btnRefresh, u"刷新(&F)"},
                         std::pair{&btnPrint, u"打印表格(&P)"}, std::pair{&btnClose, u"返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf16(text), this);
    top->addWidget(*b);
  }
  const QDate today = RoutineNow().toQDate();
  // The range runs from the first of the month to today: on 17 May it is 1 to 17 May.
  dtStart = new QDateEdit(QDate(today.year(), today.month(), 1), this);
  dtEnd = new QDateEdit(today, this);
  for (QDateEdit* d : {dtStart, dtEnd}) d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  cbbShop = new TCheckComboBox(this);
  FillShopCheckCombo(cbbShop);
  top->addWidget(dtStart);
  top->addWidget(dtEnd);
  top->addWidget(cbbShop);
  top->addStretch();
  grid = new QTableView(this);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FModel = CountedList(this, root, grid, FRows.get(), lblCount);
  FModel->SetColumns({{QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_DATETIME"), QStringLiteral(u"日期")},
                      {QStringLiteral("F_SHOWWORKERID"), QStringLiteral(u"工号")},
                      {QStringLiteral("F_OLDCARDID"), QStringLiteral(u"旧卡号")},
                      {QStringLiteral("F_NEWCARDID"), QStringLiteral(u"新卡号")},
                      {QStringLiteral("F_MONEY"), QStringLiteral(u"换卡费")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"原因")},
                      {QStringLiteral("F_USERNAME"), QStringLiteral(u"操作员")}});
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  FPool = new TcxGridMenuPool(grid, false, false, this);
  FPool->SetIniName(QStringLiteral("grdWorkerCardChangeBrowse"));
  ShowEdit = [this](const QString& aID) {
    TWorkerCardChangeForm form(this);
    form.SetID(aID);
    // The worker of a stored change is fixed, so the field is open for a new one alone.
    if (!aID.isEmpty()) form.edtWorker->setEnabled(false);
    form.exec();
  };
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddRecord(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditRecord(); });
  connect(grid, &QTableView::doubleClicked, this, [this] { EditRecord(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { FPool->DoPrintGrid(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Loads in the foreground, so it stands last: the dates, the shop box, the model and the count
  // label must all exist by now.
  LoadData();
}

// The rows are a member and go before the child objects, so the model is parted from them first.
TWorkerCardChangeBrowseForm::~TWorkerCardChangeBrowseForm() { FModel->SetDataSet(nullptr); }

// The end date gets the time 23:59:59 so that the last day counts in full; with 17 May as the bare
// date, a change made that afternoon would fall outside. After a failed load the model and the
// total are still brought up to date with the rows at hand.
void TWorkerCardChangeBrowseForm::LoadData() {
  RunShowingFailure([this] {
    FRows->SetData(TWorkerRuleClient().GetWorkerCardChangeByDate(TAppInfo::GetShopID(cbbShop),
                                                                  dtStart->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                                  dtEnd->date().toString(QStringLiteral("yyyy-MM-dd")) +
                                                                      QStringLiteral(" 23:59:59")));
  });
  FModel->Refresh();
  // The rows and the fees they took.
  Currency fees;
  // With a closed list or no F_MONEY field the total stays zero. The loop reads by row number, so
  // the current row doesn't move; fees of 10 and 5.5 show as 15.50.
  TField* money = FRows->Active() ? FRows->FindField(QStringLiteral("F_MONEY")) : nullptr;
  if (money)
    for (int r = 0; r < FRows->RecordCount(); ++r) fees += FRows->ValueAt(r, money->Index()).toCurrency(true);
  lblCount->setText(QStringLiteral(u"合计:%1  换卡费:%2")
                        .arg(FRows->Active() ? FRows->RecordCount() : 0)
                        .arg(fees.toFixed(2)));
}

void TWorkerCardChangeBrowseForm::AddRecord() {
  if (!HasPopedom(246)) {
    AppMessageBox(CardNoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  // An empty ID asks for a new record. The list is loaded again even if the dialog was cancelled,
  // as ShowEdit doesn't tell.
  if (ShowEdit) ShowEdit(QString());
  LoadData();
}

void TWorkerCardChangeBrowseForm::EditRecord() {
  // The right is checked here and not at the button, because a double click on the grid comes this
  // way too.
  if (!HasPopedom(247)) {
    AppMessageBox(CardNoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (!FRows->Active() || FRows->IsEmpty()) return;
  if (ShowEdit) ShowEdit(FRows->FieldByName(QStringLiteral("F_ID"))->AsString());
  LoadData();
}

void TWorkerCardChangeBrowseForm::DeleteRecord() {
  if (!HasPopedom(248)) {
    AppMessageBox(CardNoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (!FRows->Active() || FRows->IsEmpty()) return;
  // The second button, No, is the default, so pressing Enter by habit deletes nothing.
  if (AppMessageBox(QStringLiteral(u"确认要删除吗?"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  QString refusal;
  // A failure ends here. After that an empty refusal means the change is deleted, and any text is
  // the reason it was not; the list is loaded again just in the first case.
  if (!RunShowingFailure([&] { refusal = DeleteWorkerCardChange(FRows->FieldByName(QStringLiteral("F_ID"))->AsString()); })) return;
  if (!refusal.isEmpty()) {
    AppMessageBox(refusal, AppCaption, MB::ICONERROR);
    return;
  }
  LoadData();
}
