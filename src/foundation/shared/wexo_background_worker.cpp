#include "foundation/shared/wexo_background_worker.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSaveFile>
#include <QSemaphore>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/json_db.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/computer_identity.h"
#include "platform/data_packet.h"
#include "platform/field.h"
#include "platform/http_get.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/update_report_file_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "serverlink/cds_dssm.h"

QEvent::Type TWexoWindowMessage::EventType() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

namespace {

struct TWorkItem {
  bool HasData = false;
  int Number = 0;
  TWexoJobData Data;
  bool Counted = false;  // raised the pending count of its number when accepted
};

class TWorker {
 public:
  std::mutex Mutex;
  std::condition_variable Wake;
  std::deque<TWorkItem> Queue;
  std::map<int, int> Pending;
  // Counted 1005 items queued and not yet begun: a request is dropped only
  // while one of them waits, as its read comes after the request.
  int RoomRefreshesWaiting = 0;
  bool Stopping = false;
  QPointer<QObject> Owner;  // lives on the user-interface thread
  TBackgroundTask* Task = nullptr;
  std::function<void(int)> Pause;
  std::function<void(int)> Completion;
  std::function<void(bool)> UpdateBaseData;
  std::function<void()> UpdateDayLock;
  std::map<int, std::function<void(const TWexoJobData&)>> Handlers;  // jobs the modules register

  bool StopRequested() {
    std::lock_guard lock(Mutex);
    return Stopping;
  }
};

// Created once per process; its fields are guarded by its mutex.
TWorker& Worker() {
  static TWorker worker;
  return worker;
}
// Set between InitBackgroundWork and CleanBackgroundWork.
std::atomic<bool> GActive{false};

void PauseFor(int msecs) {
  TWorker& w = Worker();
  std::function<void(int)> pause;
  {
    std::lock_guard lock(w.Mutex);
    pause = w.Pause;
  }
  if (pause) return pause(msecs);
  std::unique_lock lock(w.Mutex);
  w.Wake.wait_for(lock, std::chrono::milliseconds(msecs), [&] { return w.Stopping; });
}

// Runs fn on the user-interface thread and waits for it, as a sent window
// message does; gives up when the worker is being cleaned up. The call is
// posted to the worker's owner under the worker's lock, so a call that was
// given up is dropped with the owner and never runs.
bool RunOnUiThread(const std::function<void()>& fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  if (QThread::currentThread() == app->thread()) {
    fn();
    return true;
  }
  TWorker& w = Worker();
  auto done = std::make_shared<QSemaphore>();
  {
    std::lock_guard lock(w.Mutex);
    if (w.Stopping) return false;
    QObject* context = w.Owner ? w.Owner.data() : static_cast<QObject*>(app);
    QMetaObject::invokeMethod(
        context,
        [fn, done] {
          fn();
          done->release();
        },
        Qt::QueuedConnection);
  }
  while (!done->tryAcquire(1, 50))
    if (w.StopRequested()) return false;
  return true;
}

// The first top-level window of the class whose caption passes match;
// windows without a caption are skipped.
QWidget* FindWindow(const char* className, const std::function<bool(const QString&)>& match) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowTitle().isEmpty() || qstrcmp(w->metaObject()->className(), className) != 0) continue;
    if (match && !match(w->windowTitle())) continue;
    return w;
  }
  return nullptr;
}

// Sends the message to the window when it is open, then pauses 300 ms.
void SendToWindow(const char* className, const std::function<bool(const QString&)>& match, int msg,
                  const QString& text = QString()) {
  bool sent = false;
  RunOnUiThread([&] {
    if (QWidget* w = FindWindow(className, match)) {
      TWexoWindowMessage m(msg, text);
      QCoreApplication::sendEvent(w, &m);
      sent = true;
    }
  });
  if (sent) PauseFor(300);
}

QString Text(const Variant& v) { return v.isEmptyOrNull() ? QString() : v.toString(); }

QString RowText(const TDataPacket& p, const TPacketRow& row, const char16_t* name) {
  const int i = p.FieldIndex(QString::fromUtf16(name));
  return i < 0 || size_t(i) >= row.Values.size() ? QString() : Text(row.Values[size_t(i)]);
}

