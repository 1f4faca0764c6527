#include "cards/simulated_cards.h"

#include "cards/card_bytes.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include "foundation/app_path.h"
#include "platform/zarn_des.h"
#include "platform/ini_file.h"

namespace {

const QByteArray FactoryKey = QByteArray(6, char(0xFF));
const QByteArray FactoryAccess = QByteArray::fromHex("FF078069");

}  // namespace

// ---- cards ----

std::shared_ptr<TSimulatedCard> TSimulatedCard::BlankMifare(quint32 aSerial) {
  auto c = std::make_shared<TSimulatedCard>();
  c->Kind = Mifare;
  c->Serial = aSerial;
  c->Memory = QByteArray(1024, '\0');
  c->SetAllKeys(FactoryKey, FactoryKey);
  // Block 0: the serial and the maker's bytes.
  QByteArray b0(16, '\0');
  for (int i = 0; i < 4; ++i) b0[i] = char((aSerial >> (8 * (3 - i))) & 0xFF);
  c->SetBlock(0, b0);
  return c;
}

std::shared_ptr<TSimulatedCard> TSimulatedCard::BlankContact() {
  auto c = std::make_shared<TSimulatedCard>();
  c->Kind = Contact4442;
  c->Memory = QByteArray(256, char(0xFF));
  c->SecurityCode = QByteArray(3, char(0xFF));
  return c;
}

std::shared_ptr<TSimulatedCard> TSimulatedCard::BlankMagnetic() {
  auto c = std::make_shared<TSimulatedCard>();
  c->Kind = Magnetic;
  return c;
}

void TSimulatedCard::SetBlock(int aBlock, const QByteArray& a16) {
  QByteArray b = a16.left(16);
  b.append(QByteArray(16 - b.size(), '\0'));
  Memory.replace(aBlock * 16, 16, b);
}

void TSimulatedCard::SetAllKeys(const QByteArray& aKeyA, const QByteArray& aKeyB) {
  for (int s = 0; s < 16; ++s) SetBlock(4 * s + 3, aKeyA.left(6) + FactoryAccess + aKeyB.left(6));
}

bool TSimulatedCard::Save() const {
  if (FileName.isEmpty()) return true;
  QSaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  QTextStream out(&f);
  const char* kinds[] = {"mifare", "4442", "magnetic"};
  out << "kind=" << kinds[Kind] << "\nserial=" << Serial << "\nmemory=" << CardHex(Memory)
      << "\ncode=" << CardHex(SecurityCode) << "\ncounter=" << ErrorCounter << '\n';
  for (int t = 0; t < 3; ++t) out << "track" << (t + 1) << '=' << CardHex(Tracks[size_t(t)]) << '\n';
  out.flush();
  return f.commit();
}

std::shared_ptr<TSimulatedCard> TSimulatedCard::Load(const QString& aFileName) {
  QFile f(aFileName);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return nullptr;
  auto c = std::make_shared<TSimulatedCard>();
  bool kindSeen = false;
  while (!f.atEnd()) {
    const QString line = QString::fromLatin1(f.readLine()).trimmed();
    const int eq = line.indexOf(u'=');
    if (eq < 0) continue;
    const QString key = line.left(eq), value = line.mid(eq + 1);
    if (key == QLatin1String("kind")) {
      kindSeen = true;
      if (value == QLatin1String("mifare"))
        c->Kind = Mifare;
      else if (value == QLatin1String("4442"))
        c->Kind = Contact4442;
      else if (value == QLatin1String("magnetic"))
        c->Kind = Magnetic;
      else
        return nullptr;
    } else if (key == QLatin1String("serial")) {
      c->Serial = value.toUInt();
    } else if (key == QLatin1String("memory")) {
      c->Memory = QByteArray::fromHex(value.toLatin1());
    } else if (key == QLatin1String("code")) {
      c->SecurityCode = QByteArray::fromHex(value.toLatin1());
    } else if (key == QLatin1String("counter")) {
      c->ErrorCounter = value.toInt();
    } else if (key.startsWith(QLatin1String("track")) && key.size() == 6) {
      const int t = key.at(5).digitValue() - 1;
      if (t >= 0 && t < 3) c->Tracks[size_t(t)] = QByteArray::fromHex(value.toLatin1());
    }
  }
  const int size = c->Kind == Mifare ? 1024 : c->Kind == Contact4442 ? 256 : 0;
  if (!kindSeen || c->Memory.size() != size) return nullptr;
  if (c->Kind == Contact4442 && c->SecurityCode.size() != 3) return nullptr;
  c->FileName = aFileName;
  return c;
}

