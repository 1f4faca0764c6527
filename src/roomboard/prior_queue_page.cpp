/*
 * Shows the prior queue as a table and turns what the user does on it into server calls.
 * CreatePriorQueue hands the board's datasets to PriorQueue::Build and redraws the rows; table row
 * n then stands for record n+1 of cdsPriorQueueWorker, and FocusedRow sets the dataset's cursor by
 * that rule before a command reads fields. A move only sends walkthrough indexes to the server, so
 * the table keeps its order until the next rebuild. A dispatch collects lines into
 * cdsDispatchWorker, picks technicians into cdsSelectWorker and then runs the registered dialog
 * command while the page's public members are set.
 */
#include "roomboard/prior_queue_page.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "foundation/board_fields.h"
#include "roomboard/board_technician_services.h"
#include "roomboard/board_worker_ops.h"
#include "roomboard/room_board_form.h"
#include "roomboard/rotation_grid.h"
#include "rotation/waiting_time_out_form.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/cds_dssm.h"

using namespace BoardFields;

namespace {

// Pairs a field of the queue dataset with its header text.
struct TPriorColumn {
  const char* Field;
  const char16_t* Caption;
};
// The order here is the column order. Header labels, column count and the cell loop in ShowRows
// all run over this array, so a column is added or moved in this one place.
const TPriorColumn PriorColumns[] = {
    {"F_ROOMSHOWID", u"房间"},    {"F_NAME", u"项目"},           {"F_WAITINGMINITES", u"已等(分)"},
    {"F_PRIORCOSTTIME", u"预计等待"}, {"F_PRIORWORKERID", u"预排技师"}, {"F_WORKERID", u"需求"},
    {"HandbrandShowID", u"手牌"},  {"f_headshipname", u"职务"},     {"F_ENTERDATETIME", u"进入时间"},
    {"F_SEQUENCEINDEX", u"序号"},  {"F_ISSTOPWALKTHROUGH", u"暂停"}};

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

// MoveAction is only what the drag proposes; dropEvent answers with IgnoreAction, so the view
// never removes the dragged row itself.
TPriorQueueGrid::TPriorQueueGrid(QWidget* parent) : QTableWidget(parent) {
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

// Only a drag that began in this same table is taken. Its data is not read, because currentRow
// already names the dragged row.
void TPriorQueueGrid::dragEnterEvent(QDragEnterEvent* e) {
  if (e->source() == this)
    e->acceptProposedAction();
  else
    e->ignore();
}

// rowAt answers -1 below the last row; there, and over the dragged row itself, the cursor shows
// that a drop is refused.
void TPriorQueueGrid::dragMoveEvent(QDragMoveEvent* e) {
  const int row = rowAt(e->position().toPoint().y());
  if (e->source() == this && row >= 0 && row != currentRow())
    e->acceptProposedAction();
  else
    e->ignore();
}

// The base handler is not called: it would move cells inside the table while the dataset kept its
// order, and row n would no longer match record n+1.
void TPriorQueueGrid::dropEvent(QDropEvent* e) {
  const int row = rowAt(e->position().toPoint().y());
  e->setDropAction(Qt::IgnoreAction);  // the grid's rows are the server's order, not moved here
  e->accept();
  if (row >= 0 && row != currentRow() && OnDrop) OnDrop(row);
}

// The widgets are children of the page and are deleted with it by Qt. FDispatch lives as long as
// the page and is refilled by each dispatch, so a pointer from cdsDispatchWorker stays valid
// between runs.
TPriorQueuePage::TPriorQueuePage(TRoomBoardForm& board, QWidget* parent)
    : QWidget(parent), FBoard(board), FDispatch(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("tsPriorQueueWorker"));
  FDispatch->Name = QStringLiteral("cdsDispatchWorker");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  cxgrdbtblvwPriorQueueWorker = new TPriorQueueGrid(this);
  cxgrdbtblvwPriorQueueWorker->setObjectName(QStringLiteral("cxgrdbtblvwPriorQueueWorker"));
  cxgrdbtblvwPriorQueueWorker->setColumnCount(int(std::size(PriorColumns)));
  QStringList captions;
  for (const TPriorColumn& c : PriorColumns) captions << QString::fromUtf16(c.Caption);
  cxgrdbtblvwPriorQueueWorker->setHorizontalHeaderLabels(captions);
  cxgrdbtblvwPriorQueueWorker->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgrdbtblvwPriorQueueWorker->setSelectionMode(QAbstractItemView::SingleSelection);
  cxgrdbtblvwPriorQueueWorker->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxgrdbtblvwPriorQueueWorker->verticalHeader()->hide();
  cxgrdbtblvwPriorQueueWorker->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(cxgrdbtblvwPriorQueueWorker, 1);
  lblPriorCount = new QLabel(QStringLiteral("0"), this);
  lblPriorCount->setObjectName(QStringLiteral("lblPriorCount"));
  layout->addWidget(lblPriorCount);

  pmPriorWorkerQueue = new QMenu(this);
  pmPriorWorkerQueue->setObjectName(QStringLiteral("pmPriorWorkerQueue"));
  // Each action owns its handler, moved into the connection. The inner lambda takes no parameter
  // and so drops the checked flag that triggered carries.
  const auto item = [&](const char* name, const char16_t* caption, std::function<void()> fn) {
    QAction* a = pmPriorWorkerQueue->addAction(QString::fromUtf16(caption));
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
  };
  // FocusedRow is called for its side effect too: it sets the cursor to the focused record, which
  // Text then reads. Without a focus the answer is an empty string.
  const auto focused = [this](const char* field) {
    TClientDataSet* prior = cdsPriorQueueWorker();
    return FocusedRow() >= 0 ? Text(prior, QLatin1String(field)) : QString();
  };
  // SetStopWalkthrough is given only the flag, 1 to pause and 0 to resume; the call of FocusedRow
  // has put the queue's cursor on the line before it.
  const auto stop = [this](int v) {
    if (FocusedRow() >= 0) TBoardWorkerOps(FBoard).SetStopWalkthrough(v);
  };
  item("pmmiSetTop", u"优先", [this] { SetTop(); });
  item("pmmiIndex", u"调整", [this] { AdjustIndex(); });
  item("pmmiStopWalkThrouch", u"暂停", [stop] { stop(1); });
  item("pmmiAutoWalkThrouch", u"取消暂停", [stop] { stop(0); });
  // The second argument changes its meaning with the type: a line id for 0, nothing for 1, a
  // headship name for 2 and a room id for 3, as CollectDispatchLines expects.
  item("mmiByOne", u"派工", [this, focused] {
    if (FocusedRow() >= 0) DispatchFromPriorQueue(0, focused("F_ID"), focused("F_ROOMID"));
  });
  item("mmiByOrder", u"按顺序派工", [this] { DispatchFromPriorQueue(1, QString(), QString()); });
  item("mmiByHeadship", u"按职务派工", [this, focused] {
    if (FocusedRow() >= 0) DispatchFromPriorQueue(2, focused("f_headshipname"), focused("F_ROOMID"));
  });
  item("mmiByRoom", u"按房间派工", [this, focused] {
    if (FocusedRow() >= 0) DispatchFromPriorQueue(3, focused("F_ROOMID"), focused("F_ROOMID"));
  });
  // For a scroll area Qt reports this position in viewport coordinates. Mapping it through the
  // table instead would shift the menu by the height of the header.
  connect(cxgrdbtblvwPriorQueueWorker, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmPriorWorkerQueue->popup(cxgrdbtblvwPriorQueueWorker->viewport()->mapToGlobal(p)); });
  // A double click does the same as 按房间派工: it takes the lines of the row's room, not just the
  // clicked line.
  connect(cxgrdbtblvwPriorQueueWorker, &QTableWidget::cellDoubleClicked, this, [this, focused](int, int) {
    if (FocusedRow() >= 0) DispatchFromPriorQueue(3, focused("F_ROOMID"), focused("F_ROOMID"));
  });
  cxgrdbtblvwPriorQueueWorker->OnDrop = [this](int row) { DropOn(row); };
  // Copied into the build's sources on each rebuild, so a check assigned from outside takes effect
  // with the next CreatePriorQueue. The pre-selection uses a check of its own, set in PickSources.
  IsExcluded = [](const QString& receive, const QString& worker) {
    return TWorkerQueueRuleClient().CheckDontWorkerByReceiveID(receive, worker, QStringLiteral("RECEIVEID"));
  };
  // The dataset belongs to the board's data. Giving it its columns now lets the commands find an
  // open, empty queue before the first rebuild.
  PriorQueue::CreateStructure(*FBoard.Data().cdsPriorQueueWorker);
}

