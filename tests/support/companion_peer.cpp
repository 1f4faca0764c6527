/*
 * Plays the far end of a companion link with one live socket at a time. Arriving bytes gather in a
 * pending buffer, and only text ended by CR LF moves on to the recorded lines. Sockets, reads and
 * writes depend on the event loop, so a test has to wait or pump before it looks at the record.
 */
#include "tests/support/companion_peer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "platform/gbk.h"

TCompanionPeer::TCompanionPeer(QObject* parent) : QObject(parent), FServer(new QTcpServer(this)) {
  connect(FServer, &QTcpServer::newConnection, this, &TCompanionPeer::OnNewConnection);
}

TCompanionPeer::~TCompanionPeer() { Close(); }

bool TCompanionPeer::Listen(quint16 port) {
  if (!FServer->listen(QHostAddress::LocalHost, port)) return false;
  FPort = FServer->serverPort();
  return true;
}

void TCompanionPeer::Close() {
  FServer->close();
  DropConnection();
}

void TCompanionPeer::DropConnection() {
  if (FClient) {
    // Cut the signals first so that abort() cannot call back into this peer. deleteLater() lets a
    // socket that is still emitting finish.
    FClient->disconnect(this);
    FClient->abort();
    FClient->deleteLater();
    FClient = nullptr;
  }
  FPending.clear();
}

bool TCompanionPeer::IsConnected() const {
  return FClient && FClient->state() == QAbstractSocket::ConnectedState;
}

void TCompanionPeer::OnNewConnection() {
  while (QTcpSocket* socket = FServer->nextPendingConnection()) {
    // A newer link replaces the older one and its half-received line, but the lines already
    // recorded and the connection count stay.
    DropConnection();
    FClient = socket;
    ++FConnectionCount;
    if (FPaused) socket->setReadBufferSize(1);
    connect(socket, &QTcpSocket::readyRead, this, &TCompanionPeer::ReadAvailable);
  }
}

void TCompanionPeer::ReadAvailable() {
  if (!FClient || FPaused) return;
  const QByteArray bytes = FClient->readAll();
  FRaw += bytes;
  FPending += bytes;
  qsizetype end;
  // One read may hold several lines or part of one: "AB\r\nCD" records "AB" and keeps "CD" until
  // its CR LF comes.
  while ((end = FPending.indexOf("\r\n")) >= 0) {
    FLines << Gbk::decode(FPending.left(end));
    FPending.remove(0, end + 2);
  }
}

void TCompanionPeer::PauseReading(bool paused) {
  FPaused = paused;
  if (!FClient) return;
  // A read buffer of one byte makes the socket stop taking data from the
  // system, so the sender's data backs up.
  FClient->setReadBufferSize(paused ? 1 : 0);
  // Data that came during the pause may not raise readyRead again, so a read is queued for the
  // event loop.
  if (!paused) QMetaObject::invokeMethod(this, &TCompanionPeer::ReadAvailable, Qt::QueuedConnection);
}

bool TCompanionPeer::SendRaw(const QByteArray& bytes) {
  if (!IsConnected()) return false;
  FClient->write(bytes);
  return true;
}

bool TCompanionPeer::SendLine(const QString& line) { return SendRaw(Gbk::encode(line) + "\r\n"); }

QStringList TCompanionPeer::PayloadLines() const {
  QStringList out;
  for (const QString& l : FLines)
    if (l != u"TestServer") out << l;
  return out;
}

void TCompanionPeer::ClearRecord() {
  // FPending is kept, so a line half received now is recorded whole later.
  FLines.clear();
  FRaw.clear();
}

bool TCompanionPeer::WaitFor(const std::function<bool()>& cond, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  QTimer wake;  // no wait for events lasts longer than this
  wake.start(5);
  while (!cond()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // processEvents() alone may leave deleteLater() objects undeleted when no outer event loop
    // runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

void TCompanionPeer::Pump(int ms) {
  QElapsedTimer timer;
  timer.start();
  QTimer wake;
  wake.start(5);
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool TCompanionPeer::WaitForConnection(int timeoutMs) {
  return WaitFor([this] { return IsConnected(); }, timeoutMs);
}

bool TCompanionPeer::WaitForLines(int count, int timeoutMs) {
  // Counts all lines since the last ClearRecord(), heartbeats included.
  return WaitFor([this, count] { return FLines.size() >= count; }, timeoutMs);
}

bool TCompanionPeer::WaitForLine(const QString& line, int timeoutMs) {
  return WaitFor([this, &line] { return FLines.contains(line); }, timeoutMs);
}
