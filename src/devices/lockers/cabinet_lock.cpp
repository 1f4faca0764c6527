#include "devices/lockers/cabinet_lock.h"

#include <cstring>

#include "devices/lockers/hand_brand_dispenser.h"
#include "foundation/wexo_errors.h"

namespace {

TCabinetLockSource& Source() {
  static TCabinetLockSource source;
  return source;
}

std::mutex& ReadingLock() {
  static std::mutex lock;
  return lock;
}

thread_local bool ThreadReading = false;

// Each byte as two upper-case hexadecimal digits, in buffer order.
QString LockerHexText(const unsigned char* aBytes, int aCount) {
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(aBytes), aCount).toHex().toUpper());
}

QString LockerCardMessage(const unsigned char* aBuffer) {
  return QStringLiteral(u"卡ID: ") + LockerHexText(aBuffer, 8) + QStringLiteral(u"    柜号: ") + LockerHexText(aBuffer + 8, 2);
}

}  // namespace

void TSimulatedCabinetLock::PutCard(const QString& aCardID, const QString& aLocker) {
  if (aCardID.trimmed().isEmpty()) {
    FCard.clear();
    return;
  }
  FCard = QByteArray::fromHex(aCardID.rightJustified(16, u'0').right(16).toLatin1()) +
          QByteArray::fromHex(aLocker.rightJustified(4, u'0').right(4).toLatin1());
  FCard.resize(BufferSize, '\0');
}

int TSimulatedCabinetLock::ReadID(unsigned char* aBuffer) {
  ++Readings;
  if (!FFailure.isEmpty()) {
    const QString reason = FFailure;
    FFailure.clear();
    throw EWexoException(reason);
  }
  if (FCard.isEmpty()) return 1;
  std::memcpy(aBuffer, FCard.constData(), 8);
  return 0;
}

// A scripted failure first; a write needs a card on the reader.
int TSimulatedCabinetLock::Write(const QString& aWhat, unsigned char* aBuffer) {
  if (FWriteFailures > 0) {
    --FWriteFailures;
    return 1;
  }
  if (FCard.isEmpty()) return 2;
  std::memcpy(aBuffer, FCard.constData(), BufferSize);
  Written << aWhat + QString::fromLatin1(FCard.left(8).toHex().toUpper());
  return 0;
}

int TSimulatedCabinetLock::FK(unsigned char* aBuffer) { return Write(QStringLiteral("issue:"), aBuffer); }

int TSimulatedCabinetLock::MD(unsigned char* aBuffer) { return Write(QStringLiteral("collect:"), aBuffer); }

void TSimulatedCabinetLock::Reset() {
  FLibrary = true;
  FCard.clear();
  FFailure.clear();
  FWriteFailures = 0;
  Readings = 0;
  Written.clear();
}

TSimulatedCabinetLock* SimulatedCabinetLock() {
  static TSimulatedCabinetLock lock;
  return &lock;
}

TCabinetLockSource SetCabinetLockSource(TCabinetLockSource aSource) {
  TCabinetLockSource old = std::move(Source());
  Source() = std::move(aSource);
  return old;
}

TCabinetLock::TCabinetLock() : FDevice(Source() ? Source()() : SimulatedCabinetLock()) {
  if (!FDevice || !FDevice->LibraryLoaded()) throw EWexoException(CabinetLockLoadFailedText);
}

bool TCabinetLock::ReadCardId(QString& aCardID) {
  unsigned char buffer[TCabinetLockDevice::BufferSize] = {};
  aCardID.clear();
  if (FDevice->ReadID(buffer) != 0) return false;
  aCardID = LockerHexText(buffer, 8);
  return true;
}

bool TCabinetLock::IssuingCards(QString& aMessage) {
  unsigned char buffer[TCabinetLockDevice::BufferSize] = {};
  const bool ok = FDevice->FK(buffer) == 0;
  aMessage = ok ? LockerCardMessage(buffer) : QStringLiteral(u"发卡失败");
  return ok;
}

bool TCabinetLock::CollectCards(QString& aMessage) {
  unsigned char buffer[TCabinetLockDevice::BufferSize] = {};
  const bool ok = FDevice->MD(buffer) == 0;
  aMessage = ok ? LockerCardMessage(buffer) : QStringLiteral(u"收卡失败");
  return ok;
}

bool ReadLockerCardId(int aLockType, QString& aCardID) {
  aCardID.clear();
  if (aLockType == 0) {
    TCabinetLock lock;
    if (!lock.ReadCardId(aCardID)) aCardID.clear();
  } else {
    RF003ReadCardID(aCardID);
  }
  return !aCardID.isEmpty();
}

TLockerCardReading::TLockerCardReading() {
  if (ThreadReading) return;
  ReadingLock().lock();
  ThreadReading = true;
  FAcquired = true;
}

TLockerCardReading::~TLockerCardReading() {
  if (!FAcquired) return;
  ThreadReading = false;
  ReadingLock().unlock();
}

bool TLockerCardReading::Busy() { return ThreadReading; }