// Defined here because the unique_ptr needs the complete TClientDataSet, which the header only
// declares.
TPriorQueuePage::~TPriorQueuePage() = default;

TClientDataSet* TPriorQueuePage::cdsPriorQueueWorker() const { return FBoard.Data().cdsPriorQueueWorker.get(); }

// Reads the copies in the board's data, not the sets they were made from: the lines from
// cdsVConsumeStateTmp and the technicians from the queue clone, in which some worker states were
// rewritten. The shared lists go in as null while CdsDSSM does not exist. The rows are shown
// before the waiting check, so a notice appears over a table that is already up to date.
void TPriorQueuePage::CreatePriorQueue() {
  TRoomBoardData& d = FBoard.Data();
  PriorQueue::TBuildSources s;
  s.Lines = d.cdsVConsumeStateTmp.get();
  s.Queue = d.cdsVWorkerQueueClone.get();
  s.DayDestine = d.cdsOneDayDestine.get();
  s.Goods = CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr;
  s.Workers = CdsDSSM ? CdsDSSM->cdsWorkerNameList() : nullptr;
  s.HeadShips = CdsDSSM ? CdsDSSM->cdsHeadShip() : nullptr;
  s.FilterBoard = FBoard.Kind() == TRoomBoardKind::Filter;
  s.StopAutoByOverTime = d.Shop.IsStopAutoDispathByOverTime;
  s.ByLevel = d.Shop.IsWorkerQueueByLevel;
  s.Now = RoutineNow();
  s.IsExcluded = IsExcluded;
  PriorQueue::Build(s, *d.cdsPriorQueueWorker);
  ShowRows();
  // Guests whose predicted wait grew sharply since the last rebuild.
  if (d.Shop.IsRemindPriorQueueWorker) ShowWaitingTimeOut(d.cdsPriorQueueWorker.get());
}

