/*
 * Reads a technician number and command character from the edit, runs the matching operation and
 * marks the technician on the board. Enter reaches RunInput through the event filter; RunInput
 * parses the text, finds the technician's queue rows and passes the key to RunKey, then
 * SelectWorker rewrites cdsSelectWorker and calls Highlight. The radio buttons and FIds share one
 * index, so both are replaced together. A refused key ends the run early, which leaves the typed
 * text for correction.
 */
#include "roomboard/board_command_box.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "roomboard/board_clock_commands.h"
#include "foundation/board_fields.h"
#include "roomboard/board_technician_services.h"
#include "roomboard/board_worker_ops.h"
#include "roomboard/room_board_form.h"
#include "serverlink/cds_dssm.h"

namespace {

// The right of the worker-menu item each key stands for (0: none here;
// the clock keys ask as the menu's 起钟 and 下钟 do, below).
int CommandKeyRight(QChar key) {
  // Q and W yield 0 because RunKey asks for their right through ClockRightGranted, which can also
  // accept a temporary authorisation.
  switch (key.unicode()) {
    case '+': return 220;
    case '-': return 221;
    case 'C':
    case 'V': return 215;
    case '/':
    case '*': return 212;
    case 'A':
    case 'S': return 213;
    case 'Z':
    case 'X': return 211;
    case 'D':
    case 'F': return 214;
    case 'R': return 99;
    default: return 0;
  }
}

// X takes the default, and so would any key not listed, so a new key needs its own case here or in
// RunKey.
TWorkerStateCommand StateCommandOfKey(QChar key) {
  using C = TWorkerStateCommand;
  switch (key.unicode()) {
    case '/': return C::Suspend;
    case '*': return C::CancelSuspend;
    case 'A': return C::Stop;
    case 'S': return C::CancelStop;
    case 'Z': return C::OverTime;
    default: return C::CancelOverTime;
  }
}

}  // namespace

