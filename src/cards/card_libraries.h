// The member card reader libraries, one interface per library with the
// calls the reader layer makes: 0 is success, any other value a failure
// code, unless a call says otherwise. Byte buffers are QByteArray: the
// library fills an out buffer to the length it reads.
//
// No vendor library exists on this platform: CardLibraries() answers the
// simulated libraries (simulated_cards.h) while "System.ini" [ICard]
// Simulated is 1, else none, and the reader layer then reports the library
// as missing.
#pragma once
#include <QByteArray>
#include <QString>

// MWIC_32: the contact 4442 card reader, and the content cipher of every
// reader kind.
class TMwic32Library {
 public:
  virtual ~TMwic32Library() = default;
  virtual int auto_init(int aPort, int aBaud) = 0;  // the device handle, above 0 when open
  virtual int ic_exit(int aDevice) = 0;
  virtual int get_status(int aDevice, int& oStatus) = 0;
  virtual int chk_4442(int aDevice) = 0;
  virtual int csc_4442(int aDevice, int aLength, const QByteArray& aCode) = 0;
  virtual int wsc_4442(int aDevice, int aLength, const QByteArray& aCode) = 0;
  virtual int rsct_4442(int aDevice, int& oCount) = 0;
  virtual int srd_4442(int aDevice, int aOffset, int aLength, QByteArray& oData) = 0;
  virtual int swr_4442(int aDevice, int aOffset, int aLength, const QByteArray& aData) = 0;
  // 8 key bytes, a multiple of 8 bytes in and out.
  virtual int ic_encrypt(const QByteArray& aKey, const QByteArray& aPlain, int aLength,
                         QByteArray& oCipher) = 0;
  virtual int ic_decrypt(const QByteArray& aKey, const QByteArray& aCipher, int aLength,
                         QByteArray& oPlain) = 0;
};

// MasterRD: the contactless reader "3060" (port-wide calls, device 0).
class TMasterRDLibrary {
 public:
  virtual ~TMasterRDLibrary() = default;
  virtual int rf_init_com(int aPort, int aBaud) = 0;
  virtual int rf_ClosePort() = 0;
  virtual int rf_request(int aDevice, int aMode) = 0;
  virtual int rf_anticoll(int aDevice, int aBits, QByteArray& oSerial) = 0;
  virtual int rf_select(int aDevice, const QByteArray& aSerial, int& oSize) = 0;
  // aMode 0x60 key A, 0x61 key B.
  virtual int rf_M1_authentication2(int aDevice, int aMode, int aBlock, const QByteArray& aKey) = 0;
  virtual int rf_M1_read(int aDevice, int aBlock, QByteArray& oData) = 0;
  virtual int rf_M1_write(int aDevice, int aBlock, const QByteArray& aData) = 0;
  virtual int rf_beep(int aDevice, int aTime) = 0;
  virtual int rf_halt(int aDevice) = 0;
};

// YLE280_Api: the contactless reader "280".
class TYle280Library {
 public:
  virtual ~TYle280Library() = default;
  virtual int YLE280_Open(int aPort) = 0;
  virtual int YLE280_Close() = 0;
  virtual int YLE280_GreenLedOn(int aMode) = 0;
  virtual int YLE280_GreenLedOff() = 0;
  virtual int YLE280_RedLedOn() = 0;
  virtual int YLE280_RedLedOff() = 0;
  virtual int YLE280_Request(int aMode) = 0;
  virtual int YLE280_GetSerialNo(QByteArray& oSerial) = 0;
  virtual int YLE280_SelectCard() = 0;
  virtual int YLE280_TransKey(int aSector, const QByteArray& aKey) = 0;
  // aKeyType 0 key A, otherwise key B.
  virtual int YLE280_Authentication(int aSector, int aBlock, int aKeyType) = 0;
  virtual int YLE280_ReadBlock(int aBlock, QByteArray& oData, int aMode) = 0;
  virtual int YLE280_WriteBlock(int aBlock, const QByteArray& aData, int aMode) = 0;
  virtual int YLE280_ModifyKey(int aSector, const QByteArray& aKeyA, const QByteArray& aKeyB,
                               const QByteArray& aAccess, int aMode) = 0;
  virtual int YLE280_PlayBuzzer(int aTime) = 0;
  virtual int YLE280_HaltCard() = 0;
};

