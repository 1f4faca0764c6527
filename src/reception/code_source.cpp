/*
 * Delivers scanned codes as text from a serial port or from a simulated scanner, with System.ini
 * choosing between them. Both sources turn bytes into text through CodeFromBytes and emit the same
 * signal, so a receiver need not know which one it has.
 */
#include "reception/code_source.h"

#include <QSerialPort>
#include <algorithm>

#include "foundation/app_path.h"
#include "platform/ini_file.h"

namespace {

class TSerialCodeSource : public TCodeSource {
 public:
  explicit TSerialCodeSource(QObject* aParent) : TCodeSource(aParent), FPort(this) {
    // The text is whatever bytes had arrived by then, not cut at code boundaries.
    connect(&FPort, &QSerialPort::readyRead, this, [this] { Q_EMIT CodeReceived(CodeFromBytes(FPort.readAll())); });
  }
  bool Open(const TCodeSourceSettings& s) override {
    // Recorded before the port is opened, so Applied also holds the settings of an attempt that
    // failed.
    Applied = s;
    // COM 1 becomes /dev/ttyS0 and COM 3 /dev/ttyS2; zero or a negative number also ends at ttyS0.
    FPort.setPortName(QStringLiteral("/dev/ttyS%1").arg(std::max(s.Port - 1, 0)));
    FPort.setBaudRate(s.BaudRate);
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                   QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                   QSerialPort::SpaceParity};
    // The setting indexes the table, so 2 is even parity; the clamp keeps a stray 7 inside it, as
    // space parity.
    FPort.setParity(parities[std::clamp(s.Parity, 0, 4)]);
    // Text other than "2" or "1.5", empty included, means one stop bit.
    FPort.setStopBits(s.StopBits == QStringLiteral("2")     ? QSerialPort::TwoStop
                      : s.StopBits == QStringLiteral("1.5") ? QSerialPort::OneAndHalfStop
                                                            : QSerialPort::OneStop);
    FPort.setDataBits(QSerialPort::DataBits(std::clamp(s.DataBits, 5, 8)));
    return FPort.open(QIODevice::ReadOnly);
  }
  void Close() override { FPort.close(); }
  bool IsOpen() const override { return FPort.isOpen(); }

 private:
  QSerialPort FPort;
};

}  // namespace

bool TSimulatedCodeSource::Open(const TCodeSourceSettings& aSettings) {
  Applied = aSettings;
  FOpen = true;
  return true;
}

void TSimulatedCodeSource::Scan(const QByteArray& aBytes) {
  if (FOpen) Q_EMIT CodeReceived(CodeFromBytes(aBytes));
}

// Latin-1 gives one character per byte, so byte 0xE9 becomes U+00E9 and the text is as long as the
// data.
QString CodeFromBytes(const QByteArray& aBytes) { return QString::fromLatin1(aBytes); }

TCodeSource* MakeCodeSource(QObject* aParent) {
  TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
  if (ini.ReadInteger(QStringLiteral("I2DCode"), QStringLiteral("Simulated"), 0) == 1)
    return new TSimulatedCodeSource(aParent);
  return new TSerialCodeSource(aParent);
}
