// TWexoService: the companion messages. The envelope codec, the payload
// codecs, the two ways a message is sent and what this program does with
// the messages it receives. Class operations only.
//
// Readers raise EConvertError for a value that does not convert and
// EXmlParseError for a text that is not XML.
#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "serverlink/payload_table.h"
#include "serverlink/wexo_service_types.h"

class EXmlParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TWexoService {
 public:
  TWexoService() = delete;

  // Envelope.
  static QString EncWexoServiceData(const TWexoServiceData& data);
  static TWexoServiceData DecWexoServiceData(const QString& xml);
  static TWexoServiceData GetWexoServiceData(const TWexoServiceMessage& message);
  static TWexoServiceData GetWexoServiceDataEx(const TWexoServiceMessage& message);
  static bool DecWexoServiceMessageNewInterfaceFileds(const TWexoServiceData& data,
                                                      TWexoServiceMessage& message);
  static TWexoServiceMessage CreateServiceQuestion();
  static TWexoServiceMessage CreateServiceAnswer();

  // Base64 of the UTF-8 bytes, in one unbroken run; the reader skips line
  // breaks and other characters outside the alphabet.
  static QString StrToBase64(const QString& text);
  static QString Base64ToStr(const QString& text);

  // Sending. Routed: one message chosen by the print or sound rules, with
  // its target fields. Direct: the command and its payload only.
  static void SendMsgToService(TWexoServiceMessage message);
  static void SendDirectToService(TWexoServiceCommand command, const QString& value);

  // Received messages.
  static void ProcessTTSData(const TTTSData& data);
  static void ProcessXunLingRemindData(const TXunLingRemindData& data);
  static void ProcessSmartRemindData(const TSmartRemindData& data);
  static void ProcessMainPromData(const TMainPromData& data);
  // The announcement text (ANSI) to the room wall screens switched on in the
  // speak options, and to the snap server window.
  static void SendMsgToMonitor(const QByteArray& msg);
  // The notice to the cashier window; dropped when none is open.
  static void SendMsgToMainProm(const TMainPromData& data);

  // Placeholder replacement: each pair in order, every occurrence, case
  // sensitive.
  static QString CompoundTTSString(const QString& formatSource, const QStringList& fieldNames,
                                   const QStringList& values);
  // "System.ini" [Speak] MonitorDefault, Monitor1, Monitor2 into SpeakOption.
  static void ReadSpeakOption(TProjectType project);

  // Payloads.
  static QString EncTTSData(const QString& aShowWorkerID, const QString& aRoomShowID,
                            const QString& aGoodName, const QString& aClockState);
  static TTTSData DecTTSData(const QString& xml);
  static QString EncTeaPrintXMLStr(const QString& aRoomID, const QString& aHandBrandID,
                                   const QString& aGoodsName, const QString& aPrinter, int32_t aAmount,
                                   const QString& aWorkerID);
  static TTeaPrint DecTeaPrintXMLStr(const QString& xml);
  static QString EncConsumeSpicePrintXMLStr(const QString& aRoomID, const QString& aGoodsName,
                                            const QString& aPrinter, int32_t aAmount,
                                            const QString& aWorkerID, const QString& aHandBrandId,
                                            const QString& EndDateTime);
  static TConsumeSpicePrint DecConsumeSpicePrintXMLStr(const QString& xml);
  static QString EncCheckOut(const QString& aCheckOutID, const QString& aRoomID, const QString& aHandBrandID);
  static TSevicePrintCheckOutData DecCheckOut(const QString& xml);
  static QString EncSatisfyCard(const TSatisfyCard& card);
  static TSatisfyCard DecSatisfyCard(const QString& xml);
  static QString EncXunLingRemindData(const TXunLingRemindData& data);
  static TXunLingRemindData DecXunLingRemindData(const QString& xml);
  static QString EncSmartRemindData(const TSmartRemindData& data);
  static TSmartRemindData DecSmartRemindData(const QString& xml);
  static QString EncMainPromData(const TMainPromData& data);
  static TMainPromData DecMainPromData(const QString& xml);
  static QString EncWorkerCall(const QString& aInfo, const QString& aWorkerRoomID);
  static TWorkerCall DecWorkerCall(const QString& xml);
  // Commands 29 and 30: compact JSON, one member per field in order.
  static QString EncOnlineRoomCallPrint(const TOnlineRoomCallPrint& data);
  static TOnlineRoomCallPrint DecOnlineRoomCallPrint(const QString& json);
  static QString EncOnlineConsumePrint(const TOnlineConsumePrint& data);
  static TOnlineConsumePrint DecOnlineConsumePrint(const QString& json);
  // Command 13: the clients connected to a service.
  static QString EncOnLineList(const TPayloadTable& table);
  static void DecOnlineList(TPayloadTable& table, const QString& xml);
  // Command 8: technician item lines of the item check ticket.
  static QString EncWorkerReportPrint(const TPayloadTable& table, const QString& aPrintCount);
  static TPayloadTable DecWorkerReportPrint(const QString& xml);

  // Two-dimensional codes: <Wexo Command="name">Base64</Wexo>.
  static TI2CodeData I2CodeToData(const QString& aStr);
  static TSatisfyCard DecSatisfyCardBy2Code(const TI2CodeData& data);

  // Utilities.
  static bool CheckStrIsXML(const QString& aStr);
  static QString StrTrimLineBreak(const QString& value);
  static QStringList FindFiles(const QString& Path, const QString& FileExt);
  static QString RegIsMatch(const QString& aStr, const QString& aPattern);
  static QString GetLocalIP();
  static QString ComputerName();
};

// True when item equals one entry of the comma-separated list.
bool IsInCommaList(const QString& list, const QString& item);

// The text of the illegal two-dimensional code.
inline constexpr char16_t IllegalI2Code[] = u"非法二维码数据";
