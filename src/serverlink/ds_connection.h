// The pool of server connections: TDSConnection (one pooled DataSnap
// connection), TDSConnectionPool and its keep-alive thread. Every call the
// workstation makes to the application server runs on a connection lent by
// GlobalConnectionPool.
#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TSQLConnection;
class TDBXConnection;
class TDSConnectionPool;

// Millisecond tick count in unsigned 32-bit arithmetic (it wraps after about
// 49.7 days; every difference is taken modulo 2^32).
uint32_t WexoTickCount();
// Replaces the tick source for the whole process; nullptr restores the
// system clock. Tests drive the timing rules with it.
void SetWexoTickSource(std::function<uint32_t()> source);

// State of the server link: 0 while it works, 1 after a failed keep-alive
// ping (read by the reconnect loop and the room boards).
extern std::atomic<int> ReconnectCount;
// The pool size; start-up sets it to 3 before it creates the pool.
extern std::atomic<int> WexoPoolSize;
// The callback channel's name; start-up sets it ("LZDLAChannel").
extern QString CallbackChannelName;

class TDSConnection {
 public:
  // Loads the parameters from "dsDataBase.Connection" and "System.ini" in
  // the program folder; raises "配置文件不存在:" and the path when either is
  // missing.
  TDSConnection();
  ~TDSConnection();
  TDSConnection(const TDSConnection&) = delete;
  TDSConnection& operator=(const TDSConnection&) = delete;

  // The DataSnap connection while connected (ReconnectCount becomes 0), else
  // nullptr. Never connects.
  TDBXConnection* Connection();
  // pvForced false: reports whether the connection is up. True: connects
  // when down. A refused login is raised again; other errors answer false.
  bool ConnectServer(bool pvForced);
  // As ConnectServer, never raising; oMessage holds the failure text.
  bool ConnFirstTime(bool pvForced, QString& oMessage);
  void DisconnectServer();
  bool Connected() const;

  uint32_t TimeStamp() const { return FTimeStamp; }
  void Stamp() { FTimeStamp = WexoTickCount(); }
  int Tag = 0;  // 0 pooled, 5 temporary over the size, 6 extra within it

  TSQLConnection* SQLConnection() const { return FSQLConnection.get(); }

 private:
  enum class TOutcome { Up, Rejected, DriverFailed, Failed };
  void LoadParams();
  // Connects when down, never raising; *errorText holds the failure.
  TOutcome ForcedConnect(QString* errorText);
  std::unique_ptr<TSQLConnection> FSQLConnection;
  uint32_t FTimeStamp = 0;
};

class TDSKeepAliveThread {
 public:
  explicit TDSKeepAliveThread(TDSConnectionPool* pool);
  ~TDSKeepAliveThread();  // asks the thread to end and waits for it

  void Start();
  void Terminate();
  void WaitFor();

  bool ReConned() const { return FReConned.load(); }
  void SetReConned(bool value) { FReConned.store(value); }
  uint32_t ReConnTimeStamp() const { return FReConnTimeStamp.load(); }
  void SetReConnTimeStamp(uint32_t value) { FReConnTimeStamp.store(value); }
  bool IsFirstTime() const { return FIsFirstTime.load(); }

  // One pass over the free list, as the thread runs it once a second.
  void RunPass();

 private:
  void Execute();
  TDSConnectionPool* FPool;
  std::atomic<bool> FIsFirstTime{true};
  std::atomic<bool> FReConned{false};
  std::atomic<uint32_t> FReConnTimeStamp{0};
  std::atomic<bool> FTerminated{false};
  std::thread FThread;
};

class TDSConnectionPool {
 public:
  TDSConnectionPool();
  ~TDSConnectionPool();  // stops the thread, frees every connection
  TDSConnectionPool(const TDSConnectionPool&) = delete;
  TDSConnectionPool& operator=(const TDSConnectionPool&) = delete;

  // Fills the free list to the pool size; stops at the first connection that
  // cannot connect, keeping its text in ErrMessage().
  void Init();
  // Lends a connection; never nullptr.
  TDSConnection* Lock();
  // Takes a lent connection back; may free it and set value to nullptr.
  void Unlock(TDSConnection*& value);
  // A new connection (parameters loaded, not connected), counted.
  TDSConnection* NewObj();
  void KeepDsAliveThread();

  const QString& ErrMessage() const { return FErrMessage; }
  int Count() const;
  int FreeCount() const;
  int UsedCount() const;
  // The free connection at index (0 is the next one Lock lends), for tests.
  TDSConnection* FreeAt(int index) const;
  TDSKeepAliveThread* KeepAliveThread() const { return FThread.get(); }

 private:
  friend class TDSKeepAliveThread;
  // Waits up to msecs for the stop event; true when it was signalled.
  bool WaitStop(int msecs);

  mutable std::recursive_mutex FCS;
  std::deque<TDSConnection*> FFreelist;
  std::deque<TDSConnection*> FUsedList;
  int FCount = 0;
  QString FErrMessage;
  std::unique_ptr<TDSKeepAliveThread> FThread;
  std::mutex FStopMutex;
  std::condition_variable FStopEvent;
  bool FStopSignalled = false;
};

extern TDSConnectionPool* GlobalConnectionPool;
extern TDSKeepAliveThread* GlobalKeepAliveThread;

// The failure texts of ConnFirstTime.
namespace DSConnectionText {
inline const QString Rejected = QStringLiteral("连接非法! DataSnap用户名/DataSnap密码 不正确!");
inline const QString DriverFailed = QStringLiteral("连接异常! 无法连接服务器!");
inline const QString Failed = QStringLiteral("连接失败! 无法连接服务器!");
}  // namespace DSConnectionText
