/*
 * Runs the staff attendance dialogs: a list and editor for clock-in deferrals, the attendance
 * report with its printing, and a list and editor for hand-entered attendance rows. Each form
 * keeps its rows in a client dataset filled through TAttendanceRuleClient; the lists show theirs
 * through a read-only TDataSetModel, while the editors copy widget values into theirs, post it and
 * send its Delta to the server. The deferral editor stays open after a save and reloads the list
 * itself, whereas the hand-entry list reloads once its editor has closed. That list derives from
 * the report form and changes its columns and printing by setting FManual. RegisterAttendanceLists
 * connects the forms to the menu.
 */
#include "staff/forms/attendance_list_forms.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <QDir>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/attendance_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/cds_dssm.h"
#include "staff/attendance/attendance_lists.h"
#include "staff/attendance/clock_in.h"
#include "staff/attendance/out_back_rule.h"

namespace {

// These pointers, except AttDeferBrowseInstance, are the slots handed to ShowModalForm.
// AttHandcraftEditForm is used from three places, the list's add and edit buttons and a menu
// command, so every use has to call SetAutoID to put the form on the right row.
TAttenDanceDeferBrowseForm* AttDeferBrowseForm = nullptr;
// Set by the list's constructor and cleared by its destructor, apart from the ShowModalForm slot,
// so that the deferral editor can find a living list to reload through Open().
TAttenDanceDeferBrowseForm* AttDeferBrowseInstance = nullptr;
TAttenDanceDeferEdiTForm* AttDeferEditForm = nullptr;
TAttendanceBrowseForm* AttAttendanceBrowseForm = nullptr;
TAttendanceHandcraftAddForm* AttHandcraftForm = nullptr;
TAttendanceHandcraftAddEdiTForm* AttHandcraftEditForm = nullptr;

const QString AttNoRightText = QStringLiteral("对不起，您没有该权限！");
// Also the text form in which the filter dates and the duplicate lookup go to the server, not just
// a display format, so a change here changes the queries as well.
const QString AttDateFormat = QStringLiteral("yyyy-MM-dd");
const QString AttStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The view does not take ownership of the model: setModel merely refers to it, and the caller's
// form stays responsible for its lifetime. Single selection matters because AttCurrentRow works
// from one current index.
QTableView* AttListGrid(QWidget* aOwner, TDataSetModel* aModel) {
  auto* g = new QTableView(aOwner);
  g->setObjectName(QStringLiteral("grid"));
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->horizontalHeader()->setStretchLastSection(true);
  g->setModel(aModel);
  KeepGridColumns(g, aModel);
  return g;
}

// The current row of a list grid in its dataset.
bool AttCurrentRow(QTableView* aGrid, TDataSetModel* aModel, TClientDataSet& aRows) {
  if (!aRows.Active() || aRows.IsEmpty()) return false;
  // With no current cell the first row is taken, so edit and delete act on row 0 of a freshly
  // loaded list. The call moves the dataset's cursor, which is why callers can read F_ID straight
  // from the dataset afterwards.
  const int row = aGrid->currentIndex().isValid() ? aGrid->currentIndex().row() : 0;
  return aModel->SetCurrentRow(row);
}

// Zero means success; a positive count and -1 both mean failure. For example 0 gives false, 3
// gives true and -1 gives true, while a value such as -2 is not treated as a failure.
bool AttFailed(int aErrors) { return aErrors > 0 || aErrors == -1; }

// The attendance rows: a state other than "正常" on red.
class TAttendanceRowsModel : public TDataSetModel {
 public:
  using TDataSetModel::TDataSetModel;
  // Roles other than the background go to the base class unchanged. For the background just the
  // F_STATE column is judged, so a late row gets one red cell and not a red line. A blank state
  // differs from "正常" too and is therefore red.
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (aRole != Qt::BackgroundRole || !aIndex.isValid()) return TDataSetModel::data(aIndex, aRole);
    TField* state = FieldAt(aIndex.column());
    if (!state || state->FieldName().compare(QStringLiteral("F_STATE"), Qt::CaseInsensitive) != 0) return QVariant();
    // Reads by row and field index instead of through the current record, because painting asks
    // for many rows and must not depend on where the dataset's cursor stands.
    const QString text = DataSet()->ValueAt(aIndex.row(), state->Index()).toString(true).trimmed();
    return text == QStringLiteral("正常") ? QVariant() : QVariant(QColor(Qt::red));
  }
};

}  // namespace

// ---- TAttenDanceDeferBrowseForm ----

