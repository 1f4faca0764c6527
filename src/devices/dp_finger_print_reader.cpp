#include "devices/dp_finger_print_reader.h"

#include "devices/finger_hasher.h"

#include "foundation/wexo_errors.h"

namespace {

TFingerReaderSource& FingerSource() {
  static TFingerReaderSource source;
  return source;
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
    if (FCapturing && OnFingerTouch) OnFingerTouch();
  });
  connect(FDevice, &TFingerReaderDevice::Gone, this, [this] {
    if (FCapturing && OnFingerGone) OnFingerGone();
  });
  connect(FDevice, &TFingerReaderDevice::Captured, this, [this](const QString& features) {
    if (FCapturing && OnCaptured) OnCaptured(TFingerComparer(features));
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
