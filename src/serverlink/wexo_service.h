// TWexoService: the companion messages. The envelope codec, the payload
// codecs, the two ways a message is sent and what this program does with
// the messages it receives. Class operations only.
//
// Readers raise EConvertError for a value that does not convert and
// EXmlParseError for a text that is not XML.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

#include "serverlink/wexo_service_types.h"

class TClientDataSet;
class Variant;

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

  // Voice prompts. Each announcement is composed from its template and sent
  // once per sound target that the sound rules give; technician calls also
  // send the TTSData message directly.
  static void PlayVoice(const QString& aVoiceFormat, const QString& aShowWorkerID, const QString& aRoomShowID,
                        const QString& aState, const QString& aGoodsId, bool aIsSpeak);
  // The technician changes of a room held in a rotation-statistics dataset
  // and its change log.
  static void PlayVoiceByCds(TClientDataSet* acdsWorkerQueueStatistics, const QString& aRoomShowID,
                             bool aIsSelectClock);
  static void PlayCancelWorkerVoiceByDelta(const Variant& aDelta, const QString& aRoomShowID);
  static bool CheckCurRecordIsNeedSpeak(TClientDataSet* acdsWorkerQueueStatistics);
  // Parallel comma lists of hand tags and rooms. Raises EWexoException when
  // the hand-tag list is shorter.
  static void SendCheckout(const QString& aHandBrandShowID, const QString& aRoomID);
  static void SendFastInvoiceReceiveOpen(const QString& aHandbrandShowID, bool aIsOpen);
  static void SendFastInvoiceCheckout(const QString& aHandbrandShowID);
  static void SendOnlineServiceRoomCall(const QString& pvRoomID, const QString& pvCallType);
  static void SendOnlineConsumeRoomCall(const QString& pvRoomID);
  static void SendOnlineServiceDestine();
  static void SendMsgToRemindOnDesk(const QString& pvMsg);
  // Copies of message, one per sound device of the rule for the type name
  // (and value); none while the sound tables are closed.
  static TWexoServiceMessageArr GetPlaySound(const TWexoServiceMessage& message, const QString& aTypeName,
                                             const QString& aTypeValue);
  // Composes the text and sends it to the sound targets; a blank text or no
  // target sends nothing.
  static void SendTemplateVoice(const QString& aTemplate, const QStringList& FieldNames,
                                const QStringList& Values, const QString& aTypeValue, const QString& aTypeName,
                                TWexoServiceCommand aCommand);

  // Play words from the speak option's lists; empty when a lookup misses.
  static QString GetWorkerPlayWordByShowWorkerID(const QString& aShowWorkerID);
  static QString GetWorkerRoomNameByShowWorkerID(const QString& aShowWorkerID);
  static QString GetFloorNameByShowRoomID(const QString& aRoomShowID);
  static QString GetGoodsPlayWordByGoodsID(const QString& aGoodsID);
  static QString GetGoodsTypeNameByGoodsID(const QString& aGoodsID);
  static QString GetRoomPlayWordByRoomShowID(const QString& aRoomShowID);
  // The room words of a comma list of rooms, joined by commas.
  static QString GetRoomPlayWordByRoomShowIDList(const QString& aRoomShowIDList);
  // Every decimal digit becomes its Chinese numeral.
  static QString ProcessNumber(const QString& aStr);
  // Queue state code to clock kind ("3" 点钟); empty for other codes.
  static QString ClockTypeName(const QString& code);

  // Print jobs, routed to printers by the print rules.
  static void SendMsgToPrint(const QString& aPrintType, const QString& aSubPrintType,
                             const QString& aPrintContent, const QString& aGoodsId, const QString& aRoomId);
  static TWexoServiceMessageArr GetPrinter(const TWexoServiceMessage& message, const QString& aType,
                                           const QString& aGoodId, const QString& aRoomId);
  static void SendCleanWater(TClientDataSet* aCdsWorkerQueueStatistics, const QString& aRoomID,
                             const QString& aWorkerId);
  static void SendCleanWorker(const QString& aRoomID, const QString& aGoodsID, const QString& aWorkerId);
  static void SendSatisfyToService(const QString& ARoomName, const QString& AConsumeWorkerID,
                                   const QString& AWorkerID, const QString& AGoodsName,
                                   const QString& AHandbrandID, const QString& AStatisticsState);
  static void SendOnlineServiceRoomCallPrint(const TOnlineRoomCallPrint& data);
  static void SendOnlineServiceConsumePrint(const TOnlineConsumePrint& data);

  // Device reminders, sent directly. Room devices only while
  // SpeakOption.IsSendToSmart is on, call bells only while rbXunLing is on.
  static void SendSmartRemindData(const TSmartRemindData& data);
  static void SendUpdateRoomStateToSmart(const QString& aRoomIds);
  static void SendCanelCallToSmart(const QString& aRoomIds);
  static void SendUpdateSmartData(const QString& pvRoomID);
  static void SendXunLingRemindData(const TXunLingRemindData& data);
  static void SendXunLingRemindData(const QString& aRoomID, const QString& aTypeName, const QString& aTypeValue,
                                    int16_t aCancelFlag);
  static void SendWorkerQueueMsg(TClientDataSet* acdsWorkerQueueStatistics, TClientDataSet* cdsHeadShip,
                                 const QString& aRoomID, const QString& aHeadShipIDs);
  static void SendMainPromData(const TMainPromData& data);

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
  static QString EncOnLineList(TClientDataSet& dataSet);
  // Every row is read before the dataset's rows are replaced.
  static void DecOnlineList(TClientDataSet& dataSet, const QString& xml);
  // Command 8: technician item lines of the item check ticket.
  static QString EncWorkerReportPrint(TClientDataSet& dataSet, const QString& aPrintCount);
  static std::unique_ptr<TClientDataSet> DecWorkerReportPrint(const QString& xml);

  // XML data packets: a dataset from one and one from a dataset, and the
  // dataset of the common message.
  static std::unique_ptr<TClientDataSet> XMLToDataSet(const QString& aStr);
  static QString CreateXMLByDataSet(TClientDataSet& dataSet);
  static std::unique_ptr<TClientDataSet> CreateCommonClientDataSet();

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

// True when item, not empty, equals one entry of the comma-separated list.
bool IsInCommaList(const QString& list, const QString& item);

// The text of the illegal two-dimensional code.
inline constexpr char16_t IllegalI2Code[] = u"非法二维码数据";
