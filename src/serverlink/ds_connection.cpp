#include "serverlink/ds_connection.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <chrono>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/wexo_app_info.h"
#include "foundation/wexo_errors.h"
#include "foundation/wexo_system.h"
#include "platform/dbx_command.h"
#include "platform/dbx_connection.h"
#include "platform/dbx_error.h"
#include "platform/ini_file.h"
#include "platform/sql_connection.h"

std::atomic<int> ReconnectCount{0};
std::atomic<int> WexoPoolSize{3};
QString CallbackChannelName;
TDSConnectionPool* GlobalConnectionPool = nullptr;
TDSKeepAliveThread* GlobalKeepAliveThread = nullptr;

namespace {
std::mutex tickMutex;
std::function<uint32_t()> tickSource;

uint32_t systemTicks() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool isRejection(const TDBXError& e) {
  return e.Message().contains(QString::fromUtf16(DBXAuthenticationRejectedText));
}

[[noreturn]] void raiseMissingFile(const QString& path) {
  throw EWexoException(QStringLiteral("配置文件不存在:") + path);
}
}  // namespace

uint32_t WexoTickCount() {
  std::lock_guard<std::mutex> g(tickMutex);
  return tickSource ? tickSource() : systemTicks();
}

void SetWexoTickSource(std::function<uint32_t()> source) {
  std::lock_guard<std::mutex> g(tickMutex);
  tickSource = std::move(source);
}

// ---- TDSConnection -----------------------------------------------------------

TDSConnection::TDSConnection() : FSQLConnection(std::make_unique<TSQLConnection>()) { LoadParams(); }

TDSConnection::~TDSConnection() {
  try {
    FSQLConnection->Close();
  } catch (...) {
  }
}

void TDSConnection::LoadParams() {
  TSQLConnection& c = *FSQLConnection;
  c.DriverName = QStringLiteral("Datasnap");
  c.ConnectionName = QStringLiteral("DataSnapCONNECTION");

  const QString driverFile = WexoAppFile(QStringLiteral("dsDataBase.Connection"));
  QFile f(driverFile);
  if (!f.exists()) raiseMissingFile(driverFile);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) raiseMissingFile(driverFile);
  TConnectionParams fileLines;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.trimmed().isEmpty()) continue;
    c.Params.Add(line);
    fileLines.Add(line);
  }
  c.Params.SetValue(QStringLiteral("Port"), fileLines.Value(QStringLiteral("Port")));

  const QString systemIni = WexoAppFile(QStringLiteral("System.ini"));
  if (!QFile::exists(systemIni)) raiseMissingFile(systemIni);
  TWexoAppInfo info;
  QString address = info.DataBaseFile();
  TIniFile ini(systemIni);
  if (ini.ReadInteger(QStringLiteral("DataBase"), QStringLiteral("Encry"), 0) == 1)
    address = TWexoSystem::ZarnDecry(address, SettingsKey());
  const QString user = ini.ReadString(QStringLiteral("DataSnap"), QStringLiteral("UserName"), QString());
  const QString password = ini.ReadString(QStringLiteral("DataSnap"), QStringLiteral("Password"), QString());

  c.Params.SetValue(QStringLiteral("HostName"), address);
  c.Params.SetValue(QStringLiteral("User_Name"), user);
  c.Params.SetValue(QStringLiteral("DSAuthenticationUser"), user);
  c.Params.SetValue(QStringLiteral("Password"), password);
  c.Params.SetValue(QStringLiteral("DSAuthenticationPassword"), password);

  CurrentConnInfo.ChannelName = CallbackChannelName;
  CurrentConnInfo.DSHostname = address;
  CurrentConnInfo.DSPort = c.Params.Value(QStringLiteral("Port"));
  CurrentConnInfo.DSUserName = user;
  CurrentConnInfo.DSPassword = password;
  c.LoginPrompt = false;
}

bool TDSConnection::Connected() const { return FSQLConnection->Connected(); }

TDBXConnection* TDSConnection::Connection() {
  TDBXConnection* dbx = FSQLConnection->DBXConnection();
  if (dbx) ReconnectCount = 0;
  return dbx;
}

