#include "cards/icard_reader.h"

#include <QCoreApplication>
#include <algorithm>

#include "cards/card_bytes.h"
#include "cards/card_content.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/wexo_system.h"
#include "platform/zarn_des.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"

namespace {

const QString Section = QStringLiteral("ICard");
const QByteArray AccessBytes = QByteArray::fromHex("FF078069");
TICardReader* GCurrent = nullptr;

QString SystemIni() { return WexoAppPath() + QStringLiteral("System.ini"); }

// Leading and trailing blanks and control characters off.
QString TrimControls(const QString& a) {
  int b = 0, e = int(a.size());
  while (b < e && a.at(b).unicode() <= 32) ++b;
  while (e > b && a.at(e - 1).unicode() <= 32) --e;
  return a.mid(b, e - b);
}

QString UpToZero(const QByteArray& a) {
  const int z = int(a.indexOf('\0'));
  return Gbk::decode(z < 0 ? a : a.left(z));
}

QString Reversed(const QString& a) {
  QString r = a;
  std::reverse(r.begin(), r.end());
  return r;
}

QString Decipher(const QString& aStored) {
  if (aStored.isEmpty()) return QString();
  try {
    return TWexoSystem::ZarnDecry(aStored, SettingsKey());
  } catch (const EZarnDesError&) {
    return QString();
  }
}

const char* LibraryFile(int aKind) {
  switch (aKind) {
    case ickContact4442:
      return "MWIC_32.dll";
    case ickMifareOne3060:
      return "MasterRD.dll";
    case ickMifareOne280:
      return "YLE280_Api.dll";
    case ickRF330:
      return "mwrf32.dll";
    case ickViewCardTCP300:
      return "PCBDll.dll";
    case ickDecardD3U:
      return "DCRF32.dll";
    default:
      return "SMJVisualCardControl.ocx";
  }
}

}  // namespace

QStringList ICardReaderKindTexts() {
  return {QStringLiteral(u"接触式IC卡(4442)"),
          QStringLiteral(u"非接触式IC卡(Mifare One)3060"),
          QStringLiteral(u"非接触式IC卡(Mifare One)280"),
          QStringLiteral(u"非接触式IC卡(RF330)"),
          QStringLiteral(u"可视卡TCP300Ⅱ"),
          QStringLiteral(u"非接触式IC卡(德卡D3-U)"),
          QStringLiteral(u"可视卡TCP400")};
}

QString ICardDefaultKey() {
  return TIniFile(SystemIni())
      .ReadString(Section, QStringLiteral("DefaultKey"), QStringLiteral("FFFFFFFFFFFF"));
}

QByteArray ICardTransportKeyB() {
  const QString k = TIniFile(SystemIni())
                        .ReadString(Section, QStringLiteral("TransportKeyB"), QStringLiteral("FFFFFFFFFFFF"));
  return QByteArray::fromHex(k.toLatin1()).left(6);
}

// ---- settings ----

TICardSettings TICardSettings::Load() {
  const TIniFile f(SystemIni());
  TICardSettings s;
  auto text = [&](const char* aKey, const QString& aDefault) {
    return f.ReadString(Section, QString::fromLatin1(aKey), aDefault);
  };
  auto flag = [&](const char* aKey, bool aDefault) {
    return f.ReadBool(Section, QString::fromLatin1(aKey), aDefault);
  };
  s.Com = text("Com", s.Com);
  s.Baud = text("Baud", s.Baud);
  s.Key = text("Key", QStringLiteral("0")).toInt();
  s.Password = f.ValueExists(Section, QStringLiteral("Password")) ? Decipher(text("Password", QString()))
                                                                  : ICardDefaultKey();
  s.OldPassword = f.ValueExists(Section, QStringLiteral("OldPassword"))
                      ? Decipher(text("OldPassword", QString()))
                      : ICardDefaultKey();
  s.Offset = text("Offset", s.Offset);
  s.IDLength = text("IDLength", s.IDLength);
  s.IDType = text("IDType", s.IDType);
  s.CodeNum = text("CodeNum", s.CodeNum);
  s.CodeNumIndex = f.ReadInteger(Section, QStringLiteral("CodeNumIndex"), s.CodeNumIndex);
  s.AssistCodeNumIndex = f.ReadInteger(Section, QStringLiteral("AssistCodeNumIndex"), s.AssistCodeNumIndex);
  s.IsUseAssistCode = flag("IsUseAssistCode", false);
  s.DataType = text("DataType", s.DataType);
  s.ReadAndWriteType = text("ReadAndWriteType", s.ReadAndWriteType);
  s.IsMFOnlyReadSN = flag("IsMFOnlyReadSN", false);
  s.IsDCUseBKey = flag("IsDCUseBKey", false);
  s.IsIDCompletion = flag("IsIDCompletion", false);
  s.IsUseOffsetBy280 = flag("IsUseOffsetBy280", false);
  s.IsWriteDataByOffset = flag("IsWriteDataByOffset", false);
  s.IsReadDataByOffset2 = flag("IsReadDataByOffset2", false);
  s.SecondOffset = text("SecondOffset", s.SecondOffset);
  s.IsReversalCard = flag("IsReversalCard", false);
  s.IsReadBlock2 = flag("IsReadBlock2", false);
  s.Block2Offset = text("Block2Offset", s.Block2Offset);
  s.Block2Length = text("Block2Length", s.Block2Length);
  s.IsUsePrefix = flag("IsUsePrefix", false);
  s.CardPrefix = text("CardPrefix", s.CardPrefix);
  s.IsOnlySaveID = flag("IsOnlySaveID", false);
  s.IsPrintViewCard = flag("IsPrintViewCard", false);
  s.ViewCardPrinterName = text("ViewCardPrinterName", s.ViewCardPrinterName);
  s.ViewCardMemberName = text("ViewCardMemberName", s.ViewCardMemberName);
  return s;
}

void TICardSettings::Save() const {
  TIniWriteBatch w(SystemIni());
  auto text = [&](const char* aKey, const QString& aValue) {
    w.WriteString(Section, QString::fromLatin1(aKey), aValue);
  };
  auto flag = [&](const char* aKey, bool aValue) { w.WriteBool(Section, QString::fromLatin1(aKey), aValue); };
  text("Com", Com);
  text("Baud", Baud);
  text("Password", TWexoSystem::ZarnEncry(Password, SettingsKey()));
  text("Key", QString::number(Key));
  text("Offset", Offset);
  text("IDLength", IDLength);
  text("CodeNum", CodeNum);
  w.WriteInteger(Section, QStringLiteral("CodeNumIndex"), CodeNumIndex);
  w.WriteInteger(Section, QStringLiteral("AssistCodeNumIndex"), AssistCodeNumIndex);
  flag("IsUseAssistCode", IsUseAssistCode);
  text("DataType", DataType);
  text("ReadAndWriteType", ReadAndWriteType);
  flag("IsMFOnlyReadSN", IsMFOnlyReadSN);
  flag("IsDCUseBKey", IsDCUseBKey);
  flag("IsIDCompletion", IsIDCompletion);
  flag("IsUseOffsetBy280", IsUseOffsetBy280);
  flag("IsWriteDataByOffset", IsWriteDataByOffset);
  flag("IsReadDataByOffset2", IsReadDataByOffset2);
  text("SecondOffset", SecondOffset);
  flag("IsUsePrefix", IsUsePrefix);
  text("CardPrefix", CardPrefix);
  flag("IsOnlySaveID", IsOnlySaveID);
  flag("IsReversalCard", IsReversalCard);
  flag("IsReadBlock2", IsReadBlock2);
  text("Block2Offset", Block2Offset);
  text("Block2Length", Block2Length);
  flag("IsPrintViewCard", IsPrintViewCard);
  text("ViewCardPrinterName", ViewCardPrinterName);
  text("ViewCardMemberName", ViewCardMemberName);
  w.Commit();
}

