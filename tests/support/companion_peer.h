// TCompanionPeer: the companion service of a test. It listens on a loopback
// port, records every CR LF line it receives (GBK decoded) and the raw
// bytes, asks "WHOISWEXO" and sends lines back to the connected link.
// Everything runs on the test's thread; the waits pump its event loop
// until the condition holds or the time is up.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTcpServer;
class QTcpSocket;

class TCompanionPeer : public QObject {
  Q_OBJECT
 public:
  explicit TCompanionPeer(QObject* parent = nullptr);
  ~TCompanionPeer() override;

  // Listens on 127.0.0.1; port 0 takes a free one. False when the port is
  // taken.
  bool Listen(quint16 port = 0);
  // Stops listening and drops the connections.
  void Close();
  quint16 Port() const { return FPort; }
  bool IsConnected() const;
  int ConnectionCount() const { return FConnectionCount; }

  // Sends one line (GBK, CR LF added) to the last connected link.
  bool SendLine(const QString& line);
  bool SendRaw(const QByteArray& bytes);
  bool AskWhoIs() { return SendLine(QStringLiteral("WHOISWEXO")); }
  // While paused the peer reads nothing, so the link's data backs up.
  void PauseReading(bool paused);
  // Drops the link's connection, the server keeps listening.
  void DropConnection();

  const QStringList& Lines() const { return FLines; }
  const QByteArray& Raw() const { return FRaw; }
  // Lines other than the heartbeat "TestServer".
  QStringList PayloadLines() const;
  void ClearRecord();

  // Pump events until cond() holds; false after timeoutMs.
  static bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000);
  bool WaitForConnection(int timeoutMs = 5000);
  bool WaitForLines(int count, int timeoutMs = 5000);
  bool WaitForLine(const QString& line, int timeoutMs = 5000);
  // Pump events for a short while (for checks that something does not come).
  static void Pump(int ms);

 private:
  void OnNewConnection();
  QTcpServer* FServer;
  QTcpSocket* FClient = nullptr;
  quint16 FPort = 0;
  int FConnectionCount = 0;
  QStringList FLines;
  QByteArray FRaw;
  QByteArray FPending;
  bool FPaused = false;
  void ReadAvailable();
};
