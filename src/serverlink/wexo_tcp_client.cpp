/*
 * Keeps a line-based TCP link running in both directions on Qt's event loop. Outgoing text goes
 * from SendStr into FSendRecordList, and SendQueueWndProc writes it out from the front; SendStr,
 * bytesWritten, the change to connected and the timer can all start such a pass. Incoming bytes
 * gather in FReceived until a line end turns up, then ProcessLine decodes the line and picks a
 * handler by command code. The socket signals keep the status text current, and the timer reads
 * that text to choose between connecting, flushing the queue and sending a heartbeat.
 */
#include "serverlink/wexo_tcp_client.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include "foundation/app_info.h"
#include "platform/gbk.h"
#include "serverlink/wexo_service.h"

namespace {
const char16_t StateConnected[] = u"连接";
const char16_t StateClosed[] = u"断开";
const QByteArray LineEnd("\r\n");
const QString WexoNewMarker = QStringLiteral("<WexoNew>");
}  // namespace

TWexoTcpClient* GlobalTcpClient = nullptr;

TWexoTcpClient& EnsureGlobalTcpClient() {
  if (!GlobalTcpClient) {
    GlobalTcpClient = new TWexoTcpClient;
    // Runs while the application object is being destroyed, so the socket and timer don't live on
    // until static destruction. Clearing the pointer lets later code see that the link is gone.
    qAddPostRoutine([] {
      delete GlobalTcpClient;
      GlobalTcpClient = nullptr;
    });
  }
  return *GlobalTcpClient;
}

QString CompanionAddrSetting() {
  const QString v =
      TAppInfo::GetSystemIniNodeValue(QStringLiteral("WexoTransferTcpClient"), QStringLiteral("Addr"));
  return v.isEmpty() ? QStringLiteral("127.0.0.1") : v;
}

QString CompanionPortSetting() {
  const QString v =
      TAppInfo::GetSystemIniNodeValue(QStringLiteral("WexoTransferTcpClient"), QStringLiteral("Port"));
  return v.isEmpty() ? QStringLiteral("5201") : v;
}

TWexoTcpClient::TWexoTcpClient(QObject* parent)
    : QObject(parent),
      WSocketClient(new QTcpSocket(this)),
      FPort(QStringLiteral("5201")),
      FAddr(QStringLiteral("127.0.0.1")),
      FTmrReadServerIP(new QTimer(this)),
      FNow(&TDateTime::Now) {
  FClientInfo.ConectionState = QString::fromUtf16(StateClosed);
  // Keeps an application-wide proxy from applying to this socket.
  WSocketClient->setProxy(QNetworkProxy::NoProxy);
  connect(WSocketClient, &QTcpSocket::readyRead, this, &TWexoTcpClient::SocketDataAvailable);
  connect(WSocketClient, &QTcpSocket::stateChanged, this, &TWexoTcpClient::SocketChangeState);
  connect(WSocketClient, &QTcpSocket::connected, this, &TWexoTcpClient::SocketSessionConnected);
  connect(WSocketClient, &QTcpSocket::disconnected, this, &TWexoTcpClient::SocketSessionClosed);
  connect(WSocketClient, &QTcpSocket::errorOccurred, this, &TWexoTcpClient::SocketError);
  // The socket sent what it held: go on with the rest of the queue.
  connect(WSocketClient, &QTcpSocket::bytesWritten, this, [this] {
    if (!FSendRecordList.empty()) PostSendQueue();
  });
  FTmrReadServerIP->setInterval(TimerMSecs);
  FTmrReadServerIP->setSingleShot(false);
  connect(FTmrReadServerIP, &QTimer::timeout, this, &TWexoTcpClient::ReconnectTimerTick);
}

TWexoTcpClient::~TWexoTcpClient() {
  FTmrReadServerIP->stop();
  // Callbacks and signal connections go before abort(), which emits state signals at once and
  // would otherwise call back into an object being destroyed.
  FOnDisplay = nullptr;
  FOnUpdateClintInfo = nullptr;
  WSocketClient->disconnect(this);
  WSocketClient->abort();
}

void TWexoTcpClient::SetNowSource(TNowSource source) {
  // Calling an empty std::function throws, so an empty source falls back to the real clock.
  FNow = source ? std::move(source) : TNowSource(&TDateTime::Now);
}

QAbstractSocket::SocketState TWexoTcpClient::SocketState() const { return WSocketClient->state(); }

bool TWexoTcpClient::IsBusy() const {
  const auto s = WSocketClient->state();
  return s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState ||
         s == QAbstractSocket::ConnectedState;
}

bool TWexoTcpClient::IsConnected() const { return WSocketClient->state() == QAbstractSocket::ConnectedState; }

bool TWexoTcpClient::SendStr(const QString& Str) {
  // Comes before the blank check, so even a blank line opens an idle link. If Start can't connect,
  // the line is still queued.
  if (!IsBusy()) Start();
  TSendRecord record;
  record.SendLine = TWexoService::StrTrimLineBreak(Str);
  record.RCVDDateTime = FNow();
  if (!record.SendLine.trimmed().isEmpty()) {
    FSendRecordList.push_back(std::move(record));
    ++FClientInfo.TotalCount;
    PostSendQueue();
  }
  return true;
}