// Replaces the cells and then puts the focus back on the same row number, not on the same line:
// after a reorder, row 2 may hold another guest. A focus beyond the new row count is not set
// again.
void TPriorQueuePage::ShowRows() {
  TClientDataSet* prior = cdsPriorQueueWorker();
  QTableWidget* grid = cxgrdbtblvwPriorQueueWorker;
  const int keep = grid->currentRow();
  grid->setRowCount(IsOpen(prior) ? prior->RecordCount() : 0);
  int row = 0;
  const QColor pink(0xE8, 0xAB, 0xCB);
  EachRow(prior, [&] {
    for (int c = 0; c < int(std::size(PriorColumns)); ++c) {
      const QString field = QLatin1String(PriorColumns[c].Field);
      QString text = Text(prior, field);
      if (field == u"F_ENTERDATETIME")
        if (const auto t = Date(prior, field)) text = t->FormatDateTime(QStringLiteral("hh:nn:ss"));
      // Two decimals are shown only where a technician is predicted, so 12.5 reads 12.50; a row
      // without one keeps the field's own text.
      if (field == u"F_PRIORCOSTTIME" && !Text(prior, QStringLiteral("F_PRIORWORKERID")).isEmpty())
        text = QString::number(Number(prior, field), 'f', 2);
      auto* cell = new QTableWidgetItem(text);
      cell->setBackground(pink);
      // The table takes ownership of the cell and deletes the one it replaces.
      grid->setItem(row, c, cell);
    }
    ++row;
  });
  if (keep >= 0 && keep < grid->rowCount()) grid->setCurrentCell(keep, 0);
  lblPriorCount->setText(QString::number(grid->rowCount()));
}

// Answers the focused table row and moves the dataset's cursor to it. Rows count from 0 and
// records from 1, so row 2 is record 3. With -1 (queue closed, nothing focused, or a row beyond
// the records) the cursor stays where it was, and callers must not read fields.
int TPriorQueuePage::FocusedRow() const {
  TClientDataSet* prior = cdsPriorQueueWorker();
  const int row = cxgrdbtblvwPriorQueueWorker->currentRow();
  if (!IsOpen(prior) || row < 0 || row >= prior->RecordCount()) return -1;
  prior->SetRecNo(row + 1);
  return row;
}

