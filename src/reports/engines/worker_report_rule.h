// TWorkerReportRule: technician performance reports computed from the
// server's raw performance rows: by technician and day, the cross report,
// totals, pay statistics, detail lines and the materials used. Class
// operations only; the result dataset belongs to the caller.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/date_time.h"

class TClientDataSet;

class TWorkerReportRule {
 public:
  TWorkerReportRule() = delete;

  static void GetWorkerDetail(const QString& aStartDate, const QString& aEndDate, const QString& aStartTime,
                              const QString& aEndTime, const QString& aShopId, const QString& aWorkerId,
                              TClientDataSet* cdsDetial, bool aNoYEJI, bool aSelectModel, bool aSelectDB);
  static void GetWorkerSale(TDateTime StartDate, TDateTime EndDate, const QString& BusinessStartTime,
                            const QString& BusinessEndTime, const QString& aShopId, const QString& aWorkerID,
                            bool AttendanceMode, TClientDataSet* cdsWorkerSale, const QString& aIndexFieldNames,
                            bool aDimission, bool aNoYEJI, bool aSelectModel, bool aSelectDB);
  static void GetWorkerSaleForCrossReport(TDateTime StartDate, TDateTime EndDate, const QString& BusinessStartTime,
                                          const QString& BusinessEndTime, const QString& aShopId,
                                          const QString& aWorkerID, bool AttendanceMode,
                                          TClientDataSet* cdsWorkerSale, const QString& aIndexFieldNames,
                                          bool aDimission, bool aNoYEJI, bool aSelectModel, bool aSelectDB);
  static void GetWorkerSalePay(const QString& StartDate, const QString& EndDate, const QString& StartTime,
                               const QString& EndTime, const QString& aShopId, const QString& aWorkerID,
                               bool AttendanceMode, TClientDataSet* cdsWorkerSale, const QString& aIndexFieldNames,
                               bool aDimission, bool aNoYEJI, bool aSelectModel, bool aSelectDB);
  static void GetWorkerSaleTotal(bool aDimission, bool aNoYEJI, const QString& StartDate, const QString& EndDate,
                                 const QString& StartTime, const QString& EndTime, const QString& aShopId,
                                 const QString& aWorkerId, TClientDataSet* cdsWorkerSale,
                                 const QString& aIndexFieldNames, bool aSelectModel, bool aSelectDB);
  // The quoted ids (F_ID) of the dataset's visible rows, joined by ",".
  static QString GetWorkerIdList(TClientDataSet* cdsWorker);

  static void GetWorkerExpendGoods(const QString& aStartDate, const QString& aEndDate, const QString& aStartTime,
                                   const QString& aEndTime, const QString& aShopId, const QString& aWorkerId,
                                   const QString& MinisterCostHeadShipIds, TClientDataSet* cdsMain);
  static void GetWorkerExpendGoodsCollect(const QString& aStartDate, const QString& aEndDate,
                                          const QString& aStartTime, const QString& aEndTime, const QString& aShopId,
                                          const QString& aWorkerId, const QString& MinisterCostHeadShipIds,
                                          TClientDataSet* cdsMain);

  // The filter the sales, pay and total operations leave on their result.
  static QString WorkerSaleFilterText(bool aNoYEJI, const QString& aWorkerIds);

 private:
  static void SetWorkerSaleFilter(TClientDataSet* cdsWorkerSale, bool aNoYEJI, const QString& aWorkerIds);
};

// A text in single quotes, quotes inside doubled.
QString QuotedId(const QString& aText);
// The ids of a shop or id list: a plain id, or ids in single quotes joined
// by ","; blanks around the pieces and empty pieces are dropped.
QStringList UnquotedIds(const QString& aList);