QByteArray RowBytes(const TDataPacket& p, const TPacketRow& row, const char16_t* name) {
  const int i = p.FieldIndex(QString::fromUtf16(name));
  if (i < 0 || size_t(i) >= row.Values.size()) return QByteArray();
  const Variant& v = row.Values[size_t(i)];
  if (v.isEmptyOrNull()) return QByteArray();
  return v.type() == TVarType::Bytes ? v.toBytes() : v.toString().toUtf8();
}

TDataPacket ParsePacket(const Variant& v) {
  if (v.isEmptyOrNull()) return TDataPacket();
  return TDataPacket::Parse(v.toBytes());
}

QString DataText(const TWexoJobData& data, const char* key) {
  auto it = data.find(QString::fromLatin1(key));
  return it == data.end() ? QString() : Text(it->second);
}

// ---- 1000 -------------------------------------------------------------

void UpdateWorkerState() {
  try {
    TWorkerQueueRuleClient client;
    // Serving or free from the open bills' lines not finished, started or
    // only dispatched (a checkout frees its technicians).
    client.UpdateState(CurrentShopID);
    client.UpdateWorkerOverTimeByStartDateTime(CurrentShopID);
    if (client.UpdateWorkerQueue(CurrentShopID) && ShopParameterCopy().IsUseTheWatch)
      client.UpdateWorkerByDate(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), CurrentShopID);
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TWexoBackgroundWorker.UpdateWorkerState: ") + QString::fromUtf8(e.what()));
  }
}

// ---- 1002 -------------------------------------------------------------

void MarkMicroPay(const TWexoJobData& data) {
  try {
    TMicroPayRuleClient client;
    client.SetProcessID(DataText(data, "MicroPayID"), DataText(data, "SupplentID"), DataText(data, "CheckOutID"));
  } catch (...) {
  }
}

// ---- 1003 -------------------------------------------------------------

void AutoCloseAwoke(const TWexoJobData& data) {
  if (!ShopParameterCopy().IsCheckOutAutoCloseAwoke) return;
  try {
    TReceiveRuleClient receive;
    const TDataPacket rooms = ParsePacket(receive.GetRoomIDByCheckoutID(DataText(data, "CheckOutID")));
    for (const auto& row : rooms.Rows) {
      const QString room = RowText(rooms, row, u"F_ROOMID");
      if (!ParsePacket(receive.GetNotCheckOutRoom(CurrentShopID, room)).Rows.empty()) continue;
      TRoomRuleClient roomRule;
      roomRule.UpdateRoomAudioMuting(room, 0);
      TRoomCallRuleClient call;
      QString type;
      call.SucceedRoom(CurrentShopID, room, QString(), type);
      call.CancelWorkerAddClockAwakeByRoomID(LoginUserName, room);
      call.CancelTeaAwakeByRoomID(room);
      call.AsyncNotifyGenerateRoom(CurrentShopID);
    }
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TWexoBackgroundWorker.AutoCloseAwoke: ") + QString::fromUtf8(e.what()));
  }
}

// ---- 1005 -------------------------------------------------------------

void RoomStateRefresh() {
  PauseFor(200);
  TWexoBackgroundWorker::GetJsonRoomData();
  const auto any = std::function<bool(const QString&)>();
  const auto endsWith = [](const char16_t* tail) {
    return std::function<bool(const QString&)>([tail](const QString& c) { return c.endsWith(QString::fromUtf16(tail)); });
  };
  const auto equals = [](const char16_t* caption) {
    return std::function<bool(const QString&)>([caption](const QString& c) { return c == QString::fromUtf16(caption); });
  };
  SendToWindow("TRoomStateForm", any, WM_ROOMSTATE_REFRESH);
  SendToWindow("TRoomStateWithFilterForm", any, WM_ROOMSTATE_REFRESH);
  for (const char16_t* tail : {u" (一)", u" (二)", u" (三)"})
    SendToWindow("TRoomStateForMonitorForm", endsWith(tail), WM_ROOMSTATE_REFRESH);
  for (const char16_t* caption : {u"茶水扩展屏 (一)", u"茶水扩展屏 (二)", u"茶水扩展屏 (三)"})
    SendToWindow("TTeaStateForMonitorForm", equals(caption), WM_ROOMSTATE_REFRESH);
}