// Moves the focused line to the place of row target, counted from 0. A line of index 7 dropped on
// a row of index 3 sends after = 3 and before = 7; the renumbering of the other lines is left to
// the server. Equal indexes answer false before the user is asked anything.
bool TPriorQueuePage::MoveWalkthrough(int target, bool ask) {
  TClientDataSet* prior = cdsPriorQueueWorker();
  if (FocusedRow() < 0 || target < 0 || target >= prior->RecordCount()) return false;
  const QString line = Text(prior, QStringLiteral("F_CONSUMEWORKERID"));
  const int before = Int(prior, QStringLiteral("F_WALKTHROUGHINDEX"));
  // This takes the cursor off the focused line, so its id and index must have been read before.
  prior->SetRecNo(target + 1);
  const int after = Int(prior, QStringLiteral("F_WALKTHROUGHINDEX"));
  if (after == before) return false;
  if (ask && !BoardTechnician::Ask(QStringLiteral("您确定要更新预排顺序吗？"))) return false;
  // Created after the question was answered; it lasts to the end of the function and so also
  // covers the error message.
  TBoardTimerPause pause(FBoard);
  QString message;
  bool ok = false;
  // A thrown error and a refused update end alike: ok stays false and message goes into the one
  // error box below.
  try {
    ok = TConsumeRuleClient().UpdateWalkthrough(FBoard.ThisShopID, line, after, before, message);
  } catch (const std::exception& e) {
    message = ErrorText(e);
  }
  if (!ok) {
    BoardTechnician::Info(QStringLiteral("更新预排顺序出错：") + message);
    return false;
  }
  TWexoBackgroundWorker::Schedule(1005);
  return true;
}

void TPriorQueuePage::DropOn(int target) {
  if (!FBoard.CheckShop()) return;
  MoveWalkthrough(target, true);
}

// Finds the row with the smallest index and moves the focused line there. Indexes 4, 2, 9 make row
// 1 the target; among equal indexes the first row wins. If the focused line already holds the
// smallest one, MoveWalkthrough sees equal indexes and stops.
void TPriorQueuePage::SetTop() {
  if (!FBoard.CheckShop() || FocusedRow() < 0) return;
  TClientDataSet* prior = cdsPriorQueueWorker();
  const int focused = FocusedRow();
  // The row with the smallest walkthrough index.
  int top = -1, smallest = 0, row = 0;
  EachRow(prior, [&] {
    const int i = Int(prior, QStringLiteral("F_WALKTHROUGHINDEX"));
    if (top < 0 || i < smallest) {
      top = row;
      smallest = i;
    }
    ++row;
  });
  prior->SetRecNo(focused + 1);
  if (top >= 0) MoveWalkthrough(top, true);
}

// Asks for a position counted from 1 and moves the focused line there. The caption names the line
// as room/tag--demand--entry time, with the time left empty when the line has none.
void TPriorQueuePage::AdjustIndex() {
  if (!FBoard.CheckShop() || FocusedRow() < 0) return;
  TClientDataSet* prior = cdsPriorQueueWorker();
  const auto entered = Date(prior, QStringLiteral("F_ENTERDATETIME"));
  const QString caption = Text(prior, QStringLiteral("F_ROOMSHOWID")) + QLatin1Char('/') +
                          Text(prior, QStringLiteral("HandbrandShowID")) + QStringLiteral("--") +
                          Text(prior, QStringLiteral("F_WORKERID")) + QStringLiteral("--") +
                          (entered ? entered->FormatDateTime(QStringLiteral("hh:nn")) : QString());
  const int focused = FocusedRow();
  // Posted before InputQuery, which does not return until the dialog is closed.
  FBoard.PostDialogMessage(TRoomBoardForm::DialogButtonsMessage);
  QString typed;
  if (!TMessageBoxHost::Current().InputQuery(&FBoard, caption, QStringLiteral("顺序"), &typed)) return;
  int position = 0;
  QString error;
  if (!PriorQueue::TypedPosition(typed, prior->RecordCount(), position, error)) {
    BoardTechnician::Info(error);
    return;
  }
  // The current cell may have changed while the dialog was open, and MoveWalkthrough reads the
  // focus anew, so the starting row is focused again.
  cxgrdbtblvwPriorQueueWorker->setCurrentCell(focused, 0);
  // Position 1 is row 0. No second question is asked after the typed input.
  MoveWalkthrough(position - 1, false);
}