TBoardCommandBox::TBoardCommandBox(TRoomBoardForm& aBoard, QWidget* aParent)
    : QFrame(aParent), FBoard(aBoard), FOps(std::make_unique<TBoardWorkerOps>(aBoard)) {
  setObjectName(QStringLiteral("pnlCommand"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  edtCommandValue = new QLineEdit(this);
  edtCommandValue->setObjectName(QStringLiteral("edtCommandValue"));
  edtCommandValue->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: white; font-weight: bold; font-size: 20pt; }"));
  // The help text separates its lines with carriage returns, which become line feeds for the
  // tooltip.
  edtCommandValue->setToolTip(BoardCommandHelp().replace(QLatin1Char('\r'), QLatin1Char('\n')));
  // The filter sees each key press before the edit does, so Enter and the arrows can be handled
  // here.
  edtCommandValue->installEventFilter(this);
  layout->addWidget(edtCommandValue);
  rgHeadShipWorkerCommand = new QGroupBox(this);
  rgHeadShipWorkerCommand->setObjectName(QStringLiteral("rgHeadShipWorkerCommand"));
  rgHeadShipWorkerCommand->setLayout(new QGridLayout);
  layout->addWidget(rgHeadShipWorkerCommand);
  FGroup = new QButtonGroup(this);
  FGroup->setExclusive(true);
  hide();
}

// Defined here because the unique_ptr needs the complete TBoardWorkerOps type to delete it, and
// the header only declares that class.
TBoardCommandBox::~TBoardCommandBox() = default;

void TBoardCommandBox::SetHeadShips(const QStringList& aNames, const QStringList& aIds) {
  // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
  // loop.
  for (QAbstractButton* b : FGroup->buttons()) {
    FGroup->removeButton(b);
    delete b;
  }
  FIds = aIds;
  auto* grid = static_cast<QGridLayout*>(rgHeadShipWorkerCommand->layout());
  for (int i = 0; i < aNames.size(); ++i) {
    auto* b = new QRadioButton(aNames[i], rgHeadShipWorkerCommand);
    // Without focus of their own the buttons leave the caret in the edit when one is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    // The button id is the position in FIds, so checkedId() can serve directly as an index.
    FGroup->addButton(b, i);
    // For example, i = 9 goes to row 1, column 1.
    grid->addWidget(b, i / 8, i % 8);  // eight columns
  }
  // With an empty list there is no button 0, so nothing is selected and SelectedHeadShipID()
  // returns an empty text.
  Select(0);
}

void TBoardCommandBox::LoadHeadShips() {
  QStringList names, ids;
  TClientDataSet* h = CdsDSSM ? CdsDSSM->cdsHeadShip() : nullptr;
  // If the data set has no F_ISQUEUE column, no row is filtered out and the group takes every job
  // title.
  const bool queueFlag = BoardFields::IsOpen(h) && h->FindField(QStringLiteral("F_ISQUEUE"));
  BoardFields::EachRow(h, [&] {
    if (queueFlag && BoardFields::Int(h, QStringLiteral("F_ISQUEUE")) != 1) return;
    names << BoardFields::Text(h, QStringLiteral("F_NAME"));
    ids << BoardFields::Text(h, QStringLiteral("F_ID"));
  });
  SetHeadShips(names, ids);
}

void TBoardCommandBox::Open() {
  show();
  edtCommandValue->setFocus();
  edtCommandValue->selectAll();
}

int TBoardCommandBox::SelectedIndex() const { return FGroup->checkedId(); }

QString TBoardCommandBox::SelectedHeadShipID() const {
  const int i = SelectedIndex();
  // checkedId() is -1 when no button is checked, hence the lower bound.
  return i >= 0 && i < FIds.size() ? FIds[i] : QString();
}

void TBoardCommandBox::Select(int aIndex) {
  if (QAbstractButton* b = FGroup->button(aIndex)) b->setChecked(true);
}

bool TBoardCommandBox::eventFilter(QObject* aObject, QEvent* aEvent) {
  if (aObject == edtCommandValue && aEvent->type() == QEvent::KeyPress) {
    QToolTip::hideText();  // a hint shown elsewhere goes with the first key
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    // Read once before any move. At -1 neither arrow branch applies, and at the first or last
    // title the selection stays put instead of wrapping round.
    const int i = SelectedIndex();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      RunInput();
      return true;
    }
    // The arrows pick the job title and still move the caret.
    if ((key == Qt::Key_Left || key == Qt::Key_Up) && i > 0) Select(i - 1);
    if ((key == Qt::Key_Right || key == Qt::Key_Down) && i >= 0 && i + 1 < FGroup->buttons().size()) Select(i + 1);
  }
  return QFrame::eventFilter(aObject, aEvent);
}

void TBoardCommandBox::RunInput() {
  const QString text = edtCommandValue->text().trimmed();
  // Tests the untrimmed text: an empty edit closes the box, while one holding only spaces falls
  // through to done(), which clears it and keeps the box open.
  if (edtCommandValue->text().isEmpty()) {
    hide();
    if (FocusGrid) FocusGrid();
    return;
  }
  auto done = [this] {
    edtCommandValue->clear();
    // An operation may have hidden the box meanwhile, and then the focus is left where it is.
    if (isVisible()) edtCommandValue->setFocus();
  };
  const QString h = SelectedHeadShipID();
  // A single character cannot hold both a number and a command, so it is dropped without a
  // message.
  if (text.size() <= 1 || h.isEmpty()) return done();
  const TBoardCommand c = ParseBoardCommand(text);
  const QString id = GetWorkerArchivesID(c.ShowWorkerID);
  const std::vector<TBoardQueueRow> rows = BoardQueueRows(FBoard.Data().cdsVWorkerQueueTmp.get(), id);
  bool inHeadShip = false;
  for (const TBoardQueueRow& r : rows) inHeadShip = inHeadShip || r.HeadShipID == h;
  // The key runs only if the technician has a queue row in the selected title. Only a refusal
  // returns here without done().
  if (inHeadShip && !c.Key.isNull() && !RunKey(c.Key, c.ShowWorkerID, id, h)) return;
  // A row in some title is enough here: a technician queued in A and B while C is selected runs no
  // key but is still selected.
  if (!rows.empty()) SelectWorker(id, h);
  done();
}