TAttenDanceDeferBrowseForm::TAttenDanceDeferBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsDefer"))) {
  setObjectName(QStringLiteral("AttenDanceDeferBrowseForm"));
  setWindowTitle(QStringLiteral("上班考勤延时调整"));
  resize(900, 560);
  AttDeferBrowseInstance = this;
  auto* root = new QVBoxLayout(this);
  auto* filter = new QHBoxLayout;
  root->addLayout(filter);
  dtStart = new QDateEdit(RoutineNow().toQDate(), this);
  dtEnd = new QDateEdit(RoutineNow().toQDate(), this);
  for (QDateEdit* d : {dtStart, dtEnd}) d->setDisplayFormat(AttDateFormat);
  edtWorker = new QLineEdit(this);
  edtWorker->setObjectName(QStringLiteral("edtWorker"));
  clcbShop = new TCheckComboBox(this);
  FillShopCheckCombo(clcbShop);
  filter->addWidget(new QLabel(QStringLiteral("开始日期"), this));
  filter->addWidget(dtStart);
  filter->addWidget(new QLabel(QStringLiteral("结束日期"), this));
  filter->addWidget(dtEnd);
  filter->addWidget(new QLabel(QStringLiteral("工号"), this));
  filter->addWidget(edtWorker);
  filter->addWidget(new QLabel(QStringLiteral("店号"), this));
  filter->addWidget(clcbShop);
  auto* buttons = new QHBoxLayout;
  root->addLayout(buttons);
  bbtnRefresh = CommandButton(this, buttons, "bbtnRefresh", QStringLiteral("刷新(&F)"));
  bbtnAdd = CommandButton(this, buttons, "bbtnAdd", QStringLiteral("新增(&A)"));
  bbtnEdit = CommandButton(this, buttons, "bbtnEdit", QStringLiteral("编辑(&E)"));
  bbtnDelete = CommandButton(this, buttons, "bbtnDelete", QStringLiteral("删除(&D)"));
  bbtnPrint = CommandButton(this, buttons, "bbtnPrint", QStringLiteral("打印表格(&P)"));
  bbtnClose = CommandButton(this, buttons, "bbtnClose", QStringLiteral("返回(&R)"));
  buttons->addStretch();
  FModel = new TDataSetModel(FRows.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_WORKERID"), QStringLiteral("员工编号")},
                      {QStringLiteral("F_WORKERNAME"), QStringLiteral("姓名")},
                      {QStringLiteral("F_HEADSHIPNAME"), QStringLiteral("职务")},
                      {QStringLiteral("F_NEXTWROKERDATE"), QStringLiteral("延迟日期")},
                      {QStringLiteral("F_MINUTE"), QStringLiteral("延迟分钟")},
                      {QStringLiteral("F_CAUSE"), QStringLiteral("原因")},
                      {QStringLiteral("F_PREWORKERDATATIME"), QStringLiteral("考勤时间")},
                      {QStringLiteral("F_PREDATETIME"), QStringLiteral("正常时间")},
                      {QStringLiteral("F_USERNAME"), QStringLiteral("操作员")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral("店号")}});
  grid = AttListGrid(this, FModel);
  grid->installEventFilter(this);  // the Delete key deletes
  root->addWidget(grid, 1);
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { LoadData(); }); });
  connect(edtWorker, &QLineEdit::returnPressed, this, [this] { RunShowingFailure([this] { LoadData(); }); });
  // An empty id asks the editor for a new row, any other id loads that row. The lambda is copied
  // into both connections, since it is a local of the constructor and is gone by the time a button
  // is clicked.
  auto edit = [this](const QString& aID) {
    ShowModalForm(AttDeferEditForm, this, [&](TAttenDanceDeferEdiTForm& f) { f.SetID(aID); });
  };
  connect(bbtnAdd, &QPushButton::clicked, this, [edit] { edit(QString()); });
  connect(bbtnEdit, &QPushButton::clicked, this, [this, edit] {
    // No reload follows here: the editor's Save calls LoadData on this list after each successful
    // save, even while the editor is still open.
    if (AttCurrentRow(grid, FModel, *FRows)) edit(FieldText(*FRows, "F_ID").trimmed());
  });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { DeleteRow(); }); });
  auto* pool = new TcxGridMenuPool(grid, false, false, this);
  pool->SetIniName(QStringLiteral("AttenDanceDeferBrowseForm"));
  connect(bbtnPrint, &QPushButton::clicked, this, [pool] { pool->DoPrintGrid(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  RunShowingFailure([this] { LoadData(); });
}

TAttenDanceDeferBrowseForm::~TAttenDanceDeferBrowseForm() {
  // The model is a child object of the form, so it is destroyed in the QObject base destructor,
  // after the FRows member has already been released. Detaching it here keeps it from referring to
  // a freed dataset. TAttendanceBrowseForm needs the same step for the same reason.
  FModel->SetDataSet(nullptr);
  // A second list would have overwritten the pointer in its constructor; the comparison keeps an
  // older list from clearing the newer one's registration.
  if (AttDeferBrowseInstance == this) AttDeferBrowseInstance = nullptr;
}

// Turns the Delete key in the grid into the same action as the delete button, confirmation
// included. Returning true consumes the key, so the grid does not handle it as well.
bool TAttenDanceDeferBrowseForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == grid && aEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Delete) {
    RunShowingFailure([this] { DeleteRow(); });
    return true;
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// Returns null while no list exists, so callers must test the result before using it.
TAttenDanceDeferBrowseForm* TAttenDanceDeferBrowseForm::Open() { return AttDeferBrowseInstance; }

void TAttenDanceDeferBrowseForm::LoadData() {
  FRows->SetData(TAttendanceRuleClient().GetVAttenDanceDeferByDate(dtStart->date().toString(AttDateFormat),
                                                                   dtEnd->date().toString(AttDateFormat),
                                                                   TAppInfo::GetShopID(clcbShop), edtWorker->text()));
  // The rows keep the worker's archives id; the operator knows the number.
  if (TField* worker = FRows->FindField(QStringLiteral("F_WORKERID")))
    worker->OnGetText = [](TField* f, QString& aText, bool) {
      // Changes the displayed text alone; the field keeps the archives id. When no number is found
      // for an id, the id itself is shown so that the row can still be told apart.
      const QString number = GetWorkerIDByArchivesID(f->AsString().trimmed());
      aText = number.isEmpty() ? f->AsString() : number;
    };
  // Comes after the handler is attached, so that the refreshed cells already show worker numbers.
  FModel->Refresh();
}

void TAttenDanceDeferBrowseForm::DeleteRow() {
  if (!AttCurrentRow(grid, FModel, *FRows)) return;
  // The default button is No, so a stray Enter after the Delete key deletes nothing.
  if (AppMessageBox(QStringLiteral("您真的要删除吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  QString message;
  if (TAttendanceRuleClient().DeleteByID(FieldText(*FRows, "F_ID").trimmed(), message)) {
    // The server has already deleted the row at this point, so the local copy is just brought into
    // line without a new query. The cursor still stands on the row that AttCurrentRow selected.
    FRows->Delete();
    // Drops the local deletion from the change log; otherwise it would stay behind as a pending
    // change for a row the server no longer has.
    FRows->MergeChangeLog();
  } else {
    AppMessageBox(QStringLiteral("删除数据失败！ 请检查：") + message, AppCaption, MB::ICONINFORMATION);
  }
}

// ---- TAttenDanceDeferEdiTForm ----

TAttenDanceDeferEdiTForm::TAttenDanceDeferEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRow(std::make_unique<TClientDataSet>(QStringLiteral("cdsDeferEdit"))) {
  setObjectName(QStringLiteral("AttenDanceDeferEdiTForm"));
  setWindowTitle(QStringLiteral("员工上班考勤延时调整"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  root->addLayout(form);
  edtWorker = new QLineEdit(this);
  edtWorker->setObjectName(QStringLiteral("edtWorker"));
  dtPre = new QDateTimeEdit(this);
  dtPre->setToolTip(QStringLiteral("上次下班准时时间"));
  dtPreWorker = new QDateTimeEdit(this);
  dtPreWorker->setToolTip(QStringLiteral("上次下班考勤时间"));
  for (QDateTimeEdit* d : {dtPre, dtPreWorker}) d->setDisplayFormat(AttStampFormat);
  dtNext = new QDateEdit(this);
  dtNext->setDisplayFormat(AttDateFormat);
  edtMinute = new QLineEdit(this);
  edtCause = new QLineEdit(this);
  form->addRow(QStringLiteral("工号"), edtWorker);
  form->addRow(QStringLiteral("正常时间"), dtPre);
  form->addRow(QStringLiteral("上次考勤时间"), dtPreWorker);
  form->addRow(QStringLiteral("延迟日期"), dtNext);
  form->addRow(QStringLiteral("延迟分钟"), edtMinute);
  form->addRow(QStringLiteral("原因"), edtCause);
  auto* buttons = new QHBoxLayout;
  root->addLayout(buttons);
  buttons->addStretch();
  bbtnSave = CommandButton(this, buttons, "bbtnSave", QStringLiteral("保存(&S)"));
  bbtnClose = CommandButton(this, buttons, "bbtnClose", QStringLiteral("返回(&R)"));
  connect(bbtnSave, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Save(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // editingFinished also fires when the field loses focus. Without the focus test, clicking the
  // return button with an unknown number in the field would bring up the refusal message and pull
  // the focus back instead of just closing.
  connect(edtWorker, &QLineEdit::editingFinished, this, [this] {
    if (!bbtnClose->hasFocus()) RunShowingFailure([this] { CheckWorker(); });
  });
  // Connected for both fields, so changing either time recalculates the minutes; ShowRow blocks
  // this while it fills the widgets.
  for (QDateTimeEdit* d : {dtPre, dtPreWorker})
    connect(d, &QDateTimeEdit::dateTimeChanged, this, [this] { WriteTimes(); });
}

TAttenDanceDeferEdiTForm::~TAttenDanceDeferEdiTForm() = default;

// Puts the editor on a stored row or on a new one. The query runs even for an empty id, because
// its result brings the columns that the appended row needs. An id that finds no row also ends in
// a new row.
void TAttenDanceDeferEdiTForm::SetID(const QString& aID) {
  FID = aID;
  FRow->Close();
  FRow->SetData(TAttendanceRuleClient().GetAttenDanceDeferByID(aID));
  if (aID.isEmpty() || FRow->IsEmpty()) {
    FRow->EmptyDataSet();
    FRow->Append();
    // A negative id marks a row that has not been given a real one. Save recognises a new row by
    // this sign, not by FID, and replaces it shortly before posting.
    FRow->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("-10000"));
    FRow->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
    FRow->FieldByName(QStringLiteral("F_MINUTE"))->SetAsInteger(0);
    FRow->FieldByName(QStringLiteral("F_NEXTWROKERDATE"))->SetAsDateTime(RoutineNow().DatePart());
  }
  // Remembers worker and day as loaded. Save compares against them to decide whether an existing
  // row needs the duplicate lookup, so they must be taken again on every load.
  FLoadedWorker = FieldText(*FRow, "F_WORKERID").trimmed();
  FLoadedDay = FRow->FieldByName(QStringLiteral("F_NEXTWROKERDATE"))->AsDateTime().toQDate();
  ShowRow();
}

// Expects the archives id, not the number an operator types; ShowRow translates it for display.
// ShowRow also refills the other widgets from the row, so call this before the user starts typing.
void TAttenDanceDeferEdiTForm::SetWorkerID(const QString& aWorkerID) {
  // An appended row is already in insert state and can be written directly; a loaded row is in
  // browse state and has to enter edit state first.
  if (FRow->State() == dsBrowse) FRow->Edit();
  FRow->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(aWorkerID);
  ShowRow();
}

void TAttenDanceDeferEdiTForm::ShowRow() {
  // Filling the two times one after the other fires dateTimeChanged twice. The flag keeps
  // WriteTimes from calculating minutes from a half-filled pair; the stored F_MINUTE is shown
  // instead.
  FShowing = true;
  edtWorker->setText(GetWorkerIDByArchivesID(FieldText(*FRow, "F_WORKERID").trimmed()));
  auto stamp = [&](const char* f) {
    TField* v = FRow->FieldByName(QString::fromLatin1(f));
    // A missing time is shown as today's midnight, because a date-time editor has no empty state.
    // Save writes back whatever the editor shows, so the field is no longer null after a save.
    return v->IsNull() ? QDateTime(RoutineNow().toQDate(), QTime(0, 0)) : v->AsDateTime().toQDateTime();
  };
  dtPre->setDateTime(stamp("F_PREDATETIME"));
  dtPreWorker->setDateTime(stamp("F_PREWORKERDATATIME"));
  dtNext->setDate(FRow->FieldByName(QStringLiteral("F_NEXTWROKERDATE"))->AsDateTime().toQDate());
  edtMinute->setText(FieldText(*FRow, "F_MINUTE").trimmed());
  edtCause->setText(FieldText(*FRow, "F_CAUSE").trimmed());
  FShowing = false;
}

// Both times set: the minutes between them, in either order.
void TAttenDanceDeferEdiTForm::WriteTimes() {
  if (FShowing) return;
  // Overwrites minutes typed by hand whenever one of the times changes, while typing minutes
  // leaves the times alone. With 22:00 and 22:45 the field becomes 45, whichever of the two is the
  // later.
  edtMinute->setText(QString::number(WholeMinutesBetween(dtPre->dateTime(), dtPreWorker->dateTime())));
}

// Looks the typed number up and, if the worker exists and has not left, stores the archives id in
// the row. Refusals are shown here and put the focus back on the number with its text selected,
// ready to be retyped.
bool TAttenDanceDeferEdiTForm::CheckWorker() {
  const QString number = edtWorker->text().trimmed();
  // An empty field is passed over without a message, so the user can tab through it; Save is the
  // one that insists on a number.
  if (number.isEmpty()) return false;
  TClientDataSet w;
  w.SetData(TWorkerRuleClient().GetByID(GetWorkerArchivesID(number)));
  QString refusal;
  if (!w.Active() || w.IsEmpty())
    refusal = QStringLiteral("【员工:") + number + QStringLiteral("】不存在！");
  else if (FieldText(w, "F_STATE").trimmed() == QStringLiteral("离职"))
    refusal = QStringLiteral("【员工:") + number + QStringLiteral("】已经离职！");
  if (!refusal.isEmpty()) {
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    edtWorker->setFocus();
    edtWorker->selectAll();
    return false;
  }
  if (FRow->State() == dsBrowse) FRow->Edit();
  FRow->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(FieldText(w, "F_ARCHIVESID").trimmed());
  return true;
}

// Copies the widgets into the row, checks for a second deferral of the same worker and day, then
// posts and sends the change. Returns true when the server accepted it; on false the dialog stays
// open with a row to work on.
bool TAttenDanceDeferEdiTForm::Save() {
  const QString number = edtWorker->text().trimmed();
  if (number.isEmpty()) {
    AppMessageBox(QStringLiteral("请输入员工工号！"), AppCaption, MB::ICONINFORMATION);
    edtWorker->setFocus();
    return false;
  }
  if (FRow->State() == dsBrowse) FRow->Edit();
  auto set = [&](const char* f, const QDateTime& t) {
    FRow->FieldByName(QString::fromLatin1(f))->SetAsDateTime(TDateTime::fromQDateTime(t));
  };
  set("F_PREDATETIME", dtPre->dateTime());
  set("F_PREWORKERDATATIME", dtPreWorker->dateTime());
  FRow->FieldByName(QStringLiteral("F_NEXTWROKERDATE"))->SetAsDateTime(TDateTime::fromQDate(dtNext->date()));
  // Text that is not a whole number, including an empty field, converts to 0 and is stored as 0
  // minutes.
  FRow->FieldByName(QStringLiteral("F_MINUTE"))->SetAsInteger(edtMinute->text().toInt());
  FRow->FieldByName(QStringLiteral("F_CAUSE"))->SetAsString(edtCause->text());
  // The stored worker id: the duplicates are looked up by it, not by the number typed.
  const QString archive = GetWorkerArchivesID(number);
  // If the number leads to no archives id, the id already held by the row is used.
  const QString worker = archive.isEmpty() ? FieldText(*FRow, "F_WORKERID").trimmed() : archive;
  const QDate day = dtNext->date();
  const QString dayText = day.toString(AttDateFormat);
  TClientDataSet twins;
  const bool isNew = FieldText(*FRow, "F_ID").trimmed().toInt() < 0;
  // An existing row that keeps its worker and day cannot create a new clash, so the lookup is
  // skipped. Changing the minutes from 30 to 45 goes straight to saving; moving the row to the
  // next day runs the lookup first.
  if (isNew || worker != FLoadedWorker || day != FLoadedDay) {
    twins.SetData(TAttendanceRuleClient().GetAttenDanceDeferByWorkerId(worker, dayText));
    bool other = false;
    // The row being edited may be among the results and must not count as its own duplicate, hence
    // the comparison of ids. A new row still carries -10000, so any stored row with a real id
    // counts against it.
    for (twins.First(); twins.Active() && !twins.Eof(); twins.Next())
      other = other || FieldText(twins, "F_ID").trimmed() != FieldText(*FRow, "F_ID").trimmed();
    if (other && isNew) {
      if (AppMessageBox(QStringLiteral("【员工:") + number + QStringLiteral("】") + dayText + QStringLiteral("延时有重复！ 是否修改"),
                        AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) == ID::YES) {
        twins.First();
        // Loads the first existing row into the editor in place of the new entry, so the typed
        // values are replaced by the stored ones. The user changes them and saves again; that
        // second Save sees a non-negative id and treats the row as an existing one.
        SetID(FieldText(twins, "F_ID").trimmed());
        // SetID has just stored the duplicate's id here. Clearing it makes the reload after the
        // next successful save open an empty new row, since the user was adding entries and not
        // editing this one.
        FID.clear();
      }
      // Nothing is saved by this click, whether the answer was yes or no.
      return false;
    }
    if (other) {
      AppMessageBox(QStringLiteral("【员工:") + number + QStringLiteral("】") + dayText + QStringLiteral("延时有重复!\r请检测！"),
                    AppCaption, MB::ICONINFORMATION);
      return false;
    }
  }
  // The id is drawn after the duplicate check, so a refused entry uses up no number. If the server
  // then rejects the save, the row keeps this id; the next attempt finds it non-negative and does
  // not draw another.
  if (isNew) FRow->FieldByName(QStringLiteral("F_ID"))->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(67, CurrentShopID));
  FRow->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(worker);
  // Delta holds posted changes, so the row has to be posted before it is sent.
  FRow->Post();
  int errors = 0;
  QString message;
  TAttendanceRuleClient().SaveAttenDanceDefer(FRow->Delta(), errors, message);
  if (AttFailed(errors)) {
    AppMessageBox(QStringLiteral("保存数据出错！ 请检查：") + message, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // With an empty FID this opens the next new row, otherwise it fetches the saved row again.
  // Either way the remembered worker and day are renewed and the old change log is gone.
  SetID(FID);
  edtWorker->setFocus();
  if (TAttenDanceDeferBrowseForm* list = TAttenDanceDeferBrowseForm::Open()) list->LoadData();
  return true;
}

// ---- TAttendanceBrowseForm ----

TAttendanceBrowseForm::TAttendanceBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsAttendance"))) {
  setObjectName(QStringLiteral("AttAttendanceBrowseForm"));
  setWindowTitle(QStringLiteral("考勤报表"));
  resize(960, 600);
  auto* root = new QVBoxLayout(this);
  auto* filter = new QHBoxLayout;
  root->addLayout(filter);
  chkStart = new QCheckBox(QStringLiteral("开始日期"), this);
  chkEnd = new QCheckBox(QStringLiteral("结束日期"), this);
  dtStart = new QDateEdit(RoutineNow().toQDate(), this);
  dtEnd = new QDateEdit(RoutineNow().toQDate(), this);
  for (QDateEdit* d : {dtStart, dtEnd}) d->setDisplayFormat(AttDateFormat);
  chkStart->setChecked(true);
  chkEnd->setChecked(true);
  clcbShop = new TCheckComboBox(this);
  FillShopCheckCombo(clcbShop);
  // Without right 23 the shop filter cannot be changed, and queries use the selection that
  // FillShopCheckCombo left.
  clcbShop->setEnabled(HasPopedom(23));
  filter->addWidget(chkStart);
  filter->addWidget(dtStart);
  filter->addWidget(chkEnd);
  filter->addWidget(dtEnd);
  filter->addWidget(new QLabel(QStringLiteral("店号"), this));
  filter->addWidget(clcbShop);
  filter->addStretch();
  SearchFrame1 = new TSearchFrame(this);
  SearchFrame1->setObjectName(QStringLiteral("SearchFrame1"));
  root->addWidget(SearchFrame1);
  // Kept in a member so that the derived hand-entry list can put its own buttons in front of
  // these.
  auto* buttons = FButtons = new QHBoxLayout;
  root->addLayout(buttons);
  bbtnRefresh = CommandButton(this, buttons, "bbtnRefresh", QStringLiteral("刷新(&F)"));
  bbtnPrint = CommandButton(this, buttons, "bbtnPrint", QStringLiteral("打印(&P)"));
  bbtnClose = CommandButton(this, buttons, "bbtnClose", QStringLiteral("返回(&R)"));
  buttons->addStretch();
  FModel = new TAttendanceRowsModel(FRows.get(), this);
  FModel->SetReadOnly(true);
  grid = AttListGrid(this, FModel);
  root->addWidget(grid, 1);
  FPool = new TcxGridMenuPool(grid, false, false, this);
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { LoadData(); }); });
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Print(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // FManual is still false here, even when the form being built is the derived hand-entry list,
  // because this constructor runs first. That is why the derived constructor loads a second time.
  RunShowingFailure([this] { LoadData(); });
  FSearched = FRows.get();
  // Set up after the first load, so that the search frame receives a dataset which already has its
  // columns if the load succeeded.
  SearchFrame1->SetTable(QStringLiteral("V_ATTENDANCE"), FSearched);
}

TAttendanceBrowseForm::~TAttendanceBrowseForm() { FModel->SetDataSet(nullptr); }

void TAttendanceBrowseForm::LoadData() {
  // The picked days are widened to whole days: the same day in both fields gives 00:00:00 to
  // 23:59:59 and so finds every row of that day. An unticked box sends an empty string for its
  // bound.
  const QString start = chkStart->isChecked() ? dtStart->date().toString(AttDateFormat) + QStringLiteral(" 00:00:00") : QString();
  const QString end = chkEnd->isChecked() ? dtEnd->date().toString(AttDateFormat) + QStringLiteral(" 23:59:59") : QString();
  FRows->SetData(TAttendanceRuleClient().GetVByDateID(start, end, TAppInfo::GetShopID(clcbShop), QString()));
  // The minutes late or early of each row.
  if (FRows->Active() && FRows->FindField(QStringLiteral("F_MINUTES"))) {
    const bool roster = ShopParameter.AttendanceMode;
    for (FRows->First(); !FRows->Eof(); FRows->Next()) {
      TField* onTime = FRows->FieldByName(QStringLiteral("F_ONTIME"));
      // Passes an invalid date-time when F_ONTIME is null, so the calculation can tell a missing
      // due time from a real one.
      const int m = LateEarlyMinutes(FRows->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime().toQDateTime(),
                                     onTime->IsNull() ? QDateTime() : onTime->AsDateTime().toQDateTime(),
                                     FieldText(*FRows, "F_STATE").trimmed(), ScheduleTimeOfDay(FieldText(*FRows, "F_SCHEDULETIME").trimmed()),
                                     ScheduleTimeOfDay(FieldText(*FRows, "F_SCHEDULETIMEOFF").trimmed()), roster);
      FRows->Edit();
      // A negative result means there is no figure to show and is stored as null, which leaves the
      // cell blank. So 12 is stored as 12, 0 stays a visible 0, and -1 becomes null.
      if (m < 0)
        FRows->FieldByName(QStringLiteral("F_MINUTES"))->SetAsVariant(Variant::Null());
      else
        FRows->FieldByName(QStringLiteral("F_MINUTES"))->SetAsInteger(m);
      FRows->Post();
    }
    // The calculated minutes are for display; merging the log keeps them from looking like edits
    // waiting to be sent.
    FRows->MergeChangeLog();
    // The loop leaves the cursor past the last row, so it is put back on the first one.
    FRows->First();
  }
  // The column list is rebuilt on every load because it depends on FManual, which the derived
  // constructor sets after the first load.
  std::vector<std::pair<QString, QString>> columns{{QStringLiteral("F_ID"), QStringLiteral("序号")},
                                                   {QStringLiteral("F_SHOWWORKERID"), QStringLiteral("工号")},
                                                   {QStringLiteral("F_WORKERNAME"), QStringLiteral("姓名")},
                                                   {QStringLiteral("F_SCHEDULENAME"), QStringLiteral("班次")},
                                                   {QStringLiteral("F_DATETIME"), QStringLiteral("时间")},
                                                   {QStringLiteral("F_ONTIME"), QStringLiteral("准时时间")},
                                                   {QStringLiteral("F_STATE"), QStringLiteral("状态")}};
  if (FManual) {
    columns.push_back({QStringLiteral("F_SCHEDULETIME"), QStringLiteral("上班时间")});
    columns.push_back({QStringLiteral("F_SCHEDULETIMEOFF"), QStringLiteral("下班时间")});
    columns.push_back({QStringLiteral("F_SCHEDULETYPE"), QStringLiteral("班次类型")});
    columns.push_back({QStringLiteral("F_ISHANDCRAFT"), QStringLiteral("是否手工录入")});
  } else {
    columns.push_back({QStringLiteral("F_MINUTES"), QStringLiteral("迟/早分钟")});
  }
  columns.push_back({QStringLiteral("F_SHOPID"), QStringLiteral("店号")});
  columns.push_back({QStringLiteral("F_REMARK"), QStringLiteral("备注")});
  // The value 1 is shown as "是"; 0 and other values leave the cell empty.
  if (TField* manual = FRows->FindField(QStringLiteral("F_ISHANDCRAFT")))
    manual->OnGetText = [](TField* f, QString& aText, bool) { aText = f->AsInteger() == 1 ? QStringLiteral("是") : QString(); };
  FModel->SetColumns(columns);
  FModel->Refresh();
}

void TAttendanceBrowseForm::Print() {
  if (FManual) {
    FPool->DoPrintGrid();
    return;
  }
  TReport report;
  // A template that cannot be loaded ends the printing with a message, before anything is bound or
  // shown.
  try {
    report.LoadFromFile(QDir(WexoAppPath()).filePath(QStringLiteral("Report/Attendance.frf")));
  } catch (const std::exception& e) {
    AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
    return;
  }
  const QString range = AttendancePrintRange(chkStart->isChecked(), dtStart->date(), chkEnd->isChecked(), dtEnd->date());
  // With an empty range the memo keeps the text from the template.
  if (!range.isEmpty()) {
    QStringList lines = report.MemoLines(QStringLiteral("MemoBetweenDate"));
    // Replaces the first line and keeps the others: a memo of two lines ends up with the range
    // followed by its old second line. An empty memo gets the range as its single line.
    if (lines.isEmpty()) lines << range; else lines[0] = range;
    report.SetMemoLines(QStringLiteral("MemoBetweenDate"), lines);
  }
  report.BindDataSet(QStringLiteral("cdsAttendance"), FRows.get());
  // ShowPrint, when set, takes the finished report in place of the preview window.
  if (ShowPrint) ShowPrint(report); else TReportPreviewForm::ShowReport(report, this);
  QDir::setCurrent(WexoAppPath());
}

// ---- TAttendanceHandcraftAddForm ----

TAttendanceHandcraftAddForm::TAttendanceHandcraftAddForm(QWidget* aOwner) : TAttendanceBrowseForm(aOwner) {
  setObjectName(QStringLiteral("AttendanceHandcraftAddForm"));
  setWindowTitle(QStringLiteral("手工考勤"));
  // Must be set before LoadData runs below, since the columns are chosen by it.
  FManual = true;
  SearchFrame1->hide();
  QHBoxLayout* buttons = FButtons;
  bbtnAdd = new QPushButton(QStringLiteral("新增(&A)"), this);
  bbtnAdd->setObjectName(QStringLiteral("bbtnAdd"));
  bbtnEdit = new QPushButton(QStringLiteral("编辑(&E)"), this);
  bbtnEdit->setObjectName(QStringLiteral("bbtnEdit"));
  bbtnDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
  bbtnDelete->setObjectName(QStringLiteral("bbtnDelete"));
  // Inserting at position 0 pushes earlier buttons to the right, so the order is reversed here:
  // delete, edit, add gives add, edit, delete, followed by the base form's refresh, print and
  // return.
  buttons->insertWidget(0, bbtnDelete);
  buttons->insertWidget(0, bbtnEdit);
  buttons->insertWidget(0, bbtnAdd);
  lblCount = new QLabel(this);
  layout()->addWidget(lblCount);
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { AddRow(); }); });
  connect(bbtnEdit, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { EditRow(); }); });
  connect(grid, &QTableView::doubleClicked, this, [this] { RunShowingFailure([this] { EditRow(); }); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { DeleteRow(); }); });
  // The footer counts the rows of every load (also after an add, edit or delete).
  const auto count = [this] { lblCount->setText(QStringLiteral("合计:%1").arg(FRows->Active() ? FRows->RecordCount() : 0)); };
  // Connected before the load below so that its model reset already updates the footer.
  connect(FModel, &QAbstractItemModel::modelReset, this, count);
  RunShowingFailure([this] { LoadData(); });
  // Sets the footer once directly, so that it shows a count even if the load failed before it
  // reset the model.
  count();
}