// From an idle socket this puts the four typed handlers back to the TWexoService functions, so one
// set through SetProcessTTSData lasts until the next such call. FProcessAllData is left as it is.
void TWexoTcpClient::Start() {
  if (IsBusy()) return;
  FProcessTTSData = &TWexoService::ProcessTTSData;
  FProcessXunLingRemainData = &TWexoService::ProcessXunLingRemindData;
  FProcessSmartRemainData = &TWexoService::ProcessSmartRemindData;
  FProcessMainPromData = &TWexoService::ProcessMainPromData;
  FReTryCount = 0;
  bool ok = false;
  const uint port = FPort.trimmed().toUInt(&ok);
  if (!ok || port == 0 || port > 65535) return;  // nothing to connect to; the timer tries again
  // The unfinished tail of the last connection must not be glued to the first line of the new one.
  FReceived.clear();
  // A line cut short on the last connection starts again from its first byte.
  if (!FSendRecordList.empty()) FSendRecordList.front().SentBytes = 0;
  WSocketClient->connectToHost(FAddr.trimmed(), quint16(port));
}

// Leaves the queue and the timer alone: with FISNEEDTCP set, the next tick connects again, so call
// SetIsNeedTcp(false) first to stay disconnected.
void TWexoTcpClient::Stop() {
  WSocketClient->abort();
  FClientInfo.ConectionState = QString::fromUtf16(StateClosed);
  DoUpdateClientInfo();
}

void TWexoTcpClient::SetIsNeedTcp(bool value) {
  FISNEEDTCP = value;
  if (value)
    FTmrReadServerIP->start();
  else
    FTmrReadServerIP->stop();
}

void TWexoTcpClient::SendHeartbeat() {
  if (!FSendRecordList.empty()) return;
  const TDateTime now = FNow();
  if (now.value() < FLastTestTime.value()) return;
  // Holds the earliest time for the next heartbeat, not the time of the last. TDateTime counts in
  // days, so 20000 ms adds about 0.00023.
  FLastTestTime = TDateTime(now.value() + double(HeartbeatMSecs) / TDateTime::MSecsPerDay);
  SendStr(QStringLiteral("TestServer"));
}

void TWexoTcpClient::ReconnectTimerTick() {
  // Stopped during the work, so a handler that runs an event loop can't bring a second tick into
  // this one. The restart at the end rereads FISNEEDTCP, which a handler may have changed.
  FTmrReadServerIP->stop();
  if (FClientInfo.ConectionState != QString::fromUtf16(StateConnected)) {
    try {
      // Read again on each tick without a connection, so edited settings take effect without a
      // restart and replace values given to SetAddr and SetPort.
      FAddr = CompanionAddrSetting();
      FPort = CompanionPortSetting();
      Start();
    } catch (...) {
      // the next tick tries again
    }
  } else if (!FSendRecordList.empty()) {
    // Lines left over from an earlier pass go out without waiting for the
    // next SendStr.
    SendQueueWndProc();
  } else {
    SendHeartbeat();
  }
  if (FISNEEDTCP) FTmrReadServerIP->start();
}

void TWexoTcpClient::PostSendQueue() {
  // Several requests before the pass runs share one pass. The queued call also keeps writing out
  // of SendStr and the socket's signal handlers.
  if (FQueuePosted) return;
  FQueuePosted = true;
  QMetaObject::invokeMethod(this, &TWexoTcpClient::SendQueueWndProc, Qt::QueuedConnection);
}

void TWexoTcpClient::SendQueueWndProc() {
  // Cleared first, so a request made during this pass posts another.
  FQueuePosted = false;
  const auto state = WSocketClient->state();
  if (state == QAbstractSocket::ConnectedState) {
    FReTryCount = 0;
    const TDateTime now = FNow();
    while (!FSendRecordList.empty()) {
      TSendRecord& record = FSendRecordList.front();
      // A line part of which is on the wire is finished whatever its age.
      if (record.SentBytes == 0 && TDateTime::SecondsBetween(now, record.RCVDDateTime) > ExpirySeconds) {
        // The record reference is dead after this, hence the continue.
        FSendRecordList.pop_front();
        ++FClientInfo.ScrapCount;
        continue;
      }
      if (record.Wire.isEmpty()) record.Wire = Gbk::encode(record.SendLine) + LineEnd;
      // With a limit of 65536 and 60000 bytes waiting, room is 5536: a 6000-byte line hands over
      // 5536 and keeps 464 for a later pass.
      const qint64 room = FSendBufferLimit - WSocketClient->bytesToWrite();
      if (room <= 0) break;  // bytesWritten brings the next pass
      const qint64 written = WSocketClient->write(record.Wire.mid(record.SentBytes, room));
      if (written < 0) break;
      record.SentBytes += written;
      if (record.SentBytes < record.Wire.size()) break;  // the rest follows; later lines wait behind it
      FSendRecordList.pop_front();
    }
    FClientInfo.BufCount = int32_t(FSendRecordList.size());
    DoUpdateClientInfo();
  } else if (state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState) {
    // Allows five more passes 10 ms apart while connecting, then just reports the count. The lines
    // stay queued, and SocketChangeState posts a pass once connected.
    if (FReTryCount <= 4) {
      ++FReTryCount;
      QTimer::singleShot(10, this, [this] { PostSendQueue(); });
    } else {
      FClientInfo.BufCount = int32_t(FSendRecordList.size());
      DoUpdateClientInfo();
    }
  }
}

