// Caller-ID boxes. The two box families' libraries ("SanduND.dll",
// "SWIND.dll") do not exist here: each is an interface of the library calls
// the drivers make, taken from a replaceable source; the built-in ones are
// simulated boxes that tests and the demo ring. A box without its library
// raises the load failure when its driver is made.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QTimer;

// "SanduND.dll": ports 1..DevCount_Tel; the call-back gets the ringing port,
// on the library's own thread.
class TSanduLibrary {
 public:
  using TCallBack = std::function<void(int aPort)>;
  virtual ~TSanduLibrary() = default;
  virtual int DevCount_Tel() = 0;
  virtual int Begin_Tel(int aPort, char aMode) = 0;
  virtual void Setup_Tel(TCallBack aData, int aB) = 0;
  // The caller's number as 8-bit text.
  virtual QByteArray GetNumber_Tel(int aPort) = 0;
  virtual int End_Tel(int aPort) = 0;
};

// "SWIND.dll": lines 0..SW_GetCount-1, polled.
class TSwindLibrary {
 public:
  virtual ~TSwindLibrary() = default;
  virtual int SW_Init() = 0;
  virtual void SW_SetType(unsigned aDeviceType) = 0;
  virtual int SW_GetCount() = 0;
  virtual int SW_GetSN(int aIndex) = 0;
  // Non-zero when a number was put in the 17-byte buffer.
  virtual int SW_ReceiveCID(int aIndex, char* aBuf) = 0;
  virtual void SW_Free() = 0;
};

// The simulated "来电通": Boxes ports; Ring calls the registered call-back
// from a thread of its own and waits for it.
class TSimulatedSanduLibrary : public TSanduLibrary {
 public:
  int DevCount_Tel() override;
  int Begin_Tel(int aPort, char aMode) override;
  void Setup_Tel(TCallBack aData, int aB) override;
  QByteArray GetNumber_Tel(int aPort) override;
  int End_Tel(int aPort) override;

  void Ring(int aPort, const QByteArray& aNumber);
  void Reset();
  bool Present = true;
  int Boxes = 0;
  int OpenPort = 0;

 private:
  std::mutex FLock;
  TCallBack FCallBack;
  QByteArray FNumber;
};

// The simulated "来电盒": Lines lines; Ring queues a number on a line until
// the next poll takes it.
class TSimulatedSwindLibrary : public TSwindLibrary {
 public:
  int SW_Init() override;
  void SW_SetType(unsigned aDeviceType) override { DeviceType = aDeviceType; }
  int SW_GetCount() override { return Lines; }
  int SW_GetSN(int) override { return 0; }
  int SW_ReceiveCID(int aIndex, char* aBuf) override;
  void SW_Free() override { ++Freed; }

  void Ring(int aLine, const QByteArray& aNumber);
  void Reset();
  bool Present = true;
  bool InitFails = false;
  int Lines = 0;
  unsigned DeviceType = 0;
  int Freed = 0;

 private:
  std::mutex FLock;
  std::vector<std::pair<int, QByteArray>> FPending;
};

TSimulatedSanduLibrary* SimulatedSanduLibrary();
TSimulatedSwindLibrary* SimulatedSwindLibrary();
// The libraries in use (nullptr: not found); an empty source restores the
// simulated one.
using TSanduLibrarySource = std::function<TSanduLibrary*()>;
using TSwindLibrarySource = std::function<TSwindLibrary*()>;
void SetSanduLibrarySource(TSanduLibrarySource aSource);
void SetSwindLibrarySource(TSwindLibrarySource aSource);

class TCallerIDBase : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  std::function<void(const QString&)> ShowLog;
  // A caller's number, always on the driver's (user-interface) thread.
  std::function<void(const QString&)> ReceivePhone;
  virtual bool StartCallerID() { return false; }
  virtual bool StopCallerID() { return false; }

 protected:
  void Log(const QString& aText) {
    if (ShowLog) ShowLog(aText);
  }
  void Phone(const QString& aNumber) {
    if (ReceivePhone) ReceivePhone(aNumber);
  }
};

// "来电通": raises EWexoException "加载失败,请检查SanduND.dll文件是否存在!".
class TCallerIDLDT : public TCallerIDBase {
  Q_OBJECT

 public:
  explicit TCallerIDLDT(QObject* aOwner = nullptr);
  ~TCallerIDLDT() override;
  bool StartCallerID() override;
  bool StopCallerID() override;
  int CurrentPort() const { return FCurLTDID; }

 private:
  void CallBack(int aPort);
  TSanduLibrary* FLibrary;
  int FCurLTDID = 0;
};

// "来电盒": raises "加载失败,请检查SWIND.dll文件是否存在!"; polls every
// second while started.
class TCallerIDSWIND : public TCallerIDBase {
  Q_OBJECT

 public:
  explicit TCallerIDSWIND(QObject* aOwner = nullptr);
  ~TCallerIDSWIND() override;
  bool StartCallerID() override;
  bool StopCallerID() override;
  int RouteNumbers() const { return FRouteNumbers; }
  void SetRouteNumbers(int aValue) { FRouteNumbers = aValue <= 0 ? 1 : aValue; }
  // One poll of every line (the timer's tick).
  void Poll();
  bool Polling() const;

 private:
  TSwindLibrary* FLibrary;
  bool FIsInitCommit = false;
  QTimer* FRefreshTimer;
  int FLineCount = 0;
  int FRouteNumbers = 1;
};
