/*
 * Polls the shop's room calls and shows them in a small window that stays on top while there are
 * any. CheckRoomcall starts the timer, and each tick lets RefreshCalls run one background task
 * that fetches and decodes a packet. The task reports through messages, and TaskMessage moves the
 * decoded rows into the grid's data set and shows or hides the window. FCanRefresh allows one read
 * at a time and is released when the task finishes or fails. Finishing or delaying a call removes
 * its row locally, without waiting for the next read.
 */
#include "devices/forms/pop_room_call_form.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPixmap>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "devices/room_calls.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/room_call_rule_client.h"

namespace {

// QPointer turns null when the form is deleted, also when its owner does it, so PopRoomCallForm
// can then build a new one and FreePopRoomCallForm deletes nothing twice.
QPointer<TPopRoomCallForm> ThePopRoomCallForm;

// Message ids the task sends with Comm and TaskMessage switches on; the two sides must agree.
constexpr int MsgData = 996, MsgFinish = 997, MsgStart = 998, MsgError = 999;
// A packet that failed to decode in the task (logged as MsgData).
constexpr int MsgBadData = 1000;


}  // namespace

// Builds the window and then runs it once with a sample call, off the screen, to take the cost of
// first showing early. The data set ends up closed, so until the first packet arrives the menu
// actions find no row and do nothing.
TPopRoomCallForm::TPopRoomCallForm(QWidget* owner) : TBaseForm(owner) {
  setWindowTitle(QStringLiteral("消息提醒"));
  SetOriginCaption(windowTitle());
  setObjectName(QStringLiteral("PopRoomCallForm"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  setModal(false);
  resize(320, 220);
  // The data set is not a child of the form; the destructor deletes it.
  cdsRoomCall = new TClientDataSet(QStringLiteral("cdsRoomCall"));
  CallModel = new TDataSetModel(cdsRoomCall, this);
  CallModel->SetReadOnly(true);
  // 时间, 房间, 事件消息, whatever else the rows carry.
  CallModel->SetColumns({{QStringLiteral("F_DATETIME"), QStringLiteral("时间")},
                         {QStringLiteral("F_SHOWID"), QStringLiteral("房间")},
                         {QStringLiteral("F_MSG"), QStringLiteral("事件消息")}});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  gridCall = new QTableView(this);
  gridCall->setObjectName(QStringLiteral("gridCall"));
  gridCall->setModel(CallModel);
  gridCall->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridCall->setSelectionMode(QAbstractItemView::SingleSelection);
  gridCall->horizontalHeader()->setStretchLastSection(true);
  gridCall->verticalHeader()->hide();
  gridCall->setContextMenuPolicy(Qt::CustomContextMenu);
  new TDataSetSelectionSync(gridCall, CallModel);
  layout->addWidget(gridCall);
  pmCall = new QMenu(this);
  actFinish = pmCall->addAction(QStringLiteral("完成"));
  actFinish->setObjectName(QStringLiteral("actFinish"));
  actDelay = pmCall->addAction(QStringLiteral("延迟"));
  actDelay->setObjectName(QStringLiteral("actDelay"));
  connect(actFinish, &QAction::triggered, this, [this] { FinishCurrent(); });
  connect(actDelay, &QAction::triggered, this, [this] { DelayCurrent(); });
  connect(gridCall, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
    const QModelIndex i = gridCall->indexAt(p);
    if (!i.isValid()) return;
    // The clicked row is made current first, because PrepareMenu and both actions work on the data
    // set's current row.
    CallModel->SetCurrentRow(i.row());
    PrepareMenu();
    pmCall->popup(gridCall->viewport()->mapToGlobal(p));
  });
  connect(gridCall, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    CallModel->SetCurrentRow(i.row());
    FinishCurrent();
  });
  tmrRefresh = new QTimer(this);
  tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
  connect(tmrRefresh, &QTimer::timeout, this, [this] { RefreshCalls(); });
  PlaceAtCorner();
  // Style, fonts and glyphs are loaded now rather than when the first calls
  // come, and the grid has met one call of its columns.
  cdsRoomCall->FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  cdsRoomCall->FieldDefs().Add(QStringLiteral("F_SHOWID"), ftString, 20);
  cdsRoomCall->FieldDefs().Add(QStringLiteral("F_MSG"), ftString, 100);
  cdsRoomCall->CreateDataSet();
  cdsRoomCall->Append();
  cdsRoomCall->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  cdsRoomCall->FieldByName(QStringLiteral("F_SHOWID"))->SetAsString(QStringLiteral("101"));
  cdsRoomCall->FieldByName(QStringLiteral("F_MSG"))->SetAsString(QStringLiteral("呼叫服务"));
  cdsRoomCall->Post();
  // In this format nn stands for the minutes: 14:07:09 is shown as 14:07:09, without the day.
  cdsRoomCall->FieldByName(QStringLiteral("F_DATETIME"))->DisplayFormat = QStringLiteral("hh:nn:ss");
  ensurePolished();
  gridCall->ensurePolished();
  gridCall->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("时间房间事件消息"));
  QPixmap warm(size());
  render(&warm);
  gridCall->verticalScrollBar()->resize(gridCall->verticalScrollBar()->sizeHint().width(), height());
  gridCall->verticalScrollBar()->render(&warm);
  // The window shown once, off the screen, so that its first real showing
  // finds the platform window and its backing store made.
  setAttribute(Qt::WA_DontShowOnScreen);
  show();
  repaint();
  // Its pending paint too, so that none is left for the first turns of the
  // event loop.
  QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
  hide();
  QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
  // Cleared only after hide; left set, it would keep every later showing off the screen as well.
  setAttribute(Qt::WA_DontShowOnScreen, false);
  // The sample call has to vanish before real use, and its field definitions with it, since the
  // packets bring their own columns.
  cdsRoomCall->Close();
  cdsRoomCall->FieldDefs().Clear();
  QPainter painter(&warm);
  painter.setFont(gridCall->font());
  painter.drawText(warm.rect(), Qt::TextWordWrap,
                   QStringLiteral("呼叫服务房间时间事件消息 0123456789:-_ ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"));
}