// ---- 1006 -------------------------------------------------------------

// The workstation as System.ini names it, else as the server's computer
// list knows it (the key the distribution's targets name).
QString ComputerId() {
  TAppInfo info;
  QString id = info.ComputerID();
  if (id.isEmpty()) id = info.WorkstationName();
  return id.isEmpty() ? ComputerIdentity() : id;
}

// A relative name whose parts are plain names: no root, drive, "." or "..".
bool IsPlainRelative(const QString& name, bool allowFolders) {
  const QString n = QString(name).replace(u'\\', u'/');
  if (n.startsWith(u'/') || n.contains(u':')) return false;
  const QStringList parts = n.split(u'/', Qt::SkipEmptyParts);
  if (!allowFolders && (parts.size() != 1 || n.endsWith(u'/'))) return false;
  for (const QString& p : parts)
    if (p == u"." || p == u"..") return false;
  return true;
}

// A program or library: one the workstation starts or loads, by its name
// or by its content (an executable, a shared library or a script).
bool IsProgramOrLibrary(const QString& fileName, const QByteArray& content) {
  const QString name = fileName.toLower();
  static const QStringList suffixes{QStringLiteral("exe"), QStringLiteral("dll"), QStringLiteral("so"),
                                    QStringLiteral("dylib"), QStringLiteral("com"), QStringLiteral("bat"),
                                    QStringLiteral("cmd"), QStringLiteral("sh"), QStringLiteral("msi"),
                                    QStringLiteral("ocx"), QStringLiteral("sys"), QStringLiteral("scr"),
                                    QStringLiteral("bpl"), QStringLiteral("cpl"), QStringLiteral("ps1")};
  if (suffixes.contains(QFileInfo(name).suffix()) || name.contains(QStringLiteral(".so."))) return true;
  if (name == QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLower()) return true;
  static const QByteArray magics[] = {QByteArrayLiteral("\x7f" "ELF"), QByteArrayLiteral("MZ"), QByteArrayLiteral("#!"),
                                      QByteArrayLiteral("\xfe\xed\xfa\xce"), QByteArrayLiteral("\xfe\xed\xfa\xcf"),
                                      QByteArrayLiteral("\xce\xfa\xed\xfe"), QByteArrayLiteral("\xcf\xfa\xed\xfe"),
                                      QByteArrayLiteral("\xca\xfe\xba\xbe")};
  for (const QByteArray& m : magics)
    if (content.startsWith(m)) return true;
  return false;
}

void InstallReportFile(TUpdateReportFileRuleClient& client, const QString& entryId, const QString& fileId) {
  const TDataPacket file = ParsePacket(client.GetUpdateReportFileById(fileId));
  if (file.Rows.empty()) return;
  const TPacketRow& row = file.Rows.front();
  const QString fileName = RowText(file, row, u"F_FILENAME");
  const QString filePath = RowText(file, row, u"F_FILEPATH");
  TWexoLogger::Info(QStringLiteral("报表文件升级：%1 索引[%2]").arg(fileName, RowText(file, row, u"F_INDEX")));

  const QString root = QDir::cleanPath(WexoAppPath());
  const QString folder = filePath.isEmpty() ? root : QDir::cleanPath(root + u'/' + QString(filePath).replace(u'\\', u'/'));
  const QString target = QDir::cleanPath(folder + u'/' + fileName);
  // The server names files inside the program folder only.
  if (fileName.isEmpty() || !IsPlainRelative(fileName, false) || !IsPlainRelative(filePath, true) ||
      !target.startsWith(root + u'/')) {
    TWexoLogger::Info(QStringLiteral("报表文件升级：%1 替换失败").arg(fileName));
    return;
  }
  const QByteArray content = RowBytes(file, row, u"F_FILE");
  if (IsProgramOrLibrary(fileName, content)) {
    TWexoLogger::Info(QStringLiteral("报表文件升级：%1 替换失败").arg(fileName));
    return;
  }
  const QString backupFolder = folder + QStringLiteral("/Bak");
  if (QFileInfo::exists(target)) {
    QDir().mkpath(backupFolder);
    const QString backup =
        backupFolder + u'/' + fileName + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
    QFile::remove(backup);
    // Without its backup the old file stays, and the entry keeps waiting.
    if (!QFile::copy(target, backup) || !QFile::remove(target)) {
      TWexoLogger::Info(QStringLiteral("报表文件升级：%1 替换失败").arg(fileName));
      return;
    }
    TWexoLogger::Info(QStringLiteral("报表文件升级：%1 备份为[%2]").arg(fileName, backup));
  }
  QDir().mkpath(folder);
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
    TWexoLogger::Info(QStringLiteral("报表文件升级：%1 替换失败").arg(fileName));
    return;
  }
  client.MarkFileIsDownLoaded(entryId);
  TWexoLogger::Info(QStringLiteral("报表文件升级：%1 升级成功").arg(fileName));
}

