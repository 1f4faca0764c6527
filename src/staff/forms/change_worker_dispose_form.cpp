/*
 * Runs two dialogs: one picks workers by moving rows between a candidate list and a chosen list,
 * the other re-plans the roster of one or more workers. The picker builds its candidates once in
 * the constructor and then edits a dataset that belongs to the caller, so SetCdsWorkerTo has to
 * come before any move or input of numbers. The re-planning window keeps no rules itself: it hands
 * its field texts to a TWorkerReplan, shows the message that comes back and repaints the calendar
 * from the roster held there. Shop and month must be set before SetWorkerID, which loads the
 * templates and fills the fields. The two dialogs meet in PickWorkers, where the chosen rows
 * become the comma-separated numbers the confirmation works on.
 */
#include "staff/forms/change_worker_dispose_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/batch_dispose_rule.h"
#include "staff/forms/roster_calendar.h"

namespace {

// Both lists of the picker carry these fields, so a row can go either way without loss.
// F_HEADSHIPNAME and F_LASTDAY are filled from the head ship list and last month's roster;
// F_HEADSHIPID and F_ARCHIVESID are the keys for those two and have no grid column.
const char* PickedFields[] = {"F_ID", "F_NAME", "F_SEX", "F_STATE", "F_HEADSHIPID", "F_HEADSHIPNAME", "F_ARCHIVESID",
                              "F_LASTDAY"};

// Every field is a string of 20, whatever type the source has, which is why the loading loop
// copies by AsString. Old definitions are cleared first, so a dataset that already had some ends
// up with exactly the picked fields.
void MakePicked(TClientDataSet& d) {
  d.FieldDefs().Clear();
  for (const char* f : PickedFields) d.FieldDefs().Add(QString::fromLatin1(f), ftString, 20);
  d.CreateDataSet();
}

// A missing field and a null value both give an empty string, so callers can use the result as a
// key or a caption without checking first.
QString PickText(const TClientDataSet& d, const char* name) {
  TField* f = d.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsString() : QString();
}

const std::vector<std::pair<QString, QString>> PickedColumns = {
    {QStringLiteral("F_ID"), QStringLiteral(u"工号")},           {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
    {QStringLiteral("F_SEX"), QStringLiteral(u"性别")},          {QStringLiteral("F_HEADSHIPNAME"), QStringLiteral(u"职务")},
    {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},        {QStringLiteral("F_LASTDAY"), QStringLiteral(u"最后班次")}};

}  // namespace

// ---- The worker picker ----

TSelectWorkerToDisposeForm::TSelectWorkerToDisposeForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FSchedule(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchedule"))),
      FHeadShip(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadship"))),
      FLastMonth(std::make_unique<TClientDataSet>(QStringLiteral("cdsLastMonthLastDay"))) {
  setWindowTitle(QStringLiteral(u"选择职员"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);
  top->addWidget(new QLabel(QStringLiteral(u"工号"), this));
  edtWorkerID = new QLineEdit(this);
  top->addWidget(edtWorkerID);
  btnAdd = new QPushButton(QStringLiteral(u"添 加"), this);
  top->addWidget(btnAdd);
  top->addWidget(new QLabel(QStringLiteral(u"过滤最后班次"), this));
  cbbLastDay = new QComboBox(this);
  top->addWidget(cbbLastDay);
  top->addStretch();
  auto* lists = new QHBoxLayout();
  root->addLayout(lists, 1);
  grdWorker = new QTableView(this);
  lists->addWidget(grdWorker, 1);
  auto* moves = new QVBoxLayout();
  for (auto [b, text] : {std::pair{&btnTo, "->"}, std::pair{&btnFrom, "<-"}, std::pair{&btnAllTo, ">>"},
                         std::pair{&btnAllFrom, "<<"}}) {
    *b = new QPushButton(QString::fromLatin1(text), this);
    moves->addWidget(*b);
  }
  lists->addLayout(moves);
  grdWorkerTo = new QTableView(this);
  lists->addWidget(grdWorkerTo, 1);
  auto* buttons = new QHBoxLayout();
  root->addLayout(buttons);
  buttons->addStretch();
  btnOK = new QPushButton(QStringLiteral(u"确 定"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取 消"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  // Last month: the month before today's.
  const TDateTime today = RoutineNow();
  // One day back from the first of this month gives the last day of the previous month, also
  // across a year: 15 March 2024 gives 29 February 2024 and days = 29, and any day in January
  // gives 31 December.
  const TDateTime last = TDateTime::EncodeDate(today.Year(), today.Month(), 1).IncDay(-1);
  const int days = TDateTime::DaysInAMonth(last.Year(), last.Month());
  // The shift list is taken from the shared data module when it is open there. Otherwise FSchedule
  // stays closed and the filter box further down gets its empty entry alone.
  if (CdsDSSM && CdsDSSM->cdsSchedule() && CdsDSSM->cdsSchedule()->Active()) FSchedule->SetData(CdsDSSM->cdsSchedule()->Data());
  FLastMonth->SetData(TDisposeRuleClient().GetByLastMonthAndDay(
      TDateTime::EncodeDate(last.Year(), last.Month(), 1).toDateString(), QString::number(days), CurrentShopID));
  FHeadShip->SetData(TBaseInfoRuleClient().GetAll(2, false, false));
  QStringList ids;
  // Collects the head ships whose F_ATTENDANCE is 1 as quoted values for an IN list: the IDs 03
  // and 07 become '03','07'. A null mark counts as not set.
  for (FHeadShip->First(); !FHeadShip->Eof(); FHeadShip->Next())
    if (TField* f = FHeadShip->FindField(QStringLiteral("F_ATTENDANCE")); f && !f->IsNull() && f->AsInteger() == 1)
      ids << u'\'' + PickText(*FHeadShip, "F_ID") + u'\'';
  FHeadShipIDs = ids.join(u',');
  TClientDataSet workers(QStringLiteral("cdsShopWorker"));
  workers.SetData(TWorkerRuleClient().GetByShopID(CurrentShopID));
  QString filter = QStringLiteral(u"NOT F_ID IN('男','女','随意') AND F_STATE <> '离职'");
  // With no marked head ship the condition is left out, because an IN list without values is no
  // valid filter; workers of all head ships are then candidates.
  if (!FHeadShipIDs.isEmpty()) filter += QStringLiteral(" AND F_HEADSHIPID IN(") + FHeadShipIDs + u')';
  // The filter is switched on before the loop, so First and Next visit just the workers who passed
  // it.
  workers.SetFilter(filter);
  workers.SetFiltered(true);
  MakePicked(*FWorker);
  for (workers.First(); !workers.Eof(); workers.Next()) {
    FWorker->Append();
    for (const char* f : PickedFields)
      if (TField* from = workers.FindField(QString::fromLatin1(f)); from && !from->IsNull())
        FWorker->FieldByName(QString::fromLatin1(f))->SetAsString(from->AsString());
    // The name from the head ship list replaces one copied from the worker row. When the ID isn't
    // found there, the copied name stays.
    const Variant title = FHeadShip->Lookup(QStringLiteral("F_ID"), Variant(PickText(workers, "F_HEADSHIPID")),
                                            QStringLiteral("F_NAME"));
    if (!title.isEmptyOrNull()) FWorker->FieldByName(QStringLiteral("F_HEADSHIPNAME"))->SetAsString(title.toString());
    // The roster row is found by F_ARCHIVESID, not by the worker number F_ID. The value read is
    // the one in last month's final day column, for example day 29 after a February with 29 days.
    // Without a roster row or a value for that day F_LASTDAY stays unset, and no shift chosen in
    // the filter box matches the worker.
    if (FLastMonth->Locate(QStringLiteral("F_WORKID"), Variant(PickText(workers, "F_ARCHIVESID"))))
      if (TField* day = FLastMonth->FieldByName(DisposeDayField(days)); !day->IsNull())
        FWorker->FieldByName(QStringLiteral("F_LASTDAY"))->SetAsString(day->AsString());
    FWorker->Post();
  }
  // Makes the loaded rows the base state, so they don't count as pending inserts of the candidate
  // list.
  FWorker->MergeChangeLog();
  FWorker->First();
  FModel = new TDataSetModel(FWorker.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns(PickedColumns);
  grdWorker->setModel(FModel);
  new TDataSetSelectionSync(grdWorker, FModel);
  // The entry with empty data stands for "no filter": FilterLastDay gets an empty ID from it and
  // shows all candidates again.
  cbbLastDay->addItem(QString(), QString());
  // Record numbers start at 1. The Active test comes first, so a closed shift list is never asked
  // for its count.
  for (int r = 1; FSchedule->Active() && r <= FSchedule->RecordCount(); ++r) {
    FSchedule->SetRecNo(r);
    cbbLastDay->addItem(PickText(*FSchedule, "F_NAME"), PickText(*FSchedule, "F_ID"));
  }
  connect(btnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(edtWorkerID, &QLineEdit::returnPressed, this, [this] { Add(); });
  // The handlers look up FcdsWorkerTo at the moment of the click, so they can be connected here
  // although the chosen list arrives later through SetCdsWorkerTo.
  connect(btnTo, &QPushButton::clicked, this, [this] { Move(*FWorker, *FcdsWorkerTo); });
  connect(btnFrom, &QPushButton::clicked, this, [this] { Move(*FcdsWorkerTo, *FWorker); });
  connect(btnAllTo, &QPushButton::clicked, this, [this] { MoveAll(*FWorker, *FcdsWorkerTo); });
  connect(btnAllFrom, &QPushButton::clicked, this, [this] { MoveAll(*FcdsWorkerTo, *FWorker); });
  connect(grdWorker, &QTableView::doubleClicked, this, [this] { Move(*FWorker, *FcdsWorkerTo); });
  connect(grdWorkerTo, &QTableView::doubleClicked, this, [this] { Move(*FcdsWorkerTo, *FWorker); });
  // Connected after the box is filled: adding the first entry to an empty box changes its current
  // index and would run the filter during construction.
  connect(cbbLastDay, &QComboBox::currentIndexChanged, this, [this] { FilterLastDay(cbbLastDay->currentData().toString()); });
  connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelChoice(); });
}

// The models are child objects and are deleted by the QObject base after the dataset members are
// gone. Taking their datasets away first keeps them from reaching freed data, and leaves the
// caller's chosen list without a tie to this dialog.
TSelectWorkerToDisposeForm::~TSelectWorkerToDisposeForm() {
  FModel->SetDataSet(nullptr);
  if (FModelTo) FModelTo->SetDataSet(nullptr);
}

// Takes the caller's list and remembers its content for CancelChoice. A closed dataset is created
// with the picked fields, an open one is kept and its data packet saved. Then the chosen workers
// are struck from the candidates; Delete already makes the following row current, so the loop
// calls Next just for rows it keeps.
void TSelectWorkerToDisposeForm::SetCdsWorkerTo(TClientDataSet* aChosen) {
  FcdsWorkerTo = aChosen;
  FHasOld = aChosen->Active();
  if (FHasOld) FOld = aChosen->DataPacket();
  else MakePicked(*aChosen);
  if (!FModelTo) {
    FModelTo = new TDataSetModel(aChosen, this);
    FModelTo->SetReadOnly(true);
    FModelTo->SetColumns(PickedColumns);
    grdWorkerTo->setModel(FModelTo);
    new TDataSetSelectionSync(grdWorkerTo, FModelTo);
  }
  // Workers chosen already are no candidates.
  for (FWorker->First(); !FWorker->Eof();)
    if (aChosen->Locate(QStringLiteral("F_ID"), Variant(PickText(*FWorker, "F_ID")))) FWorker->Delete(); else FWorker->Next();
  FModel->Refresh();
}

// Sends each number through the input field and Add, as if the user had entered it. Empty parts
// are skipped and blanks trimmed, so "01, 02,," adds 01 and 02.
void TSelectWorkerToDisposeForm::SetInputWorkerIDs(const QString& aWorkerIDs) {
  for (const QString& id : aWorkerIDs.split(u',', Qt::SkipEmptyParts)) {
    edtWorkerID->setText(id.trimmed());
    Add();
  }
}

// The text is cleared when a candidate was found and moved. An unknown number, or one already
// chosen and so no longer a candidate, stays in the field for the user to see.
void TSelectWorkerToDisposeForm::Add() {
  const QString id = edtWorkerID->text().trimmed();
  if (!id.isEmpty() && FcdsWorkerTo && FWorker->Locate(QStringLiteral("F_ID"), Variant(id))) {
    Move(*FWorker, *FcdsWorkerTo);
    edtWorkerID->clear();
  }
  edtWorkerID->setFocus();
}

// Moves the current row of aFrom, for either direction. When the target already holds the same
// F_ID nothing is appended and the source row is just removed, so a worker never appears twice
// through a move.
void TSelectWorkerToDisposeForm::Move(TClientDataSet& aFrom, TClientDataSet& aTo) {
  if (!aFrom.Active() || aFrom.IsEmpty() || !aTo.Active()) return;
  // A row may lack a title or a last shift; a field marked as required would make Post refuse such
  // a row.
  for (TField* f : aTo.FieldList()) f->Required = false;
  const QString id = PickText(aFrom, "F_ID");
  if (!aTo.Locate(QStringLiteral("F_ID"), Variant(id))) {
    aTo.Append();
    for (const char* f : PickedFields)
      if (TField* to = aTo.FindField(QString::fromLatin1(f)))
        if (TField* from = aFrom.FindField(QString::fromLatin1(f))) to->SetValue(from->Value());
    aTo.Post();
  }
  aFrom.Delete();
  FModel->Refresh();
  if (FModelTo) FModelTo->Refresh();
}

// The loop ends because each Move deletes one row of aFrom, so aTo has to be open; Move returns
// without deleting when it isn't.
void TSelectWorkerToDisposeForm::MoveAll(TClientDataSet& aFrom, TClientDataSet& aTo) {
  aFrom.First();
  while (aFrom.Active() && !aFrom.IsEmpty()) Move(aFrom, aTo);
}

// Quotes inside the ID are doubled to keep the expression whole: A'1 gives F_LASTDAY = 'A''1'. The
// ID is copied first because replace changes the string in place.
void TSelectWorkerToDisposeForm::FilterLastDay(const QString& aShiftID) {
  if (aShiftID.isEmpty()) {
    FWorker->SetFiltered(false);
  } else {
    FWorker->SetFilter(QStringLiteral("F_LASTDAY = '%1'").arg(QString(aShiftID).replace(u'\'', QStringLiteral("''"))));
    FWorker->SetFiltered(true);
  }
  FModel->Refresh();
}

void TSelectWorkerToDisposeForm::Confirm() {
  if (FcdsWorkerTo) FcdsWorkerTo->MergeChangeLog();
  accept();
}

// Puts the caller's list back as SetCdsWorkerTo found it: the saved packet when it was open, no
// rows when it was created here. The emptied dataset stays open, so the next picker on it takes
// "no rows" as the old state.
void TSelectWorkerToDisposeForm::CancelChoice() {
  if (FcdsWorkerTo) {
    if (FHasOld) FcdsWorkerTo->SetDataPacket(FOld);
    else FcdsWorkerTo->EmptyDataSet();
  }
  if (FModelTo) FModelTo->Refresh();
  reject();
}

// ---- Re-planning ----

TChangeWorkerDisposeForm::TChangeWorkerDisposeForm(QWidget* aOwner)
    : TBaseForm(aOwner), FWorkerTo(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerTo"))) {
  setWindowTitle(QStringLiteral(u"职员模板设置"));
  FReplan.ShopID = CurrentShopID;
  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  root->addLayout(left);
  auto* line = new QHBoxLayout();
  left->addLayout(line);
  line->addWidget(new QLabel(QStringLiteral(u"排班模板"), this));
  cbbTemplate = new QComboBox(this);
  line->addWidget(cbbTemplate, 1);
  lstItems = new QListWidget(this);
  left->addWidget(lstItems, 1);
  auto* item = new QHBoxLayout();
  left->addLayout(item);
  item->addWidget(new QLabel(QStringLiteral(u"选择当前班次："), this));
  lblItem = new QLabel(this);
  item->addWidget(lblItem, 1);
  // Never shown. It holds the 1-based number of the chosen item, which ChooseTemplate and
  // ChooseItem write and which the check of the days and Choice read.
  edtItem = new QLineEdit(this);
  edtItem->hide();
  auto* days = new QHBoxLayout();
  left->addLayout(days);
  days->addWidget(new QLabel(QStringLiteral(u"设置:"), this));
  edtDays = new QLineEdit(this);
  edtDays->setMaximumWidth(40);
  days->addWidget(edtDays);
  days->addWidget(new QLabel(QStringLiteral(u"天"), this));
  days->addWidget(new QLabel(QStringLiteral(u"从"), this));
  edtStartDay = new QLineEdit(QString::number(RoutineNow().Day()), this);
  edtStartDay->setMaximumWidth(40);
  days->addWidget(edtStartDay);
  days->addWidget(new QLabel(QStringLiteral(u"号开始排"), this));
  days->addStretch();
  btnPick = new QPushButton(QStringLiteral(u"选择其他相同排班的职员:"), this);
  left->addWidget(btnPick);
  edtWorkers = new QLineEdit(this);
  left->addWidget(edtWorkers);
  auto* buttons = new QHBoxLayout();
  left->addLayout(buttons);
  btnOK = new QPushButton(QStringLiteral(u"确 定"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取  消"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* preview = new QGroupBox(QStringLiteral(u"预览"), this);
  auto* pv = new QVBoxLayout(preview);
  calendar = new TRosterCalendar(preview);
  // Asked by the calendar for each day, so it reads the roster afresh and a repaint is enough
  // after a change. Without a roster row or a value the day stays blank; a shift ID that isn't in
  // the shift list is shown as it is.
  calendar->DayText = [this](int day) {
    TClientDataSet& row = FReplan.Roster();
    if (!row.Active() || row.IsEmpty()) return QString();
    TField* f = row.FieldByName(DisposeDayField(day));
    if (f->IsNull()) return QString();
    const Variant name = FReplan.Shifts().Active()
                             ? FReplan.Shifts().Lookup(QStringLiteral("F_ID"), Variant(f->AsString()), QStringLiteral("F_NAME"))
                             : Variant();
    return name.isEmptyOrNull() ? f->AsString() : name.toString();
  };
  calendar->DayClicked = [this](int day) { edtStartDay->setText(QString::number(day)); };
  pv->addWidget(calendar, 1);
  btnPreview = new QPushButton(QStringLiteral(u"预 览"), preview);
  pv->addWidget(btnPreview);
  root->addWidget(preview, 1);
  resize(900, 420);

  connect(cbbTemplate, &QComboBox::currentTextChanged, this, [this](const QString& name) { ChooseTemplate(name); });
  connect(lstItems, &QListWidget::currentRowChanged, this, [this](int row) { ChooseItem(row); });
  connect(edtDays, &QLineEdit::editingFinished, this, [this] {
    // Going to the cancel button also ends the editing; without this test the user would have to
    // answer a message before leaving.
    if (btnCancel->hasFocus()) return;
    if (edtItem->text().isEmpty()) {
      AppMessageBox(QStringLiteral(u"请先填入是第几班次!"), AppCaption, MB::ICONINFORMATION);
      lstItems->setFocus();
    } else if (edtDays->text().trimmed().isEmpty()) {
      AppMessageBox(QStringLiteral(u"此项不能为空!"), AppCaption, MB::ICONINFORMATION);
      edtDays->setFocus();
    } else {
      const auto items = FReplan.ItemsOf(cbbTemplate->currentText());
      // From the 1-based number to the list index, with the bounds tested next. With item 2 the
      // index is 1; if that item allows 3 days, an entry of 5 brings the message and is set back
      // to 3. Text that is no number counts as 0 and passes this check.
      const int at = edtItem->text().toInt() - 1;
      if (at >= 0 && size_t(at) < items.size() && edtDays->text().toInt() > items[size_t(at)].second.toInt()) {
        AppMessageBox(QStringLiteral(u"你输入的天数不能大于允许的天数") + items[size_t(at)].second, AppCaption,
                      MB::ICONINFORMATION);
        edtDays->setText(items[size_t(at)].second);
        edtDays->setFocus();
      }
    }
  });
  connect(btnPreview, &QPushButton::clicked, this, [this] { Preview(); });
  connect(btnPick, &QPushButton::clicked, this, [this] { PickWorkers(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  // The days are checked once, as the focus leaves them.
  SetEnterMovesOn({}, false);
}

TChangeWorkerDisposeForm::~TChangeWorkerDisposeForm() = default;

// The worker is set first, since the month, the templates and the template name read below come
// from FReplan. Signals are blocked while the box is refilled, otherwise clearing and adding would
// run ChooseTemplate for passing states; it is called once at the end instead. A template name not
// in the list gives index -1 and thus an empty choice.
void TChangeWorkerDisposeForm::SetWorkerID(const QString& aWorkerID) {
  FReplan.SetWorker(aWorkerID);
  edtWorkers->setText(aWorkerID);
  calendar->SetMonth(TDateTime::StrToDate(FReplan.Month));
  const QString keep = FReplan.WorkerTemplateName();
  cbbTemplate->blockSignals(true);
  cbbTemplate->clear();
  TClientDataSet& t = FReplan.Templates();
  for (int r = 1; r <= t.RecordCount(); ++r) {
    t.SetRecNo(r);
    cbbTemplate->addItem(t.FieldByName(QStringLiteral("F_NAME"))->AsString());
  }
  cbbTemplate->setCurrentIndex(cbbTemplate->findText(keep));
  cbbTemplate->blockSignals(false);
  ChooseTemplate(cbbTemplate->currentText());
}

QString TChangeWorkerDisposeForm::WorkerID() const { return edtWorkers->text(); }

// Refills the items with signals blocked, so that the list's changing row doesn't reach
// ChooseItem, then presets item 1 with 1 day. A template without items leaves the item and days
// fields as they were.
void TChangeWorkerDisposeForm::ChooseTemplate(const QString& aName) {
  lstItems->blockSignals(true);
  lstItems->clear();
  for (const auto& [name, days] : FReplan.ItemsOf(aName)) lstItems->addItem(name + QStringLiteral("    ") + days);
  lstItems->blockSignals(false);
  if (lstItems->count() > 0) {
    lblItem->setText(FReplan.ItemsOf(aName).front().first);
    edtItem->setText(QStringLiteral("1"));
    edtDays->setText(QStringLiteral("1"));
  }
}

// Row 2 of the list becomes item number "3". Row -1, which the list reports when nothing is
// current, is ignored along with any row past the template's items. The days are not touched.
void TChangeWorkerDisposeForm::ChooseItem(int aIndex) {
  const auto items = FReplan.ItemsOf(cbbTemplate->currentText());
  if (aIndex < 0 || size_t(aIndex) >= items.size()) return;
  edtItem->setText(QString::number(aIndex + 1));
  lblItem->setText(items[size_t(aIndex)].first);
}

// The texts go over unconverted; checking them is left to TWorkerReplan, whose message Run shows.
TWorkerReplan::TChoice TChangeWorkerDisposeForm::Choice() const {
  return {cbbTemplate->currentText(), edtItem->text(), edtDays->text(), edtStartDay->text()};
}

// An empty message means success. An exception is turned into a message too, so callers have one
// way of failing to handle. The calendar is repainted in both cases, as the step may have changed
// the roster before it stopped.
bool TChangeWorkerDisposeForm::Run(const std::function<QString()>& aStep) {
  QString message;
  try {
    message = aStep();
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  }
  calendar->update();
  if (message.isEmpty()) return true;
  AppMessageBox(message, AppCaption, MB::ICONINFORMATION);
  return false;
}

void TChangeWorkerDisposeForm::Preview() {
  Run([this] { return FReplan.Apply(Choice()); });
}

// The dialog closes on success alone; after a message it stays open with the input kept.
void TChangeWorkerDisposeForm::Confirm() {
  if (Run([this] { return FReplan.Confirm(edtWorkers->text().split(u','), Choice()); })) accept();
}

// FWorkerTo belongs to this window, so the choice is still there when the picker is opened again.
// The chosen list must be set before the numbers, because Add does nothing without it.
void TChangeWorkerDisposeForm::PickWorkers() {
  TSelectWorkerToDisposeForm picker(this);
  picker.SetCdsWorkerTo(FWorkerTo.get());
  picker.SetInputWorkerIDs(edtWorkers->text());
  const int result = ShowPicker ? ShowPicker(picker) : picker.exec();
  if (result != QDialog::Accepted) return;
  QStringList ids;
  // The number field is rebuilt from the chosen rows, so numbers the picker didn't accept drop out
  // of it. After a cancel this point isn't reached and the field keeps its text.
  for (FWorkerTo->First(); !FWorkerTo->Eof(); FWorkerTo->Next()) ids << PickText(*FWorkerTo, "F_ID");
  edtWorkers->setText(ids.join(u','));
}