// Collects the settings and callbacks for one TPrePick run. The exclusion check here goes by the
// line's slot (CONSUMEWORKERID), while the one used for building the queue goes by the bill.
PriorQueue::TPickSources TPriorQueuePage::PickSources() const {
  TRoomBoardData& d = FBoard.Data();
  PriorQueue::TPickSources s;
  s.Queue = d.cdsVWorkerQueueClone.get();
  s.Dynamic = d.cdsWorkerQueueByDynamic.get();
  s.DynamicQueue = d.Shop.WorkerQueueType == 1;
  s.Workers = CdsDSSM ? CdsDSSM->cdsWorkerNameList() : nullptr;
  s.Goods = CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr;
  s.FilterBoard = FBoard.Kind() == TRoomBoardKind::Filter;
  s.StopAutoByOverTime = d.Shop.IsStopAutoDispathByOverTime;
  s.ByLevel = d.Shop.IsWorkerQueueByLevel;
  s.IsRoomSingleHeadShip = d.Shop.IsRoomSingleHeadShip;
  s.RoomSingleHeadShip = d.Shop.RoomSingleHeadShip;
  s.IsExcluded = [](const QString& consumeWorker, const QString& worker) {
    return TWorkerQueueStatisticsRule::CheckDontWorkerByReceiveID(consumeWorker, worker, QStringLiteral("CONSUMEWORKERID"));
  };
  // The room's technicians are read once per room and run.
  auto rooms = std::make_shared<std::map<QString, std::unique_ptr<TClientDataSet>>>();
  // The closure shares ownership of the cache, which therefore lives as long as a copy of the
  // sources does. The next call of PickSources starts with an empty one.
  s.RoomHasHeadShipWorker = [rooms](const QString& room, const QString& worker, const QString& headShip,
                                    PriorQueue::TPickSources::TRoomRule& rule) {
    // The pointer leaves its unique_ptr for the call and goes back afterwards, so whatever dataset
    // ds points to then belongs to the cache and is reused for the next line of the room.
    TClientDataSet* ds = (*rooms)[room].release();
    const bool has = TWorkerQueueStatisticsRule::CheckIsRoomHaveHeadShipWorker(room, worker, headShip, ds, rule.RuleOn,
                                                                              rule.ServerHave, rule.Single, rule.WorkerID);
    (*rooms)[room].reset(ds);
    return has;
  };
  // Falls back to the internal id, so a pick is never shown as an empty number.
  s.ShowID = [](const QString& id) {
    const QString shown = GetWorkerIDByArchivesID(id);
    return shown.isEmpty() ? id : shown;
  };
  return s;
}

// Runs one dispatch from collecting the lines to the dialog. A closed or empty queue ends it
// before anything is set.
void TPriorQueuePage::DispatchFromPriorQueue(int type, const QString& value, const QString& roomSysID) {
  if (!FBoard.CheckShop()) return;
  TClientDataSet* prior = cdsPriorQueueWorker();
  if (!IsOpen(prior) || prior->RecordCount() == 0) return;
  aPriorType = PriorQueue::DispatchTypeCaption(type);
  TBoardTimerPause pause(FBoard);
  // Clears the dialog's inputs and schedules the background job on each way out from here on, also
  // when no line was collected or an exception passes. It is declared after pause and so destroyed
  // before it: the job is scheduled while the pause still holds.
  struct TEnd {
    TPriorQueuePage& Page;
    ~TEnd() {
      Page.aPriorType.clear();
      Page.PIRoomID.clear();
      Page.FRoomSysID.clear();
      TWexoBackgroundWorker::Schedule(1005);
    }
  } end{*this};
  const QString roomShown = value;
  PriorQueue::CollectDispatchLines(*prior, type, roomShown, FBoard.Data().Shop.IsUseWalkthrough, *FDispatch);
  if (FDispatch->RecordCount() == 0) return;
  // Writes the picked number into each line and rebuilds cdsSelectWorker, so it must run before
  // the repaint and the dialog.
  PriorQueue::TPrePick(PickSources()).Run(*FDispatch, *FBoard.Data().cdsSelectWorker);
  FDispatch->First();
  // PIRoomID is the room of the first collected line, while FRoomSysID is the room the caller
  // named and stays empty for 按顺序派工.
  PIRoomID = Text(FDispatch.get(), QStringLiteral("F_ROOMID"));
  FBoard.advsgMain->viewport()->update();  // the picked technicians show
  FRoomSysID = roomSysID;
  // The members are cleared as soon as this function returns, so the command has to read them
  // before it comes back.
  ModuleRegistry().RunCommand(PriorQueueDispatchCommand, &FBoard);
}