void ProcessUpdateReportFile() {
  try {
    TUpdateReportFileRuleClient client;
    const TDataPacket waiting = ParsePacket(client.GetWaitForUpdateListByComputeId(ComputerId()));
    bool first = true;
    for (const auto& row : waiting.Rows) {
      if (!first) PauseFor(1000);
      first = false;
      if (Worker().StopRequested()) return;
      InstallReportFile(client, RowText(waiting, row, u"F_ID"), RowText(waiting, row, u"F_PID"));
    }
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TWexoBackgroundWorker.ProcessUpdateReportFile: ") +
                       QString::fromUtf8(e.what()));
  }
}

// ---- 1008 -------------------------------------------------------------

// Downloads url into localFileName, creating backDirPath; true once written.
bool DownMiniAppQRCodeImg(const QString& url, const QString& backDirPath, const QString& localFileName) {
  QByteArray image;
  if (!HttpGet(url, &image)) return false;
  QDir().mkpath(backDirPath);
  QSaveFile out(localFileName);
  return out.open(QIODevice::WriteOnly) && out.write(image) == image.size() && out.commit();
}

void MiniAppQrCode(const TWexoJobData& data) {
  try {
    // Read on the worker's thread: a copy, never the record a reload replaces.
    const TShopWorkerQueueParameter shop = ShopParameterCopy();
    const QString url = shop.WeMiniQrCodeUrl, app = shop.WeMiniAPPID, tenant = shop.OnlineDestineTenantCode;
    if (url.isEmpty() || app.isEmpty() || tenant.isEmpty()) return;
    const QString folder = WexoAppFile(QStringLiteral("MiniAppQRCode"));
    const QString receiveId = DataText(data, "ReceiveId");
    QString file, address;
    if (!receiveId.isEmpty()) {
      file = folder + u'/' + receiveId + QStringLiteral(".jpg");
      address = url + QStringLiteral("?appId=") + app + QStringLiteral("&page=pages/quickbuy&scene=") + tenant + u',' +
                receiveId + u',' + LoginUserName;
    } else {
      file = folder + u'/' + tenant + QStringLiteral(".jpg");
      address = url + QStringLiteral("?appId=") + app + QStringLiteral("&page=pages/index&scene=") + tenant;
    }
    if (DownMiniAppQRCodeImg(address, folder, file)) SendToWindow("TClientCashForm", {}, WM_MINIAPP_QRCODE, file);
  } catch (...) {
  }
}

// ---- the executor -----------------------------------------------------

// The job number of the item; raises the variant's conversion error when
// the data carries none.
int JobNumber(const TWorkItem& item) {
  if (!item.HasData) return item.Number;
  auto it = item.Data.find(QStringLiteral("MsgId"));
  return (it == item.Data.end() ? Variant::Null() : it->second).toInt();
}

