/*
 * Drives two kinds of caller-ID box and passes the numbers on through TCallerIDBase's callbacks.
 * The Sandu driver registers a callback that runs on the library's thread and queues the number to
 * its own thread, while the Swind driver asks each line from a one-second timer. Both take their
 * library from a replaceable source when constructed, and the simulated libraries stand in when no
 * source is set. StartCallerID must succeed before numbers arrive, and the destructors detach from
 * the library.
 */
#include "devices/caller_id.h"

#include <QTimer>
#include <cstring>
#include <thread>

#include "foundation/wexo_errors.h"

namespace {

TSanduLibrarySource& SanduSource() {
  static TSanduLibrarySource source;
  return source;
}

TSwindLibrarySource& SwindSource() {
  static TSwindLibrarySource source;
  return source;
}

// A source that is set decides alone, even when it returns nullptr; the Present switch counts only
// for the simulated library.
TSanduLibrary* SanduLibrary() {
  if (SanduSource()) return SanduSource()();
  return SimulatedSanduLibrary()->Present ? SimulatedSanduLibrary() : nullptr;
}

TSwindLibrary* SwindLibrary() {
  if (SwindSource()) return SwindSource()();
  return SimulatedSwindLibrary()->Present ? SimulatedSwindLibrary() : nullptr;
}

}  // namespace

TSimulatedSanduLibrary* SimulatedSanduLibrary() {
  static TSimulatedSanduLibrary library;
  return &library;
}

TSimulatedSwindLibrary* SimulatedSwindLibrary() {
  static TSimulatedSwindLibrary library;
  return &library;
}

void SetSanduLibrarySource(TSanduLibrarySource aSource) { SanduSource() = std::move(aSource); }
void SetSwindLibrarySource(TSwindLibrarySource aSource) { SwindSource() = std::move(aSource); }

int TSimulatedSanduLibrary::DevCount_Tel() { return Boxes; }

int TSimulatedSanduLibrary::Begin_Tel(int aPort, char) {
  if (aPort < 1 || aPort > Boxes) return 0;
  OpenPort = aPort;
  return 1;
}

void TSimulatedSanduLibrary::Setup_Tel(TCallBack aData, int) {
  // Ring holds the same lock while it runs the callback, so replacing or removing the callback
  // waits for a ring in progress. Calling this from inside the callback would deadlock.
  std::lock_guard g(FLock);
  FCallBack = std::move(aData);
}

// Takes no lock, because the callback calls it while Ring already holds the mutex on that thread.
QByteArray TSimulatedSanduLibrary::GetNumber_Tel(int) { return FNumber; }

int TSimulatedSanduLibrary::End_Tel(int aPort) {
  // OpenPort 0 stands for no open port, so closing port 0 is refused rather than matching it.
  if (aPort != OpenPort || aPort == 0) return 0;
  OpenPort = 0;
  return 1;
}

void TSimulatedSanduLibrary::Ring(int aPort, const QByteArray& aNumber) {
  std::thread line([this, aPort, aNumber] {
    std::lock_guard g(FLock);
    FNumber = aNumber;
    if (FCallBack) FCallBack(aPort);
  });
  // When Ring returns the callback has finished, but a number the driver queued still needs its
  // thread's event loop to run.
  line.join();
}

void TSimulatedSanduLibrary::Reset() {
  std::lock_guard g(FLock);
  FCallBack = nullptr;
  Present = true;
  Boxes = 0;
  OpenPort = 0;
}

// Without a box on its lines the library does not initialise.
int TSimulatedSwindLibrary::SW_Init() { return InitFails || Lines <= 0 ? -1 : 0; }

int TSimulatedSwindLibrary::SW_ReceiveCID(int aIndex, char* aBuf) {
  std::lock_guard g(FLock);
  // Takes the oldest number waiting on this line, one per call. The erase invalidates the
  // iterator, so the function returns at once.
  for (auto it = FPending.begin(); it != FPending.end(); ++it)
    if (it->first == aIndex) {
      std::memset(aBuf, 0, 17);
      // At most 17 bytes are copied, so a number of 17 or more fills the buffer and leaves no
      // terminating zero; readers must bound the length themselves.
      std::memcpy(aBuf, it->second.constData(), size_t(std::min<qsizetype>(it->second.size(), 17)));
      FPending.erase(it);
      return 1;
    }
  return 0;
}

void TSimulatedSwindLibrary::Ring(int aLine, const QByteArray& aNumber) {
  std::lock_guard g(FLock);
  FPending.emplace_back(aLine, aNumber);
}

void TSimulatedSwindLibrary::Reset() {
  std::lock_guard g(FLock);
  FPending.clear();
  Present = true;
  InitFails = false;
  Lines = 0;
  DeviceType = 0;
  Freed = 0;
}