// Works only while the board lists rooms; otherwise the selected tile's ID would not be a room id.
void TPriorQueuePage::DispatchSelectedRoom() {
  const int i = FBoard.lvRoom->SelectedIndex();
  if (i < 0 || !FBoard.CheckShop() || !FBoard.rbRoom->isChecked()) return;
  const QString room = FBoard.lvRoom->Row(i).ID;
  DispatchFromPriorQueue(3, room, room);
}

// Two ways lead to the arranger. With IsWalkthroughByWorkerIndex one general question is enough;
// otherwise the server names a line and the question tells technician, room and item. True also
// covers "not wanted" and "nothing fits"; false means that the server query failed or the arranger
// assigned nothing.
bool TPriorQueuePage::OfferAutoPriorArrange(const QString& worker) {
  const TShopWorkerQueueParameter& shop = FBoard.Data().Shop;
  if (!shop.IsUseWalkthrough || !shop.IsAutoRedeploymentWalkthrough) return true;
  // An unfilled slot counts as a failure. A failed assignment shows its text only when there is
  // one.
  const auto arrange = [&] {
    const TPriorAutoArrange* arranger = ServiceOrNotice<TPriorAutoArrange>();
    if (!arranger) return false;
    QString message;
    const bool ok = arranger->AssignNextWaitingLine(FBoard, worker, message);
    if (!ok && !message.isEmpty()) BoardTechnician::Info(message);
    return ok;
  };
  TClientDataSet* prior = cdsPriorQueueWorker();
  if (shop.IsWalkthroughByWorkerIndex) {
    if (IsOpen(prior) && prior->RecordCount() > 0 && BoardTechnician::Ask(QStringLiteral("有技师下钟，是否进行自动预排操作？")))
      return arrange();
    return true;
  }
  QString line;
  TClientDataSet* workers = CdsDSSM ? CdsDSSM->cdsWorkerNameList() : nullptr;
  QString sex, shown = GetWorkerIDByArchivesID(worker);
  // A technician who is not in the list leaves sex empty, and the server is then asked with that
  // empty text.
  if (IsOpen(workers) && workers->Locate(QStringLiteral("F_ARCHIVESID"), Variant(worker)))
    sex = Text(workers, QStringLiteral("F_SEX"));
  try {
    // Read anew at each offer and kept in the public member; when it is set, no line is looked
    // for.
    IsStopAutoDispatch = TWorkerQueueRuleClient().GetIsAutoDDispatch(FBoard.ThisShopID);
    if (IsStopAutoDispatch) return true;
    line = TConsumeRuleClient().GetConsumeWorkerIdByWalkthrough(FBoard.ThisShopID, worker, sex, QStringLiteral("随意"));
  } catch (const std::exception& e) {
    BoardTechnician::Info(ErrorText(e));
    return false;
  }
  if (line.isEmpty()) return arrange();
  // The server may name a line that the local queue does not hold; then nothing is offered.
  if (!IsOpen(prior) || !prior->Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(line))) return true;
  const int trait = PriorQueue::LineTrait(CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr, Text(prior, QStringLiteral("F_GOODSID")),
                                          Int(prior, QStringLiteral("F_HEADSHIPLEVEL")), shop.IsWorkerQueueByLevel);
  // The bits of the trait must all be present: trait 6 (4 + 2) is met by 7 but not by 5.
  if (!PriorQueue::WorkerFits(workers, worker, trait)) return true;
  const QString question = QStringLiteral("是否安排技师【") + (shown.isEmpty() ? worker : shown) + QStringLiteral("】到") +
                           QChar(13) + QStringLiteral("房间【") + Text(prior, QStringLiteral("F_ROOMSHOWID")) +
                           QStringLiteral("】") + QChar(13) + QStringLiteral("做【") + Text(prior, QStringLiteral("F_NAME")) +
                           QStringLiteral("】？") + QChar(13) + QStringLiteral("缺【") +
                           Text(prior, QStringLiteral("F_WORKERID")) + QStringLiteral("】");
  if (!BoardTechnician::Ask(question)) return true;
  // The arranger is given the technician, not the line asked about, and finds the waiting line
  // itself.
  return arrange();
}

// The tab control becomes the page's owner; the returned pointer is only for calling it.
TPriorQueuePage* AddPriorQueuePage(TRoomBoardForm& board, QTabWidget* pages) {
  auto* page = new TPriorQueuePage(board, pages);
  pages->addTab(page, QStringLiteral("预排"));
  return page;
}
