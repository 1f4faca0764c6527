/*
 * Builds one list window and one record window for several kinds of staff event; a TStaffEventKind
 * value supplies their fields, columns, rights and texts, and the named classes at the end pick
 * the kind. The list turns its filters into a query, reads the rows through the kind, and reads
 * them again after the record window closes. In the record window a user's input goes into the
 * record at once through Write, and ShowRecord carries the record back into the inputs. FShowing
 * separates the two directions, so that showing a value does not count as entering it. Save
 * completes and checks the record before FEdit stores it.
 */
#include "staff/forms/staff_event_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/rule_list_parts.h"

namespace {

const QString NoRightText = QStringLiteral(u"对不起，您没有该权限！");

QDate TodayOf() { return RoutineNow().toQDate(); }

}  // namespace

// ---- TStaffEventEdiTForm ----

TStaffEventEdiTForm::TStaffEventEdiTForm(TStaffEventKind aKind, QWidget* aOwner)
    : TBaseForm(aOwner), FKind(std::move(aKind)), FEdit(std::make_unique<TStaffEventEdit>(FKind)) {
  // FEdit was made from FKind, after aKind had been moved into it. This relies on FKind being
  // declared before FEdit in the class.
  setObjectName(FKind.EditName);
  setWindowTitle(FKind.EditCaption);
  auto* root = new QVBoxLayout(this);
  pnlAWoke = SavedBanner(this);
  root->addWidget(pnlAWoke);
  auto* form = new QFormLayout;
  root->addLayout(form);
  for (const TStaffEventField& f : FKind.Fields) {
    QWidget* input = nullptr;
    switch (f.Input) {
      case TEventInput::Worker: {
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        edtWorker = new QLineEdit(row);
        lblWorkerName = new QLabel(row);
        h->addWidget(edtWorker);
        h->addWidget(lblWorkerName, 1);
        input = row;
        // The edit ends whenever the box loses the focus. On the way to the close button the check
        // is skipped, or an unknown number would pull the focus back and hinder leaving. btnClose
        // is made after this loop, but the lambda runs only later.
        connect(edtWorker, &QLineEdit::editingFinished, this, [this] {
          if (!btnClose->hasFocus()) WorkerLeft();
        });
        break;
      }
      case TEventInput::WorkerChoice: {
        cbbWorker = new QComboBox(this);
        // activated comes only from a choice by the user. Indexes set by ShowRecord and
        // LimitWorkers therefore write nothing into the record.
        connect(cbbWorker, &QComboBox::activated, this, [this] {
          Write(QStringLiteral("F_WORKERID"), cbbWorker->currentData().toString());
          ShowWorkerDetails(cbbWorker->currentData().toString());
        });
        input = cbbWorker;
        break;
      }
      case TEventInput::Date:
      case TEventInput::DateTime: {
        auto* d = new QDateTimeEdit(this);
        d->setDisplayFormat(f.Input == TEventInput::Date ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        d->setCalendarPopup(true);
        const QString field = f.Field;
        // Unlike activated, dateTimeChanged also fires when code sets the value, which is why
        // Write has to look at FShowing. The time goes into the text even when the input shows
        // only the day.
        connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, field, d] {
          Write(field, d->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        });
        input = d;
        break;
      }
      case TEventInput::Choice:
      case TEventInput::Shop: {
        auto* c = new QComboBox(this);
        TEventChoices choices = f.Choices;
        // Loaded choices replace the fixed ones; if the loading throws, the fixed ones stay in
        // use.
        if (f.LoadChoices) RunShowingFailure([&] { choices = f.LoadChoices(); });
        for (const auto& [text, value] : choices) c->addItem(text, value);
        const QString field = f.Field;
        const bool shop = f.Input == TEventInput::Shop;
        connect(c, &QComboBox::activated, this, [this, field, c, shop] {
          Write(field, c->currentData().toString());
          // Another shop means other workers, so the chooser is filled anew. In a kind without a
          // chooser the call does nothing.
          if (shop) LimitWorkers(c->currentData().toString());
        });
        // The shop can be changed only by someone with the kind's right, and only while a current
        // shop is set.
        if (shop) c->setEnabled(HasPopedom(f.EnableRight) && !CurrentShopID.isEmpty());
        input = c;
        break;
      }
      // Other kinds of input become a plain text box; a MaxLength of 0 sets no limit of its own.
      default: {
        auto* e = new QLineEdit(this);
        if (f.MaxLength > 0) e->setMaxLength(f.MaxLength);
        const QString field = f.Field;
        connect(e, &QLineEdit::textEdited, this, [this, field](const QString& t) { Write(field, t); });
        input = e;
      }
    }
    input->setObjectName(f.Field);
    // ShowRecord and Save find the input by its field name. For a Worker field the entry is the
    // row around edtWorker, not the edit itself.
    Inputs[f.Field] = input;
    form->addRow(f.Caption, input);
    if (f.Input == TEventInput::WorkerChoice)
      for (const auto& [field, caption] : FKind.WorkerDetails) {
        auto* shown = new QLabel(this);
        shown->setObjectName(QStringLiteral("lblWorker") + field);
        FWorkerDetails.emplace_back(field, shown);
        form->addRow(caption, shown);
      }
  }
  AddSaveCloseRow(this, root, btnSave, btnClose);
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // The window starts with a new record, so it can be used without another call. This has to
  // follow the loop, because ShowRecord needs the inputs.
  SetAutoID(-1);
  SetEnterMovesOn();
}