TDSConnection::TOutcome TDSConnection::ForcedConnect(QString* errorText) {
  if (Connected()) {
    ReconnectCount = 0;
    return TOutcome::Up;
  }
  try {
    FSQLConnection->SetConnected(false);
    FSQLConnection->SetConnected(true);
  } catch (const TDBXError& e) {
    *errorText = e.Message();
    return isRejection(e) ? TOutcome::Rejected : TOutcome::DriverFailed;
  } catch (const std::exception& e) {
    *errorText = QString::fromUtf8(e.what());
    return TOutcome::Failed;
  }
  if (!Connected()) return TOutcome::Failed;
  Stamp();
  if (GlobalKeepAliveThread) {
    ReconnectCount = 0;
    GlobalKeepAliveThread->SetReConned(false);
    GlobalKeepAliveThread->SetReConnTimeStamp(WexoTickCount());
  }
  return TOutcome::Up;
}

bool TDSConnection::ConnectServer(bool pvForced) {
  if (!pvForced) {
    const bool up = Connected();
    if (up) ReconnectCount = 0;
    return up;
  }
  QString error;
  const TOutcome outcome = ForcedConnect(&error);
  if (outcome == TOutcome::Rejected) throw TDBXError(error);
  return outcome == TOutcome::Up;
}

bool TDSConnection::ConnFirstTime(bool pvForced, QString& oMessage) {
  oMessage.clear();
  if (!pvForced) return ConnectServer(false);
  QString error;
  switch (ForcedConnect(&error)) {
    case TOutcome::Up: return true;
    case TOutcome::Rejected: oMessage = DSConnectionText::Rejected; break;
    case TOutcome::DriverFailed: oMessage = DSConnectionText::DriverFailed; break;
    case TOutcome::Failed: oMessage = DSConnectionText::Failed; break;
  }
  return false;
}

void TDSConnection::DisconnectServer() { FSQLConnection->SetConnected(false); }
// ---- TDSConnectionPool ---------------------------------------------------------

TDSConnectionPool::TDSConnectionPool() = default;

TDSConnectionPool::~TDSConnectionPool() {
  if (FThread) {
    FThread->Terminate();
    {
      std::lock_guard<std::mutex> g(FStopMutex);
      FStopSignalled = true;
    }
    FStopEvent.notify_all();
    FThread->WaitFor();
    if (GlobalKeepAliveThread == FThread.get()) GlobalKeepAliveThread = nullptr;
    FThread.reset();
  }
  std::lock_guard<std::recursive_mutex> g(FCS);
  for (auto* list : {&FFreelist, &FUsedList}) {
    while (!list->empty()) {
      TDSConnection* c = list->front();
      list->pop_front();
      try {
        delete c;
      } catch (...) {
      }
    }
  }
}

TDSConnection* TDSConnectionPool::NewObj() {
  auto* c = new TDSConnection();
  std::lock_guard<std::recursive_mutex> g(FCS);
  ++FCount;
  return c;
}

void TDSConnectionPool::Init() {
  std::lock_guard<std::recursive_mutex> g(FCS);
  FErrMessage.clear();
  while (int(FFreelist.size()) < WexoPoolSize.load()) {
    TDSConnection* c = NewObj();
    c->Stamp();
    QString message;
    if (!c->ConnFirstTime(true, message)) {
      delete c;  // stays counted, as it always was
      FErrMessage = message;
      return;
    }
    FFreelist.push_back(c);
  }
}

TDSConnection* TDSConnectionPool::Lock() {
  std::lock_guard<std::recursive_mutex> g(FCS);
  if (!FFreelist.empty()) {
    // The first live connection in the pool's order; when every free one is
    // down, the first is reconnected before it is lent.
    auto it = FFreelist.begin();
    while (it != FFreelist.end() && !(*it)->Connected()) ++it;
    if (it == FFreelist.end()) {
      it = FFreelist.begin();
      try {
        (*it)->ConnectServer(true);
      } catch (const std::exception&) {
      }
    }
    TDSConnection* c = *it;
    FFreelist.erase(it);
    FUsedList.push_back(c);
    return c;
  }
  TDSConnection* c = NewObj();
  c->Tag = FCount > WexoPoolSize.load() ? 5 : 6;
  try {
    c->ConnectServer(true);
  } catch (const std::exception&) {
  }
  return c;
}

void TDSConnectionPool::Unlock(TDSConnection*& value) {
  if (!value) return;
  std::lock_guard<std::recursive_mutex> g(FCS);
  auto removeUsed = [this](TDSConnection* c) {
    for (auto it = FUsedList.begin(); it != FUsedList.end(); ++it)
      if (*it == c) {
        FUsedList.erase(it);
        return;
      }
  };
  if (value->Tag == 5) {
    delete value;
    value = nullptr;
    --FCount;
    return;
  }
  removeUsed(value);
  if (int(FFreelist.size()) < WexoPoolSize.load()) {
    FFreelist.push_back(value);
    value->Stamp();
    return;
  }
  delete value;
  value = nullptr;
  --FCount;
}