// ---- the reader ----

void TSimulatedCardReader::PutCard(std::shared_ptr<TSimulatedCard> aCard) {
  FCard = std::move(aCard);
  FAuthSector = -1;
  ContactUnlocked = false;
}

bool TSimulatedCardReader::PutCardFile(const QString& aFileName) {
  PutCard(TSimulatedCard::Load(aFileName));
  return FCard != nullptr;
}

void TSimulatedCardReader::Reset() {
  PutCard(nullptr);
  Trace.clear();
  FWritesLeft = -1;
}

int TSimulatedCardReader::Authenticate(int aSector, bool aKeyB, const QByteArray& aKey) {
  FAuthSector = -1;
  if (!HasCard(TSimulatedCard::Mifare)) return SimulatedCardCode::NoCard;
  if (aSector < 0 || aSector > 15 || aKey.size() != 6) return SimulatedCardCode::BadArgument;
  const QByteArray trailer = FCard->Block(4 * aSector + 3);
  if ((aKeyB ? trailer.mid(10, 6) : trailer.left(6)) != aKey) return SimulatedCardCode::WrongKey;
  FAuthSector = aSector;
  return 0;
}

int TSimulatedCardReader::ReadBlock(int aBlock, QByteArray& oData) {
  oData.clear();
  if (!HasCard(TSimulatedCard::Mifare)) return SimulatedCardCode::NoCard;
  if (aBlock < 0 || aBlock > 63) return SimulatedCardCode::BadArgument;
  if (aBlock / 4 != FAuthSector) return SimulatedCardCode::NotAuthenticated;
  oData = FCard->Block(aBlock);
  // Key A never reads back.
  if (aBlock % 4 == 3) oData.replace(0, 6, QByteArray(6, '\0'));
  return 0;
}

int TSimulatedCardReader::WriteBlock(int aBlock, const QByteArray& aData) {
  if (!HasCard(TSimulatedCard::Mifare)) return SimulatedCardCode::NoCard;
  if (aBlock <= 0 || aBlock > 63 || aData.size() < 16) return SimulatedCardCode::BadArgument;
  if (aBlock / 4 != FAuthSector) return SimulatedCardCode::NotAuthenticated;
  FCard->SetBlock(aBlock, aData.left(16));
  Changed();
  return 0;
}

void TSimulatedCardReader::Changed() {
  if (!FCard) return;
  FCard->Save();
  if (FWritesLeft > 0 && --FWritesLeft == 0) {
    FWritesLeft = -1;
    PutCard(nullptr);
  }
}

TSimulatedCardReader& SimulatedCardReader() {
  static TSimulatedCardReader reader;
  return reader;
}

// ---- the libraries ----

