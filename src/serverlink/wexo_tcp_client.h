// TWexoTcpClient: the line link to the local companion service. CR LF
// terminated GBK lines over TCP: a send queue whose lines wait up to 180
// seconds for the connection, a 30 ms reconnect and heartbeat timer, the
// answer to the service's identity question and the handlers of received
// messages. Everything runs on the user-interface thread.
#pragma once
#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

#include "platform/date_time.h"
#include "serverlink/wexo_service_types.h"

class QTcpSocket;
class QTimer;

struct TSendRecord {
  QString SendLine;  // one line without line end
  TDateTime RCVDDateTime;
  // The line's bytes on the wire, and how many of them the socket took.
  QByteArray Wire;
  qsizetype SentBytes = 0;
};

struct TClientInfo {
  QString ConectionState;  // "连接" or "断开"
  int32_t TotalCount = 0;  // lines accepted into the queue
  int32_t BufCount = 0;    // lines left after the last queue pass
  int32_t ScrapCount = 0;  // lines dropped because they expired
};

using TDisplayProc = std::function<void(const QString& text)>;
using TUpdateClintInfoProc = std::function<void()>;
using TProcessTTSData = std::function<void(const TTTSData&)>;
using TProcessAllData = std::function<void(const TWexoServiceData&)>;
using TProcessXunLingRemainData = std::function<void(const TXunLingRemindData&)>;
using TProcessSmartRemainData = std::function<void(const TSmartRemindData&)>;
using TProcessMainPromData = std::function<void(const TMainPromData&)>;
// The link's clock: queue times, expiry and heartbeat spacing.
using TNowSource = std::function<TDateTime()>;

class TWexoTcpClient : public QObject {
  Q_OBJECT
 public:
  static constexpr int ExpirySeconds = 180;
  static constexpr int HeartbeatMSecs = 20000;
  static constexpr int TimerMSecs = 30;
  static constexpr qint64 DefaultSendBufferLimit = 64 * 1024;

  explicit TWexoTcpClient(QObject* parent = nullptr);
  ~TWexoTcpClient() override;

  // Queues one line (control characters removed); a blank line is dropped.
  // Starts a connection when the socket is idle. Always true.
  bool SendStr(const QString& Str);
  void Start();
  void Stop();

  const TClientInfo& ClientInfo() const { return FClientInfo; }
  const QString& State() const { return FClientInfo.ConectionState; }
  const QString& Port() const { return FPort; }
  void SetPort(const QString& value) { FPort = value; }
  const QString& Addr() const { return FAddr; }
  void SetAddr(const QString& value) { FAddr = value; }
  const QString& SocksUserName() const { return FSocksUserName; }
  void SetSocksUserName(const QString& value) { FSocksUserName = value; }
  const QString& SocksPassword() const { return FSocksPassword; }
  void SetSocksPassword(const QString& value) { FSocksPassword = value; }
  // True switches the reconnect and heartbeat timer on.
  void SetIsNeedTcp(bool value);
  bool IsNeedTcp() const { return FISNEEDTCP; }

  const TDisplayProc& OnDisplay() const { return FOnDisplay; }
  void SetOnDisplay(TDisplayProc proc) { FOnDisplay = std::move(proc); }
  const TUpdateClintInfoProc& OnUpdateClintInfo() const { return FOnUpdateClintInfo; }
  void SetOnUpdateClintInfo(TUpdateClintInfoProc proc) { FOnUpdateClintInfo = std::move(proc); }
  const TProcessTTSData& ProcessTTSData() const { return FProcessTTSData; }
  void SetProcessTTSData(TProcessTTSData proc) { FProcessTTSData = std::move(proc); }
  const TProcessAllData& ProcessAllData() const { return FProcessAllData; }
  void SetProcessAllData(TProcessAllData proc) { FProcessAllData = std::move(proc); }

  // The queue, oldest first.
  const std::deque<TSendRecord>& SendRecordList() const { return FSendRecordList; }
  // The clock; TDateTime::Now unless a test drives it.
  void SetNowSource(TNowSource source);
  // How many bytes may wait in the socket's own buffer; the rest of a line
  // stays in the queue until the socket has sent what it holds.
  void SetSendBufferLimit(qint64 bytes) { FSendBufferLimit = bytes > 0 ? bytes : 1; }
  QAbstractSocket::SocketState SocketState() const;
  // True while a handler runs for a line that a companion service on this
  // machine (a loopback peer) sent over the link; receivers of notices that
  // act on bills accept them only then.
  static bool IsDeliveringLocalLine();

 private:
  bool IsBusy() const;
  bool IsConnected() const;
  void PostSendQueue();
  void SendHeartbeat();
  void ReconnectTimerTick();
  void SendQueueWndProc();
  void SocketDataAvailable();
  void ProcessLine(const QByteArray& bytes);
  void SocketChangeState(QAbstractSocket::SocketState newState);
  void SocketSessionClosed();
  void SocketSessionConnected();
  void SocketError(QAbstractSocket::SocketError error);
  void DoDisplay(const QString& text);
  void DoUpdateClientInfo();

  QTcpSocket* WSocketClient;
  QString FPort;
  QString FAddr;
  QString FSocksUserName;
  QString FSocksPassword;
  TClientInfo FClientInfo;
  std::deque<TSendRecord> FSendRecordList;
  QTimer* FTmrReadServerIP;
  int32_t FReTryCount = 0;
  TDisplayProc FOnDisplay;
  TUpdateClintInfoProc FOnUpdateClintInfo;
  TProcessTTSData FProcessTTSData;
  TProcessAllData FProcessAllData;
  TProcessXunLingRemainData FProcessXunLingRemainData;
  TProcessSmartRemainData FProcessSmartRemainData;
  TProcessMainPromData FProcessMainPromData;
  bool FISNEEDTCP = false;
  TDateTime FLastTestTime;
  TNowSource FNow;
  qint64 FSendBufferLimit = DefaultSendBufferLimit;
  bool FQueuePosted = false;
  QAbstractSocket::SocketState FLastSocketState = QAbstractSocket::UnconnectedState;
  QByteArray FReceived;  // bytes after the last line end
};

// The process-wide link; senders queue their lines through it. Created on
// first use (EnsureGlobalTcpClient) and freed with the application object.
extern TWexoTcpClient* GlobalTcpClient;
TWexoTcpClient& EnsureGlobalTcpClient();

// "System.ini" [WexoTransferTcpClient] Addr and Port, an empty value
// replaced by "127.0.0.1" and "5201".
QString CompanionAddrSetting();
QString CompanionPortSetting();