void TWexoTcpClient::SocketChangeState(QAbstractSocket::SocketState newState) {
  const auto oldState = FLastSocketState;
  FLastSocketState = newState;
  const bool wasConnecting =
      oldState == QAbstractSocket::ConnectingState || oldState == QAbstractSocket::HostLookupState;
  if (wasConnecting && newState == QAbstractSocket::ConnectedState && !FSendRecordList.empty())
    PostSendQueue();
  DoUpdateClientInfo();
}

void TWexoTcpClient::SocketSessionClosed() {
  FClientInfo.ConectionState = QString::fromUtf16(StateClosed);
  DoUpdateClientInfo();
}

void TWexoTcpClient::SocketSessionConnected() {
  FClientInfo.ConectionState = QString::fromUtf16(StateConnected);
  DoUpdateClientInfo();
}

void TWexoTcpClient::SocketError(QAbstractSocket::SocketError) {
  // The socket is closed; the timer connects again.
  if (WSocketClient->state() != QAbstractSocket::UnconnectedState) WSocketClient->abort();
  FClientInfo.ConectionState = QString::fromUtf16(StateClosed);
  DoUpdateClientInfo();
}

void TWexoTcpClient::SocketDataAvailable() {
  FReceived += WSocketClient->readAll();
  qsizetype end;
  // TCP may split a line anywhere: "AB\r" yields nothing, and "\nCD\r\n" after it yields AB and
  // CD. Searching before decoding works because GBK trail bytes are never CR or LF.
  while ((end = FReceived.indexOf(LineEnd)) >= 0) {
    const QByteArray line = FReceived.left(end);
    // Removed before ProcessLine, since a handler may re-enter this method or clear the buffer
    // through Start.
    FReceived.remove(0, end + LineEnd.size());
    ProcessLine(line);
  }
}

namespace {
bool DeliveringLocalLine = false;
}

bool TWexoTcpClient::IsDeliveringLocalLine() { return DeliveringLocalLine; }

void TWexoTcpClient::ProcessLine(const QByteArray& bytes) {
  const bool local = WSocketClient->peerAddress().isLoopback();
  const bool outer = DeliveringLocalLine;
  DeliveringLocalLine = local;
  // The destructor restores the outer value on early returns and exceptions too, so a nested line
  // can't change the flag for the handler around it.
  struct TRestore {
    bool Value;
    ~TRestore() { DeliveringLocalLine = Value; }
  } restore{outer};
  const QString line = TWexoService::StrTrimLineBreak(Gbk::decode(bytes));
  DoDisplay(line);
  if (line == u"WHOISWEXO") {
    SendStr(ProjectTypeName(CurrentProjectType));
    return;
  }
  if (line == u"非法数据包" || line == u"TestServer") return;
  QString xml;
  // Text behind the marker goes to the decoder without the XML check that a bare line must pass.
  if (line.startsWith(WexoNewMarker))
    xml = line.mid(WexoNewMarker.size());
  else if (TWexoService::CheckStrIsXML(line))
    xml = line;
  else
    return;
  // A message that does not decode is lost; the link goes on.
  try {
    const TWexoServiceData data = TWexoService::DecWexoServiceData(xml);
    switch (data.Command) {
      case TWexoServiceCommand::WexoServiceCommandTTSData:
        if (FProcessTTSData) FProcessTTSData(TWexoService::DecTTSData(data.Content));
        break;
      case TWexoServiceCommand::WexoServiceCommandXunLingRemindData:
        if (FProcessXunLingRemainData)
          FProcessXunLingRemainData(TWexoService::DecXunLingRemindData(data.Content));
        break;
      case TWexoServiceCommand::WexoServiceCommandSmartRemindData:
        if (FProcessSmartRemainData) FProcessSmartRemainData(TWexoService::DecSmartRemindData(data.Content));
        break;
      case TWexoServiceCommand::WexoServiceCommandMainPromData:
        if (FProcessMainPromData) FProcessMainPromData(TWexoService::DecMainPromData(data.Content));
        break;
      default:
        break;
    }
    // Runs after the typed handler and also for commands without one. An exception from decoding
    // or from the typed handler skips it.
    if (FProcessAllData) FProcessAllData(data);
  } catch (const std::exception&) {
  }
}

void TWexoTcpClient::DoDisplay(const QString& text) {
  if (FOnDisplay) FOnDisplay(text);
}

void TWexoTcpClient::DoUpdateClientInfo() {
  if (FOnUpdateClintInfo) FOnUpdateClintInfo();
}