namespace {

TSimulatedCardReader& R() { return SimulatedCardReader(); }

class TSimMwic32 : public TMwic32Library {
 public:
  int auto_init(int aPort, int aBaud) override {
    R().Call(QStringLiteral("auto_init(%1,%2)").arg(aPort).arg(aBaud));
    return 1;
  }
  int ic_exit(int aDevice) override {
    R().Call(QStringLiteral("ic_exit(%1)").arg(aDevice));
    return 0;
  }
  int get_status(int, int& oStatus) override {
    R().Call(QStringLiteral("get_status"));
    oStatus = R().HasCard(TSimulatedCard::Contact4442) ? 1 : 0;
    return 0;
  }
  int chk_4442(int) override {
    R().Call(QStringLiteral("chk_4442"));
    return R().HasCard(TSimulatedCard::Contact4442) ? 0 : SimulatedCardCode::NoCard;
  }
  int csc_4442(int, int aLength, const QByteArray& aCode) override {
    R().Call(QStringLiteral("csc_4442(%1)").arg(CardHex(aCode)));
    R().ContactUnlocked = false;
    if (!R().HasCard(TSimulatedCard::Contact4442)) return SimulatedCardCode::NoCard;
    TSimulatedCard& c = *R().Card();
    if (c.ErrorCounter <= 0) return SimulatedCardCode::Locked;
    if (aLength != 3 || aCode.left(3) != c.SecurityCode) {
      --c.ErrorCounter;
      R().Changed();
      return SimulatedCardCode::WrongKey;
    }
    c.ErrorCounter = 3;
    R().ContactUnlocked = true;
    R().Changed();
    return 0;
  }
  int wsc_4442(int, int aLength, const QByteArray& aCode) override {
    R().Call(QStringLiteral("wsc_4442(%1)").arg(CardHex(aCode)));
    if (!R().HasCard(TSimulatedCard::Contact4442)) return SimulatedCardCode::NoCard;
    if (!R().ContactUnlocked) return SimulatedCardCode::NotAuthenticated;
    if (aLength != 3 || aCode.size() < 3) return SimulatedCardCode::BadArgument;
    R().Card()->SecurityCode = aCode.left(3);
    R().Changed();
    return 0;
  }
  int rsct_4442(int, int& oCount) override {
    R().Call(QStringLiteral("rsct_4442"));
    if (!R().HasCard(TSimulatedCard::Contact4442)) return SimulatedCardCode::NoCard;
    oCount = R().Card()->ErrorCounter;
    return 0;
  }
  int srd_4442(int, int aOffset, int aLength, QByteArray& oData) override {
    R().Call(QStringLiteral("srd_4442(%1,%2)").arg(aOffset).arg(aLength));
    oData.clear();
    if (!R().HasCard(TSimulatedCard::Contact4442)) return SimulatedCardCode::NoCard;
    if (aOffset < 0 || aLength < 0 || aOffset + aLength > 256) return SimulatedCardCode::BadArgument;
    oData = R().Card()->Memory.mid(aOffset, aLength);
    return 0;
  }
  int swr_4442(int, int aOffset, int aLength, const QByteArray& aData) override {
    R().Call(QStringLiteral("swr_4442(%1,%2)").arg(aOffset).arg(aLength));
    if (!R().HasCard(TSimulatedCard::Contact4442)) return SimulatedCardCode::NoCard;
    if (!R().ContactUnlocked) return SimulatedCardCode::NotAuthenticated;
    if (aOffset < 0 || aLength < 0 || aOffset + aLength > 256 || aData.size() < aLength)
      return SimulatedCardCode::BadArgument;
    R().Card()->Memory.replace(aOffset, aLength, aData.left(aLength));
    R().Changed();
    return 0;
  }
  // The DES of the string cipher, block by block on the padded bytes.
  int ic_encrypt(const QByteArray& aKey, const QByteArray& aPlain, int aLength,
                 QByteArray& oCipher) override {
    return Cipher(aKey, aPlain, aLength, oCipher, false);
  }
  int ic_decrypt(const QByteArray& aKey, const QByteArray& aCipher, int aLength,
                 QByteArray& oPlain) override {
    return Cipher(aKey, aCipher, aLength, oPlain, true);
  }

 private:
  static int Cipher(const QByteArray& aKey, const QByteArray& aIn, int aLength, QByteArray& oOut,
                    bool aDecipher) {
    R().Call((aDecipher ? QStringLiteral("ic_decrypt(%1)") : QStringLiteral("ic_encrypt(%1)")).arg(aLength));
    oOut.clear();
    if (aKey.size() != 8 || aLength < 0 || aLength % 8 != 0 || aIn.size() < aLength)
      return SimulatedCardCode::BadArgument;
    oOut.resize(aLength);
    for (int i = 0; i < aLength; i += 8)
      TZarnDes::CipherBlock(reinterpret_cast<const unsigned char*>(aKey.constData()),
                            reinterpret_cast<const unsigned char*>(aIn.constData() + i),
                            reinterpret_cast<unsigned char*>(oOut.data() + i), aDecipher);
    return 0;
  }
};

QByteArray SerialBytes(quint32 aSerial) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char((aSerial >> (8 * (3 - i))) & 0xFF);
  return b;
}

