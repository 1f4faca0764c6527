#include "devices/lockers/hand_brand_dispenser.h"

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"

bool DispenserReady = false;

namespace {

TRF003LibrarySource& LibrarySource() {
  static TRF003LibrarySource source;
  return source;
}

QString MissingText() { return QStringLiteral(u"DLL文件:[%1]不存在").arg(DispenserLibraryFile); }

QString RFIDText(const QByteArray& aRFID) { return QString::fromLatin1(aRFID.left(4).toHex().toUpper()); }

// The failures issuing and clearing share (codes 1 to 3).
QString CardMessage(int aCode) {
  switch (aCode) {
    case 1:
      return QStringLiteral(u"发卡器连接不正常");
    case 2:
      return QStringLiteral(u"卡片登录失败");
    case 3:
      return QStringLiteral(u"读卡出错");
    default:
      return QString();
  }
}

QString SetCardMessage(int aCode) {
  switch (aCode) {
    case 4:
      return QStringLiteral(u"指令传入的RFID与当前发卡器上读到的的RFID不一致");
    case 5:
      return QStringLiteral(u"写动态密码出错");
    case 6:
      return QStringLiteral(u"标记成发牌状态出错");
    case 7:
      return QStringLiteral(u"发卡器内部时钟出错");
    default:
      return CardMessage(aCode);
  }
}

QString ClearCardMessage(int aCode) { return aCode == 4 ? QStringLiteral(u"设置状态出错") : CardMessage(aCode); }

enum class TMismatch { Plain, WithIDs };

// The start every issue and collection shares: the device opened, the
// library there, the card read and compared with the expected id (a blank
// expected id of a collection takes the card read). Null on failure.
TRF003Library* Prepare(QString& ioExpected, bool aCollect, TMismatch aMismatch, QByteArray& oRFID,
                       QString& aMessage) {
  aMessage.clear();
  if (!DispenserReady && !RF003OpenReader()) {
    AppInfo(QStringLiteral(u"没有初始化成功,请重新连接读卡器!"));
    return nullptr;
  }
  TRF003Library* l = RF003Library();
  if (!l) {
    AppInfo(MissingText());
    return nullptr;
  }
  if (l->ReadRFID(oRFID, 0) != 0) {
    aMessage = QStringLiteral(u"准备写卡失败,可能卡位置移动了,请放回原位置...");
    return nullptr;
  }
  const QString read = RFIDText(oRFID);
  if (aCollect && ioExpected.trimmed().isEmpty()) ioExpected = read;
  if (read != ioExpected) {
    aMessage = aMismatch == TMismatch::Plain ? QStringLiteral(u"卡号不匹配,请检查基础数据是否正确")
                                             : QStringLiteral(u"卡号不匹配|") + ioExpected + u'|' + read;
    return nullptr;
  }
  return l;
}

}  // namespace

// ---- the simulated dispenser ----

int TSimulatedHandBrandDispenser::OpenReader(int) { return OpenResult; }

int TSimulatedHandBrandDispenser::ReadRFID(QByteArray& oRFID, int) {
  oRFID = FCard;
  return FCard.size() == 4 ? 0 : 1;
}

int TSimulatedHandBrandDispenser::Take(const QByteArray& aRFID, QStringList& aList, const QString& aWhat) {
  ++Tries;
  if (!FFailures.empty()) {
    const int code = FFailures.front();
    FFailures.pop_front();
    return code;
  }
  if (FCard.size() != 4) return 3;
  if (aRFID != FCard) return 4;
  aList << aWhat;
  FCard.clear();  // the card has left the dispenser
  return 0;
}

int TSimulatedHandBrandDispenser::SetCard(const QByteArray& aRFID, int) {
  return Take(aRFID, Issued, RFIDText(aRFID));
}

int TSimulatedHandBrandDispenser::SetCardWithBoxID(const QByteArray& aRFID, const QByteArray& aBox,
                                                   QByteArray& oResult) {
  oResult.clear();
  return Take(aRFID, Issued, RFIDText(aRFID) + u'@' + QString::fromLatin1(aBox.toHex().toUpper()));
}

int TSimulatedHandBrandDispenser::ClearCard(const QByteArray& aRFID, int) {
  const int r = Take(aRFID, Collected, RFIDText(aRFID));
  if (r == 0) FLastCollected = aRFID;
  return r;
}

int TSimulatedHandBrandDispenser::MakeQrCode(int, const QByteArray& aBox, QByteArray& oResult) {
  oResult = SimulatedBoxQrCode(aBox, FLastCollected).toLatin1();
  return int(oResult.size());
}

void TSimulatedHandBrandDispenser::PutCard(const QString& aCardID) {
  FCard = QByteArray::fromHex(aCardID.toLatin1());
  if (FCard.size() != 4) FCard.clear();
}