TCallerIDLDT::TCallerIDLDT(QObject* aOwner) : TCallerIDBase(aOwner), FLibrary(SanduLibrary()) {
  if (FLibrary == nullptr) throw EWexoException(QStringLiteral(u"加载失败,请检查SanduND.dll文件是否存在!"));
}

// The registered callback captures this object, so it is removed before the object goes away.
TCallerIDLDT::~TCallerIDLDT() { FLibrary->Setup_Tel(nullptr, 0); }

bool TCallerIDLDT::StartCallerID() {
  try {
    const int count = FLibrary->DevCount_Tel();
    // Settles on the first port that opens. With no boxes, or none that opens, the loop ends and
    // the start fails.
    for (int port = 1; port <= count; ++port)
      if (FLibrary->Begin_Tel(port, char(1)) == 1) {
        // Set before the callback is registered, because CallBack compares each ringing port with
        // it.
        FCurLTDID = port;
        FLibrary->Setup_Tel([this](int p) { CallBack(p); }, 0);
        Log(QStringLiteral(u"开机正常,请等待来电!"));
        return true;
      }
  } catch (const std::exception& e) {
    Log(QStringLiteral(u"开机发生异常:") + QString::fromUtf8(e.what()));
  }
  return false;
}

bool TCallerIDLDT::StopCallerID() {
  try {
    // The callback goes first, so no ring is reported while the port is being closed.
    FLibrary->Setup_Tel(nullptr, 0);
    if (FLibrary->End_Tel(FCurLTDID) == 1) Log(QStringLiteral(u"正常关机!"));
  } catch (const std::exception& e) {
    Log(QStringLiteral(u"关机发生异常:") + QString::fromUtf8(e.what()));
  }
  return true;
}

// On the library's thread: the number is read there and handed to this
// object's thread, queued.
void TCallerIDLDT::CallBack(int aPort) {
  if (aPort != FCurLTDID) return;
  const QByteArray raw = FLibrary->GetNumber_Tel(aPort);
  // Cuts the text at the first zero byte: "138" followed by two zero bytes gives "138". Without a
  // zero byte the whole text is taken.
  const QString number = QString::fromLatin1(raw.left(raw.indexOf('\0') < 0 ? raw.size() : raw.indexOf('\0')));
  if (number.isEmpty()) return;
  // With this object as the context, Qt drops the queued call if the object is destroyed before it
  // is delivered.
  QMetaObject::invokeMethod(this, [this, number] { Phone(number); }, Qt::QueuedConnection);
}

TCallerIDSWIND::TCallerIDSWIND(QObject* aOwner)
    : TCallerIDBase(aOwner), FLibrary(SwindLibrary()), FRefreshTimer(new QTimer(this)) {
  if (FLibrary == nullptr) throw EWexoException(QStringLiteral(u"加载失败,请检查SWIND.dll文件是否存在!"));
  int init = -1;
  try {
    init = FLibrary->SW_Init();
  } catch (const std::exception&) {
    // An exception counts as a failed initialisation: the object is still built, but StartCallerID
    // answers false and SW_Free is not called.
    init = -1;
  }
  FIsInitCommit = init != -1;
  FRefreshTimer->setInterval(1000);
  connect(FRefreshTimer, &QTimer::timeout, this, &TCallerIDSWIND::Poll);
}

TCallerIDSWIND::~TCallerIDSWIND() {
  FRefreshTimer->stop();
  if (FIsInitCommit) FLibrary->SW_Free();
}

bool TCallerIDSWIND::StartCallerID() {
  if (!FIsInitCommit) return false;
  FLibrary->SW_SetType(unsigned(FRouteNumbers));
  // The line count is read here and kept, so a change in the number of lines takes effect at the
  // next start.
  FLineCount = FLibrary->SW_GetCount();
  Log(QStringLiteral(u"共%1线").arg(FLineCount));
  FRefreshTimer->start();
  return true;
}

bool TCallerIDSWIND::StopCallerID() {
  FRefreshTimer->stop();
  return true;
}

bool TCallerIDSWIND::Polling() const { return FRefreshTimer->isActive(); }

void TCallerIDSWIND::Poll() {
  for (int line = 0; line < FLineCount; ++line) {
    char buffer[17] = {};
    // One number is taken per line and tick, so two calls waiting on one simulated line need two
    // ticks. strnlen keeps the length within the buffer when all 17 bytes are used.
    if (FLibrary->SW_ReceiveCID(line, buffer) != 0)
      Phone(QString::fromLatin1(buffer, int(strnlen(buffer, sizeof buffer))));
  }
}