class TSimMasterRD : public TMasterRDLibrary {
 public:
  int rf_init_com(int aPort, int aBaud) override {
    R().Call(QStringLiteral("rf_init_com(%1,%2)").arg(aPort).arg(aBaud));
    return 0;
  }
  int rf_ClosePort() override {
    R().Call(QStringLiteral("rf_ClosePort"));
    return 0;
  }
  int rf_request(int, int) override {
    R().Call(QStringLiteral("rf_request"));
    return R().HasCard(TSimulatedCard::Mifare) ? 0 : SimulatedCardCode::NoCard;
  }
  int rf_anticoll(int, int, QByteArray& oSerial) override {
    R().Call(QStringLiteral("rf_anticoll"));
    if (!R().HasCard(TSimulatedCard::Mifare)) return SimulatedCardCode::NoCard;
    oSerial = SerialBytes(R().Card()->Serial);
    return 0;
  }
  int rf_select(int, const QByteArray&, int& oSize) override {
    R().Call(QStringLiteral("rf_select"));
    oSize = 8;
    return R().HasCard(TSimulatedCard::Mifare) ? 0 : SimulatedCardCode::NoCard;
  }
  int rf_M1_authentication2(int, int aMode, int aBlock, const QByteArray& aKey) override {
    R().Call(QStringLiteral("rf_M1_authentication2(%1,%2,%3)").arg(aMode).arg(aBlock).arg(CardHex(aKey)));
    return R().Authenticate(aBlock / 4, aMode == 0x61, aKey);
  }
  int rf_M1_read(int, int aBlock, QByteArray& oData) override {
    R().Call(QStringLiteral("rf_M1_read(%1)").arg(aBlock));
    return R().ReadBlock(aBlock, oData);
  }
  int rf_M1_write(int, int aBlock, const QByteArray& aData) override {
    R().Call(QStringLiteral("rf_M1_write(%1)").arg(aBlock));
    return R().WriteBlock(aBlock, aData);
  }
  int rf_beep(int, int) override {
    R().Call(QStringLiteral("rf_beep"));
    return 0;
  }
  int rf_halt(int) override {
    R().Call(QStringLiteral("rf_halt"));
    return 0;
  }
};

