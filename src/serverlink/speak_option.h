// TSpeakOption: the process-wide voice and reminder options. The main and
// cashier windows fill the templates and switches from the shop parameters;
// ReadSpeakOption fills the three wall-screen switches from "System.ini".
#pragma once
#include <QString>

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
  QString OnlineRoomCallTemp;
  QString OnlineConsumeTemp;
  QString CheckOutTTS;
  QString CheckOutTTSNoRoom;
  QString CheckOutTTSNoHandBrand;
};

extern TSpeakOption SpeakOption;