void RunJob(int number, const TWexoJobData& data) {
  switch (number) {
    case 1000: UpdateWorkerState(); break;
    case 1002: MarkMicroPay(data); break;
    case 1003: AutoCloseAwoke(data); break;
    case 1005: RoomStateRefresh(); break;
    case 1006: ProcessUpdateReportFile(); break;
    case 1008: MiniAppQrCode(data); break;
    default: {
      TWorker& w = Worker();
      std::function<void(const TWexoJobData&)> handler;
      {
        std::lock_guard lock(w.Mutex);
        auto it = w.Handlers.find(number);
        if (it != w.Handlers.end()) handler = it->second;
      }
      if (handler) handler(data);
      break;
    }
  }
}

void Execute(TTaskContext& ctx) {
  TWorker& w = Worker();
  for (;;) {
    TWorkItem item;
    {
      std::unique_lock lock(w.Mutex);
      w.Wake.wait(lock, [&] { return w.Stopping || !w.Queue.empty(); });
      if (w.Stopping) return;
      item = std::move(w.Queue.front());
      w.Queue.pop_front();
      if (item.Counted) --w.RoomRefreshesWaiting;
    }
    int result = -1;
    try {
      result = JobNumber(item);
      RunJob(result, item.Data);
    } catch (...) {
      result = -1;
    }
    ctx.Comm(result, QVariantList{item.HasData ? -1 : item.Number, item.Counted});
  }
}

// The completion handler, on the user-interface thread. Only an item whose
// acceptance raised the count lowers it again, so it never goes below 0.
void Completed(int result, const QVariant& value) {
  TWorker& w = Worker();
  const QVariantList v = value.toList();
  std::function<void(int)> completion;
  {
    std::lock_guard lock(w.Mutex);
    if (v.size() == 2 && v[1].toBool()) {
      auto it = w.Pending.find(v[0].toInt());
      if (it != w.Pending.end() && it->second > 0) --it->second;
    }
    completion = w.Completion;
  }
  if (completion) completion(result);
}

}  // namespace

void TWexoBackgroundWorker::InitBackgroundWork() {
  TWorker& w = Worker();
  if (GActive) return;
  auto* owner = new QObject();
  {
    std::lock_guard lock(w.Mutex);
    w.Stopping = false;
    w.Queue.clear();
    w.Pending.clear();
    w.RoomRefreshesWaiting = 0;
    w.Owner = owner;
  }
  w.Task = TBackgroundTask::Run(owner, QStringLiteral("TWexoBackgroundWorker"), Execute);
  QObject::connect(w.Task, &TBackgroundTask::Message, owner, [](int msgId, const QVariant& value) { Completed(msgId, value); });
  GActive = true;
}

void TWexoBackgroundWorker::CleanBackgroundWork() {
  TWorker& w = Worker();
  if (!GActive) return;
  GActive = false;
  QObject* owner = nullptr;
  {
    std::lock_guard lock(w.Mutex);
    w.Stopping = true;
    w.Queue.clear();
    w.Pending.clear();
    w.RoomRefreshesWaiting = 0;
    owner = w.Owner.data();
    w.Owner = nullptr;
  }
  w.Wake.notify_all();
  delete owner;  // deletes the task, which waits for the thread, and drops its posted calls
  w.Task = nullptr;
}

void TWexoBackgroundWorker::Schedule(int pvMsgId) {
  if (!GActive) return;
  TWorker& w = Worker();
  {
    std::lock_guard lock(w.Mutex);
    if (w.Stopping) return;
    TWorkItem item;
    item.Number = pvMsgId;
    if (pvMsgId == 1005) {
      // Two pending may both have begun (the first ended, its end not yet
      // handled here): then this one is needed.
      int& count = w.Pending[1005];
      if (count >= 2 && w.RoomRefreshesWaiting > 0) return;
      ++count;
      ++w.RoomRefreshesWaiting;
      item.Counted = true;
    }
    w.Queue.push_back(std::move(item));
  }
  w.Wake.notify_all();
}

void TWexoBackgroundWorker::Schedule(int, const TWexoJobData& pvData) {
  if (!GActive) return;
  TWorker& w = Worker();
  {
    std::lock_guard lock(w.Mutex);
    if (w.Stopping) return;
    TWorkItem item;
    item.HasData = true;
    item.Data = pvData;
    w.Queue.push_back(std::move(item));
  }
  w.Wake.notify_all();
}