class TSimYle280 : public TYle280Library {
 public:
  int YLE280_Open(int aPort) override {
    R().Call(QStringLiteral("YLE280_Open(%1)").arg(aPort));
    return 0;
  }
  int YLE280_Close() override { return Plain("YLE280_Close"); }
  int YLE280_GreenLedOn(int) override { return Plain("YLE280_GreenLedOn"); }
  int YLE280_GreenLedOff() override { return Plain("YLE280_GreenLedOff"); }
  int YLE280_RedLedOn() override { return Plain("YLE280_RedLedOn"); }
  int YLE280_RedLedOff() override { return Plain("YLE280_RedLedOff"); }
  int YLE280_Request(int) override {
    R().Call(QStringLiteral("YLE280_Request"));
    return R().HasCard(TSimulatedCard::Mifare) ? 0 : SimulatedCardCode::NoCard;
  }
  int YLE280_GetSerialNo(QByteArray& oSerial) override {
    R().Call(QStringLiteral("YLE280_GetSerialNo"));
    if (!R().HasCard(TSimulatedCard::Mifare)) return SimulatedCardCode::NoCard;
    oSerial = SerialBytes(R().Card()->Serial);
    return 0;
  }
  int YLE280_SelectCard() override {
    R().Call(QStringLiteral("YLE280_SelectCard"));
    return R().HasCard(TSimulatedCard::Mifare) ? 0 : SimulatedCardCode::NoCard;
  }
  int YLE280_TransKey(int aSector, const QByteArray& aKey) override {
    R().Call(QStringLiteral("YLE280_TransKey(%1,%2)").arg(aSector).arg(CardHex(aKey)));
    if (aSector < 0 || aSector > 15 || aKey.size() != 6) return SimulatedCardCode::BadArgument;
    FKeys[size_t(aSector)] = aKey;
    return 0;
  }
  int YLE280_Authentication(int aSector, int aBlock, int aKeyType) override {
    R().Call(QStringLiteral("YLE280_Authentication(%1,%2,%3)").arg(aSector).arg(aBlock).arg(aKeyType));
    if (aSector < 0 || aSector > 15) return SimulatedCardCode::BadArgument;
    const int r = R().Authenticate(aBlock / 4, aKeyType != 0, FKeys[size_t(aSector)]);
    FLastKey = r == 0 ? FKeys[size_t(aSector)] : QByteArray();
    FLastKeyB = aKeyType != 0;
    return r;
  }
  // The reader authenticates a block of another sector with the key of
  // its last authentication.
  int YLE280_ReadBlock(int aBlock, QByteArray& oData, int) override {
    R().Call(QStringLiteral("YLE280_ReadBlock(%1)").arg(aBlock));
    Follow(aBlock);
    return R().ReadBlock(aBlock, oData);
  }
  int YLE280_WriteBlock(int aBlock, const QByteArray& aData, int) override {
    R().Call(QStringLiteral("YLE280_WriteBlock(%1)").arg(aBlock));
    Follow(aBlock);
    return R().WriteBlock(aBlock, aData);
  }
  int YLE280_ModifyKey(int aSector, const QByteArray& aKeyA, const QByteArray& aKeyB,
                       const QByteArray& aAccess, int) override {
    R().Call(QStringLiteral("YLE280_ModifyKey(%1)").arg(aSector));
    if (aKeyA.size() != 6 || aKeyB.size() != 6 || aAccess.size() != 4) return SimulatedCardCode::BadArgument;
    if (aSector != R().AuthSector()) return SimulatedCardCode::NotAuthenticated;
    return R().WriteBlock(4 * aSector + 3, aKeyA + aAccess + aKeyB);
  }
  int YLE280_PlayBuzzer(int) override { return Plain("YLE280_PlayBuzzer"); }
  int YLE280_HaltCard() override { return Plain("YLE280_HaltCard"); }

 private:
  static int Plain(const char* aName) {
    R().Call(QString::fromLatin1(aName));
    return 0;
  }
  void Follow(int aBlock) {
    if (aBlock / 4 != R().AuthSector() && !FLastKey.isEmpty() &&
        R().Authenticate(aBlock / 4, FLastKeyB, FLastKey) != 0)
      FLastKey.clear();
  }
  std::array<QByteArray, 16> FKeys;
  QByteArray FLastKey;
  bool FLastKeyB = false;
};