// The list closes with the base window: the footer no longer follows it.
TAttendanceHandcraftAddForm::~TAttendanceHandcraftAddForm() { disconnect(FModel, nullptr, this, nullptr); }

// Adding, editing and deleting each have a right of their own, 242, 243 and 244, tested on the
// click. The buttons stay enabled, and a user without the right gets a message.
void TAttendanceHandcraftAddForm::AddRow() {
  if (!HasPopedom(242)) {
    AppMessageBox(AttNoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  ShowModalForm(AttHandcraftEditForm, this, [](TAttendanceHandcraftAddEdiTForm& f) { f.SetAutoID(QString()); });
  // Reloads whether the editor was confirmed or cancelled, because its result is not looked at
  // here.
  LoadData();
}

// Also reached by a double click in the grid, so the right is tested here and not at the button.
void TAttendanceHandcraftAddForm::EditRow() {
  if (!HasPopedom(243)) {
    AppMessageBox(AttNoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (!AttCurrentRow(grid, FModel, *FRows)) return;
  const QString id = FieldText(*FRows, "F_ID").trimmed();
  ShowModalForm(AttHandcraftEditForm, this, [&](TAttendanceHandcraftAddEdiTForm& f) { f.SetAutoID(id); });
  LoadData();
}

void TAttendanceHandcraftAddForm::DeleteRow() {
  if (!HasPopedom(244)) {
    AppMessageBox(AttNoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (!AttCurrentRow(grid, FModel, *FRows)) return;
  if (AppMessageBox(QStringLiteral("您真的要删除当前考勤吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) !=
      ID::YES)
    return;
  QString message;
  if (!TAttendanceRuleClient().DeleteAttenDanceDataByID(FieldText(*FRows, "F_ID").trimmed(), message))
    AppMessageBox(QStringLiteral("删除失败:") + message, AppCaption, MB::ICONINFORMATION);
  // Runs after a refused deletion too, so the list shows what the server really holds.
  LoadData();
}

// ---- TAttendanceHandcraftAddEdiTForm ----

TAttendanceHandcraftAddEdiTForm::TAttendanceHandcraftAddEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRow(std::make_unique<TClientDataSet>(QStringLiteral("cdsAttendanceEdit"))) {
  setObjectName(QStringLiteral("AttendanceHandcraftAddEdiTForm"));
  setWindowTitle(QStringLiteral("手工考勤编辑"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  root->addLayout(form);
  cbbWorker = new QComboBox(this);
  cbbWorker->setObjectName(QStringLiteral("cbbWorker"));
  // The entry shows number and name but carries the archives id as its data, which is what
  // F_WORKERID stores and what SetAutoID searches for. If the shared list is missing or not open,
  // the box stays empty.
  if (TClientDataSet* w = CdsDSSM ? CdsDSSM->cdsWorkerNameList() : nullptr; w && w->Active())
    for (w->First(); !w->Eof(); w->Next())
      cbbWorker->addItem(FieldText(*w, "F_ID").trimmed() + u' ' + FieldText(*w, "F_NAME").trimmed(), FieldText(*w, "F_ARCHIVESID").trimmed());
  dtTime = new QDateTimeEdit(this);
  dtTime->setDisplayFormat(AttStampFormat);
  edtRemark = new QLineEdit(this);
  cbbShop = new QComboBox(this);
  // The blank first entry stands for no shop. Its index 0 is also where SetAutoID falls back to
  // when a stored id is not in the list; the shift box works the same way.
  cbbShop->addItem(QString(), QString());
  if (TClientDataSet* s = CdsDSSM ? CdsDSSM->cdsShop() : nullptr; s && s->Active())
    for (s->First(); !s->Eof(); s->Next()) cbbShop->addItem(FieldText(*s, "F_ID").trimmed(), FieldText(*s, "F_ID").trimmed());
  cbbShop->setEnabled(!CurrentShopID.isEmpty() && HasPopedom(113));
  cbbSchedule = new QComboBox(this);
  cbbSchedule->addItem(QString(), QString());
  if (TClientDataSet* s = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr; s && s->Active())
    for (s->First(); !s->Eof(); s->Next()) cbbSchedule->addItem(FieldText(*s, "F_NAME").trimmed(), FieldText(*s, "F_ID").trimmed());
  cbbState = new QComboBox(this);
  cbbState->addItems({NormalState, EarlyState, LateState});
  cbbOnDuty = new QComboBox(this);
  // The data values 0 and 1 are those of F_ISONDUTY, and they are read back through currentData,
  // so the captions can change without affecting what is stored.
  cbbOnDuty->addItem(QStringLiteral("下班"), 0);
  cbbOnDuty->addItem(QStringLiteral("上班"), 1);
  chkUpdateState = new QCheckBox(QStringLiteral("根据上下班更新是否挂牌"), this);
  chkUpdateState->setChecked(true);
  form->addRow(QStringLiteral("员工"), cbbWorker);
  form->addRow(QStringLiteral("时间"), dtTime);
  form->addRow(QStringLiteral("班次"), cbbSchedule);
  form->addRow(QStringLiteral("状态"), cbbState);
  form->addRow(QStringLiteral("上下班"), cbbOnDuty);
  form->addRow(QStringLiteral("店号"), cbbShop);
  form->addRow(QStringLiteral("备注"), edtRemark);
  form->addRow(QString(), chkUpdateState);
  auto* buttons = new QHBoxLayout;
  root->addLayout(buttons);
  buttons->addStretch();
  bbtnOK = CommandButton(this, buttons, "bbtnOK", QStringLiteral("确 定"));
  bbtnCancel = CommandButton(this, buttons, "bbtnCancel", QStringLiteral("取 消"));
  // The dialog closes when Confirm succeeds; after a refusal it stays open with the entries
  // intact.
  connect(bbtnOK, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { if (Confirm()) accept(); }); });
  connect(bbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // activated fires when the user picks an entry, not when SetAutoID selects one in code. Loading
  // a stored row therefore does not replace its shift with the one from the roster.
  connect(cbbWorker, &QComboBox::activated, this, [this] { RunShowingFailure([this] { TakeRosterShift(); }); });
}

TAttendanceHandcraftAddEdiTForm::~TAttendanceHandcraftAddEdiTForm() = default;

// Must be called before the dialog is used, as it creates the row that the other methods write to.
// As in the deferral editor, an empty or unknown id leads to a new row, and the query result
// supplies its columns.
void TAttendanceHandcraftAddEdiTForm::SetAutoID(const QString& aAutoID) {
  FAutoID = aAutoID;
  FRow->Close();
  FRow->SetData(TAttendanceRuleClient().GetByAutoID(aAutoID));
  if (aAutoID.isEmpty() || FRow->IsEmpty()) {
    FRow->EmptyDataSet();
    FRow->Append();
    FRow->FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::number(FTmpAutoID));
    // Whole seconds, as the editor shows and the user types them.
    const TDateTime now = RoutineNow();
    // Subtracts the millisecond part from the time: 09:15:30.417 minus 417 ms gives 09:15:30.000.
    FRow->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(now.IncMilliSecond(-now.MilliSecond()));
    FRow->FieldByName(QStringLiteral("F_ISONDUTY"))->SetAsInteger(1);
    FRow->FieldByName(QStringLiteral("F_ISOUT"))->SetAsInteger(0);
    FRow->FieldByName(QStringLiteral("F_ISHANDCRAFT"))->SetAsInteger(1);
    FRow->FieldByName(QStringLiteral("F_STATE"))->SetAsString(NormalState);
    if (!CurrentShopID.isEmpty()) FRow->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  }
  // Has no fallback to index 0, unlike the boxes below: this one has no blank entry, so index 0
  // would quietly select the first worker. An unknown worker leaves the box without a selection.
  cbbWorker->setCurrentIndex(cbbWorker->findData(FieldText(*FRow, "F_WORKERID").trimmed()));
  dtTime->setDateTime(FRow->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime().toQDateTime());
  // findData returns -1 for an id that is not listed, and max(0, -1) turns that into the blank
  // entry at index 0.
  cbbSchedule->setCurrentIndex(std::max(0, cbbSchedule->findData(FieldText(*FRow, "F_SCHEDULEID").trimmed())));
  cbbState->setCurrentText(FieldText(*FRow, "F_STATE").trimmed());
  cbbOnDuty->setCurrentIndex(std::max(0, cbbOnDuty->findData(FRow->FieldByName(QStringLiteral("F_ISONDUTY"))->AsInteger())));
  cbbShop->setCurrentIndex(std::max(0, cbbShop->findData(FieldText(*FRow, "F_SHOPID").trimmed())));
  edtRemark->setText(FieldText(*FRow, "F_REMARK").trimmed());
}

// The shift and due time of the row's own date (it took today's).
void TAttendanceHandcraftAddEdiTForm::TakeRosterShift() {
  const QString worker = cbbWorker->currentData().toString();
  std::vector<TShift> shifts;
  if (TClientDataSet* s = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr; s && s->Active()) shifts = ShiftsOf(*s);
  // Uses the date in the time field at the moment the worker is picked. Changing the date
  // afterwards does not run this again; picking the worker again does.
  const TRosterShiftOfDay day = RosterShiftOfDate(worker, dtTime->date(), shifts);
  if (FRow->State() == dsBrowse) FRow->Edit();
  cbbSchedule->setCurrentIndex(std::max(0, cbbSchedule->findData(day.ScheduleID)));
  // The due time has no widget, so it goes straight into the row. If the roster gives none for
  // that day, F_ONTIME keeps its previous value, while the shift box falls back to blank.
  if (day.OnTime.isValid()) FRow->FieldByName(QStringLiteral("F_ONTIME"))->SetAsDateTime(TDateTime::fromQDateTime(day.OnTime));
}

// Writes just the values that differ from the row. Confirm depends on this: assigning equal values
// would make an untouched row look changed.
void TAttendanceHandcraftAddEdiTForm::WriteRow() {
  if (FRow->State() == dsBrowse) FRow->Edit();
  auto text = [&](const char* f, const QString& v) {
    TField* field = FRow->FieldByName(QString::fromLatin1(f));
    // An empty widget corresponds to null. A field that is already null is left alone, so an empty
    // remark on a row without one is no change.
    if (v.isEmpty()) {
      if (!field->IsNull()) field->SetAsVariant(Variant::Null());
    } else if (field->AsString() != v) {
      field->SetAsString(v);
    }
  };
  text("F_WORKERID", cbbWorker->currentData().toString());
  text("F_SCHEDULEID", cbbSchedule->currentData().toString());
  text("F_STATE", cbbState->currentText());
  text("F_SHOPID", cbbShop->currentData().toString());
  text("F_REMARK", edtRemark->text());
  const TDateTime at = TDateTime::fromQDateTime(dtTime->dateTime());
  if (FRow->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime().toQDateTime() != dtTime->dateTime())
    FRow->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(at);
  const int onDuty = cbbOnDuty->currentData().toInt();
  if (FRow->FieldByName(QStringLiteral("F_ISONDUTY"))->AsInteger() != onDuty)
    FRow->FieldByName(QStringLiteral("F_ISONDUTY"))->SetAsInteger(onDuty);
  // Ends the edit state, which Confirm needs before it counts the changes and reads Delta.
  FRow->Post();
}

bool TAttendanceHandcraftAddEdiTForm::Confirm() {
  WriteRow();
  // Reached with an existing row that was opened and confirmed untouched. A new row counts as a
  // change by being appended, even if the user altered nothing.
  if (FRow->ChangeCount() == 0) {
    AppMessageBox(QStringLiteral("没有更改数据!"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // Has to stand between posting and sending, so that the delta carries the assigned id and not
  // the temporary one from SetAutoID.
  AssignAutoIDsByShop(FRow.get(), 2, 2, CurrentShopID);
  int errors = 0;
  QString message;
  TAttendanceRuleClient().Save(FRow->Delta(), errors, message);
  // Any value other than zero is a failure here, which is stricter than AttFailed. The change log
  // is left as it is, so another click sends the same change again.
  if (errors != 0) {
    AppMessageBox(QStringLiteral("保存失败:") + message, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // Marks the change as sent, so that it is not part of a later delta.
  FRow->MergeChangeLog();
  // Runs after the attendance row has been accepted, so a rejected save leaves the worker's queue
  // state alone. F_ISONDUTY 1 cancels state "3" for the worker and 0 sets it.
  if (chkUpdateState->isChecked()) {
    const QString worker = FieldText(*FRow, "F_WORKERID").trimmed();
    if (FRow->FieldByName(QStringLiteral("F_ISONDUTY"))->AsInteger() == 1)
      TWorkerQueueRuleClient().CannelWorkerStateById(CurrentShopID, worker, QStringLiteral("3"));
    else
      TWorkerQueueRuleClient().UpdateWorkerStateById(CurrentShopID, worker, QStringLiteral("3"));
  }
  return true;
}

void RegisterAttendanceLists(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttenDanceDeferBrowse")},
                           {16, QString(), [](QWidget* aOwner) { ShowModalForm(AttDeferBrowseForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttendanceBrowse")},
                           {16, QString(), [](QWidget* aOwner) { ShowModalForm(AttAttendanceBrowseForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttendanceHandcraftBrowse")},
                           {245, QString(), [](QWidget* aOwner) { ShowModalForm(AttHandcraftForm, aOwner); }});
  // Opens the editor directly on a new row, without the hand-entry list behind it, so no list
  // reloads afterwards. The number 243 is the one that EditRow tests.
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttendanceHandcraftEdit")},
                           {243, QString(), [](QWidget* aOwner) {
                              ShowModalForm(AttHandcraftEditForm, aOwner,
                                            [](TAttendanceHandcraftAddEdiTForm& f) { f.SetAutoID(QString()); });
                            }});
}
