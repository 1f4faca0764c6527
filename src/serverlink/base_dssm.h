// TBaseDSSM: the shared base tables (job titles, pay types, voucher types,
// lookup lists ...), held in memory for every window. It never talks to the
// server: the base-data download and the windows set packets into it.
//
// Every dataset has the persistent fields of its table (F_ID, F_NAME,
// F_ORDERINDEX, F_AVAILABLE for the lookup lists, more for job titles, pay
// types, voucher types and fingerprints): a packet set into it must carry
// them, the packet's other columns are added as they come.
#pragma once
#include <QString>
#include <vector>

#include "serverlink/data_set_list.h"

class TClientDataSet;

class TBaseDSSM {
 public:
  TBaseDSSM();
  TBaseDSSM(const TBaseDSSM&) = delete;
  TBaseDSSM& operator=(const TBaseDSSM&) = delete;

  // Every dataset of the module, in declared order.
  const std::vector<TClientDataSet*>& DataSets() const { return FDataSets.Items(); }
  // The dataset named name ("cdsVRoom"), or null.
  TClientDataSet* FindDataSet(const QString& name) const { return FDataSets.Find(name); }

  TClientDataSet* cdsT_DEPOT = nullptr;
  TClientDataSet* cdsT_GOODSTYPE = nullptr;
  TClientDataSet* cdsT_HEADSHIP = nullptr;
  TClientDataSet* cdsT_UNIT = nullptr;
  TClientDataSet* cdsT_ROOMTYPE = nullptr;
  TClientDataSet* cdsT_EFFECT = nullptr;
  TClientDataSet* cdsT_DESTINETYPE = nullptr;
  TClientDataSet* cdsT_SOURCE = nullptr;
  TClientDataSet* cdsT_AREA = nullptr;
  TClientDataSet* cdsT_GOODSREMARK = nullptr;
  TClientDataSet* cdsT_CHECKOUTTYPE = nullptr;
  TClientDataSet* cdsT_POINT = nullptr;
  TClientDataSet* cdsHarimass = nullptr;
  TClientDataSet* cdsAnaphylaxis = nullptr;
  TClientDataSet* cdsT_DIMISSIONTYPE = nullptr;
  TClientDataSet* cdsT_STOCKINTYPE = nullptr;
  TClientDataSet* cdsT_LEVEL = nullptr;
  TClientDataSet* cdsT_TICKETTYPE = nullptr;
  TClientDataSet* cdsT_ExpensesType = nullptr;
  TClientDataSet* cdsT_TALKTYPE = nullptr;
  TClientDataSet* cdsT_CONTACTTYPE = nullptr;
  TClientDataSet* cdsT_SHOWGOODSTYPE = nullptr;
  TClientDataSet* cdsT_SHOWWORKERTYPE = nullptr;
  TClientDataSet* cdsT_FLOWAWAYTYPE = nullptr;
  TClientDataSet* cdsT_ROOMCHECKTYPE = nullptr;
  TClientDataSet* cdsT_HORTATIVETYPE = nullptr;
  TClientDataSet* cdsT_MUSICLIST = nullptr;
  TClientDataSet* cdsT_MERIDIAN = nullptr;
  TClientDataSet* cdsT_BODYPARTS = nullptr;
  TClientDataSet* cdsT_HEALTHSOUPS = nullptr;
  TClientDataSet* cdsT_ACUPUNCTUREPOINT = nullptr;
  TClientDataSet* cdsT_CONSUMECASEVOICE = nullptr;
  TClientDataSet* cdsT_TEAM = nullptr;
  TClientDataSet* cdsT_RoomState = nullptr;
  TClientDataSet* cdsFingerPrintsWorker = nullptr;
  TClientDataSet* cdsFingerPrintsUser = nullptr;
  TClientDataSet* cdsT_TicketTypeStyle = nullptr;

 private:
  TDataSetList FDataSets;
};

// Created by start-up after the connection pool opens; lives until exit.
extern TBaseDSSM* BaseDSSM;
