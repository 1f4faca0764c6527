// TICardReader: the member card reader layer, the program's only road to
// card hardware. It opens the reader of the configured kind (System.ini
// [ICard]), checks and authenticates the card (changing an old card key on
// the way), reads and writes the card number and the enciphered member
// content, the serial number and the magnetic tracks of visual cards.
// Every operation reports its progress as lines of the information list
// and answers false on failure; nothing is raised for a device failure.
// The window TICardForm (cards/forms) shows one of these.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "cards/card_libraries.h"
#include "foundation/service_slot.h"

enum TICardReaderKind {
  ickContact4442 = 0,
  ickMifareOne3060 = 1,
  ickMifareOne280 = 2,
  ickRF330 = 3,
  ickViewCardTCP300 = 4,
  ickDecardD3U = 5,
  ickViewCardTCP400 = 6,
};

// The reader list's texts, by kind.
QStringList ICardReaderKindTexts();

// The [ICard] settings of System.ini, with their defaults.
struct TICardSettings {
  QString Com = QStringLiteral("0");
  QString Baud = QStringLiteral("9600");
  int Key = 0;          // the reader kind
  QString Password;     // deciphered
  QString OldPassword;  // deciphered; never written
  QString Offset = QStringLiteral("32");
  QString IDLength = QStringLiteral("20");
  QString IDType = QStringLiteral("0");  // never written
  QString CodeNum = QStringLiteral("1");
  int CodeNumIndex = 1;
  int AssistCodeNumIndex = 2;
  bool IsUseAssistCode = false;
  QString DataType = QStringLiteral("Reverse7");
  QString ReadAndWriteType = QStringLiteral(u"无卡则等待插卡");
  bool IsMFOnlyReadSN = false;
  bool IsDCUseBKey = false;
  bool IsIDCompletion = false;
  bool IsUseOffsetBy280 = false;
  bool IsWriteDataByOffset = false;
  bool IsReadDataByOffset2 = false;
  QString SecondOffset = QStringLiteral("32");
  bool IsReversalCard = false;
  bool IsReadBlock2 = false;
  QString Block2Offset = QStringLiteral("672");
  QString Block2Length = QStringLiteral("4");
  bool IsUsePrefix = false;
  QString CardPrefix;
  bool IsOnlySaveID = false;
  bool IsPrintViewCard = false;
  QString ViewCardPrinterName = QStringLiteral("Star TCP400 Printer");
  QString ViewCardMemberName = QStringLiteral(u"发卡");

  static TICardSettings Load();
  // Every key but OldPassword and IDType; the key enciphered.
  void Save() const;
};

// The installation's card keys (System.ini [ICard]): the key a card
// carries from the factory, which is also the default of Password and
// OldPassword, and the key B the key change writes into every trailer.
QString ICardDefaultKey();
QByteArray ICardTransportKeyB();

class TICardReader {
 public:
  // Loads the settings and opens the reader.
  TICardReader();
  // Closes the reader.
  ~TICardReader();
  TICardReader(const TICardReader&) = delete;
  TICardReader& operator=(const TICardReader&) = delete;

  TICardSettings& Settings() { return FSettings; }
  const TICardSettings& Settings() const { return FSettings; }
  // After the settings changed: the address fields and the key mode again.
  void ApplySettings();

  void InitReader();
  bool CheckCard();
  bool ReadAsciiData(QString& oAsciiData);
  bool WriteAsciiData(const QString& aAsciiData);
  QString ShowCardSNR();
  // The enciphered member content (19 lines joined by CR).
  bool ReadEncryptAsciiData(QString& oAsciiData, const QString& aPassword);
  bool WriteEncryptAsciiData(const QString& aAsciiData, const QString& aPassword);
  // The 4442 card's new security code (6 hexadecimal digits).
  bool ChangeCardSecurityCode(const QString& aNewCode);

  // Kind 6.
  bool ReadViewCard(int aCom, QString& oData);
  bool WriteViewCard(const QString& aData, int aCom);
  int VisualCardCommand(int aCommand, const QString& aText, bool aCheckDSR, int aTimeOut);
  void EjectTCP400Card(int aCom);
  void FeedTCP400Card(int aCom);
  void EraseTCP400Card(int aCom);
  // Kind 4 "复位".
  void ResetTCP300();
  // Kind 4: DischargeCard; kind 6: EjectTCP400Card.
  void EjectCard();
  void CloseReader();
  // The port of the kind 6 control: the Com setting, 3 when it is no
  // number.
  int VisualCardPort() const;

  // The information list (lbInfo), the card text (edtData) and the button
  // panel (pnlButton) the window shows.
  const QStringList& Info() const { return FInfo; }
  void AddInfo(const QString& aLine);
  void ClearInfo();
  QString Data() const { return FData; }
  void SetData(const QString& aData) { FData = aData; }
  bool ButtonsEnabled() const { return FButtonsEnabled; }
  void SetButtonsEnabled(bool aOn) { FButtonsEnabled = aOn; }
  // Called after every change of the list.
  std::function<void()> OnInfo;

  int ICDevice = 0;

 private:
  bool Open4442();
  bool CheckMifare();
  bool AuthenticateWith(const QByteArray& aKey, bool aOld, int& oCode);
  bool ChangeOldKey();
  // The number of the block by IDType from byte aOffset.
  QString TakeNumber(const QByteArray& aBlock, int aOffset, bool aHexForm, bool aFourByteForm) const;
  QString CompleteCardID(const QString& aText) const;
  bool ReadSecondPlace(QString& ioNumber, bool aHexForm);
  // Mifare: authenticate the sector of a content block with key A.
  bool ContentAuth(int aBlock, const QByteArray& aKey, bool aLengthRecord);
  int ContentRead(int aBlock, QByteArray& oData);
  bool ContentWrite(int aBlock, const QByteArray& aData);
  bool OpenVisualCard(int aCom);
  void CloseVisualCard();
  void ShowTCP300Error(int aCode);
  bool LibraryMissing(bool aQuiet = false);
  int Int(const QString& aText, int aDefault = 0) const;

  TICardSettings FSettings;
  TCardLibraries FLib;
  QStringList FInfo;
  QString FData;
  bool FButtonsEnabled = true;
  QByteArray FKey;     // the working key bytes
  QByteArray FOldKey;  // the old key bytes
  int FKeyMode = 0;
  int FSecnr = 0, FBlock = 2, FBlockOffset = 0;
  int FSecondSecnr = 0, FSecondBlock = 2, FSecondBlockOffset = 0;
};

// The card windows' Ctrl+Backspace: ejects the visual card, through the
// reader instance while one exists.
void EjectViewCard();
// Releases the visual-card port before a print.
void CloseViewCardCom();
// The instance of the card operation under way (ICardForm), set while one
// lives.
TICardReader* CurrentICardReader();

// Texts of the kind 6 control and the kind 4 library.
QString GetVisualCardStatusText(int aCode);
QString TCP300ErrorText(int aCode);
// The kind 4 read mode, write format and write mode bytes.
int TCP300ReadMode(const QString& aReadAndWriteType, const QString& aTrack);
int TCP300DataFormat(const QString& aDataType, const QString& aTrack);
int TCP300WriteMode(const QString& aReadAndWriteType);

// The card reader window (TICardForm), shown modally over a reader
// instance after a failed card operation, or opened by itself.
struct TICardWindow {
  std::function<void(TICardReader& aReader)> ShowModal;
  std::function<void()> Open;
};
WEXO_SERVICE_SLOT(TICardWindow);
