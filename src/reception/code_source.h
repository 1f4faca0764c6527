// The satisfaction-card scanner's source of codes: the serial port, or a
// simulated scanner ("System.ini" [I2DCode] Simulated 1, or a test) whose
// Scan hands a code over as the port's data would.
#pragma once
#include <QObject>
#include <QString>
#include <memory>

struct TCodeSourceSettings {
  int Port = 1;        // COM number; the device /dev/ttyS(n - 1) here
  int BaudRate = 9600;
  int Parity = 0;      // none, odd, even, mark, space
  QString StopBits = QStringLiteral("1");  // "1", "1.5", "2"
  int DataBits = 8;
};

class TCodeSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~TCodeSource() override = default;
  virtual bool Open(const TCodeSourceSettings& aSettings) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // What the last Open applied (the simulated scanner keeps it).
  TCodeSourceSettings Applied;

 Q_SIGNALS:
  // One notification of received bytes, each byte as the character of its code.
  void CodeReceived(const QString& aText);
};

class TSimulatedCodeSource : public TCodeSource {
  Q_OBJECT

 public:
  using TCodeSource::TCodeSource;
  bool Open(const TCodeSourceSettings& aSettings) override;
  void Close() override { FOpen = false; }
  bool IsOpen() const override { return FOpen; }
  // A scan: delivered only while open.
  void Scan(const QByteArray& aBytes);

 private:
  bool FOpen = false;
};

// The source the settings choose.
TCodeSource* MakeCodeSource(QObject* aParent);  // owned by aParent
// Each byte as the character with that code.
QString CodeFromBytes(const QByteArray& aBytes);