// mwrf32 (RF330) and DCRF32 (德卡 D3-U) share one call set under the
// prefixes rf_ and dc_. aMode 0 key A, 4 key B.
class TRfLibrary {
 public:
  virtual ~TRfLibrary() = default;
  virtual int init(int aPort, int aBaud) = 0;  // the device handle, above 0 when open
  virtual int exit(int aDevice) = 0;
  virtual int reset(int aDevice, int aMs) = 0;
  virtual int halt(int aDevice) = 0;
  virtual int get_status(int aDevice, QString& oVersion) = 0;  // dc_getver
  virtual int card(int aDevice, int aMode, quint32& oSerial) = 0;
  virtual int load_key(int aDevice, int aMode, int aSector, const QByteArray& aKey) = 0;
  virtual int load_key_hex(int aDevice, int aMode, int aSector, const QByteArray& aKey) = 0;
  virtual int authentication(int aDevice, int aMode, int aSector) = 0;
  virtual int read(int aDevice, int aBlock, QByteArray& oData) = 0;
  virtual int write(int aDevice, int aBlock, const QByteArray& aData) = 0;
  virtual int beep(int aDevice, int aTime) = 0;
  virtual int changeb3(int aDevice, int aSector, const QByteArray& aKeyA, int aB0, int aB1, int aB2, int aB3,
                       int aBk, const QByteArray& aKeyB) = 0;
};

// PCBDll: the visual-card printer TCP300Ⅱ with its magnetic tracks. Read
// answers up to 0x9000 as success, above that an error code.
class TPcbLibrary {
 public:
  virtual ~TPcbLibrary() = default;
  virtual int OpenCom(int aPort, int aDataBits, int aParity, int aStopBits, int aBaud) = 0;
  virtual int CloseCom(int aPort) = 0;
  virtual int Read(int aMode, QByteArray& oData, int& oStatus, int aTimeOut) = 0;
  virtual int SettingTrackBuf(int aFormat, const QByteArray& aData, int aLength, int& oStatus,
                              int aTimeOut) = 0;
  virtual int WriteTrack(int aMode, int aTrack, int& oStatus, int aTimeOut) = 0;
  virtual int ReSet(QString& oMachineCode, int aTimeOut) = 0;
  virtual int DischargeCard(int aMode, int& oStatus, int aTimeOut) = 0;
};

// The visual card control of the TCP400 printer.
class TVisualCardControl {
 public:
  virtual ~TVisualCardControl() = default;
  virtual int Open(int aPort, int aA, int aB, int aC) = 0;
  virtual int Claim(int aTimeOut) = 0;
  virtual bool Claimed() = 0;
  virtual void ClearCommunication() = 0;
  virtual void Release() = 0;
  virtual void Close() = 0;
  virtual int Communication(int aCommand, const QString& aText, bool aCheckDSR, int aTimeOut) = 0;
  virtual int State() = 0;   // 3: busy
  virtual int Status() = 0;  // 32: good
  virtual int CommunicationResult() = 0;
  virtual QString RxString() = 0;
};

// The libraries of this workstation; a null member is a library that is
// not there.
struct TCardLibraries {
  TMwic32Library* Mwic32 = nullptr;
  TMasterRDLibrary* MasterRD = nullptr;
  TYle280Library* Yle280 = nullptr;
  TRfLibrary* Mwrf32 = nullptr;
  TRfLibrary* Dcrf32 = nullptr;
  TPcbLibrary* Pcb = nullptr;
  TVisualCardControl* VisualCard = nullptr;
};
TCardLibraries CardLibraries();

// The file names the reader layer reports missing.
inline const QString Mwic32FileName = QStringLiteral("MWIC_32.dll");
