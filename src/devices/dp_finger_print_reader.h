// The fingerprint reader of the operator login and the screen lock. No
// reader SDK exists on this platform: readers come from a replaceable
// reader source, and the one built in is a simulated reader that tests (and
// a later driver) attach, touch, lift and capture with a template text.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class QWidget;

// A fingerprint reader device as the source hands it out.
class TFingerReaderDevice : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  virtual bool IsAttached() const = 0;
  // The quality of the last capture, 0 to 100.
  virtual int Quality() const { return 100; }

 signals:
  void Touched();
  void Gone();
  // A capture gave a feature set (its template text).
  void Captured(const QString& aFeatures);
};

// The reader of this machine when nothing else is installed: attached only
// when told; its events are raised by the calls below.
class TSimulatedFingerReader : public TFingerReaderDevice {
  Q_OBJECT

 public:
  using TFingerReaderDevice::TFingerReaderDevice;
  bool IsAttached() const override { return FAttached; }
  void Attach() { FAttached = true; }
  void Detach() { FAttached = false; }
  // Events reach the listeners only while attached.
  void Touch();
  void Lift();
  // A press of the finger; aQuality is what the sensor rates it (up to 100,
  // 0 and below a doubtful press).
  void Capture(const QString& aFeatures, int aQuality = 100);
  int Quality() const override { return FQuality; }

 private:
  bool FAttached = false;
  int FQuality = 100;
};

TSimulatedFingerReader* SimulatedFingerReader();

// What a window's caption gets when its reader did not start: the driver
// missing (the error names an unregistered class) or the reader absent.
QString FingerReaderFailureSuffix(const std::exception& aError);

// The reader source: answers the reader device in use, or nullptr when
// there is none. Installing an empty source restores the simulated reader;
// answers the source it replaced.
using TFingerReaderSource = std::function<TFingerReaderDevice*()>;
TFingerReaderSource SetFingerReaderSource(TFingerReaderSource aSource);
// The reader of the source when it is attached, else nullptr.
TFingerReaderDevice* AttachedFingerReader();

// A captured finger: compares itself with a stored template.
class TFingerComparer {
 public:
  explicit TFingerComparer(QString aFeatures) : FFeatures(std::move(aFeatures)) {}
  bool Matches(const QString& aTemplate) const { return !FFeatures.isEmpty() && aTemplate == FFeatures; }
  // A stored (enciphered) template: deciphered by FingerHasher, then
  // compared; a text that deciphers to nothing usable is no match.
  bool CompareTo(const QString& aStoredTemplate) const;
  const QString& Features() const { return FFeatures; }

 private:
  QString FFeatures;
};

// An enrolment scanning on the reader holds it: meanwhile the readers
// below pass on none of its events.
void HoldFingerReaders(bool aHeld);

// The wrapper of one fingerprint reader: raises EWexoException "指纹仪未连接"
// when no reader is attached; destroying it stops capturing.
class TDPFingerPrintReader : public QObject {
  Q_OBJECT

 public:
  explicit TDPFingerPrintReader(QObject* aOwner = nullptr);
  ~TDPFingerPrintReader() override;

  void StartCapture();
  void StopCapture();
  bool Capturing() const { return FCapturing; }

  std::function<void(const TFingerComparer&)> OnCaptured;
  std::function<void()> OnFingerTouch;
  std::function<void()> OnFingerGone;

 private:
  QPointer<TFingerReaderDevice> FDevice;
  bool FCapturing = false;
};

// A reader started for aWindow: a touch tells aState "scanning", a lift
// "online", a capture goes to aCaptured, and aState hears "online" once it
// runs. One that does not start is freed and answers nullptr: the caption
// gets FingerReaderFailureSuffix and aState hears "offline".
TDPFingerPrintReader* StartFingerReader(QWidget* aWindow, const std::function<void(const QString&)>& aState,
                                        const std::function<void(const TFingerComparer&)>& aCaptured);

inline const QString FingerReaderMissingText = QStringLiteral(u"指纹仪未连接");