void TSimulatedHandBrandDispenser::FailNextIssues(const QList<int>& aCodes) {
  for (int c : aCodes) FFailures.push_back(c);
}

void TSimulatedHandBrandDispenser::Reset() {
  FCard.clear();
  FFailures.clear();
  Issued.clear();
  Collected.clear();
  Tries = 0;
  FLastCollected.clear();
  OpenResult = 1;
  DispenserReady = false;
}

TSimulatedHandBrandDispenser* SimulatedHandBrandDispenser() {
  static TSimulatedHandBrandDispenser dispenser;
  return &dispenser;
}

QString SimulatedBoxQrCode(const QByteArray& aBox, const QByteArray& aRFID) {
  return (QStringLiteral("CABINET") + QString::fromLatin1(aBox.toHex().toUpper()) + RFIDText(aRFID) +
          QStringLiteral("-QR"))
      .left(22);
}

// ---- the library in use ----

TRF003LibrarySource SetRF003LibrarySource(TRF003LibrarySource aSource) {
  TRF003LibrarySource old = std::move(LibrarySource());
  LibrarySource() = std::move(aSource);
  return old;
}

TRF003Library* RF003Library() {
  if (LibrarySource()) return LibrarySource()();
  const TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
  return ini.ReadBool(QStringLiteral("RF003"), QStringLiteral("Simulated"), false)
             ? SimulatedHandBrandDispenser()
             : nullptr;
}

bool DispenserBoxBytes(const QString& aBoxID, QByteArray& oBytes) {
  const QString padded = aBoxID.trimmed().rightJustified(4, u'0');
  bool ok1 = false, ok2 = false;
  const int b1 = padded.right(4).left(2).toInt(&ok1, 16), b2 = padded.right(2).toInt(&ok2, 16);
  oBytes = QByteArray();
  if (!ok1 || !ok2) return false;
  oBytes.append(char(b1)).append(char(b2));
  return true;
}

// ---- the six routines ----

bool RF003OpenReader() {
  TRF003Library* l = RF003Library();
  if (!l) {
    AppInfo(MissingText());
    DispenserReady = false;
    return false;
  }
  DispenserReady = l->OpenReader(1) >= 1;
  return DispenserReady;
}

void RF003ReadCardID(QString& aCardID) {
  aCardID.clear();
  if (!DispenserReady && !RF003OpenReader()) {
    AppInfo(QStringLiteral(u"没有初始化成功,请重新连接读卡器!"));
    return;
  }
  TRF003Library* l = RF003Library();
  if (!l) {
    AppInfo(MissingText());
    return;
  }
  QByteArray rfid;
  if (l->ReadRFID(rfid, 0) == 0) aCardID = RFIDText(rfid);
}

bool RF003SetCard(const QString& aCardID, QString& aMessage) {
  QString expected = aCardID;
  QByteArray rfid;
  TRF003Library* l = Prepare(expected, false, TMismatch::Plain, rfid, aMessage);
  if (!l) return false;
  const int r = l->SetCard(rfid, 0);
  aMessage = SetCardMessage(r);
  return r == 0;
}

bool RF003SetCardWithBoxID(const QString& aCardID, const QString& aBoxID, QString& aMessage) {
  QByteArray box;
  QString expected = aCardID;
  QByteArray rfid;
  TRF003Library* l = Prepare(expected, false, TMismatch::WithIDs, rfid, aMessage);
  if (!l) return false;
  if (!DispenserBoxBytes(aBoxID, box)) {
    aMessage = DispenserBoxIDText;
    return false;
  }
  QByteArray result;
  const int r = l->SetCardWithBoxID(rfid, box, result);
  aMessage = SetCardMessage(r);
  return r == 0;
}

bool RF003ClearCard(const QString& aCardID, QString& aMessage) {
  QString expected = aCardID;
  QByteArray rfid;
  TRF003Library* l = Prepare(expected, true, TMismatch::Plain, rfid, aMessage);
  if (!l) return false;
  const int r = l->ClearCard(rfid, 0);
  aMessage = ClearCardMessage(r);
  return r == 0;
}

bool RF003ClearCardAndMakeQrCode(const QString& aCardID, const QString& aBoxID, QString& aMessage,
                                 QString& aQrCode) {
  aQrCode.clear();
  QByteArray box;
  QString expected = aCardID;
  QByteArray rfid;
  TRF003Library* l = Prepare(expected, true, TMismatch::Plain, rfid, aMessage);
  if (!l) return false;
  if (!DispenserBoxBytes(aBoxID, box)) {
    aMessage = DispenserBoxIDText;
    return false;
  }
  const int r = l->ClearCard(rfid, 0);
  aMessage = ClearCardMessage(r);
  if (r != 0) return false;
  QByteArray result;
  if (l->MakeQrCode(0, box, result) == 22) aQrCode = QString::fromLatin1(result.left(22));
  return true;
}