// ---- the instance ----

TICardReader::TICardReader() : FSettings(TICardSettings::Load()), FLib(CardLibraries()) {
  if (!GCurrent) GCurrent = this;
  ApplySettings();
  InitReader();
}

TICardReader::~TICardReader() {
  CloseReader();
  if (GCurrent == this) GCurrent = nullptr;
}

TICardReader* CurrentICardReader() { return GCurrent; }

void TICardReader::ApplySettings() {
  const int a = Int(FSettings.Offset), b = Int(FSettings.SecondOffset);
  FSecnr = a / 64;
  FBlock = a / 16;
  FBlockOffset = a % 16;
  FSecondSecnr = b / 64;
  FSecondBlock = b / 16;
  FSecondBlockOffset = b % 16;
  FKeyMode = FSettings.IsDCUseBKey ? 4 : 0;
  FKey = QByteArray::fromHex(FSettings.Password.toLatin1());
  FOldKey = QByteArray::fromHex(FSettings.OldPassword.toLatin1());
}

int TICardReader::VisualCardPort() const { return Int(FSettings.Com, 3); }

int TICardReader::Int(const QString& aText, int aDefault) const {
  bool ok = false;
  const int v = aText.trimmed().toInt(&ok);
  return ok ? v : aDefault;
}

void TICardReader::AddInfo(const QString& aLine) {
  FInfo << aLine;
  if (OnInfo) OnInfo();
}

void TICardReader::ClearInfo() {
  FInfo.clear();
  if (OnInfo) OnInfo();
}

bool TICardReader::LibraryMissing(bool aQuiet) {
  const int k = FSettings.Key;
  const bool missing = (k == ickContact4442 && !FLib.Mwic32) || (k == ickMifareOne3060 && !FLib.MasterRD) ||
                       (k == ickMifareOne280 && !FLib.Yle280) || (k == ickRF330 && !FLib.Mwrf32) ||
                       (k == ickViewCardTCP300 && !FLib.Pcb) || (k == ickDecardD3U && !FLib.Dcrf32) ||
                       (k == ickViewCardTCP400 && !FLib.VisualCard) || k < 0 || k > 6;
  if (missing && !aQuiet)
    AddInfo(QStringLiteral(u"DLL文件:[%1]不存在").arg(QString::fromLatin1(LibraryFile(k))));
  return missing;
}

void TICardReader::InitReader() {
  ClearInfo();
  if (LibraryMissing()) return;
  const int port = Int(FSettings.Com), baud = Int(FSettings.Baud);
  switch (FSettings.Key) {
    case ickContact4442: {
      FLib.Mwic32->ic_exit(ICDevice);
      ICDevice = FLib.Mwic32->auto_init(port, baud);
      if (ICDevice > 0) {
        AddInfo(QStringLiteral(u"初始化正确!"));
        int status = 0;
        AddInfo(FLib.Mwic32->get_status(ICDevice, status) != 0 ? QStringLiteral(u"状态错误!")
                                                               : QStringLiteral(u"状态正确!"));
      } else {
        AddInfo(QStringLiteral(u"初始化错误!"));
      }
      break;
    }
    case ickMifareOne3060: {
      TMasterRDLibrary& l = *FLib.MasterRD;
      l.rf_ClosePort();
      int r = l.rf_init_com(port, baud);
      if (r != 0) return AddInfo(QStringLiteral(u"初始化串口失败，返回值：%1").arg(r));
      if ((r = l.rf_request(0, 0x52)) != 0) return AddInfo(QStringLiteral(u"寻卡失败，返回值：%1").arg(r));
      QByteArray serial;
      if ((r = l.rf_anticoll(0, 4, serial)) != 0)
        return AddInfo(QStringLiteral(u"防冲撞失败，返回值：%1").arg(r));
      AddInfo(QStringLiteral(u"序列号为:") + CardHex(serial));
      AddInfo(QStringLiteral(u"防冲撞成功"));
      int size = 0;
      r = l.rf_select(0, serial, size);
      AddInfo(r != 0 ? QStringLiteral(u"选卡失败，返回值：%1").arg(r) : QStringLiteral(u"寻卡成功"));
      break;
    }
    case ickMifareOne280: {
      TYle280Library& l = *FLib.Yle280;
      l.YLE280_Close();
      int r = l.YLE280_Open(port);
      if (r != 0) return AddInfo(QStringLiteral(u"初始化串口失败，返回值：%1").arg(r));
      l.YLE280_GreenLedOn(0);
      if ((r = l.YLE280_Request(1)) != 0) return AddInfo(QStringLiteral(u"寻卡失败，返回值：%1").arg(r));
      QByteArray serial;
      if ((r = l.YLE280_GetSerialNo(serial)) != 0)
        return AddInfo(QStringLiteral(u"防冲撞失败，返回值：%1").arg(r));
      AddInfo(QStringLiteral(u"序列号为:") + CardHex(serial));
      AddInfo(QStringLiteral(u"防冲撞成功"));
      r = l.YLE280_SelectCard();
      AddInfo(r != 0 ? QStringLiteral(u"选卡失败，返回值：%1").arg(r) : QStringLiteral(u"寻卡成功"));
      break;
    }
    case ickRF330:
    case ickDecardD3U: {
      const bool dc = FSettings.Key == ickDecardD3U;
      TRfLibrary& l = dc ? *FLib.Dcrf32 : *FLib.Mwrf32;
      if (ICDevice > 0) {
        l.reset(ICDevice, 10);
        if (l.exit(ICDevice) != 0) return AddInfo(QStringLiteral(u"与读写器断开连接失败"));
      }
      // The D3-U sits on USB at a fixed rate.
      ICDevice = dc ? l.init(100, 115200) : l.init(port, baud);
      if (ICDevice <= 0) return AddInfo(QStringLiteral(u"初始化错误!"));
      AddInfo(QStringLiteral(u"初始化正确!"));
      if (l.halt(ICDevice) != 0) return AddInfo(QStringLiteral(u"中止对该卡操作"));
      QString version;
      if (l.get_status(ICDevice, version) != 0) return AddInfo(QStringLiteral(u"状态错误!"));
      AddInfo(QStringLiteral(u"状态正确! 版本：") + version.left(19));
      quint32 serial = 0;
      l.card(ICDevice, 1, serial);
      AddInfo(QStringLiteral(u"序列号为:") + QString::number(serial));
      AddInfo(QStringLiteral(u"防冲撞成功"));
      AddInfo(QStringLiteral(u"寻卡成功"));
      break;
    }
    case ickViewCardTCP300: {
      FLib.Pcb->CloseCom(port);
      const int r = FLib.Pcb->OpenCom(port, 8, 0, 0, baud);
      AddInfo(r != 0 ? QStringLiteral(u"初始化串口失败，返回值：%1").arg(r)
                     : QStringLiteral(u"初始化正确！返回值：0"));
      break;
    }
    default:
      break;
  }
}