// mwrf32 and DCRF32: keys are loaded per key mode and sector first.
class TSimRf : public TRfLibrary {
 public:
  explicit TSimRf(const char* aPrefix) : FPrefix(QString::fromLatin1(aPrefix)) {}
  int init(int aPort, int aBaud) override {
    Call(QStringLiteral("init(%1,%2)").arg(aPort).arg(aBaud));
    return 3;
  }
  int exit(int aDevice) override { return Call(QStringLiteral("exit(%1)").arg(aDevice)); }
  int reset(int, int) override { return Call(QStringLiteral("reset")); }
  int halt(int) override { return Call(QStringLiteral("halt")); }
  int get_status(int, QString& oVersion) override {
    Call(QStringLiteral("get_status"));
    oVersion = QStringLiteral("SIM-1.0");
    return 0;
  }
  int card(int, int, quint32& oSerial) override {
    Call(QStringLiteral("card"));
    if (!R().HasCard(TSimulatedCard::Mifare)) return SimulatedCardCode::NoCard;
    oSerial = R().Card()->Serial;
    return 0;
  }
  int load_key(int, int aMode, int aSector, const QByteArray& aKey) override {
    Call(QStringLiteral("load_key(%1,%2,%3)").arg(aMode).arg(aSector).arg(CardHex(aKey)));
    return Load(aMode, aSector, aKey);
  }
  // The key as 12 hexadecimal digits, or as its 6 bytes.
  int load_key_hex(int, int aMode, int aSector, const QByteArray& aKey) override {
    Call(QStringLiteral("load_key_hex(%1,%2,%3)").arg(aMode).arg(aSector).arg(CardHex(aKey)));
    return Load(aMode, aSector, aKey.size() == 12 ? QByteArray::fromHex(aKey) : aKey);
  }
  int authentication(int, int aMode, int aSector) override {
    Call(QStringLiteral("authentication(%1,%2)").arg(aMode).arg(aSector));
    if (aSector < 0 || aSector > 15 || (aMode != 0 && aMode != 4)) return SimulatedCardCode::BadArgument;
    return R().Authenticate(aSector, aMode == 4, FKeys[size_t(aMode == 4)][size_t(aSector)]);
  }
  int read(int, int aBlock, QByteArray& oData) override {
    Call(QStringLiteral("read(%1)").arg(aBlock));
    return R().ReadBlock(aBlock, oData);
  }
  int write(int, int aBlock, const QByteArray& aData) override {
    Call(QStringLiteral("write(%1)").arg(aBlock));
    return R().WriteBlock(aBlock, aData);
  }
  int beep(int, int) override { return Call(QStringLiteral("beep")); }
  int changeb3(int, int aSector, const QByteArray& aKeyA, int, int, int, int, int,
               const QByteArray& aKeyB) override {
    Call(QStringLiteral("changeb3(%1)").arg(aSector));
    if (aKeyA.size() != 6 || aKeyB.size() != 6) return SimulatedCardCode::BadArgument;
    return R().WriteBlock(4 * aSector + 3, aKeyA + FactoryAccess + aKeyB);
  }

 private:
  int Call(const QString& aText) {
    R().Call(FPrefix + aText);
    return 0;
  }
  int Load(int aMode, int aSector, const QByteArray& aKey) {
    if (aSector < 0 || aSector > 15 || (aMode != 0 && aMode != 4) || aKey.size() != 6)
      return SimulatedCardCode::BadArgument;
    FKeys[size_t(aMode == 4)][size_t(aSector)] = aKey;
    return 0;
  }
  QString FPrefix;
  std::array<std::array<QByteArray, 16>, 2> FKeys;
};

class TSimPcb : public TPcbLibrary {
 public:
  int OpenCom(int aPort, int, int, int, int aBaud) override {
    R().Call(QStringLiteral("OpenCom(%1,%2)").arg(aPort).arg(aBaud));
    return 0;
  }
  int CloseCom(int aPort) override {
    R().Call(QStringLiteral("CloseCom(%1)").arg(aPort));
    return 0;
  }
  int Read(int aMode, QByteArray& oData, int& oStatus, int) override {
    R().Call(QStringLiteral("Read(%1)").arg(aMode, 0, 16));
    oData.clear();
    if (!R().HasCard(TSimulatedCard::Magnetic)) {
      oStatus = 0x22;
      return 0;
    }
    const int low = aMode & 0x0F;
    const int track = aMode == 0x2B                          ? 2
                      : (low == 1 || low == 5 || low == 9)   ? 0
                      : (low == 2 || low == 6 || low == 0xA) ? 1
                                                             : 2;
    oData = R().Card()->Tracks[size_t(track)];
    oStatus = 0x20;
    return 0x9000;
  }
  int SettingTrackBuf(int aFormat, const QByteArray& aData, int aLength, int& oStatus, int) override {
    R().Call(QStringLiteral("SettingTrackBuf(%1,%2)").arg(aFormat, 0, 16).arg(aLength));
    FBuffer = aData.left(aLength);
    oStatus = 0x20;
    return 0;
  }
  int WriteTrack(int aMode, int aTrack, int& oStatus, int) override {
    R().Call(QStringLiteral("WriteTrack(%1,%2)").arg(aMode, 0, 16).arg(aTrack));
    if (aTrack < 1 || aTrack > 3) return 0x908E;
    if (!R().HasCard(TSimulatedCard::Magnetic)) {
      oStatus = 0x22;
      return 0;
    }
    R().Card()->Tracks[size_t(aTrack - 1)] = FBuffer;
    R().Changed();
    oStatus = 0x20;
    return 0;
  }
  int ReSet(QString& oMachineCode, int) override {
    R().Call(QStringLiteral("ReSet"));
    oMachineCode = QStringLiteral("TCP300-SIM");
    return 0;
  }
  int DischargeCard(int, int& oStatus, int) override {
    R().Call(QStringLiteral("DischargeCard"));
    oStatus = 0x20;
    return 0;
  }

