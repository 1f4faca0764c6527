// The simulated devices' control socket: a finger, a call and a locker card
// given over loopback reach the simulated devices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTcpSocket>

#include "devices/caller_id.h"
#include "devices/device_control.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/lockers/cabinet_lock.h"

namespace {

// Sends text commands over loopback and checks that the finger reader, the caller-ID box and the
// cabinet lock react, and that an unknown word gets an error line. Listen connects the simulated
// devices: before it TCabinetLock throws, after it the library is loaded. The devices are shared
// by the process, so they are reset before and after.
TEST(DeviceControl, CommandsOverLoopbackReachTheSimulatedDevices) {
  SimulatedSanduLibrary()->Reset();
  SimulatedSwindLibrary()->Reset();
  SimulatedCabinetLock()->Reset();
  // Before the devices are connected the locker issuer's library is missing.
  SimulatedCabinetLock()->SetLibrary(false);
  EXPECT_THROW(TCabinetLock(), std::exception);
  TDeviceControl control;
  ASSERT_TRUE(control.Listen(0));
  EXPECT_TRUE(SimulatedFingerReader()->IsAttached());
  EXPECT_TRUE(SimulatedCabinetLock()->LibraryLoaded());
  EXPECT_EQ(SimulatedSanduLibrary()->Boxes, 1);

  QStringList fingers;
  QObject::connect(SimulatedFingerReader(), &TFingerReaderDevice::Captured, &control,
                   [&](const QString& f) { fingers << f; });
  TCallerIDLDT box;
  QStringList phones;
  box.ReceivePhone = [&](const QString& p) { phones << p; };
  ASSERT_TRUE(box.StartCallerID());

  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, control.Port());
  ASSERT_TRUE(socket.waitForConnected(5000));
  QStringList answers;
  for (const char* line : {"finger DEMO-M001\n", "call 13800000001\n", "locker 1122334455667788\n", "beep\n"}) {
    socket.write(line);
    // Both ends of the socket are served from this thread: processEvents lets the control socket
    // read and answer, waitForReadyRead serves the client. Waiting on the client alone would leave
    // the command unread.
    while (!socket.canReadLine()) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      socket.waitForReadyRead(10);
    }
    answers << QString::fromUtf8(socket.readLine()).trimmed();
  }
  QApplication::processEvents();
  EXPECT_EQ(answers, (QStringList{u"OK"_qs, u"OK"_qs, u"OK"_qs, u"ERR unknown command"_qs}));
  EXPECT_EQ(fingers, QStringList{QStringLiteral("DEMO-M001")});
  EXPECT_EQ(phones, QStringList{QStringLiteral("13800000001")});
  QString card;
  EXPECT_TRUE(TCabinetLock().ReadCardId(card));
  EXPECT_EQ(card, QStringLiteral("1122334455667788"));
  // The command without a number takes the card away again, so the next read finds none.
  EXPECT_EQ(TDeviceControl::Execute(QStringLiteral("locker")), QStringLiteral("OK"));
  EXPECT_FALSE(TCabinetLock().ReadCardId(card));
  box.StopCallerID();
  SimulatedFingerReader()->Detach();
  SimulatedSanduLibrary()->Reset();
  SimulatedSwindLibrary()->Reset();
  SimulatedCabinetLock()->Reset();
}

}  // namespace
