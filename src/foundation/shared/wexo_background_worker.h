// TWexoBackgroundWorker: the process's one background worker. It takes
// numbered jobs, runs them one after another on its own thread and hands
// results to the windows that show them as window messages, sent
// synchronously on the user-interface thread:
//
//   1000  technician states          1005  room-state snapshot and boards
//   1001  change-log analysis         1006  report template files
//         (the checkout module's)
//   1002  mobile payment processed    1008  mini-program QR code
//   1003  room-call reminders closed
//
// At most two room refreshes (1005) wait at a time; further requests are
// dropped while one of them has not begun, since it shows the newest state.
#pragma once
#include <QEvent>
#include <QString>
#include <functional>
#include <map>

#include "platform/variant.h"

// The data of a job: named values, the job number under "MsgId".
using TWexoJobData = std::map<QString, Variant>;

// Window messages of the worker.
inline constexpr int WM_ROOMSTATE_REFRESH = 10000;  // reload the room-state snapshot
inline constexpr int WM_MINIAPP_QRCODE = 10001;     // show the QR-code image file in Text

// A window message as a Qt event; the worker delivers it with
// QCoreApplication::sendEvent on the user-interface thread. A window that
// takes it overrides QObject::event and compares type() with EventType().
class TWexoWindowMessage : public QEvent {
 public:
  TWexoWindowMessage(int msg, const QString& text = QString()) : QEvent(EventType()), Msg(msg), Text(text) {}
  static QEvent::Type EventType();
  int Msg;
  QString Text;  // the path of message 10001; valid during the send
};

// The snapshot's JSON text (an array of room objects) as the packet of the
// dataset it converts into (text columns named by the first object's
// members); the rows whose text the last call saw are not converted again.
Variant RoomJsonToData(const QString& aJson);

class TWexoBackgroundWorker {
 public:
  TWexoBackgroundWorker() = delete;

  // Creates the worker thread; called once on the user-interface thread
  // before any window exists.
  static void InitBackgroundWork();
  // Drops the queued jobs and ends the thread. Schedule does nothing after it.
  static void CleanBackgroundWork();

  // Queues the job pvMsgId. A 1005 is dropped while two are pending and
  // one of them has not begun.
  static void Schedule(int pvMsgId);
  // Queues a job whose number is pvData["MsgId"] (pvMsgId is not used).
  static void Schedule(int pvMsgId, const TWexoJobData& pvData);

  // Loads the room-state snapshot into CdsDSSM->cdsJsonRoom() and
  // RoomStateFreshTime (also done by job 1005).
  static void GetJsonRoomData();
  // Its two halves: the read (any thread; false, logged, when the server
  // has no snapshot or the read fails, aData then Null) and the install
  // (user-interface thread; a Null aData keeps the previous snapshot).
  // The room snapshot of aShopId (the workstation's shop when empty).
  static bool ReadJsonRoomData(Variant& aData, QString& aFreshTime, const QString& aShopId = QString());
  static void InstallJsonRoomData(const Variant& aData, const QString& aFreshTime);

  // The server's callbacks "2" and "3": call the registered handler, if any.
  static void UpdateBaseDataAndParameter();
  static void UpdateDayLock();
  static void SetUpdateBaseDataAndParameterHandler(std::function<void(bool)> handler);
  static void SetUpdateDayLockHandler(std::function<void()> handler);

  // The work of a job number that a module carries out (1001: the change
  // log of the checkout module); run on the worker's thread with the job's
  // data. A null handler removes it. Numbers the worker knows keep their own.
  static void SetJobHandler(int msgId, std::function<void(const TWexoJobData&)> handler);

  // Jobs of the number queued or running (kept for 1005 only).
  static int PendingCount(int msgId);

  // Where the jobs wait (200 ms before a room reload, 300 ms after each
  // window message, 1000 ms between report files): the default sleeps on
  // the worker thread and ends early when the worker is cleaned up.
  static void SetPause(std::function<void(int msecs)> pause);
  // Told on the user-interface thread when an item has ended: its job
  // number, or -1 when the number could not be read.
  static void SetCompletionHandler(std::function<void(int msgId)> handler);
};