void TBoardCommandBox::SelectWorker(const QString& aId, const QString& aHeadShip) {
  TClientDataSet* s = FBoard.Data().cdsSelectWorker.get();
  if (BoardFields::IsOpen(s)) {
    // Emptied first, so the selection holds this technician alone.
    s->EmptyDataSet();
    // An empty title gives one row for each title in FIds.
    for (const QString& head : aHeadShip.isEmpty() ? FIds : QStringList{aHeadShip}) {
      s->Append();
      BoardFields::Set(s, QStringLiteral("F_WORKERID"), aId);
      BoardFields::Set(s, QStringLiteral("F_HEADSHIPID"), head);
      BoardFields::Set(s, QStringLiteral("F_CONSUMEWORKERID"), QStringLiteral("-1"));
      BoardFields::SetInt(s, QStringLiteral("F_ISNAMED"), 0);
      BoardFields::SetInt(s, QStringLiteral("F_ISAUTO"), 1);
      s->Post();
    }
  }
  if (Highlight) Highlight(aId, aHeadShip);
}

bool TBoardCommandBox::RunKey(QChar aKey, const QString& aShow, const QString& aId, const QString& aHeadShip) {
  // The keys stand for worker-menu items and need the same rights.
  if (const int right = CommandKeyRight(aKey)) {
    QString refusal;
    if (!CheckPopedom(UserPopedom, right, refusal)) {
      BoardTechnician::Info(refusal);
      return false;
    }
  }
  const std::vector<TBoardQueueRow> rows = BoardQueueRows(FBoard.Data().cdsVWorkerQueueTmp.get(), aId);
  const TBoardWorkerTarget target{aShow, aId, aHeadShip};
  switch (aKey.unicode()) {
    // Returning true means the key was accepted; the outcome of the operation itself is not passed
    // to RunInput.
    case '+': FOps->ChangeQueueState(aId, aShow, aHeadShip, QStringLiteral("5"), QStringLiteral("罚钟"), 1); return true;
    case '-': FOps->ChangeQueueState(aId, aShow, aHeadShip, QStringLiteral("4"), QStringLiteral("奖钟"), 1); return true;
    case 'C': FOps->ChangeQueueState(aId, aShow, aHeadShip, QStringLiteral("1"), QStringLiteral("优钟"), 1); return true;
    // The typed technician, as for every other key.
    case 'V': FOps->ChangeQueueStateAt(target, QStringLiteral("2"), QStringLiteral("取消优钟"), 1); return true;
    case 'Q':
    case 'W':
      // ClockRightGranted shows its own refusal, so no second message is given.
      if (!ClockRightGranted(aKey == u'Q', aShow)) return false;
      ChangeWorkerClock(FBoard, aShow, aKey == u'Q', false);
      return true;
    case 'E':
      ReportWorkerClock(FBoard, aId, aHeadShip);
      return true;
    case 'R': FOps->ApplyWorkerLeave(aId); return true;
    case 'T': FOps->EndWorkerLeave(aShow); return true;
    case 'D':
    case 'F': {
      const bool out = aKey == u'D';
      // Taken from the technician's first row, whatever title is selected.
      const QString schedule = rows.empty() ? QString() : rows.front().ScheduleID;
      if (schedule.isEmpty()) {
        BoardTechnician::Info(QStringLiteral("【员工:") + aShow + (out ? QStringLiteral("】没有班次!") : QStringLiteral("】是休息状态!")));
        return false;
      }
      FOps->ChangeWorkerOutState(aShow, schedule, out);
      return true;
    }
    default: {
      // The keys /, *, A, S, Z and X arrive here. An empty refusal text means the change is
      // allowed.
      const TWorkerStateCommand command = StateCommandOfKey(aKey);
      const QString refusal = StateChangeRefusal(command, rows, aShow, TStateCheckSource::CommandBox, false);
      if (!refusal.isEmpty()) {
        BoardTechnician::Info(refusal);
        return false;
      }
      // The command is split into the state concerned and whether it is being set or cancelled.
      FOps->ChangeWorkerState(aShow, StateOfCommand(command), IsCancelCommand(command));
      return true;
    }
  }
}
