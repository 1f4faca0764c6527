// The records of companion messages: the command codes, the kinds of
// process, the envelope and every payload record.
#pragma once
#include <QString>
#include <QUuid>
#include <cstdint>
#include <vector>

#include "platform/date_time.h"

// The command code on the wire is the ordinal. A received code outside the
// table keeps its number, so that it matches no command.
enum class TWexoServiceCommand : int32_t {
  WexoServiceCommandExit = 0,
  WexoServiceCommandTTS = 1,
  WexoServiceCommandTeaPrint = 2,
  WexoServiceCommandRoomCall = 3,
  WexoServiceCommandDepurate = 4,
  WexoServiceCommandNamedAddClock = 5,
  WexoServiceCommandEndDepurate = 6,
  WexoServiceCommandEndClockNoWorker = 7,
  WexoServiceCommandPrintWorkerGoods = 8,
  WexoServiceCommandTTSData = 9,
  WexoServiceCommandQuestion = 10,
  WexoServiceCommandAnswer = 11,
  WexoServiceCommandChangeRoom = 12,
  WexoServiceCommandClientList = 13,
  WexoServiceCommandCheckOut = 14,
  WexoServiceCommandSatisfy = 15,
  WexoServiceCommandXunLingRemindData = 16,
  WexoServiceCommandSmartRemindData = 17,
  WexoServiceCommandDestine = 18,
  WexoServiceCommandDelGoods = 19,
  WexoServiceCommandTeaAwokeToSpeak = 20,
  WexoServiceCommandCustom = 21,
  WexoServiceCommandAutoRemindScheme = 22,
  WexoServiceCommandCleanWater = 23,
  WexoServiceCommandConsumeSpicePrint = 24,
  WexoServiceCommandFastInvoiceCheckout = 25,
  WexoServiceCommandFastInvoiceReceiveOpen = 26,
  WexoServiceCommandOnlineRoomCall = 27,
  WexoServiceCommandOnlineConsume = 28,
  WexoServiceCommandOnlineRoomCallPrint = 29,
  WexoServiceCommandOnlinePayPrint = 30,
  WexoServiceCommandMainPromData = 31,
};
constexpr int WexoServiceCommandCount = 32;

// The kind of process that sends or answers.
enum class TProjectType : int32_t {
  MainEXE = 0,
  WEXOSMART = 1,
  WexoService = 2,
  RestService = 3,
  WexoCallSmart = 4,
  WexoHttpService = 5,
};
constexpr int ProjectTypeCount = 6;

// The enumeration name ("MainEXE" ...); empty for a value outside it.
QString ProjectTypeName(TProjectType value);

// The kind of this process; the main window sets it to MainEXE.
extern TProjectType CurrentProjectType;

// Kinds of room-device reminders, written by name. A name that is none of
// them reads as UnknownSmartRemindType.
enum class TSmartRemindType : uint8_t {
  SRTNamed,
  SRTNamedCancel,
  SRTDestine,
  SRTDestineCancel,
  SRTAudioMuting,
  SRTAudioUnmute,
  SRTRoomState,
  SRTWorkerHasten,
  SRTRoomCall,
  SRTRoomHansten,
  SRTWexoSwitch,
  SRTOneSwitch,
  SRTAllOneSwitch,
  SRTAllSwitchState,
  SRTCallWorker,
  SRTWaring,
  SRTAwokeCheckout,
  SRTCallMemberByPlateNumber,
  SRTRoomCanelCall,
  SRTUpdateBaseInfo,
  SRTAddReceive,
  SRTCenterConsole,
};
constexpr int SmartRemindTypeCount = 22;
constexpr TSmartRemindType UnknownSmartRemindType = TSmartRemindType(0xFF);

enum class TMainPromType : uint8_t { MPTNoticeCheckout };
constexpr int MainPromTypeCount = 1;
constexpr TMainPromType UnknownMainPromType = TMainPromType(0xFF);

QString SmartRemindTypeName(TSmartRemindType value);  // empty when unknown
QString MainPromTypeName(TMainPromType value);

// The decoded envelope.
struct TWexoServiceData {
  TWexoServiceCommand Command = TWexoServiceCommand::WexoServiceCommandExit;
  QUuid Guid;
  QString Content;
  TProjectType Source = TProjectType::MainEXE;
  TDateTime Time;   // read only
  QString Ip;       // read only
  QString Edition;  // read only
  QString Computer;
  QString Printer;
  QString SoundDevice;
  int32_t PlaySyc = 0;
  int32_t PlayType = 0;
  bool IsNewInterface = false;
};

// What a sender fills in before the envelope is built. For print jobs
// Printer names the printer and PlaySyc carries the copies; for voice
// messages Computer and SoundDevice name the target, PlaySyc the play time
// and PlayType the play mode.
struct TWexoServiceMessage {
  TWexoServiceCommand Command = TWexoServiceCommand::WexoServiceCommandExit;
  QString Value;
  QString Computer;
  QString Printer;
  QString SoundDevice;
  int32_t PlaySyc = 0;
  int32_t PlayType = 0;
  bool IsNewInterface = false;
};
using TWexoServiceMessageArr = std::vector<TWexoServiceMessage>;

// Payload records.
struct TTTSData {
  QString GoodName, WorkerID, RoomShowID, ClockState;
};

struct TTeaPrint {
  QString RoomID, HandBrandID, GoodsName, Printer;
  int32_t Amount = 0;
  TDateTime Time;
  QString WorkerID;
};

struct TConsumeSpicePrint {
  QString RoomID, HandBrandID, GoodsName, EndDateTime, Printer;
  int32_t Amount = 0;
  TDateTime Time;
  QString WorkerID;
};

struct TSevicePrintCheckOutData {
  QString CheckOutID, RoomID, HandBrandID;
};

struct TSatisfyCard {
  QString RoomName, ConsumeWorkerID, WorkerID, GoodsName, HandBrandID, StatisticState;
  bool IsStatisticCard = false;
};

// The parts of a scanned two-dimensional code.
struct TI2CodeData {
  QString Command, Info;
};

struct TXunLingRemindData {
  QString RoomID, TypeName, TypeValue;
  int16_t CancelFlag = 0;
};

struct TSmartRemindData {
  QString ForwardRoomID, RoomID, WorkerID, Value;
  TSmartRemindType RemindType = TSmartRemindType::SRTNamed;
};

struct TMainPromData {
  QString Value;
  TMainPromType MainPromType = TMainPromType::MPTNoticeCheckout;
};

struct TWorkerCall {
  QString WorkerRoomID, Info;
};

struct TOnlineRoomCallPrint {
  QString RoomName, CallType, CallID, Printer, ShopCode, CRMID, WexoUserID;
};

struct TOnlineConsumePrint {
  QString RoomName, PayType, PayMoney, TradeNo, Printer, PaidTradeNo, ReceiveID;
  int32_t OrderVersion = 0;
  QString ShopCode, CRMID, WexoUserID;
};
