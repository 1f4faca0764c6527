// The filter records of the cloud list reads and the page record of a
// paged member list. GetInquiryStr is the filter as its text (every
// property, unescaped); the client sends EncodedInquiryStr, the same with
// each value percent-encoded.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "foundation/json_value.h"

class TWexoList : public QStringList {
 public:
  using QStringList::QStringList;
  TWexoList(const QStringList& items) : QStringList(items) {}
  // The items joined by ",".
  QString ToStringA() const { return join(u','); }
};

class QuornaInquiryDTO {
 public:
  virtual ~QuornaInquiryDTO() = default;
  int page = 0;
  QString sortExpression;
  QString sortDirection;
  int size = 0;

  // "?name=value&name=value..." over every property: the class's own first,
  // then the inherited ones.
  QString GetInquiryStr() const;
  QString EncodedInquiryStr() const;
  // The properties with their rendered values, in that order.
  virtual std::vector<std::pair<QString, QString>> Properties() const;
};

class ClientsQuery : public QuornaInquiryDTO {
 public:
  QString state;
  bool ifSeeAll = false;
  QString currentShopId;
  TWexoList shopIds;
  QString clientId;
  QString startDate;
  QString endDate;
  QString userId;
  QString typeString;
  bool ifStopped = false;

  std::vector<std::pair<QString, QString>> Properties() const override;

  static ClientsQuery BuildQuery(const QStringList& shopIds, int page, int size, bool pvIfSeeAll, bool pvIfStopped);
  static ClientsQuery BuildQuery(const QStringList& pvShopIds, bool pvIfSeeAll, bool pvIfStopped);
  static ClientsQuery BuildQuery(const QString& clientId, const TWexoList& pvShopIds, const QString& startDate,
                                 const QString& endDate, bool pvIfSeeAll, bool pvIfStopped);
  static ClientsQuery BuildQuery(const QStringList& pvShopIds, const QString& startDate, const QString& endDate);
  static ClientsQuery BuildQuery(const QStringList& pvShopIds, const QString& startDate, const QString& endDate,
                                 const QString& clientId, bool pvIfSeeAll, bool pvIfStopped);
  static ClientsQuery BuildQuery(const QStringList& pvShopIds, const QString& startDate, const QString& endDate,
                                 const QString& userId);
  static ClientsQuery BuildQuery(const QStringList& pvShopIds, const QString& startDate, const QString& endDate,
                                 const QString& clientId, const QString& typeStr);
};

struct PageableDTO {
  TJsonValue constent = TJsonValue::MakeArray();  // the rows of the page
  int totalElements = 0;
  int totalPages = 0;
  bool last = false;
  int number = 0;
  int size = 0;
  QString sort;
  int numberOfElements = 0;
  bool first = false;
  // From a reply object; missing pairs stay at their defaults.
  static PageableDTO FromJson(const TJsonValue& object);
};