void TICardReader::CloseReader() {
  if (LibraryMissing(true)) return;
  switch (FSettings.Key) {
    case ickContact4442:
      FLib.Mwic32->ic_exit(ICDevice);
      break;
    case ickMifareOne3060:
      FLib.MasterRD->rf_halt(0);
      FLib.MasterRD->rf_ClosePort();
      break;
    case ickMifareOne280:
      FLib.Yle280->YLE280_GreenLedOff();
      FLib.Yle280->YLE280_HaltCard();
      FLib.Yle280->YLE280_Close();
      break;
    case ickRF330:
      if (ICDevice > 0) FLib.Mwrf32->exit(ICDevice);
      break;
    case ickViewCardTCP300:
      FLib.Pcb->CloseCom(Int(FSettings.Com));
      break;
    case ickDecardD3U:
      if (ICDevice > 0) {
        FLib.Dcrf32->reset(ICDevice, 10);
        FLib.Dcrf32->exit(ICDevice);
      }
      break;
    default:
      break;
  }
  ICDevice = 0;
}

// ---- checking the card ----

bool TICardReader::CheckCard() {
  if (LibraryMissing()) return false;
  const int k = FSettings.Key;
  if (k == ickViewCardTCP300 || k == ickViewCardTCP400) {
    bool ok = false;
    FSettings.IDLength.trimmed().toInt(&ok);
    AddInfo(ok ? QStringLiteral(u"数据长度配置正确") : QStringLiteral(u"数据长度有误！"));
    return ok;
  }
  if (k == ickContact4442) return Open4442();
  return CheckMifare();
}

bool TICardReader::Open4442() {
  TMwic32Library& l = *FLib.Mwic32;
  if (l.chk_4442(ICDevice) != 0) {
    AddInfo(QStringLiteral("测卡型 error"));
    return false;
  }
  AddInfo(QStringLiteral("测卡型 ok"));
  const QByteArray key = QByteArray::fromHex(FSettings.Password.left(6).toLatin1());
  bool good = false;
  if (l.csc_4442(ICDevice, 3, key) == 0) {
    AddInfo(QStringLiteral(u"效验密码 ok"));
    good = true;
  } else {
    AddInfo(QStringLiteral(u"效验密码 error"));
    const QByteArray old = QByteArray::fromHex(FSettings.OldPassword.left(6).toLatin1());
    if (l.csc_4442(ICDevice, 3, old) != 0) {
      AddInfo(QStringLiteral(u"效验旧密码 error"));
    } else if (l.wsc_4442(ICDevice, 3, key) != 0) {
      AddInfo(QStringLiteral(u"自动修改旧密码 error"));
      return false;
    } else {
      AddInfo(QStringLiteral(u"自动修改旧密码 ok"));
      good = true;
    }
  }
  int count = 0;
  if (l.rsct_4442(ICDevice, count) != 0) {
    AddInfo(QStringLiteral(u"读密码错误计数 error"));
  } else {
    AddInfo(QStringLiteral(u"错误计数 ok，count=%1").arg(count));
    good = good && count > 0;
  }
  return good;
}

// Authenticates the place the card check uses, with the working or the old
// key.
bool TICardReader::AuthenticateWith(const QByteArray& aKey, bool aOld, int& oCode) {
  switch (FSettings.Key) {
    case ickMifareOne3060:
      oCode = FLib.MasterRD->rf_M1_authentication2(0, 0x60, 1, aKey);
      break;
    case ickMifareOne280:
      FLib.Yle280->YLE280_TransKey(1, aKey);
      oCode = FLib.Yle280->YLE280_Authentication(1, 4, 0);
      break;
    default: {
      TRfLibrary& l = FSettings.Key == ickDecardD3U ? *FLib.Dcrf32 : *FLib.Mwrf32;
      const int sector = aOld ? 0 : FSecnr;
      const int loaded = l.load_key(ICDevice, FKeyMode, sector, aKey);
      if (!aOld) AddInfo(loaded != 0 ? QStringLiteral(u"装载密码失败") : QStringLiteral(u"装载密码成功"));
      oCode = l.authentication(ICDevice, FKeyMode, sector);
      break;
    }
  }
  return oCode == 0;
}

bool TICardReader::CheckMifare() {
  const int k = FSettings.Key;
  if ((k == ickRF330 || k == ickDecardD3U) && ICDevice < 0) return false;
  if (FSettings.Password.size() != 12) {
    AddInfo(QStringLiteral(u"密钥长度不对，请重新输入!"));
    return false;
  }
  FKey = QByteArray::fromHex(FSettings.Password.toLatin1());
  int code = 0;
  if (!AuthenticateWith(FKey, false, code)) {
    InitReader();
    AddInfo(QStringLiteral(u"验证密钥失败，返回值：%1").arg(code));
    if (!ChangeOldKey()) return false;
    AddInfo(QStringLiteral(u"自动修改旧密钥成功"));
  }
  AddInfo(QStringLiteral(u"测卡成功!"));
  if (k == ickMifareOne3060) FLib.MasterRD->rf_beep(0, 10);
  if (k == ickRF330) FLib.Mwrf32->beep(ICDevice, 10);
  return true;
}

// Every sector trailer rewritten from the old key to the configured one,
// with the installation's transport key as key B.
bool TICardReader::ChangeOldKey() {
  int code = 0;
  if (FSettings.OldPassword.size() != 12 || !AuthenticateWith(FOldKey, true, code)) {
    AddInfo(QStringLiteral(u"效验旧密钥错误"));
    return false;
  }
  const QByteArray keyB = ICardTransportKeyB();
  const int k = FSettings.Key;
  for (int s = 0; s < 16; ++s) {
    const int trailer = 4 * s + 3;
    switch (k) {
      case ickMifareOne3060:
        code = FLib.MasterRD->rf_M1_authentication2(0, 0x60, trailer, FOldKey);
        break;
      case ickMifareOne280:
        FLib.Yle280->YLE280_TransKey(s, FOldKey);
        code = FLib.Yle280->YLE280_Authentication(s, trailer, 0);
        break;
      default: {
        TRfLibrary& l = k == ickDecardD3U ? *FLib.Dcrf32 : *FLib.Mwrf32;
        l.load_key(ICDevice, FKeyMode, s, FOldKey);
        code = l.authentication(ICDevice, FKeyMode, s);
        break;
      }
    }
    if (code != 0) {
      AddInfo(QStringLiteral(u"验证密钥失败，返回值：%1").arg(code));
      return false;
    }
    int r = 0;
    switch (k) {
      case ickMifareOne3060:
        r = FLib.MasterRD->rf_M1_write(0, trailer, FKey + AccessBytes + keyB);
        break;
      case ickMifareOne280:
        r = FLib.Yle280->YLE280_ModifyKey(s, FKey, keyB, AccessBytes, 0);
        break;
      default:
        r = (k == ickDecardD3U ? *FLib.Dcrf32 : *FLib.Mwrf32)
                .changeb3(ICDevice, s, FKey, 0, 0, 0, 1, 0, keyB);
        break;
    }
    if (r != 0 && r != 24) {
      AddInfo(QStringLiteral(u"自动修改旧密钥错误"));
      return false;
    }
  }
  return true;
}

