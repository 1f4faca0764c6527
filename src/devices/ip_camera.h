// The IP camera's library ("WexoIPCamera.dll" beside the program on the
// shop's machines): the entries the photo service and the settings window
// call. No such library exists here: the library in use comes from a
// replaceable source; System.ini [IPCamera] Simulated=1 gives the simulated
// camera, otherwise the library is missing.
#pragma once
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/service_slot.h"

// Direction codes of the pan-tilt entries.
namespace IPCameraMove {
inline constexpr int Stop = 0x3000, Up = 0x3001, Down = 0x3002, Left = 0x3003, Right = 0x3004;
}

class TIPCameraLibrary {
 public:
  virtual ~TIPCameraLibrary() = default;
  // Whether the library has the entry (as "IPCamera_TakeOne").
  virtual bool Has(const QString& aEntry) const = 0;
  // The files the library needs beside the program, in checking order.
  virtual QStringList CompanionFiles() const = 0;
  virtual int Begin() = 0;
  virtual int End(int aValue) = 0;
  virtual int EndNew(int aFlag) = 0;
  virtual int TakeOne() = 0;
  virtual int SetKeyID(const QString& aKeyID, const QString& aAction, const QString& aUserID,
                       const QString& aShopID) = 0;
  virtual int Sync() = 0;
  virtual int State() = 0;
  virtual int SyncTime() = 0;
  virtual int SetPreSet(int aPreset) = 0;
  virtual int GotoPreSet(int aPreset) = 0;
  virtual int OfflineLogOut() = 0;
  // The settings window's entries.
  virtual int RealPlay(quintptr aWindow) = 0;
  virtual int StopRealPlay() = 0;
  virtual int MoveAfterLogin(int aDirection) = 0;
  virtual int Move(int aDirection) = 0;
  // The file name of the picture taken.
  virtual QString CaptureAfterLogin(const QString& aLabel) = 0;
  virtual QString CaptureTest(const QString& aLabel) = 0;
};

// The maker's library's companion files, in checking order.
QStringList MakerCameraFiles();

// The simulated camera. It reads IPCamera.ini beside the program as the
// maker's library does: it logs in when [Device] IPAddress answers a TCP
// probe on [Device] Port, writes a test picture into [Device] JPGDir on each
// TakeOne, named by FileNameFormat (%ACTION%, %DATETIME% by DateTimeFormat)
// when the record ends, tags it by SetKeyID, and on EndNew(1) posts the
// record's pictures to the picture server ([Server] Address, Port1).
// Every call is recorded; Hold() blocks the calls until Release().
class TSimulatedIPCamera : public TIPCameraLibrary {
 public:
  bool Has(const QString& aEntry) const override;
  QStringList CompanionFiles() const override;
  int Begin() override;
  int End(int aValue) override;
  int EndNew(int aFlag) override;
  int TakeOne() override;
  int SetKeyID(const QString& aKeyID, const QString& aAction, const QString& aUserID, const QString& aShopID) override;
  int Sync() override;
  int State() override;
  int SyncTime() override;
  int SetPreSet(int aPreset) override;
  int GotoPreSet(int aPreset) override;
  int OfflineLogOut() override;
  int RealPlay(quintptr aWindow) override;
  int StopRealPlay() override;
  int MoveAfterLogin(int aDirection) override;
  int Move(int aDirection) override;
  QString CaptureAfterLogin(const QString& aLabel) override;
  QString CaptureTest(const QString& aLabel) override;

  void Hold();
  void Release();
  // The calls so far, as "TakeOne", "SetKeyID(key,action,user,shop)",
  // "EndNew(1)" ...
  QStringList Calls() const;
  void Reset();
  // The pictures posted to the picture server, and the failures to post.
  int Uploaded() const;
  QStringList UploadErrors() const;

 private:
  void Record(const QString& aCall);
  QString Picture(const QString& aLabel);
  mutable std::mutex FLock;
  std::condition_variable FHeldChanged;
  bool FHeld = false;
  bool FLoggedIn = false;
  QStringList FCalls;
  QString FKeyID, FAction, FUserID, FShopID;
  QStringList FPending;  // pictures of the open record
  int FUploaded = 0;
  QStringList FUploadErrors;
};

TSimulatedIPCamera* SimulatedIPCamera();

// Null: the library cannot be loaded. The library is shared: the worker and
// the poll may still hold it while the service ends.
using TIPCameraLibrarySource = std::function<std::shared_ptr<TIPCameraLibrary>()>;
TIPCameraLibrarySource SetIPCameraLibrarySource(TIPCameraLibrarySource aSource);
std::shared_ptr<TIPCameraLibrary> LoadIPCameraLibrary();

// A TCP connection to the IPv4 address and port within a second, one byte
// (0x02) sent on it.
bool ProbeTcpPort(const QString& aAddress, int aPort);

// The camera-outage push settings (QLSWMsg.ini beside the program).
class TQlswPushSettings {
 public:
  static QString FileName();
  static QString Text(const QString& aSection, const QString& aKey, const QString& aDefault = QString());
  static void SetText(const QString& aSection, const QString& aKey, const QString& aValue);
  static bool IsQlswSend();
  static int QlswOffLineSendMsg();  // minutes, default 20
  static QString QlswWorkerIDs();
  static bool QlswMsgSendedToday();
  static QString QlswMsgSendLastTime();
  static void SetIsQlswSend(bool aValue);
  static void SetQlswOffLineSendMsg(int aValue);
  static void SetQlswWorkerIDs(const QString& aValue);
  static void SetQlswMsgSendedToday(bool aValue);
  static void SetQlswMsgSendLastTime(const QString& aValue);
};

// One camera-outage message to one recipient.
struct TQLSWMsg {
  QString UserOpenId;
  QString LastTime;
  QString ExceptTime;
};

// The push of the camera-outage message (the online services' camera-monitor
// push): a failure text, empty when posted.
struct TCameraOutagePush {
  std::function<QString(const TQLSWMsg& aMessage)> PushQLSWMsg;
};
WEXO_SERVICE_SLOT(TCameraOutagePush);