TStaffEventEdiTForm::~TStaffEventEdiTForm() = default;

// The order matters: the record is loaded, then the chooser gets the workers of the record's shop,
// or of the current shop if it names none. Only then can ShowRecord find the record's worker among
// the entries.
void TStaffEventEdiTForm::SetAutoID(int aAutoID) {
  RunShowingFailure([&] { FEdit->Load(aAutoID); });
  if (cbbWorker) {
    TClientDataSet& r = FEdit->Record();
    TField* shop = r.Active() && !r.IsEmpty() ? r.FindField(QStringLiteral("F_SHOPID")) : nullptr;
    LimitWorkers(shop && !shop->IsNull() ? shop->AsString() : CurrentShopID);
  }
  ShowRecord();
}

void TStaffEventEdiTForm::LimitWorkers(const QString& aShopID) {
  if (!cbbWorker || !FKind.Workers) return;
  // Remembered because clear() drops the choice along with the entries.
  const QString chosen = cbbWorker->currentData().toString();
  cbbWorker->clear();
  RunShowingFailure([&] {
    TClientDataSet& r = FEdit->Record();
    // The record's own worker is handed to the kind together with the shop; without a record it is
    // empty.
    const QString own = r.Active() && !r.IsEmpty() ? r.FieldByName(QStringLiteral("F_WORKERID"))->AsString() : QString();
    for (const auto& [archives, number, name] : FKind.Workers(aShopID, own)) {
      // The name is shown, the archives id is the value that goes into the record, and the number
      // appears as a tooltip.
      cbbWorker->addItem(name, archives);
      cbbWorker->setItemData(cbbWorker->count() - 1, number, Qt::ToolTipRole);
    }
  });
  // findData gives -1 when the former choice is not among the new entries, and the box then shows
  // nobody.
  cbbWorker->setCurrentIndex(cbbWorker->findData(chosen));
}

