/*
 * Shows the changes made to the queue on one day, each as two grids, before and after. LoadList
 * fetches the day's list, a click on a row makes ShowChange load the two snapshots of that change,
 * and Draw fills both grids from them. Search frames the job numbers typed in the scan box and
 * queries four logs for those technicians. The datasets are shared with read-only table models,
 * which have to be refreshed after new data and detached before the datasets die.
 */
#include "rotation/worker_queue_on_time_form.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/data_set_model.h"
#include "foundation/log4wexo.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/smart_message_rule_client.h"
#include "proxies/staff/attendance_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/clock_report.h"
#include "rotation/queue/queue_row.h"
#include "rotation/queue/worker_queue_codes.h"
#include "rotation/worker_state_colors.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/proxy_base.h"

namespace {

// Looks up one field of a technician in the shared roster and gives an empty text when the list,
// the field, the row or the value is absent. The filter is switched off first, because a filtered
// list would hide rows from the lookup, and it stays off afterwards.
QString WorkerValue(const QString& archive, const char* field) {
  TClientDataSet* list = CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr;
  if (!list || !list->Active() || !list->FindField(QString::fromLatin1(field))) return QString();
  list->SetFiltered(false);
  const Variant v = list->Lookup(QStringLiteral("F_ARCHIVESID"), Variant(archive), QString::fromLatin1(field));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

// Works like WorkerValue, on the shared shift list: an unknown shift gives an empty text, and the
// list is left unfiltered.
QString ShiftName(const QString& id) {
  TClientDataSet* s = CdsDSSM ? CdsDSSM->cdsSchedule() : nullptr;
  if (id.isEmpty() || !s || !s->Active()) return QString();
  s->SetFiltered(false);
  const Variant v = s->Lookup(QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_NAME"));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

// A snapshot text into a dataset; an empty or broken text leaves it closed.
void LoadSnapshot(TClientDataSet& d, const QString& text) {
  // Closed first, so that an empty text does not leave the previous snapshot on show.
  d.Close();
  if (text.trimmed().isEmpty()) return;
  try {
    d.SetDataPacket(text.toUtf8());
    // Sorted by position, so the table pages list the rows in queue order.
    d.SetIndexFieldNames(QStringLiteral("F_CURRENTINDEX"));
  } catch (const std::exception& e) {
    // A broken snapshot is logged and not passed on, so the other one of the pair can still be
    // shown.
    LogError(QStringLiteral("[TWorkerQueueOnTimeForm]") + QString::fromUtf8(e.what()));
    d.Close();
  }
}

}  // namespace

QString ChangeFileTypeText(int type) { return type == 0 ? QStringLiteral("整理") : QStringLiteral("自动"); }

// Splits the scan text at commas, trims the items and drops empty ones: " 12, ,15" gives the
// numbers 12 and 15. Numbers keeps them plain for framing cells, while JobNumbers holds them
// quoted for the queries.
TOnTimeLookup ParseOnTimeLookup(const QString& text) {
  TOnTimeLookup out;
  QStringList numbers, archives;
  for (const QString& item : text.split(u',')) {
    const QString n = item.trimmed();
    if (n.isEmpty()) continue;
    out.Numbers << n;
    numbers << n;
    const QString archive = GetWorkerArchivesID(n);
    if (archive.isEmpty())
      archives = numbers;
    else
      archives << archive;
  }
  out.JobNumbers = QuotedFilterList(numbers);
  out.ArchiveIDs = QuotedFilterList(archives);
  return out;
}

// Turns a snapshot into cells in dataset order, which the layout relies on when two rows claim the
// same position. A closed dataset gives no cells, so its grid shows only the fixed rows.
std::vector<TQueueGridCell> SnapshotCells(TClientDataSet& rows, const TSnapshotOptions& o, const QStringList& framed) {
  std::vector<TQueueGridCell> cells;
  if (!rows.Active()) return cells;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const QString worker = S(rows, "F_WORKERID");
    QString number = S(rows, "F_SHOWWORKERID");
    // A row without a job number takes the one found by the archive id, and failing that the
    // archive id itself, so the cell is not left without a label.
    if (number.isEmpty()) number = GetWorkerIDByArchivesID(worker);
    if (number.isEmpty()) number = worker;
    const int state = I(rows, "F_WORKERSTATE");
    TQueueGridCell c;
    c.Entry = {S(rows, "F_HEADSHIPID"), I(rows, "F_CURRENTINDEX"), TQueueGridLayout::CellText(number, state, I(rows, "F_QUEUESTATE")),
               worker};
    c.Background = RotationCodes::WorkerStateColor(state);
    c.Bold = WorkerValue(worker, "F_SEX") == QStringLiteral("男");
    // The marks are joined in a fixed order: turn mark, first character of the shift name,
    // job-title flag. A part that is switched off or empty takes no room.
    if (o.ShowTurns && I(rows, "F_TRUNTIMES") > 0) c.Under += RotationCodes::TurnMark(I(rows, "F_TRUNTIMES"));
    if (o.ShowSchedule) c.Under += ShiftName(S(rows, "F_SCHEDULEID")).left(1);
    if (o.ShowFlag) c.Under += WorkerValue(worker, "F_HEADSHIPFLAG");
    // The whole number has to match: looking up 12 does not frame 123.
    c.Framed = framed.contains(number);
    cells.push_back(std::move(c));
  }
  return cells;
}

// Builds the controls by hand, binds the tables to the datasets and ends by loading today's list.
// LoadList comes last because its Draw reads the file list, the lookup panel, the scan box and the
// job titles.
TWorkerQueueOnTimeForm::TWorkerQueueOnTimeForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FFiles(std::make_unique<TClientDataSet>(QStringLiteral("cdsChangeFile"))),
      FBefore(std::make_unique<TClientDataSet>(QStringLiteral("cdsStartFile"))),
      FAfter(std::make_unique<TClientDataSet>(QStringLiteral("cdsEndFile"))),
      FDetail(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerQueueStatisticsDetail"))),
      FQueueLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerQueueLog"))),
      FAttendance(std::make_unique<TClientDataSet>(QStringLiteral("cdsAttendance"))),
      FSmartLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsSmartControlLog"))) {
  setWindowTitle(QStringLiteral("员工排钟变动实时日志"));
  setWindowState(Qt::WindowMaximized);
  const TShopWorkerQueueParameter& p = ShopParameter;
  // Turn marks need the shop's setting and also a queue type other than 1.
  FOptions = {p.IsGridShowTurns && p.WorkerQueueType != 1, p.IsGridShowSchedule, p.IsGridShowFlag};
  // The type text is a calculated field made from F_Type, so the list can show words while the
  // server sends a number.
  FFiles->AddField(QStringLiteral("F_TYPETEXT"), ftString, 10, fkCalculated)->SetDisplayLabel(QStringLiteral("类型"));
  FFiles->OnCalcFields = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_TYPETEXT"))->SetAsString(ChangeFileTypeText(I(*d, "F_Type")));
  };

  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  dtDay = new QDateEdit(RoutineNow().toQDate(), this);
  dtDay->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  btnRefresh = new QPushButton(QStringLiteral("刷新"), this);
  edtScan = new QLineEdit(this);
  edtScan->setPlaceholderText(QStringLiteral("<输入工号进行查询>"));
  btnSearch = new QPushButton(QStringLiteral("查找"), this);
  edtShop = new QLineEdit(CurrentShopID, this);
  edtShop->setEnabled(false);
  btnReturn = new QPushButton(QStringLiteral("&返回"), this);
  bar->addWidget(dtDay);
  bar->addWidget(btnRefresh);
  bar->addWidget(edtScan);
  bar->addWidget(btnSearch);
  bar->addWidget(new QLabel(QStringLiteral("店号"), this));
  bar->addWidget(edtShop);
  bar->addStretch();
  bar->addWidget(btnReturn);

  auto* split = new QSplitter(Qt::Horizontal, this);
  root->addWidget(split, 1);
  // Each table gets its own read-only model, and each model is kept in FModels so that later
  // refreshes and the destructor reach it.
  auto table = [this](QWidget* parent, TClientDataSet* d) {
    auto* v = new QTableView(parent);
    auto* m = new TDataSetModel(d, this);
    m->SetReadOnly(true);
    v->setModel(m);
    FModels.push_back(m);
    return v;
  };
  lstFiles = table(split, FFiles.get());
  lstFiles->setMaximumWidth(240);
  lstFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  pgGrids = new QTabWidget(split);
  auto* both = new QWidget(pgGrids);
  auto* bl = new QHBoxLayout(both);
  sgBefore = new TWorkerQueueGrid(both);
  sgAfter = new TWorkerQueueGrid(both);
  bl->addWidget(sgBefore);
  bl->addWidget(sgAfter);
  pgGrids->addTab(both, QStringLiteral("排钟表"));
  pnlLookup = new QTabWidget(split);
  pnlLookup->hide();
  // These two tables are created hidden and are not yet tabs; ToggleLogPages adds them on demand.
  // Their models are in FModels, so they are kept up to date while hidden.
  pgBeforeLog = table(pgGrids, FBefore.get());
  pgAfterLog = table(pgGrids, FAfter.get());
  pgBeforeLog->hide();
  pgAfterLog->hide();
  pnlLookup->addTab(table(pnlLookup, FDetail.get()), QStringLiteral("上下钟明细"));
  pnlLookup->addTab(table(pnlLookup, FQueueLog.get()), QStringLiteral("排钟操作日志"));
  pnlLookup->addTab(table(pnlLookup, FAttendance.get()), QStringLiteral("考勤日志"));
  pnlLookup->addTab(table(pnlLookup, FSmartLog.get()), QStringLiteral("沐铃匣日志"));

  THeadShipRuleClient h;
  TClientDataSet heads;
  heads.SetData(h.GetByQueue(true, false));
  heads.SetIndexFieldNames(QStringLiteral("F_ID"));
  // Read once, in order of F_ID, which becomes the order of the blocks in both grids. A technician
  // whose job title is not in this list gets no cell.
  for (heads.First(); !heads.Eof(); heads.Next()) FHeadShips.push_back({S(heads, "F_ID"), S(heads, "F_NAME")});

  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadList(); });
  connect(btnSearch, &QPushButton::clicked, this, [this] { Search(); });
  connect(edtScan, &QLineEdit::returnPressed, this, [this] { Search(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  connect(lstFiles, &QTableView::clicked, this, [this](const QModelIndex& i) { ShowChange(i.row()); });
  SetEnterMovesOn();
  SetEscapeFocuses(edtScan);
  LoadList();
}

TWorkerQueueOnTimeForm::~TWorkerQueueOnTimeForm() {
  // The datasets are members and are destroyed before QObject deletes the child models. Without
  // detaching, the models would for a while point to datasets that are gone.
  for (TDataSetModel* m : FModels) m->SetDataSet(nullptr);
}

// Fetches the list for the calendar day, from 00:00:00 to 23:59:59. Search uses the shop's working
// day instead, so the two ranges differ.
void TWorkerQueueOnTimeForm::LoadList() {
  const QString day = TDateTime::fromQDate(dtDay->date()).toDateString();
  FFiles->SetData(TWorkerQueueRuleClient()
                      .GetWorkerQueueChangeFileDateAndType(day + QStringLiteral(" 00:00:00"), day + QStringLiteral(" 23:59:59"),
                                                           CurrentShopID));
  // The labels are set after the data because the fields come with it, and before the refresh so
  // that the models can pick them up. FindField allows for a result that lacks a field.
  if (TField* f = FFiles->FindField(QStringLiteral("F_ID"))) f->SetDisplayLabel(QStringLiteral("编号"));
  if (TField* f = FFiles->FindField(QStringLiteral("F_DATETIME"))) f->SetDisplayLabel(QStringLiteral("时间"));
  if (TField* f = FFiles->FindField(QStringLiteral("F_Type"))) f->Visible = false;
  for (TDataSetModel* m : FModels) m->Refresh();
  Draw();
}

// Loads the two snapshots of the clicked change by its id. A row outside the list is ignored, and
// an empty answer closes both snapshots, which empties both grids.
void TWorkerQueueOnTimeForm::ShowChange(int row) {
  if (row < 0 || row >= FFiles->RecordCount()) return;
  // Table rows count from 0 and records from 1.
  FFiles->SetRecNo(row + 1);
  TClientDataSet file;
  file.SetData(TWorkerQueueRuleClient().GetWorkerQueueChangeFileByID(S(*FFiles, "F_ID")));
  LoadSnapshot(*FBefore, file.IsEmpty() ? QString() : S(file, "F_STARTFILE"));
  LoadSnapshot(*FAfter, file.IsEmpty() ? QString() : S(file, "F_ENDFILE"));
  for (TDataSetModel* m : FModels) m->Refresh();
  Draw();
}

// Fills both grids with the same column count and sizes, so that a position stands in the same
// column before and after. The frames are read from the scan box on every call, so they also
// follow a newly chosen change.
void TWorkerQueueOnTimeForm::Draw() {
  const TShopWorkerQueueParameter& p = ShopParameter;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The screen width is used because the constructor already draws, before the maximised form has
  // its final size.
  const int width = screen ? screen->geometry().width() : 1024;
  const int reserved = lstFiles->maximumWidth() + (pnlLookup->isVisible() ? pnlLookup->width() : 0) + 60;
  // Without a column width of the shop's the grids take the queue window's.
  const int colWidth = p.DefaultColWidth > 0 ? p.DefaultColWidth : 60;
  // Each grid gets half the screen. On a screen 1920 wide, with the lookup panel hidden and
  // columns of 60, that is (960 - 150 - 60) / 60 = 12 per row.
  const int perRow = TQueueGridLayout::PerRow(width / 2, reserved / 2, colWidth, p.OneRowsWorkerAmount);
  const QStringList framed = ParseOnTimeLookup(edtScan->text()).Numbers;
  const bool reservedLegend = p.IsDestineCombineWorkerQueue, waitAdd = !p.IsWorkedByApproachingTheOffDutyTime;
  sgBefore->Fill(QStringLiteral("调整前顺序"), perRow, colWidth, p.DefaultRowHeight, FHeadShips,
                 SnapshotCells(*FBefore, FOptions, framed), reservedLegend, waitAdd);
  sgAfter->Fill(QStringLiteral("调整后顺序"), perRow, colWidth, p.DefaultRowHeight, FHeadShips,
                SnapshotCells(*FAfter, FOptions, framed), reservedLegend, waitAdd);
}

void TWorkerQueueOnTimeForm::Search() {
  // The panel is switched before Draw, because Draw subtracts its width when it is visible.
  pnlLookup->setVisible(!edtScan->text().trimmed().isEmpty());
  Draw();
  const TOnTimeLookup l = ParseOnTimeLookup(edtScan->text());
  if (l.Numbers.isEmpty()) return;
  const TDateTime d = TDateTime::fromQDate(dtDay->date());
  const TQueueWindow day = TQueueWindow::FromParameters(SystemParameterCopy(), ShopParameter);
  // The working day runs from the start time on the chosen day to the end time on the next. With
  // 08:00:00 and 07:59:59 as the two times, work after midnight still belongs to the chosen day.
  const QString from = d.toDateString() + u' ' + day.StartTime, to = d.IncDay(1).toDateString() + u' ' + day.EndTime;
  TWorkerQueueRuleClient q;
  // The clock details and the attendance are queried by archive id, the queue log and the smart
  // log by job number, so the two lists must not be swapped.
  FDetail->SetData(q.GetWorkerQueueStatisticsDetail(d.toDateString(), d.IncDay(1).toDateString(), day.StartTime,
                                                    day.EndTime, CurrentShopID, l.ArchiveIDs, true));
  FQueueLog->SetData(q.GetWorkerQueueLogByDate(from, to, CurrentShopID, l.JobNumbers));
  FAttendance->SetData(TAttendanceRuleClient().GetVByDateID(from, to, TAppInfo::GetShopID(CurrentShopID), l.ArchiveIDs));
  FSmartLog->SetData(TSmartMessageRuleClient().GetSmartLogByWorkerAndDate(from, to, CurrentShopID, l.JobNumbers));
  for (TDataSetModel* m : FModels) m->Refresh();
}

// Adds or removes both snapshot tables together; whether the first one is a tab decides for the
// pair. removeTab does not delete the page, so the same tables can be added again.
void TWorkerQueueOnTimeForm::ToggleLogPages() {
  if (pgGrids->indexOf(pgBeforeLog) >= 0) {
    pgGrids->removeTab(pgGrids->indexOf(pgBeforeLog));
    // The index is asked for again because the first removal has shifted the tabs behind it.
    pgGrids->removeTab(pgGrids->indexOf(pgAfterLog));
  } else {
    pgGrids->addTab(pgBeforeLog, QStringLiteral("调整前日志"));
    pgGrids->addTab(pgAfterLog, QStringLiteral("调整后日志"));
  }
}

// F12 ends here; other keys go on to the base form, which has its own key handling.
void TWorkerQueueOnTimeForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    ToggleLogPages();
    return;
  }
  TBaseForm::keyPressEvent(event);
}