// ---- the card number ----

QString TICardReader::CompleteCardID(const QString& aText) const {
  QString t = TrimControls(aText);
  const int length = Int(FSettings.IDLength);
  if (FSettings.IsIDCompletion && t.size() < length) t = QString(length - t.size(), u'0') + t;
  return t;
}

QString TICardReader::TakeNumber(const QByteArray& aBlock, int aOffset, bool aHexForm,
                                 bool aFourByteForm) const {
  const QString& type = FSettings.IDType;
  const int length = Int(FSettings.IDLength);
  QString n;
  if (type == QLatin1String("0"))
    n = Gbk::decode(aBlock.mid(aOffset, length));
  else if (type == QLatin1String("1") && aHexForm)
    n = CardHex(aBlock).mid(aOffset, length);
  else if (type == QLatin1String("3") && aFourByteForm)
    n = CardHex(aBlock.left(4));
  else
    n = UpToZero(aBlock);
  return CompleteCardID(n);
}

// The second place (SecondOffset) of kinds 2, 3 and 5.
bool TICardReader::ReadSecondPlace(QString& ioNumber, bool aHexForm) {
  QByteArray block;
  int r = 0;
  switch (FSettings.Key) {
    case ickMifareOne280:
      FLib.Yle280->YLE280_TransKey(FSecondSecnr, FKey);
      r = FLib.Yle280->YLE280_Authentication(FSecondSecnr, FSecondBlock, FKeyMode == 4 ? 1 : 0);
      break;
    default: {
      TRfLibrary& l = FSettings.Key == ickDecardD3U ? *FLib.Dcrf32 : *FLib.Mwrf32;
      if (FSettings.Key == ickDecardD3U)
        l.load_key_hex(ICDevice, FKeyMode, FSecondSecnr, FKey);
      else
        l.load_key(ICDevice, FKeyMode, FSecondSecnr, FKey);
      r = l.authentication(ICDevice, FKeyMode, FSecondSecnr);
      break;
    }
  }
  if (r != 0) {
    AddInfo(QStringLiteral(u"验证块2密钥失败，返回值：%1").arg(r));
    ioNumber.clear();
    return false;
  }
  r = FSettings.Key == ickMifareOne280
          ? FLib.Yle280->YLE280_ReadBlock(FSecondBlock, block, 0)
          : (FSettings.Key == ickDecardD3U ? *FLib.Dcrf32 : *FLib.Mwrf32).read(ICDevice, FSecondBlock, block);
  if (r != 0) {
    AddInfo(QStringLiteral(u"读取块2数据失败，返回值：%1").arg(r));
    ioNumber.clear();
    return false;
  }
  ioNumber = TakeNumber(block, FSecondBlockOffset, aHexForm, false);
  return true;
}

bool TICardReader::ReadAsciiData(QString& oAsciiData) {
  oAsciiData.clear();
  SetButtonsEnabled(false);
  if (LibraryMissing()) return false;
  const int k = FSettings.Key;
  if (k != ickContact4442 && k != ickViewCardTCP300 && !CheckCard()) return false;
  const int length = Int(FSettings.IDLength);
  const int offset = Int(FSettings.Offset);
  QString number;
  QByteArray block;
  auto fail = [&](const QString& aLine) {
    AddInfo(aLine);
    return false;
  };
  switch (k) {
    case ickContact4442: {
      if (FLib.Mwic32->srd_4442(ICDevice, offset, length, block) != 0)
        return fail(QStringLiteral(u"读卡失败!"));
      AddInfo(QStringLiteral(u"读卡正确!"));
      AddInfo(QStringLiteral("data:") + Gbk::decode(block));
      number = CompleteCardID(UpToZero(block));
      break;
    }
    case ickMifareOne3060: {
      int r = FLib.MasterRD->rf_M1_authentication2(0, 0x60, 1, FKey);
      if (r != 0) return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
      if ((r = FLib.MasterRD->rf_M1_read(0, offset / 16, block)) != 0)
        return fail(QStringLiteral(u"读卡失败，返回值：%1").arg(r));
      AddInfo(QStringLiteral(u"读卡成功!"));
      number = TakeNumber(block, FBlockOffset, true, false);
      break;
    }
    case ickMifareOne280: {
      TYle280Library& l = *FLib.Yle280;
      l.YLE280_RedLedOn();
      const bool byOffset = FSettings.IsUseOffsetBy280;
      const int sector = byOffset ? FSecnr : 1, blockNo = byOffset ? FBlock : 4;
      l.YLE280_TransKey(sector, FKey);
      int r = l.YLE280_Authentication(sector, blockNo, byOffset && FKeyMode == 4 ? 1 : 0);
      if (r != 0) return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
      if ((r = l.YLE280_ReadBlock(blockNo, block, 0)) != 0)
        return fail(QStringLiteral(u"读卡失败，返回值：%1").arg(r));
      if (byOffset) {
        number = TakeNumber(block, FBlockOffset, false, false);
        if (number.isEmpty() && FSettings.IsReadDataByOffset2) ReadSecondPlace(number, false);
      } else {
        number = CompleteCardID(UpToZero(block));
      }
      l.YLE280_PlayBuzzer(10);
      l.YLE280_RedLedOff();
      AddInfo(QStringLiteral(u"读卡成功!"));
      break;
    }
    case ickRF330: {
      TRfLibrary& l = *FLib.Mwrf32;
      if (FSettings.IsMFOnlyReadSN) {
        quint32 serial = 0;
        if (l.card(ICDevice, 1, serial) != 0) return fail(QStringLiteral(u"读取序列号失败!"));
        number = CompleteCardID(QString::number(serial));
        break;
      }
      l.load_key(ICDevice, FKeyMode, FSecnr, FKey);
      int r = l.authentication(ICDevice, FKeyMode, FSecnr);
      if (r != 0) return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
      if ((r = l.read(ICDevice, offset / 16, block)) != 0)
        return fail(QStringLiteral(u"读卡失败，返回值：%1").arg(r));
      number = TakeNumber(block, FBlockOffset, true, true);
      if (FSettings.IsReadBlock2) {
        const int b2 = Int(FSettings.Block2Offset);
        l.load_key(ICDevice, FKeyMode, b2 / 64, FKey);
        if ((r = l.authentication(ICDevice, FKeyMode, b2 / 64)) != 0)
          return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
        QByteArray second;
        if ((r = l.read(ICDevice, b2 / 16, second)) != 0)
          return fail(QStringLiteral(u"读卡失败，返回值：%1").arg(r));
        number += TrimControls(Gbk::decode(second.mid(b2 % 16, Int(FSettings.Block2Length))));
      } else if (number.isEmpty() && FSettings.IsReadDataByOffset2) {
        ReadSecondPlace(number, true);
      }
      if (FSettings.IsReversalCard) number = Reversed(number);
      AddInfo(QStringLiteral(u"读卡成功!"));
      break;
    }
    case ickViewCardTCP300: {
      const int mode =
          TCP300ReadMode(FSettings.ReadAndWriteType, QString::number(FSettings.CodeNumIndex + 1));
      int status = 0;
      const int r = FLib.Pcb->Read(mode, block, status, 5000);
      if (r > 0x9000) {
        ShowTCP300Error(r);
        return false;
      }
      if (status == 0x20) {
        AddInfo(QStringLiteral(u"读卡成功! 状态码:32"));
        QByteArray bytes;
        for (char c : block)
          if (c != '\0') bytes += c;
        number = Gbk::decode(bytes);
      } else if (status == 0x22) {
        return fail(QStringLiteral(u"没有被处理的卡 状态码:34"));
      } else {
        return fail(QStringLiteral(u"没有读取内容：状态码%1").arg(status));
      }
      break;
    }
    case ickDecardD3U: {
      TRfLibrary& l = *FLib.Dcrf32;
      l.load_key_hex(ICDevice, FKeyMode, FSecnr, FKey);
      int r = l.authentication(ICDevice, FKeyMode, FSecnr);
      if (r != 0) return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
      if ((r = l.read(ICDevice, offset / 16, block)) != 0)
        return fail(QStringLiteral(u"读卡失败，返回值：%1").arg(r));
      number = TakeNumber(block, FBlockOffset, false, true);
      if (number.isEmpty() && FSettings.IsReadDataByOffset2) ReadSecondPlace(number, false);
      AddInfo(QStringLiteral(u"读卡成功!"));
      break;
    }
    default: {
      if (!ReadViewCard(VisualCardPort(), number)) {
        FData.clear();
        return fail(QStringLiteral(u"读卡失败"));
      }
      break;
    }
  }
  AddInfo(QStringLiteral("data:") + number);
  FData = number;
  oAsciiData = FSettings.IsUsePrefix ? FSettings.CardPrefix + number : number;
  return true;
}