// The order matters: no tick may start a new task, the task goes before the members its messages
// use, and the model lets go of the data set before that is deleted. The model itself is a child
// and outlives this body.
TPopRoomCallForm::~TPopRoomCallForm() {
  tmrRefresh->stop();
  delete FTask;
  CallModel->SetDataSet(nullptr);
  delete cdsRoomCall;
}

void TPopRoomCallForm::PlaceAtCorner() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The available area ends at the task bar where there is one.
  const QRect area = screen->availableGeometry();
  // QRect::right() and bottom() name the last pixel inside, hence the + 1. With an area of 1920 by
  // 1040 at the origin and a frame of 320 by 220, x is 1919 - 320 + 1 = 1600 and y is 1039 - 220 +
  // 1 = 820.
  move(area.right() - frameGeometry().width() + 1, area.bottom() - frameGeometry().height() + 1);
}

// Reads at once and then at the interval, so the first calls do not wait for a tick. Zero or a
// negative number becomes 1 second; a zero interval would fire the timer on every turn of the
// event loop.
void TPopRoomCallForm::CheckRoomcall(int aCallHintSec) {
  tmrRefresh->start(std::max(1, aCallHintSec) * 1000);
  RefreshCalls();
}

void TPopRoomCallForm::RefreshCalls() {
  // A tick that comes while a read is still running is dropped, not queued.
  if (!FCanRefresh) return;
  FCanRefresh = false;
  delete FTask;
  // Copied here and captured by value, so the task does not read the setting from its own thread.
  const QString shop = CurrentShopID;
  // The packet is decoded in the task too; the thread then only takes the
  // rows over (a cursor on the decoded store).
  auto decoded = std::make_shared<TClientDataSet>(QStringLiteral("cdsRoomCallRead"));
  FDecoded = decoded;
  FTask = TBackgroundTask::Run(this, QStringLiteral("RoomcallTimer"), [shop, decoded](TTaskContext& ctx) {
    ctx.Comm(MsgStart, QStringLiteral("START"));
    QByteArray packet;
    bool read = false;
    // A failed call leaves read false: only the finish message follows, and the grid keeps the
    // rows it has.
    try {
      packet = TRoomCallRuleClient().GetRoomCallDataByShopID(shop).toBytes();
      read = true;
    } catch (...) {
      // The next tick tries again.
    }
    if (read) {
      try {
        // Decoding has its own try because a bad packet, unlike a failed call, is reported and
        // logged. MsgData goes out before MsgFinish, so the rows are announced before the next
        // read is allowed.
        decoded->SetDataPacket(packet);
        ctx.Comm(MsgData, QVariant());
      } catch (const std::exception& e) {
        ctx.Comm(MsgBadData, QString::fromUtf8(e.what()));
      }
    }
    ctx.Comm(MsgFinish, QStringLiteral("FINISH"));
  });
  connect(FTask, &TBackgroundTask::Message, this, [this](int id, const QVariant& v) { TaskMessage(id, v); });
  // A task that fails may never send MsgFinish; without this the flag would stay false and no
  // later tick would read again.
  connect(FTask, &TBackgroundTask::Failed, this, [this](const QString&) { FCanRefresh = true; });
}

