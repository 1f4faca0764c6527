#include "devices/dp_finger_print_reader.h"

#include <QWidget>

#include "devices/finger_hasher.h"

#include "foundation/wexo_errors.h"

namespace {

TFingerReaderSource& FingerSource() {
  static TFingerReaderSource source;
  return source;
}

bool& ReadersHeld() {
  static bool held = false;
  return held;
}

}  // namespace

void TSimulatedFingerReader::Touch() {
  if (FAttached) emit Touched();
}

void TSimulatedFingerReader::Lift() {
  if (FAttached) emit Gone();
}

void TSimulatedFingerReader::Capture(const QString& aFeatures, int aQuality) {
  FQuality = aQuality;
  if (FAttached) emit Captured(aFeatures);
}

QString FingerReaderFailureSuffix(const std::exception& aError) {
  return QString::fromUtf8(aError.what()).contains(QStringLiteral(u"没有注册类"))
             ? QStringLiteral(u"  指纹仪驱动未安装")
             : QStringLiteral(u"  指纹仪未连接");
}

TDPFingerPrintReader* StartFingerReader(QWidget* aWindow, const std::function<void(const QString&)>& aState,
                                        const std::function<void(const TFingerComparer&)>& aCaptured) {
  TDPFingerPrintReader* reader = nullptr;
  try {
    reader = new TDPFingerPrintReader(aWindow);
    reader->OnFingerTouch = [aState] { aState(QStringLiteral("scanning")); };
    reader->OnFingerGone = [aState] { aState(QStringLiteral("online")); };
    reader->OnCaptured = aCaptured;
    reader->StartCapture();
    aState(QStringLiteral("online"));
    return reader;
  } catch (const std::exception& e) {
    delete reader;
    aWindow->setWindowTitle(aWindow->windowTitle() + FingerReaderFailureSuffix(e));
    aState(QStringLiteral("offline"));
    return nullptr;
  }
}

void HoldFingerReaders(bool aHeld) { ReadersHeld() = aHeld; }

TSimulatedFingerReader* SimulatedFingerReader() {
  static TSimulatedFingerReader reader;
  return &reader;
}

TFingerReaderSource SetFingerReaderSource(TFingerReaderSource aSource) {
  TFingerReaderSource old = std::move(FingerSource());
  FingerSource() = std::move(aSource);
  return old;
}

TFingerReaderDevice* AttachedFingerReader() {
  TFingerReaderDevice* device = FingerSource() ? FingerSource()() : SimulatedFingerReader();
  return device && device->IsAttached() ? device : nullptr;
}

TDPFingerPrintReader::TDPFingerPrintReader(QObject* aOwner)
    : QObject(aOwner), FDevice(AttachedFingerReader()) {
  if (FDevice == nullptr) throw EWexoException(FingerReaderMissingText);
  connect(FDevice, &TFingerReaderDevice::Touched, this, [this] {
    if (FCapturing && !ReadersHeld() && OnFingerTouch) OnFingerTouch();
  });
  connect(FDevice, &TFingerReaderDevice::Gone, this, [this] {
    if (FCapturing && !ReadersHeld() && OnFingerGone) OnFingerGone();
  });
  connect(FDevice, &TFingerReaderDevice::Captured, this, [this](const QString& features) {
    if (FCapturing && !ReadersHeld() && OnCaptured) OnCaptured(TFingerComparer(features));
  });
}

TDPFingerPrintReader::~TDPFingerPrintReader() { StopCapture(); }

void TDPFingerPrintReader::StartCapture() {
  if (!FDevice || !FDevice->IsAttached()) throw EWexoException(FingerReaderMissingText);
  FCapturing = true;
}

void TDPFingerPrintReader::StopCapture() { FCapturing = false; }

bool TFingerComparer::CompareTo(const QString& aStoredTemplate) const {
  return !FFeatures.isEmpty() && FingerHasher().Decrypt(aStoredTemplate) == FFeatures;
}