namespace {
// The items of a JSON array text, each as its own text; none when the text
// is not an array of complete items.
std::optional<std::vector<QStringView>> ArrayItems(QStringView t) {
  qsizetype i = 0;
  const auto space = [&] {
    while (i < t.size() && t[i].isSpace()) ++i;
  };
  space();
  if (i >= t.size() || t[i] != u'[') return std::nullopt;
  ++i;
  std::vector<QStringView> items;
  space();
  if (i < t.size() && t[i] == u']') return items;
  while (i < t.size()) {
    space();
    const qsizetype from = i;
    int depth = 0;
    bool text = false;
    for (; i < t.size(); ++i) {
      const QChar c = t[i];
      if (text) {
        if (c == u'\\') ++i;
        else if (c == u'"') text = false;
      } else if (c == u'"') {
        text = true;
      } else if (c == u'{' || c == u'[') {
        ++depth;
      } else if (c == u'}' || c == u']') {
        if (depth == 0) break;
        --depth;
      } else if (c == u',' && depth == 0) {
        break;
      }
    }
    if (i >= t.size() || text || i == from) return std::nullopt;
    items.push_back(t.mid(from, i - from).trimmed());
    if (t[i] == u']') {
      ++i;
      space();
      if (i != t.size()) return std::nullopt;
      return items;
    }
    ++i;  // the comma
  }
  return std::nullopt;
}

// The rows of the snapshot text last read, by the text of each row: a row
// whose text is that of the last read is put in as the packet wrote it
// then; only the others are converted. The first row is always converted,
// as its members name the columns.
struct TLastRoomJson {
  std::mutex Mutex;
  QByteArray Head;  // the packet up to its rows
  QHash<QString, QByteArray> Rows;
};
TLastRoomJson& LastRoomJson() {
  static TLastRoomJson last;
  return last;
}

constexpr char RowsEnd[] = "]}";

// The one row of aRows's packet as the packet writes it, after aHead; false
// when the packet does not start with aHead.
bool OneRowOf(const TClientDataSet& aRows, const QByteArray& aHead, QByteArray* aRow) {
  const QByteArray packet = aRows.DataPacket();
  if (!packet.startsWith(aHead) || !packet.endsWith(RowsEnd)) return false;
  *aRow = packet.mid(aHead.size(), packet.size() - aHead.size() - qsizetype(sizeof RowsEnd - 1));
  return true;
}

// The whole text converted at once.
Variant WholeRoomJson(const QString& json) {
  TClientDataSet rooms;
  TJSONDB::JsonToClientDataSet(json, &rooms);
  return rooms.Data();
}
}  // namespace

Variant RoomJsonToData(const QString& json) {
  const auto items = ArrayItems(json);
  if (!items || items->empty()) return WholeRoomJson(json);
  TLastRoomJson& last = LastRoomJson();
  std::lock_guard lock(last.Mutex);
  // Each row converted alone into rows of the first row's columns, as the
  // whole text converts it; its packet is the head, the row and the end.
  TClientDataSet scratch;
  TJSONDB::JsonToClientDataSet(QLatin1Char('[') + items->front().toString() + QLatin1Char(']'), &scratch);
  if (!scratch.Active() || scratch.RecordCount() != 1) return WholeRoomJson(json);
  const QByteArray first = scratch.DataPacket();
  const qsizetype rowsAt = first.indexOf("\"rows\":[");
  if (rowsAt < 0 || !first.endsWith(RowsEnd)) return WholeRoomJson(json);
  const QByteArray head = first.left(rowsAt + 8);
  if (head != last.Head) {
    last.Rows.clear();
    last.Head = head;
  }
  QHash<QString, QByteArray> rows;
  rows.reserve(qsizetype(items->size()));
  QByteArray out = head;
  out.reserve(json.size() + head.size());
  QByteArray row;
  for (size_t i = 0; i < items->size(); ++i) {
    const QString text = (*items)[i].toString();
    if (i == 0) {
      OneRowOf(scratch, head, &row);
    } else if (const auto kept = last.Rows.constFind(text); kept != last.Rows.constEnd()) {
      row = *kept;
    } else {
      scratch.EmptyDataSet();
      TJSONDB::JsonToClientDataSet(QLatin1Char('[') + text + QLatin1Char(']'), &scratch);
      if (scratch.RecordCount() != 1 || !OneRowOf(scratch, head, &row)) {
        last.Rows.clear();
        last.Head.clear();
        return WholeRoomJson(json);
      }
    }
    if (i) out.append(',');
    out.append(row);
    rows.insert(text, row);
  }
  out.append(RowsEnd);
  last.Rows = std::move(rows);
  return Variant(out);
}

