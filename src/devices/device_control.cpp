#include "devices/device_control.h"

#include <QTcpServer>
#include <QTcpSocket>

#include "devices/caller_id.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/lockers/cabinet_lock.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"

TDeviceControl::TDeviceControl(QObject* aOwner) : QObject(aOwner), FServer(new QTcpServer(this)) {
  connect(FServer, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = FServer->nextPendingConnection()) {
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        while (socket->canReadLine()) {
          const QString line = QString::fromUtf8(socket->readLine()).trimmed();
          socket->write((Execute(line) + u'\n').toUtf8());
        }
      });
    }
  });
}

// Listening connects the simulated devices: the reader is attached, each
// caller-ID box has one port or line, the locker issuer's library is there.
bool TDeviceControl::Listen(quint16 aPort) {
  if (!FServer->listen(QHostAddress::LocalHost, aPort)) return false;
  SimulatedFingerReader()->Attach();
  SimulatedCabinetLock()->SetLibrary(true);
  if (SimulatedSanduLibrary()->Boxes == 0) SimulatedSanduLibrary()->Boxes = 1;
  if (SimulatedSwindLibrary()->Lines == 0) SimulatedSwindLibrary()->Lines = 1;
  return true;
}

quint16 TDeviceControl::Port() const { return FServer->serverPort(); }

QString TDeviceControl::Execute(const QString& aLine) {
  const qsizetype space = aLine.indexOf(u' ');
  const QString command = (space < 0 ? aLine : aLine.left(space)).toLower();
  const QString value = space < 0 ? QString() : aLine.mid(space + 1).trimmed();
  if (command == u"finger") {
    if (value.isEmpty()) return QStringLiteral("ERR no template");
    TSimulatedFingerReader* reader = SimulatedFingerReader();
    reader->Attach();
    reader->Touch();
    reader->Capture(value);
    reader->Lift();
    return QStringLiteral("OK");
  }
  if (command == u"call") {
    if (value.isEmpty()) return QStringLiteral("ERR no number");
    // The box the caller-ID window started rings.
    TSimulatedSanduLibrary* sandu = SimulatedSanduLibrary();
    if (sandu->OpenPort != 0) {
      sandu->Ring(sandu->OpenPort, value.toLatin1());
      return QStringLiteral("OK");
    }
    if (SimulatedSwindLibrary()->Lines > 0) {
      SimulatedSwindLibrary()->Ring(0, value.toLatin1());
      return QStringLiteral("OK");
    }
    return QStringLiteral("ERR no caller-ID box started");
  }
  if (command == u"locker") {
    if (value.isEmpty())
      SimulatedCabinetLock()->TakeCard();
    else
      SimulatedCabinetLock()->PutCard(value);
    return QStringLiteral("OK");
  }
  return QStringLiteral("ERR unknown command");
}

quint16 DeviceControlPort() {
  const int port = TIniFile(WexoAppFile(QStringLiteral("System.ini"))).ReadInteger(QStringLiteral("Devices"), QStringLiteral("ControlPort"), 0);
  return port > 0 && port < 65536 ? quint16(port) : 0;
}