bool TICardReader::WriteAsciiData(const QString& aAsciiData) {
  SetButtonsEnabled(false);
  if (!CheckCard()) return false;
  const int k = FSettings.Key;
  const QString text = FSettings.IsReversalCard ? Reversed(aAsciiData) : aAsciiData;
  const int length = Int(FSettings.IDLength);
  const int offset = Int(FSettings.Offset);
  QByteArray image(257, '\0');
  const QByteArray bytes = Gbk::encode(text).left(257);
  const int at = FSettings.IsWriteDataByOffset && FBlockOffset != 0 ? FBlockOffset : 0;
  image.replace(at, std::min<int>(int(bytes.size()), 257 - at), bytes.left(257 - at));
  image.truncate(257);
  if (FSettings.IDType == QLatin1String("3"))
    image.replace(0, 4, QByteArray::fromHex(text.left(8).toLatin1()).leftJustified(4, '\0'));
  const QByteArray block = image.left(16);
  auto fail = [&](const QString& aLine) {
    AddInfo(aLine);
    return false;
  };
  switch (k) {
    case ickContact4442:
      if (FLib.Mwic32->swr_4442(ICDevice, offset, length, image.left(length)) != 0)
        return fail(QStringLiteral(u"写卡失败!"));
      AddInfo(QStringLiteral(u"写卡正确!"));
      return true;
    case ickMifareOne3060: {
      int r = FLib.MasterRD->rf_M1_authentication2(0, 0x60, 1, FKey);
      if (r != 0) return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
      if ((r = FLib.MasterRD->rf_M1_write(0, offset / 16, block)) != 0)
        return fail(QStringLiteral(u"写卡失败，返回值：%1").arg(r));
      break;
    }
    case ickMifareOne280: {
      TYle280Library& l = *FLib.Yle280;
      const bool byOffset = FSettings.IsUseOffsetBy280;
      const int sector = byOffset ? FSecnr : 1, blockNo = byOffset ? FBlock : 4;
      l.YLE280_RedLedOn();
      l.YLE280_TransKey(sector, FKey);
      int r = l.YLE280_Authentication(sector, blockNo, byOffset ? FKeyMode : 0);
      if (r != 0) return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
      if ((r = l.YLE280_WriteBlock(blockNo, block, 0)) != 0)
        return fail(QStringLiteral(u"写卡失败，返回值：%1").arg(r));
      l.YLE280_PlayBuzzer(10);
      l.YLE280_RedLedOff();
      break;
    }
    case ickRF330: {
      TRfLibrary& l = *FLib.Mwrf32;
      l.load_key(ICDevice, FKeyMode, offset / 64, FKey);
      int r = l.authentication(ICDevice, FKeyMode, offset / 64);
      if (r != 0) return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
      if ((r = l.write(ICDevice, offset / 16, block)) != 0)
        return fail(QStringLiteral(u"写卡失败，返回值：%1").arg(r));
      if (FSettings.IsReadBlock2) {
        const int b2 = Int(FSettings.Block2Offset);
        QByteArray second(16, '\0');
        const QByteArray part = Gbk::encode(text.mid(length, Int(FSettings.Block2Length)));
        second.replace(b2 % 16, std::min<int>(int(part.size()), 16 - b2 % 16), part.left(16 - b2 % 16));
        second.truncate(16);
        l.load_key(ICDevice, FKeyMode, b2 / 64, FKey);
        if ((r = l.authentication(ICDevice, FKeyMode, b2 / 64)) != 0)
          return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
        if ((r = l.write(ICDevice, b2 / 16, second)) != 0)
          return fail(QStringLiteral(u"写卡失败，返回值：%1").arg(r));
      }
      break;
    }
    case ickViewCardTCP300: {
      QByteArray track = Gbk::encode(text).left(length);
      track.append(QByteArray(length - track.size(), ' '));
      const QString digit = QString::number(FSettings.CodeNumIndex + 1);
      int status = 0;
      int r =
          FLib.Pcb->SettingTrackBuf(TCP300DataFormat(FSettings.DataType, digit), track, length, status, 5000);
      if (r != 0) {
        AddInfo(QStringLiteral(u"写入缓冲区失败：状态码%1").arg(r));
        ShowTCP300Error(r);
        return false;
      }
      r = FLib.Pcb->WriteTrack(TCP300WriteMode(FSettings.ReadAndWriteType), FSettings.CodeNumIndex + 1,
                               status, 5000);
      if (r != 0) {
        AddInfo(QStringLiteral(u"写卡失败：状态码%1").arg(r));
        ShowTCP300Error(r);
        return false;
      }
      if (status == 0x20) AddInfo(QStringLiteral(u"写卡成功!"));
      // No card was in the printer: nothing was written.
      if (status == 0x22) return fail(QStringLiteral(u"没有被处理的卡，机器状态代码：34"));
      return true;
    }
    case ickDecardD3U: {
      TRfLibrary& l = *FLib.Dcrf32;
      auto auth = [&](int aMode, const QByteArray& aKey) {
        l.load_key_hex(ICDevice, aMode, FSecnr, aKey);
        return l.authentication(ICDevice, aMode, FSecnr);
      };
      int r = auth(FKeyMode, FKey);
      if (r != 0 && FKeyMode == 0) r = auth(0, FOldKey);
      if (r != 0 && FKeyMode == 4) {
        if ((r = auth(4, FKey)) != 0 && (r = auth(0, FKey)) != 0) r = auth(0, FOldKey);
      }
      if (r != 0) return fail(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
      if ((r = l.write(ICDevice, offset / 16, block)) != 0)
        return fail(QStringLiteral(u"写卡失败，返回值：%1").arg(r));
      break;
    }
    default:
      return WriteViewCard(text, VisualCardPort());
  }
  AddInfo(QStringLiteral(u"写卡成功!"));
  return true;
}

QString TICardReader::ShowCardSNR() {
  if (LibraryMissing(true)) return QString();
  QByteArray serial;
  int r = 0;
  switch (FSettings.Key) {
    case ickMifareOne3060:
      if ((r = FLib.MasterRD->rf_request(0, 0x52)) != 0) {
        AddInfo(QStringLiteral(u"寻卡失败，返回值：%1").arg(r));
        return QString();
      }
      if ((r = FLib.MasterRD->rf_anticoll(0, 4, serial)) != 0) {
        AddInfo(QStringLiteral(u"防冲撞失败，返回值：%1").arg(r));
        return QString();
      }
      return CardHex(serial);
    case ickMifareOne280:
      if ((r = FLib.Yle280->YLE280_Request(1)) != 0) {
        AddInfo(QStringLiteral(u"寻卡失败，返回值：%1").arg(r));
        return QString();
      }
      if ((r = FLib.Yle280->YLE280_GetSerialNo(serial)) != 0) {
        AddInfo(QStringLiteral(u"防冲撞失败，返回值：%1").arg(r));
        return QString();
      }
      return CardHex(serial.left(4));
    case ickRF330: {
      quint32 s = 0;
      return FLib.Mwrf32->card(ICDevice, 1, s) == 0 ? QString::number(s) : QString();
    }
    default:
      return QString();
  }
}

bool TICardReader::ChangeCardSecurityCode(const QString& aNewCode) {
  if (!CheckCard() || FSettings.Key != ickContact4442) return false;
  const bool ok = FLib.Mwic32->wsc_4442(ICDevice, 3, QByteArray::fromHex(aNewCode.left(6).toLatin1())) == 0;
  AddInfo(ok ? QStringLiteral(u"修改密码 ok") : QStringLiteral(u"修改密码 error"));
  return ok;
}

// ---- the enciphered content ----

bool TICardReader::ContentAuth(int aBlock, const QByteArray& aKey, bool aLengthRecord) {
  int r = 0;
  const int sector = aBlock / 4;
  switch (FSettings.Key) {
    case ickMifareOne3060:
      r = FLib.MasterRD->rf_M1_authentication2(0, 0x60, aBlock, aKey);
      break;
    case ickMifareOne280:
      // The 280 reads its content blocks under the sector-0 authentication.
      if (!aLengthRecord) return true;
      FLib.Yle280->YLE280_TransKey(0, aKey);
      r = FLib.Yle280->YLE280_Authentication(0, 1, 0);
      break;
    case ickRF330:
      FLib.Mwrf32->load_key(ICDevice, 0, sector, aKey);
      r = FLib.Mwrf32->authentication(ICDevice, 0, sector);
      break;
    case ickDecardD3U:
      if (aLengthRecord)
        FLib.Dcrf32->load_key_hex(ICDevice, FKeyMode, sector, aKey);
      else
        FLib.Dcrf32->load_key(ICDevice, FKeyMode, sector, aKey);
      r = FLib.Dcrf32->authentication(ICDevice, FKeyMode, sector);
      break;
    default:
      break;
  }
  if (r != 0) AddInfo(QStringLiteral(u"验证密钥失败，返回值：%1").arg(r));
  return r == 0;
}

int TICardReader::ContentRead(int aBlock, QByteArray& oData) {
  switch (FSettings.Key) {
    case ickMifareOne3060:
      return FLib.MasterRD->rf_M1_read(0, aBlock, oData);
    case ickMifareOne280: {
      FLib.Yle280->YLE280_RedLedOn();
      const int r = FLib.Yle280->YLE280_ReadBlock(aBlock, oData, 0);
      FLib.Yle280->YLE280_RedLedOff();
      return r;
    }
    case ickRF330:
      return FLib.Mwrf32->read(ICDevice, aBlock, oData);
    case ickDecardD3U:
      return FLib.Dcrf32->read(ICDevice, aBlock, oData);
    default:
      return -1;
  }
}

bool TICardReader::ContentWrite(int aBlock, const QByteArray& aData) {
  switch (FSettings.Key) {
    case ickMifareOne3060:
      return FLib.MasterRD->rf_M1_write(0, aBlock, aData) == 0;
    case ickMifareOne280: {
      FLib.Yle280->YLE280_RedLedOn();
      const int r = FLib.Yle280->YLE280_WriteBlock(aBlock, aData, 0);
      FLib.Yle280->YLE280_RedLedOff();
      return r == 0;
    }
    case ickRF330:
      return FLib.Mwrf32->write(ICDevice, aBlock, aData) == 0;
    case ickDecardD3U:
      return FLib.Dcrf32->write(ICDevice, aBlock, aData) == 0;
    default:
      return false;
  }
}

bool TICardReader::ReadEncryptAsciiData(QString& oAsciiData, const QString& aPassword) {
  oAsciiData.clear();
  if (FSettings.IsOnlySaveID) {
    QString number;
    if (!ReadAsciiData(number)) return false;
    oAsciiData = TICardContent::Join(TICardContent::NumberOnly(number));
    return true;
  }
  SetButtonsEnabled(false);
  if (LibraryMissing()) return false;
  const int k = FSettings.Key;
  if (k != ickContact4442 && !CheckCard()) return false;
  if (k == ickViewCardTCP300 || k == ickViewCardTCP400) return true;
  if (!FLib.Mwic32) {
    AddInfo(QStringLiteral(u"DLL文件:[%1]不存在").arg(Mwic32FileName));
    return false;
  }
  if (Gbk::encode(aPassword).size() > TICardContent::MaxKeyBytes) {
    AddInfo(QStringLiteral(u"内容密钥超过8个字节!"));
    return false;
  }
  const bool mifare = k != ickContact4442;
  QByteArray record;
  bool read = false;
  if (!mifare) {
    read = FLib.Mwic32->srd_4442(ICDevice, 28, 4, record) == 0;
  } else {
    if (!ContentAuth(1, FKey, true)) return false;
    read = ContentRead(1, record) == 0;
  }
  if (!read) {
    AddInfo(QStringLiteral(u"读内容长度失败!"));
    return false;
  }
  int length = TICardContent::ReadLengthRecord(record);
  AddInfo(QStringLiteral(u"读内容长度正确!"));
  if (length < 0) {
    if (k == ickMifareOne3060 || k == ickRF330 || k == ickDecardD3U)
      AddInfo(QStringLiteral(u"内容长度数据格式不对!"));
    length = 0;
  }
  // No card holds more; a damaged length record reads no further.
  length = std::min(length, TICardContent::MaxBytes);
  const int padded = (length + 7) / 8 * 8;
  QByteArray cipher;
  if (!mifare) {
    if (FLib.Mwic32->srd_4442(ICDevice, 32, padded, cipher) != 0) {
      AddInfo(QStringLiteral(u"读卡失败!"));
      return false;
    }
  } else {
    for (int b : TICardContent::ContentBlocks(length)) {
      if (!ContentAuth(b, FKey, false)) return false;
      QByteArray data;
      if (const int r = ContentRead(b, data); r != 0) {
        AddInfo(QStringLiteral(u"读卡失败，返回值：%1").arg(r));
        return false;
      }
      cipher += data.leftJustified(16, '\0', true);
    }
    if (k == ickMifareOne280) FLib.Yle280->YLE280_PlayBuzzer(10);
  }
  AddInfo(QStringLiteral(u"读卡正确!"));
  QByteArray plain;
  if (FLib.Mwic32->ic_decrypt(TICardContent::CipherKey(aPassword), cipher.leftJustified(padded, '\0', true),
                              padded, plain) != 0) {
    AddInfo(QStringLiteral(u"解密失败!"));
    return false;
  }
  AddInfo(QStringLiteral(u"解密正确!"));
  const QString content = TrimControls(UpToZero(plain.left(TICardContent::MaxBytes))).left(length);
  AddInfo(QStringLiteral("data:") + content);
  FData = content;
  oAsciiData = content;
  return true;
}

bool TICardReader::WriteEncryptAsciiData(const QString& aAsciiData, const QString& aPassword) {
  SetButtonsEnabled(false);
  const QByteArray plain = Gbk::encode(aAsciiData);
  const int length = int(plain.size());
  // Refused before anything reaches the card.
  if (length > TICardContent::MaxBytes) {
    AddInfo(QStringLiteral(u"内容超过224个字节!"));
    return false;
  }
  if (Gbk::encode(aPassword).size() > TICardContent::MaxKeyBytes) {
    AddInfo(QStringLiteral(u"内容密钥超过8个字节!"));
    return false;
  }
  if (!CheckCard()) return false;
  const int k = FSettings.Key;
  if (k == ickViewCardTCP300 || k == ickViewCardTCP400) return true;
  if (!FLib.Mwic32) {
    AddInfo(QStringLiteral(u"DLL文件:[%1]不存在").arg(Mwic32FileName));
    return false;
  }
  const int padded = (length + 7) / 8 * 8;
  QByteArray cipher;
  if (FLib.Mwic32->ic_encrypt(TICardContent::CipherKey(aPassword), plain.leftJustified(padded, '\0'), padded,
                              cipher) != 0) {
    AddInfo(QStringLiteral(u"加密失败!"));
    return false;
  }
  AddInfo(QStringLiteral(u"加密正确!"));
  const QByteArray record = TICardContent::LengthRecord(length);
  if (k == ickContact4442) {
    if (FLib.Mwic32->swr_4442(ICDevice, 32, padded, cipher) != 0) {
      AddInfo(QStringLiteral(u"写卡失败!"));
      return false;
    }
    AddInfo(QStringLiteral(u"写卡正确!"));
    if (FLib.Mwic32->swr_4442(ICDevice, 28, 4, record) != 0) {
      AddInfo(QStringLiteral(u"写内容长度失败!"));
      return false;
    }
    AddInfo(QStringLiteral(u"写内容长度正确!"));
    return true;
  }
  const std::vector<int> blocks = TICardContent::ContentBlocks(length);
  const QByteArray image = cipher.leftJustified(int(blocks.size()) * 16, '\0');
  for (size_t i = 0; i < blocks.size(); ++i) {
    const int b = blocks[i];
    if (k != ickMifareOne280 && !ContentAuth(b, FKey, false)) return false;
    if (!ContentWrite(b, image.mid(int(i) * 16, 16))) {
      AddInfo(QStringLiteral(u"写卡失败!"));
      return false;
    }
    AddInfo(QStringLiteral(u"写卡正确!"));
  }
  if (!ContentAuth(1, FKey, true)) return false;
  const bool ok = ContentWrite(1, record.leftJustified(16, '\0'));
  if (k == ickMifareOne280) FLib.Yle280->YLE280_PlayBuzzer(10);
  if (!ok) {
    AddInfo(QStringLiteral(u"写内容长度失败!"));
    return false;
  }
  AddInfo(QStringLiteral(u"写内容长度正确!"));
  return true;
}

// ---- the visual cards ----

bool TICardReader::OpenVisualCard(int aCom) {
  if (!FLib.VisualCard) {
    AddInfo(QStringLiteral(u"DLL文件:[%1]不存在").arg(QString::fromLatin1(LibraryFile(ickViewCardTCP400))));
    return false;
  }
  int r = FLib.VisualCard->Open(aCom, 2, 1, 1);
  if (r == 0) r = FLib.VisualCard->Claim(5000);
  if (r != 0) {
    AddInfo(GetVisualCardStatusText(r));
    CloseVisualCard();
    return false;
  }
  return true;
}

void TICardReader::CloseVisualCard() {
  if (!FLib.VisualCard) return;
  FLib.VisualCard->ClearCommunication();
  if (FLib.VisualCard->Claimed()) FLib.VisualCard->Release();
  FLib.VisualCard->Close();
}

int TICardReader::VisualCardCommand(int aCommand, const QString& aText, bool aCheckDSR, int aTimeOut) {
  TVisualCardControl& c = *FLib.VisualCard;
  const int r = c.Communication(aCommand, aText, aCheckDSR, aTimeOut);
  while (c.State() == 3) QCoreApplication::processEvents();
  if (c.CommunicationResult() != 0) return c.CommunicationResult();
  if (c.Status() != 32) return -1;
  return r;
}

bool TICardReader::ReadViewCard(int aCom, QString& oData) {
  oData.clear();
  if (!OpenVisualCard(aCom)) return false;
  auto track = [&](int aIndex) {
    VisualCardCommand(81, QString(), true, 5000);
    VisualCardCommand(33 + std::clamp(aIndex, 0, 2), QString(), true, 5000);
    return FLib.VisualCard->RxString();
  };
  oData = track(FSettings.CodeNumIndex);
  if (oData.isEmpty() && FSettings.IsUseAssistCode) oData = track(FSettings.AssistCodeNumIndex);
  CloseVisualCard();
  return true;
}

bool TICardReader::WriteViewCard(const QString& aData, int aCom) {
  if (!OpenVisualCard(aCom)) return false;
  const int index = std::clamp(FSettings.CodeNumIndex, 0, 2);
  const char* masks[] = {"1", "2", "4"};
  // A step the printer refuses (no card in it) fails the write.
  int r = VisualCardCommand(81, QString(), true, 5000);
  if (r == 0) r = VisualCardCommand(56 + index, aData.trimmed(), true, 5000);
  if (r == 0) r = VisualCardCommand(49, QString::fromLatin1(masks[index]), true, 5000);
  CloseVisualCard();
  if (r != 0) {
    const QString text = GetVisualCardStatusText(r);
    AddInfo(text.isEmpty() ? QStringLiteral(u"写卡失败") : text);
    return false;
  }
  AddInfo(QStringLiteral(u"写卡成功!"));
  return true;
}

void TICardReader::EjectTCP400Card(int aCom) {
  if (!OpenVisualCard(aCom)) return;
  VisualCardCommand(80, QStringLiteral("1"), true, 5000);
  CloseVisualCard();
}

void TICardReader::FeedTCP400Card(int aCom) {
  if (!OpenVisualCard(aCom)) return;
  VisualCardCommand(81, QString(), true, 5000);
  CloseVisualCard();
}

void TICardReader::EraseTCP400Card(int aCom) {
  if (!OpenVisualCard(aCom)) return;
  VisualCardCommand(70, QStringLiteral("1,1,0"), true, 5000);
  CloseVisualCard();
}

void TICardReader::ResetTCP300() {
  if (FSettings.Key != ickViewCardTCP300 || LibraryMissing()) return;
  QString machine;
  const int r = FLib.Pcb->ReSet(machine, 3000);
  if (r != 0)
    ShowTCP300Error(r);
  else
    AddInfo(QStringLiteral(u"复位正确！机器码：") + machine);
}

void TICardReader::EjectCard() {
  if (FSettings.Key == ickViewCardTCP300 && FLib.Pcb) {
    int status = 0;
    FLib.Pcb->DischargeCard(0, status, 5000);
  } else if (FSettings.Key == ickViewCardTCP400) {
    EjectTCP400Card(VisualCardPort());
  }
}

void TICardReader::ShowTCP300Error(int aCode) {
  const QString t = TCP300ErrorText(aCode);
  if (!t.isEmpty()) AddInfo(t);
}

// ---- unit-level routines ----

void EjectViewCard() {
  const TIniFile f(SystemIni());
  const QString key = f.ReadString(Section, QStringLiteral("Key"), QStringLiteral("0"));
  if (TICardReader* r = CurrentICardReader()) {
    r->EjectCard();
    return;
  }
  if (key == QLatin1String("4")) {
    TPcbLibrary* pcb = CardLibraries().Pcb;
    if (!pcb) return;
    const int port = f.ReadString(Section, QStringLiteral("Com"), QStringLiteral("0")).toInt();
    const int baud = f.ReadString(Section, QStringLiteral("Baud"), QStringLiteral("9600")).toInt();
    pcb->CloseCom(port);
    if (pcb->OpenCom(port, 8, 0, 0, baud) == 0) {
      int status = 0;
      pcb->DischargeCard(0, status, 5000);
    }
    pcb->CloseCom(port);
  } else if (key == QLatin1String("6")) {
    TICardReader reader;
    reader.EjectCard();
  }
}

void CloseViewCardCom() {
  const TIniFile f(SystemIni());
  if (f.ReadString(Section, QStringLiteral("Key"), QStringLiteral("6")) != QLatin1String("6")) return;
  if (TPcbLibrary* pcb = CardLibraries().Pcb)
    pcb->CloseCom(f.ReadString(Section, QStringLiteral("Com"), QStringLiteral("3")).toInt());
}

QString GetVisualCardStatusText(int aCode) {
  switch (aCode) {
    case 0:
      return QStringLiteral("Successful operation.");
    case 1:
      return QStringLiteral("The Control is closed.");
    case 2:
      return QStringLiteral("The Control is in a good state and is not busy.");
    case 3:
      return QStringLiteral("The Control is in a good state and is busy performing communication.");
    case 4:
      return QStringLiteral(
          "An error has been reported, and the application must recover the Control to a good state before "
          "normal "
          "communication can resume.");
    case 5:
      return QStringLiteral("The Control cleard communication with the device.");
    case 6:
    case 107:
      return QStringLiteral("The Control was timeout communication with the device.");
    case 101:
      return QStringLiteral("Attempt was made to access a closed the Control.");
    case 102:
      return QStringLiteral("Attempt was made to access a not claimed the Control.");
    case 103:
      return QStringLiteral(
          "Attempt was made to perform an illegal or unsupported operation with the device, or an invalid "
          "parameter "
          "value was used.");
    case 104:
      return QStringLiteral("The Control cannot communicate.");
    case 105:
    case 110:
      return QStringLiteral("The device is not connecting to the system.");
    case 106:
      return QStringLiteral("The Control cleared communication with the device.");
    case 108:
      return QStringLiteral("The Control is communication with the device.");
    case 109:
      return QStringLiteral("The Control is not communication with the device.");
    default:
      return QString();
  }
}

QString TCP300ErrorText(int aCode) {
  switch (aCode) {
    case 0x9000:
      return QStringLiteral(u"读卡出现错误");
    case 0x9080:
      return QStringLiteral(u"串口错误");
    case 0x9081:
      return QStringLiteral(u"通讯超时");
    case 0x9082:
      return QStringLiteral(u"校验错误");
    case 0x9083:
      return QStringLiteral(u"无效指令");
    case 0x9084:
      return QStringLiteral(u"无效的返回数据");
    case 0x9085:
      return QStringLiteral(u"Arrangement溢出");
    case 0x9086:
      return QStringLiteral(u"X溢出");
    case 0x9087:
      return QStringLiteral(u"Y溢出");
    case 0x9088:
      return QStringLiteral(u"ImageNum溢出");
    case 0x9089:
      return QStringLiteral(u"DischargerMethod溢出");
    case 0x908A:
      return QStringLiteral(u"ErasingMethod溢出");
    case 0x908B:
      return QStringLiteral(u"PrintMethod溢出");
    case 0x908C:
      return QStringLiteral(u"Fontsize溢出");
    case 0x908D:
      return QStringLiteral(u"RegNum溢出");
    case 0x908E:
      return QStringLiteral(u"轨道号溢出");
    case 0x908F:
      return QStringLiteral(u"传入的字符串参数长度不正确");
    default:
      return QString();
  }
}

int TCP300ReadMode(const QString& aReadAndWriteType, const QString& aTrack) {
  const QString t = aReadAndWriteType + aTrack;
  const std::pair<const char16_t*, int> modes[] = {{u"无卡则等待插卡1", 0x21}, {u"无卡则等待插卡2", 0x22},
                                                   {u"无卡则等待插卡3", 0x23}, {u"无卡则立即返回1", 0x25},
                                                   {u"无卡则立即返回2", 0x26}, {u"无卡则立即返回3", 0x27},
                                                   {u"读磁条缓冲区1", 0x29},   {u"读磁条缓冲区2", 0x2A}};
  for (const auto& [text, mode] : modes)
    if (t == QString::fromUtf16(text)) return mode;
  return 0x2B;
}

int TCP300DataFormat(const QString& aDataType, const QString& aTrack) {
  const QString t = aDataType + aTrack;
  const std::pair<const char*, int> formats[] = {
      {"Reverse71", 0x35}, {"Reverse72", 0x36}, {"Reverse73", 0x37}, {"JIS-21", 0x38},
      {"JIS-22", 0x39},    {"JIS-23", 0x3A},    {"ISO1", 0x3B},      {"ISO2", 0x3C}};
  for (const auto& [text, format] : formats)
    if (t == QLatin1String(text)) return format;
  return 0x3D;
}

int TCP300WriteMode(const QString& aReadAndWriteType) {
  return aReadAndWriteType == QStringLiteral(u"无卡则立即返回") ? 0x32 : 0x31;
}