void TDSConnectionPool::KeepDsAliveThread() {
  FThread = std::make_unique<TDSKeepAliveThread>(this);
  FThread->SetReConned(false);
  GlobalKeepAliveThread = FThread.get();
  FThread->Start();
}

bool TDSConnectionPool::WaitStop(int msecs) {
  std::unique_lock<std::mutex> l(FStopMutex);
  const bool signalled =
      FStopEvent.wait_for(l, std::chrono::milliseconds(msecs), [this] { return FStopSignalled; });
  if (signalled) FStopSignalled = false;  // auto-reset
  return signalled;
}

int TDSConnectionPool::Count() const {
  std::lock_guard<std::recursive_mutex> g(FCS);
  return FCount;
}
int TDSConnectionPool::FreeCount() const {
  std::lock_guard<std::recursive_mutex> g(FCS);
  return int(FFreelist.size());
}
int TDSConnectionPool::UsedCount() const {
  std::lock_guard<std::recursive_mutex> g(FCS);
  return int(FUsedList.size());
}
TDSConnection* TDSConnectionPool::FreeAt(int index) const {
  std::lock_guard<std::recursive_mutex> g(FCS);
  return index >= 0 && index < int(FFreelist.size()) ? FFreelist[size_t(index)] : nullptr;
}

// ---- TDSKeepAliveThread --------------------------------------------------------

TDSKeepAliveThread::TDSKeepAliveThread(TDSConnectionPool* pool) : FPool(pool) {}

TDSKeepAliveThread::~TDSKeepAliveThread() {
  Terminate();
  WaitFor();
}

void TDSKeepAliveThread::Start() { FThread = std::thread([this] { Execute(); }); }

void TDSKeepAliveThread::Terminate() { FTerminated = true; }

void TDSKeepAliveThread::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

void TDSKeepAliveThread::Execute() {
  while (!FTerminated) {
    if (!FIsFirstTime && FPool->WaitStop(1000)) break;
    if (FTerminated) break;
    RunPass();
  }
}

void TDSKeepAliveThread::RunPass() {
  if (!FPool) return;
  std::lock_guard<std::recursive_mutex> g(FPool->FCS);
  FIsFirstTime = false;
  auto& list = FPool->FFreelist;
  const int size = WexoPoolSize.load();
  try {
    for (int i = int(list.size()) - 1; i >= 0; --i) {
      TDSConnection* c = list[size_t(i)];
      list.erase(list.begin() + i);
      const uint32_t idle = WexoTickCount() - c->TimeStamp();
      try {
        if (idle / 1200000u >= uint32_t(size)) {
          c->DisconnectServer();
          delete c;
          c = nullptr;
          --FPool->FCount;
          if (FPool->FCount < size) {
            c = FPool->NewObj();
            c->Stamp();
            try {
              c->ConnectServer(true);
            } catch (const std::exception&) {
            }
          }
        } else if (c->Connected()) {
          if (FReConned) {
            c->DisconnectServer();
          } else if (idle / 1000u >= 5u) {
            try {
              std::unique_ptr<TDBXCommand> cmd(c->Connection()->CreateCommand());
              cmd->CommandType = QString::fromUtf16(TDBXCommand::ServerMethodType);
              cmd->Text = QStringLiteral("TConnectAliveRule.CheckSum");
              cmd->Prepare();
              cmd->Parameters()->GetParameterByName(QStringLiteral("a"))->Value()->SetInt32(1);
              cmd->Parameters()->GetParameterByName(QStringLiteral("b"))->Value()->SetInt32(2);
              cmd->ExecuteUpdate();
              c->Stamp();
            } catch (const std::exception&) {
              ReconnectCount = 1;
              c->DisconnectServer();
              FReConned = true;
              FReConnTimeStamp = WexoTickCount();
            }
          }
        } else {
          try {
            c->ConnectServer(true);
          } catch (const std::exception&) {
          }
        }
      } catch (...) {
        if (c) list.insert(list.begin() + std::min<size_t>(size_t(i), list.size()), c);
        throw;
      }
      if (c) list.push_back(c);
    }
  } catch (...) {
    // An error that escapes one connection ends the pass.
  }
}