bool TWexoBackgroundWorker::ReadJsonRoomData(Variant& aData, QString& aFreshTime, const QString& aShopId) {
  aData = Variant::Null();
  try {
    const QString shop = aShopId.isEmpty() ? CurrentShopID : aShopId;
    TRoomRuleClient client;
    const QString json = client.GetRoomJsonByShopID(shop);
    aFreshTime = client.GetLastFreshTimeByShopID(shop);
    if (json.isEmpty()) throw std::runtime_error(QStringLiteral("房态未生成").toStdString());
    aData = RoomJsonToData(json);
    return true;
  } catch (const std::exception& e) {
    TWexoLogger::Error(QStringLiteral("TWexoBackgroundWorker.GetJsonRoomData: ") + QString::fromUtf8(e.what()));
    return false;
  }
}

void TWexoBackgroundWorker::InstallJsonRoomData(const Variant& aData, const QString& aFreshTime) {
  RoomStateFreshTime = aFreshTime;
  if (!aData.isEmptyOrNull() && CdsDSSM && CdsDSSM->cdsJsonRoom()) CdsDSSM->cdsJsonRoom()->SetData(aData);
}

void TWexoBackgroundWorker::GetJsonRoomData() {
  Variant data;
  QString freshTime;
  const bool read = ReadJsonRoomData(data, freshTime);
  if (!read && freshTime.isNull()) return;
  // Installed on the user-interface thread, where the boards open their
  // cursors on it, so the two never overlap.
  RunOnUiThread([&] { InstallJsonRoomData(read ? data : Variant::Null(), freshTime); });
}

void TWexoBackgroundWorker::UpdateBaseDataAndParameter() {
  std::function<void(bool)> handler;
  {
    std::lock_guard lock(Worker().Mutex);
    handler = Worker().UpdateBaseData;
  }
  if (handler) handler(true);
}

void TWexoBackgroundWorker::UpdateDayLock() {
  std::function<void()> handler;
  {
    std::lock_guard lock(Worker().Mutex);
    handler = Worker().UpdateDayLock;
  }
  if (handler) handler();
}

void TWexoBackgroundWorker::SetUpdateBaseDataAndParameterHandler(std::function<void(bool)> handler) {
  std::lock_guard lock(Worker().Mutex);
  Worker().UpdateBaseData = std::move(handler);
}

void TWexoBackgroundWorker::SetUpdateDayLockHandler(std::function<void()> handler) {
  std::lock_guard lock(Worker().Mutex);
  Worker().UpdateDayLock = std::move(handler);
}

void TWexoBackgroundWorker::SetJobHandler(int msgId, std::function<void(const TWexoJobData&)> handler) {
  std::lock_guard lock(Worker().Mutex);
  if (handler) Worker().Handlers[msgId] = std::move(handler);
  else Worker().Handlers.erase(msgId);
}

int TWexoBackgroundWorker::PendingCount(int msgId) {
  std::lock_guard lock(Worker().Mutex);
  auto it = Worker().Pending.find(msgId);
  return it == Worker().Pending.end() ? 0 : it->second;
}

void TWexoBackgroundWorker::SetPause(std::function<void(int msecs)> pause) {
  std::lock_guard lock(Worker().Mutex);
  Worker().Pause = std::move(pause);
}

void TWexoBackgroundWorker::SetCompletionHandler(std::function<void(int msgId)> handler) {
  std::lock_guard lock(Worker().Mutex);
  Worker().Completion = std::move(handler);
}