 private:
  QByteArray FBuffer;
};

class TSimVisualCard : public TVisualCardControl {
 public:
  int Open(int aPort, int, int, int) override {
    R().Call(QStringLiteral("Open(%1)").arg(aPort));
    FOpen = true;
    return 0;
  }
  int Claim(int) override {
    R().Call(QStringLiteral("Claim"));
    if (!FOpen) return 101;
    FClaimed = true;
    return 0;
  }
  bool Claimed() override { return FClaimed; }
  void ClearCommunication() override { R().Call(QStringLiteral("ClearCommunication")); }
  void Release() override {
    R().Call(QStringLiteral("Release"));
    FClaimed = false;
  }
  void Close() override {
    R().Call(QStringLiteral("Close"));
    FOpen = false;
  }
  int Communication(int aCommand, const QString& aText, bool, int) override {
    R().Call(QStringLiteral("Communication(%1,%2)").arg(aCommand).arg(aText));
    FResult = 0;
    if (!FClaimed) return FResult = 102;
    const bool card = R().HasCard(TSimulatedCard::Magnetic);
    if (aCommand == 81 || aCommand == 80) return card ? 0 : FResult = 105;
    if (!card) return FResult = 105;
    TSimulatedCard& c = *R().Card();
    if (aCommand >= 33 && aCommand <= 35) {
      FRx = QString::fromLatin1(c.Tracks[size_t(aCommand - 33)]);
    } else if (aCommand >= 56 && aCommand <= 58) {
      FLoaded[size_t(aCommand - 56)] = aText.toLatin1();
    } else if (aCommand == 49) {
      const int mask = aText.toInt();
      for (int t = 0; t < 3; ++t)
        if (mask & (1 << t)) c.Tracks[size_t(t)] = FLoaded[size_t(t)];
      R().Changed();
    } else if (aCommand == 70) {
      for (QByteArray& t : c.Tracks) t.clear();
      R().Changed();
    } else {
      return FResult = 103;
    }
    return 0;
  }
  int State() override { return 2; }
  int Status() override { return 32; }
  int CommunicationResult() override { return FResult; }
  QString RxString() override { return FRx; }

 private:
  bool FOpen = false, FClaimed = false;
  int FResult = 0;
  QString FRx;
  std::array<QByteArray, 3> FLoaded;
};

}  // namespace

TCardLibraries SimulatedCardLibraries() {
  static TSimMwic32 mwic;
  static TSimMasterRD master;
  static TSimYle280 yle;
  static TSimRf mwrf("rf_");
  static TSimRf dcrf("dc_");
  static TSimPcb pcb;
  static TSimVisualCard visual;
  return {&mwic, &master, &yle, &mwrf, &dcrf, &pcb, &visual};
}

TCardLibraries CardLibraries() {
  const TIniFile ini(WexoAppPath() + QStringLiteral("System.ini"));
  if (!ini.ReadBool(QStringLiteral("ICard"), QStringLiteral("Simulated"), false)) return {};
  // The card file the settings put on the reader.
  const QString file = ini.ReadString(QStringLiteral("ICard"), QStringLiteral("SimulatedCard"), QString());
  if (!file.isEmpty()) {
    const QString path = WexoAppFile(file);
    TSimulatedCardReader& r = SimulatedCardReader();
    if (!r.Card() || r.Card()->FileName != path) r.PutCardFile(path);
  }
  return SimulatedCardLibraries();
}