void TStaffEventEdiTForm::ShowWorkerDetails(const QString& aArchivesID) {
  // Read by row, so that the shared list keeps its cursor.
  TClientDataSet* w = CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr;
  int row = -1;
  if (w && w->Active() && !aArchivesID.isEmpty()) {
    const int archives = w->FieldByName(QStringLiteral("F_ARCHIVESID"))->Index();
    // The search ends at the first match, since row is then no longer negative. With no match, no
    // list or an empty id it stays -1 and the labels below are emptied.
    for (int r = 0; r < w->RecordCount() && row < 0; ++r)
      if (w->ValueAt(r, archives).toString() == aArchivesID) row = r;
  }
  for (const auto& [field, shown] : FWorkerDetails) {
    TField* f = row >= 0 ? w->FindField(field) : nullptr;
    const Variant v = f ? w->ValueAt(row, f->Index()) : Variant();
    // Date fields are cut to the day; other values are shown as their plain text.
    const bool day = f && (f->DataType() == ftDate || f->DataType() == ftDateTime);
    shown->setText(v.isEmptyOrNull() ? QString() : day ? v.toDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd")) : v.toString());
  }
}

// Call it after SetAutoID, which loads the record it writes to. An id the record already has is
// not written again, so opening a record does not by itself put it into edit. Only the number box
// is disabled here.
void TStaffEventEdiTForm::SetWorkerID(const QString& aArchivesID) {
  TClientDataSet& r = FEdit->Record();
  if (!r.Active() || r.IsEmpty() || r.FieldByName(QStringLiteral("F_WORKERID"))->AsString() != aArchivesID)
    Write(QStringLiteral("F_WORKERID"), aArchivesID);
  if (edtWorker) edtWorker->setEnabled(false);
  ShowRecord();
}

void TStaffEventEdiTForm::Write(const QString& aField, const QString& aText) {
  // ShowRecord sets the inputs while FShowing is true; their signals must not come back as
  // changes.
  if (FShowing) return;
  TClientDataSet& r = FEdit->Record();
  if (!r.Active() || r.IsEmpty()) return;
  RunShowingFailure([&] {
    // A record just appended or already being edited takes the value as it is; only one at rest
    // needs Edit first.
    if (r.State() == dsBrowse) r.Edit();
    TField* f = r.FieldByName(aField);
    // An emptied input becomes null and not an empty text, and both ShowRecord and Save test dates
    // for null.
    if (aText.isEmpty()) f->Clear(); else f->SetAsString(aText);
  });
}

void TStaffEventEdiTForm::ShowRecord() {
  // Without this flag setDateTime would reach Write, and merely showing a record would store the
  // present time in its empty dates.
  FShowing = true;
  TClientDataSet& r = FEdit->Record();
  const bool rows = r.Active() && !r.IsEmpty();
  for (const TStaffEventField& f : FKind.Fields) {
    // A missing record or a field the record lacks gives null here, and the input is then shown
    // empty, or with the present time for a date.
    TField* field = rows ? r.FindField(f.Field) : nullptr;
    const QString text = field && !field->IsNull() ? field->AsString() : QString();
    QWidget* w = Inputs[f.Field];
    // The two worker inputs are told apart by kind before the casts: a chooser is a QComboBox too
    // but also has details to fill, and the Worker entry is a row widget that none of the casts
    // would match.
    if (f.Input == TEventInput::WorkerChoice) {
      cbbWorker->setCurrentIndex(cbbWorker->findData(text));
      ShowWorkerDetails(text);
    } else if (f.Input == TEventInput::Worker) {
      // The record holds the archives id while the box shows the number, so the id is turned into
      // a number first and the name is then looked up by that number.
      edtWorker->setText(EventWorkerNumber(text));
      QString archives, name;
      lblWorkerName->setText(FindEventWorker(edtWorker->text(), archives, name) ? name : QString());
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
      // A null date appears as the present moment, yet the record stays null until the user
      // changes it or Save fills it in.
      d->setDateTime(field && !field->IsNull() ? field->AsDateTime().toQDateTime() : RoutineNow().toQDateTime());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      c->setCurrentIndex(c->findData(text));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setText(text);
    }
  }
  FShowing = false;
}

// A known number puts his archives id into the record; an unknown one
// empties the box, which keeps the focus; so does one who has left, after
// the refusal.
void TStaffEventEdiTForm::WorkerLeft() {
  if (!edtWorker) return;
  QString archives, name;
  const bool found = FindEventWorker(edtWorker->text(), archives, name);
  // Asked only for a number that was found, since otherwise there is no archives id to ask about.
  const bool departed = found && IsDepartedWorker(archives);
  if (departed) AppMessageBox(DepartedWorkerText(), AppCaption, MB::ICONINFORMATION);
  if (!found || departed) {
    edtWorker->clear();
    lblWorkerName->clear();
    edtWorker->setFocus();
    return;
  }
  Write(QStringLiteral("F_WORKERID"), archives);
  lblWorkerName->setText(name);
}

// The window stays open after a save. Dates are filled in first, then the worker is required, and
// only then does FEdit save.
void TStaffEventEdiTForm::Save() {
  TClientDataSet& r = FEdit->Record();
  // A date shown for an empty field is the date saved.
  for (const TStaffEventField& f : FKind.Fields) {
    auto* d = qobject_cast<QDateTimeEdit*>(Inputs[f.Field]);
    TField* field = d && r.Active() && !r.IsEmpty() ? r.FindField(f.Field) : nullptr;
    if (field && field->IsNull()) Write(f.Field, d->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
  // Blanks alone count as no worker. Without a record this test is passed over and the decision is
  // left to FEdit.
  if (r.Active() && !r.IsEmpty() && r.FieldByName(QStringLiteral("F_WORKERID"))->AsString().trimmed().isEmpty()) {
    AppMessageBox(QStringLiteral(u"工号不能为空！"), AppCaption, MB::ICONERROR);
    if (edtWorker) edtWorker->setFocus();
    if (cbbWorker) cbbWorker->setFocus();
    return;
  }
  QString refusal;
  bool saved = false;
  // There are two ways to fail: an exception, for which nothing more is shown here, and a refusal,
  // which returns false with its reason in the text.
  if (!RunShowingFailure([&] { saved = FEdit->Save(refusal); })) return;
  if (!saved) {
    AppMessageBox(refusal, AppCaption, MB::ICONERROR);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  // Shows the record as FEdit holds it after the save, so the inputs and the record agree again.
  ShowRecord();
  if (edtWorker) edtWorker->setFocus();
  if (cbbWorker) cbbWorker->setFocus();
}

// ---- TStaffEventBrowseForm ----

TStaffEventBrowseForm::TStaffEventBrowseForm(TStaffEventKind aKind, QWidget* aOwner)
    : TBaseForm(aOwner), FKind(std::move(aKind)), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsEvents"))) {
  setObjectName(FKind.ListName);
  setWindowTitle(FKind.ListCaption);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  // Each pair holds the address of a member and its caption, so one loop both creates the button
  // and stores it. The letter after & is its Alt key.
  for (auto [b, text] : {std::pair{&btnAdd, u"新增(&A)"}, std::pair{&btnEdit, u"修改(&E)"},
                         std::pair{&btnDelete, u"删除(&D)"}, std::pair{&btnRefresh, u"刷新(&F)"},
                         std::pair{&btnPrint, u"打印(&P)"}, std::pair{&btnClose, u"返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf16(text), this);
    top->addWidget(*b);
  }
  top->addStretch();
  auto* filters = new QHBoxLayout;
  root->addLayout(filters);
  // QDateEdit derives from QDateTimeEdit, so the same two pointers serve both cases and the code
  // below needs no second variant.
  if (FKind.DateTimes) {
    dtStart = new QDateTimeEdit(FKind.DefaultStartTime, this);
    dtEnd = new QDateTimeEdit(FKind.DefaultEndTime, this);
  } else {
    dtStart = new QDateEdit(FKind.DefaultStart, this);
    dtEnd = new QDateEdit(FKind.DefaultEnd, this);
  }
  for (QDateTimeEdit* d : {dtStart, dtEnd}) {
    d->setDisplayFormat(FKind.DateTimes ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    if (FKind.DateTimes) {
      // Its minimum shows as an empty edit.
      d->setMinimumDateTime(QDateTime(QDate(1752, 9, 14), QTime(0, 0)));
      // A single blank is needed because Qt takes an empty text as no special text at all. Query
      // reads the minimum as a bound that is not set.
      d->setSpecialValueText(QStringLiteral(" "));
    }
  }
  // In other kinds both check boxes stay null, and Query then treats the two dates as set.
  if (FKind.CheckedDates) {
    chkStart = new QCheckBox(this);
    chkEnd = new QCheckBox(this);
    chkStart->setChecked(true);
    chkEnd->setChecked(true);
    filters->addWidget(chkStart);
  }
  filters->addWidget(new QLabel(QStringLiteral(u"开始日期"), this));
  filters->addWidget(dtStart);
  if (chkEnd) filters->addWidget(chkEnd);
  filters->addWidget(new QLabel(QStringLiteral(u"结束日期"), this));
  filters->addWidget(dtEnd);
  if (FKind.HasReminderMode) {
    rbByDate = new QRadioButton(QStringLiteral(u"按录入日期"), this);
    rbByReminder = new QRadioButton(QStringLiteral(u"按提醒"), this);
    rbByDate->setChecked(true);
    filters->addWidget(rbByDate);
    filters->addWidget(rbByReminder);
  }
  if (FKind.WorkerFilter) {
    filters->addWidget(new QLabel(QStringLiteral(u"员工"), this));
    edtWorker = new QLineEdit(this);
    edtWorker->setMaximumWidth(90);
    filters->addWidget(edtWorker);
  }
  filters->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  cbbShop = new TCheckComboBox(this);
  cbbShop->setMinimumWidth(120);
  filters->addWidget(cbbShop);
  filters->addStretch();
  FillShopCheckCombo(cbbShop);
  grid = new QTableView(this);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The call also sets lblCount, which LoadData later fills with the footer.
  FModel = CountedList(this, root, grid, FRows.get(), lblCount);
  FModel->SetColumns(FKind.Columns);
  grid->setModel(FModel);
  // EditRecord takes the id from the current record of FRows, not from the grid, so selection and
  // cursor have to move together.
  new TDataSetSelectionSync(grid, FModel);
  FPool = new TcxGridMenuPool(grid, false, false, this);
  if (!FKind.GridIni.isEmpty()) {
    // Loaded after setModel, because before that the grid has no columns to lay out.
    FLayout = new TGridLayoutFile(grid, QStringLiteral("GridIni/") + FKind.GridIni);
    FLayout->Load();
  }
  // Resetting the grid hangs on the same condition as the export: a kind without an export file
  // gets neither entry.
  if (!FKind.ExportFile.isEmpty()) {
    QMenu* menu = FPool->GridMenu();
    menu->addSeparator();
    menu->addAction(QStringLiteral(u"还原表格"), this, [this] { ResetGrid(); });
    menu->addAction(QStringLiteral(u"导出Excel"), this, [this] { ExportExcel(); });
  }
  // Rights work in one of two ways: the buttons are disabled here once, or they stay enabled and
  // Allowed asks at each click.
  if (!FKind.RightsOnClick) {
    btnAdd->setEnabled(HasPopedom(FKind.AddRight));
    btnEdit->setEnabled(HasPopedom(FKind.EditRight));
    btnDelete->setEnabled(HasPopedom(FKind.DeleteRight));
  }
  // The default dialog works on a copy of this list's kind. The record is loaded before the worker
  // is set, and a new record, with id -1, never gets a fixed worker.
  ShowEdit = [this](int aAutoID, const QString& aArchivesID) {
    TStaffEventEdiTForm form(FKind, this);
    form.SetAutoID(aAutoID);
    if (aAutoID >= 0 && !aArchivesID.isEmpty() && FKind.FixWorkerOnEdit) form.SetWorkerID(aArchivesID);
    form.exec();
  };
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddRecord(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditRecord(); });
  connect(grid, &QTableView::doubleClicked, this, [this] {
    // A double click must not get round a disabled edit button.
    if (btnEdit->isEnabled()) EditRecord();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { FPool->DoPrintGrid(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // toggled fires when the button goes on and when it goes off, so one connection covers both
  // switches. It is made after the default was set, which therefore causes no extra load.
  if (rbByReminder) connect(rbByReminder, &QRadioButton::toggled, this, [this] { LoadData(); });
  // Comes last because it uses the filters, the model, the layout and the count label.
  LoadData();
}

// FRows is destroyed with the members, before the base class deletes the child grid that still
// shows the model. Detaching first keeps the model from reaching for rows that are gone.
TStaffEventBrowseForm::~TStaffEventBrowseForm() { FModel->SetDataSet(nullptr); }

TStaffEventQuery TStaffEventBrowseForm::Query() const {
  TStaffEventQuery q;
  if (FKind.DateTimes) {
    // The third argument tells whether the bound is set, the last one whether it is the end of the
    // period. A start left at its minimum thus passes false and false.
    q.Start = EventRangeText(FKind, dtStart->dateTime(), dtStart->dateTime() != dtStart->minimumDateTime(), false);
    q.End = EventRangeText(FKind, dtEnd->dateTime(), dtEnd->dateTime() != dtEnd->minimumDateTime(), true);
  } else {
    // For plain days a bound is set unless its check box exists and is unticked.
    q.Start = EventRangeText(FKind, dtStart->date(), !chkStart || chkStart->isChecked(), false);
    q.End = EventRangeText(FKind, dtEnd->date(), !chkEnd || chkEnd->isChecked(), true);
  }
  if (edtWorker) q.Worker = edtWorker->text().trimmed();
  q.ShopIDs = TAppInfo::GetShopID(cbbShop);
  // Stays false for a kind that has no reminder button.
  q.ByReminder = rbByReminder && rbByReminder->isChecked();
  return q;
}

void TStaffEventBrowseForm::LoadData() {
  const TStaffEventQuery q = Query();
  // If reading throws, the former rows stay and the steps below run on them.
  RunShowingFailure([&] { FRows->SetData(FKind.Read(q)); });
  ShowEventFlagTexts(*FRows);
  // The kind's own step comes after the flag texts and before the refresh, so the grid shows its
  // result.
  if (FKind.AfterRead && FRows->Active()) FKind.AfterRead(*FRows);
  FModel->Refresh();
  if (FLayout) FLayout->Apply();
  QString footer = QStringLiteral(u"合计:%1").arg(FRows->Active() ? FRows->RecordCount() : 0);
  for (const QString& name : FKind.SumFields) {
    TField* f = FRows->Active() ? FRows->FindField(name) : nullptr;
    if (!f) continue;
    double sum = 0;
    // Reading by row leaves the cursor, and with it the selected record, where it is.
    for (int r = 0; r < FRows->RecordCount(); ++r) sum += FRows->ValueAt(r, f->Index()).toDouble(true);
    // The caption is taken from the column of the same field; a summed field without a column adds
    // nothing to the footer. Values of 12.5 and 7.25 give 19.75, written with two decimals.
    for (const auto& [field, caption] : FKind.Columns)
      if (field == name) footer += QStringLiteral("  %1:%2").arg(caption, QString::number(sum, 'f', 2));
  }
  lblCount->setText(footer);
}

bool TStaffEventBrowseForm::Allowed(int aRight) {
  // Where rights are not asked on click the answer is yes at once, because the constructor has
  // already disabled the buttons by right.
  if (!FKind.RightsOnClick || HasPopedom(aRight)) return true;
  AppMessageBox(NoRightText, AppCaption, MB::ICONINFORMATION);
  return false;
}

void TStaffEventBrowseForm::AddRecord() {
  if (!Allowed(FKind.AddRight)) return;
  if (ShowEdit) ShowEdit(-1, QString());
  // Read again even if the dialog was cancelled, because the record window stays open after a save
  // and may have stored something before.
  LoadData();
  if (FRows->Active() && !FRows->IsEmpty()) FRows->Last();
}

void TStaffEventBrowseForm::EditRecord() {
  // The button state stands for the right here, which also covers calls that do not come from a
  // click.
  if (!FKind.RightsOnClick && !btnEdit->isEnabled()) {
    AppMessageBox(NoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (!Allowed(FKind.EditRight)) return;
  if (!FRows->Active() || FRows->IsEmpty()) {
    AppMessageBox(QStringLiteral(u"没有可操作的数据！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // Kept in a variable because LoadData replaces the rows. Locate then goes back to the same
  // record, unless the filters no longer include it.
  const int id = FRows->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  if (ShowEdit) ShowEdit(id, FRows->FieldByName(QStringLiteral("F_WORKERID"))->AsString());
  LoadData();
  FRows->Locate(QStringLiteral("F_AUTOID"), Variant(id));
}

void TStaffEventBrowseForm::DeleteRecord() {
  // The right is asked once, either here or after the question, as the kind decides. In the second
  // case the user may answer yes and still be refused.
  if (!FKind.QuestionBeforeRight && !Allowed(FKind.DeleteRight)) return;
  if (!FRows->Active() || FRows->IsEmpty()) {
    AppMessageBox(QStringLiteral(u"没有可删除的数据！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The second button is the default, so pressing Enter by habit does not delete.
  if (AppMessageBox(FKind.DeleteQuestion, AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) return;
  if (FKind.QuestionBeforeRight && !Allowed(FKind.DeleteRight)) return;
  QString message;
  bool deleted = false;
  // After an exception nothing more is shown here; a plain false leads to the kind's failure text
  // with the reason appended.
  if (!RunShowingFailure([&] { deleted = FKind.Delete(*FRows, message); })) return;
  if (!deleted) {
    AppMessageBox(FKind.DeleteFailure + message, AppCaption, MB::ICONERROR);
    return;
  }
  // A kind with an empty success text deletes without a closing message.
  if (!FKind.DeleteSuccess.isEmpty()) AppMessageBox(FKind.DeleteSuccess, AppCaption, MB::ICONINFORMATION);
  LoadData();
}

void TStaffEventBrowseForm::ExportExcel() {
  const QString file = AskExportFile ? AskExportFile()
                                     : QFileDialog::getSaveFileName(this, QString(), FKind.ExportFile,
                                                                    QStringLiteral(u"Excel文件(*.xlsx)"));
  // A file dialog can change the current directory, so it is set back before the test for an empty
  // name, that is, after a cancel too.
  QDir::setCurrent(WexoAppPath());
  if (file.isEmpty()) return;
  QString error;
  if (!FPool->ExportXlsx(file, &error)) AppMessageBox(error, AppCaption, MB::ICONERROR);
}

void TStaffEventBrowseForm::ResetGrid() {
  if (AppMessageBox(QStringLiteral(u"您真的要还原表格吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) !=
      ID::YES)
    return;
  // Every column shown again, at its own place and the grid's own width.
  QHeaderView* header = grid->horizontalHeader();
  // Going from left to right, the places before c are already final and are not disturbed. From
  // the order 2, 0, 1 the first step gives 0, 2, 1 and the second 0, 1, 2.
  for (int c = 0; c < FModel->columnCount(); ++c) {
    grid->setColumnHidden(c, false);
    header->moveSection(header->visualIndex(c), c);
    header->resizeSection(c, header->defaultSectionSize());
  }
}

// The base decides first; the layout is saved only when the window may really close, while the
// directory is set back either way.
void TStaffEventBrowseForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (CanClose && FLayout) FLayout->Save();
  QDir::setCurrent(WexoAppPath());
}

// This kind is given the present moment, while the study and expenses kinds below get only the
// day. Each window built takes it afresh.
THortativeBrowseForm::THortativeBrowseForm(QWidget* aOwner)
    : TStaffEventBrowseForm(HortativeEventKind(RoutineNow().toQDateTime()), aOwner) {}
// A window with a kind of its own, for use without the list; the list's default ShowEdit opens the
// plain TStaffEventEdiTForm with the list's kind.
THortativeEdiTForm::THortativeEdiTForm(QWidget* aOwner)
    : TStaffEventEdiTForm(HortativeEventKind(RoutineNow().toQDateTime()), aOwner) {}
TWorkerStudyBrowseForm::TWorkerStudyBrowseForm(QWidget* aOwner) : TStaffEventBrowseForm(StudyEventKind(TodayOf()), aOwner) {}
TWorkerStudyEdiTForm::TWorkerStudyEdiTForm(QWidget* aOwner) : TStaffEventEdiTForm(StudyEventKind(TodayOf()), aOwner) {
  // Possible only in the body: the base constructor creates edtWorker while it goes through the
  // kind's fields.
  SetEscapeFocuses(edtWorker);
}
TExpensesBrowseForm::TExpensesBrowseForm(QWidget* aOwner) : TStaffEventBrowseForm(ExpensesEventKind(TodayOf()), aOwner) {}
TExpensesEdiTForm::TExpensesEdiTForm(QWidget* aOwner) : TStaffEventEdiTForm(ExpensesEventKind(TodayOf()), aOwner) {}
