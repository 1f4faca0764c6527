// TSpeakOption: the process-wide voice and reminder options. The main and
// cashier windows fill the templates and switches from the shop parameters;
// ReadSpeakOption fills the three wall-screen switches from "System.ini".
// The five lookup lists are copies of shared lists, created empty when the
// program loads; copying a TSpeakOption copies the pointers only.
#pragma once
#include <QString>

class TCdsDSSM;
class TClientDataSet;
struct TShopWorkerQueueParameter;

// The datasets behind TSpeakOption's lookup lists, one each for the process.
namespace SpeakOptionLists {
TClientDataSet* WorkerNameList();
TClientDataSet* WorkerRoom();
TClientDataSet* VGoods();
TClientDataSet* Room();
TClientDataSet* Floor();
}  // namespace SpeakOptionLists

struct TSpeakOption {
  int Loop = 0;
  QString NormalGoods;  // technician call with an item
  QString DefineGoods;  // technician call without an item
  QString Depurate;
  int DepurateSyc = 0;
  QString NamedAddClock;
  int NamedAddClockSyc = 0;
  QString EndDepurate;
  int EndDepurateSyc = 0;
  QString EndClockNoWorker;
  int EndClockNoWorkerSyc = 0;
  int ChangeRoomSyc = 0;
  QString ChangeRoom;
  QString FastInvoiceCheckout;
  QString FastInvoiceReceiveOpen;
  QString FastInvoiceReceiveOpened;
  bool rbRoomChinese = false;
  bool rbWorkerIDChinese = false;
  bool rbXunLing = false;
  QString ValidateDefaultUserID;
  QString DefaultQueueGoodsId;
  bool IsBroadCastByAddClock = false;
  // Room wall screens one to three receive announcements.
  bool MonitorDefault = false;
  bool Monitor1 = false;
  bool Monitor2 = false;
  QString RoomCallInfo;
  QString RoomCallInfo2;
  QString DelGoods;
  QString WorkerIDPostfix;
  QString DownAndGoOtherRoom;
  bool IsSendToSmart = false;
  bool IsDestine = false;
  QString Destine;
  QString DestineCancel;
  bool IsTeaAworkToSpeak = false;
  QString TeaAworkToSpeak;
  bool IsWorkerIDDiscardZero = false;
  bool IsWorkerBroadCastSeries = false;
  int WorkerIdDefaultLength = 0;
  QString CleanGoodsId;
  // Technicians: F_ID (number shown), F_ARCHIVESID (record id), F_PETNAME,
  // F_WORKERROOMID, F_HEADSHIPID.
  TClientDataSet* cdsWorkerNameList = SpeakOptionLists::WorkerNameList();
  // Technician rooms: F_ID, F_Name.
  TClientDataSet* cdsWorkerRoom = SpeakOptionLists::WorkerRoom();
  // Items: F_ID, F_NAME, F_POLYPHONE, F_GOODSTYPE1ID, F_GOODSTYPE1NAME,
  // F_ISCLEANWATER, F_STARTTIMES.
  TClientDataSet* cdsVGoods = SpeakOptionLists::VGoods();
  // Rooms: F_ID, F_SHOWID, F_HOMOPHONY, F_FloorAutoID, F_ROOMTYPEID,
  // F_ROOMAREANAME.
  TClientDataSet* cdsRoom = SpeakOptionLists::Room();
  // Floors: F_AutoID, F_Name, F_IndependentVoice.
  TClientDataSet* cdsFloor = SpeakOptionLists::Floor();
  QString OnlineRoomCallTemp;
  QString OnlineConsumeTemp;
  QString CheckOutTTS;
  QString CheckOutTTSNoRoom;
  QString CheckOutTTSNoHandBrand;
};

extern TSpeakOption SpeakOption;

// The technician number that is never announced.
inline constexpr char16_t ValidateDefaultUserIDText[] = u"syk5";

// The main window's copy: the templates and switches from the shop
// parameters, ValidateDefaultUserID, and the five lists from the shared
// technician, technician-room, item, room (of the current shop) and floor
// lists. The wall-screen switches come from ReadSpeakOption.
void CopySpeakParameters(const TShopWorkerQueueParameter& parameter);
void CopySpeakLists(const TCdsDSSM& dssm);
// The cashier window's refresh: IsBroadCastByAddClock, DefaultQueueGoodsId
// and ValidateDefaultUserID.
void CopySpeakCashParameters(const TShopWorkerQueueParameter& parameter);
// Replaces target's data with a copy of source's (closed when source is).
void CopySpeakList(TClientDataSet* target, TClientDataSet* source);
