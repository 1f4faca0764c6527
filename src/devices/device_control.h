// The simulated devices' control socket: a loopback TCP port (System.ini
// [Devices] ControlPort, 0 or missing: none) on which the demo, or a
// person, lays a finger, rings a call or puts a locker card down, one
// command a line:
//   finger <template>   the simulated reader attached, touched, captured, lifted
//   call <number>       the started simulated caller-ID box rings
//   locker <card id>    the card lies on the simulated locker issuer; "locker" alone takes it away
// Each line is answered "OK" or "ERR <reason>".
#pragma once
#include <QObject>
#include <QString>

class QTcpServer;

class TDeviceControl : public QObject {
  Q_OBJECT

 public:
  explicit TDeviceControl(QObject* aOwner = nullptr);
  // Listens on 127.0.0.1 and connects the simulated reader and boxes;
  // false when the port is taken.
  bool Listen(quint16 aPort);
  quint16 Port() const;
  // One command line; the answer without its line end.
  static QString Execute(const QString& aLine);

 private:
  QTcpServer* FServer;
};

// The port of System.ini [Devices] ControlPort (0: none).
quint16 DeviceControlPort();