void TPopRoomCallForm::TaskMessage(int id, const QVariant& value) {
  const auto logError = [&](const QString& text) {
    TWexoLogger::Error(QStringLiteral("TPopRoomCallForm.OmniEventMonitor1TaskMessage FormName:%1 ThreadName:%2 EMsg:%3 MsgID:%4")
                           .arg(objectName(), QStringLiteral("RoomcallTimer"), text, QString::number(id)));
  };
  switch (id) {
    case MsgData:
      try {
        // Nothing is left to take over once FDecoded has been handed on or dropped.
        if (!FDecoded || !FDecoded->Active()) break;
        // The grid is reset once, by the Refresh below.
        cdsRoomCall->DisableControls();
        // Enables the controls again if a step below throws. On the normal path they are already
        // enabled by then, and the check avoids a second call.
        struct TEnable {
          TClientDataSet* ds;
          ~TEnable() { if (ds->ControlsDisabled()) ds->EnableControls(); }
        } enable{cdsRoomCall};
        cdsRoomCall->CloneCursor(FDecoded.get(), true);
        // Released only after the clone, which now has its own hold on the rows.
        FDecoded.reset();
        cdsRoomCall->SetIndexFieldNames(QStringLiteral("F_ROOMID"));
        if (TField* f = cdsRoomCall->FindField(QStringLiteral("F_DATETIME"))) {
          f->DisplayFormat = QStringLiteral("hh:nn:ss");
          // The time of the call also when it comes as text.
          if (f->DataType() != ftDateTime)
            f->OnGetText = [](TField* aField, QString& aText, bool) {
              // Text that reads as a date and time is cut down to its time; other text is shown as
              // it came.
              TDateTime at;
              aText = TDateTime::TryStrToDateTime(aField->AsString(), &at) ? at.FormatDateTime(QStringLiteral("hh:nn:ss"))
                                                                         : aField->AsString();
            };
        }
        cdsRoomCall->EnableControls();
        CallModel->Refresh();
        // Decided anew with each packet: a window the user has closed comes back while calls
        // remain, and an open one disappears when none are left.
        setVisible(!cdsRoomCall->IsEmpty());
      } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()));
      }
      break;
    case MsgBadData:
      FDecoded.reset();
      // Logged under MsgData's number, 996, and not under its own.
      TWexoLogger::Error(QStringLiteral("TPopRoomCallForm.OmniEventMonitor1TaskMessage FormName:%1 ThreadName:%2 EMsg:%3 MsgID:%4")
                             .arg(objectName(), QStringLiteral("RoomcallTimer"), value.toString(), QString::number(MsgData)));
      break;
    case MsgFinish:
      FCanRefresh = true;
      break;
    case MsgError:
      logError(value.toString());
      break;
    default:
      break;
  }
}

// Delaying is offered for reminders only. Must run after the current row is set and before the
// menu opens.
void TPopRoomCallForm::PrepareMenu() {
  const bool any = cdsRoomCall->Active() && !cdsRoomCall->IsEmpty();
  actDelay->setVisible(any && FieldText(cdsRoomCall, "F_TYPE").trimmed().toInt() == RoomCallKind::Reminder);
}

// Removes the row from the local copy only. Merging the change log makes the deletion final
// instead of keeping it as a pending change.
void TPopRoomCallForm::RemoveCurrent() {
  cdsRoomCall->Delete();
  cdsRoomCall->MergeChangeLog();
  if (cdsRoomCall->IsEmpty()) hide();
}

void TPopRoomCallForm::FinishCurrent() {
  if (!cdsRoomCall->Active() || cdsRoomCall->IsEmpty()) return;
  const bool running = tmrRefresh->isActive();
  // The notice below runs an event loop. A tick during it would start a read whose rows could
  // change the current row before RemoveCurrent deletes it.
  tmrRefresh->stop();
  const int kind = FieldText(cdsRoomCall, "F_TYPE").trimmed().toInt();
  QString notice;
  CloseRoomCall(kind, FieldText(cdsRoomCall, "F_ROOMID"), FieldText(cdsRoomCall, "F_MSG"), notice);
  if (!notice.isEmpty()) AppMessageBox(notice, AppCaption, MB::ICONINFORMATION);
  RemoveCurrent();
  // start() without an argument keeps the interval CheckRoomcall set. A timer that was not running
  // stays stopped.
  if (running) tmrRefresh->start();
}

void TPopRoomCallForm::DelayCurrent() {
  if (!cdsRoomCall->Active() || cdsRoomCall->IsEmpty()) return;
  QString minutes = QStringLiteral("10");
  TMessageBoxHost::Current().SetNextInputButtons(QStringLiteral("确认(&Q)"), QStringLiteral("取消(&C)"), true);
  // Cancelling leaves the call in the list untouched.
  if (!TMessageBoxHost::Current().InputQuery(this, QStringLiteral("分钟输入"), QStringLiteral("请输入延迟分钟:"), &minutes))
    return;
  bool ok = false;
  // Takes whole numbers only: " 15 " gives 15, while "1.5", "abc" or an empty entry is refused and
  // the call stays.
  const int n = minutes.trimmed().toInt(&ok);
  if (!ok) {
    AppMessageBox(QStringLiteral("分钟数不合法!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  DelayRoomCall(FieldText(cdsRoomCall, "F_ROOMID"), FieldText(cdsRoomCall, "F_MSG"), n);
  RemoveCurrent();
}

// The owner counts only when the form is created; later calls return the existing form whatever
// they pass.
TPopRoomCallForm* PopRoomCallForm(QWidget* owner) {
  if (!ThePopRoomCallForm) ThePopRoomCallForm = new TPopRoomCallForm(owner);
  return ThePopRoomCallForm.data();
}

void FreePopRoomCallForm() { delete ThePopRoomCallForm.data(); }
