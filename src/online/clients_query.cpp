/*
 * Builds filter records for list reads, renders them as query strings and reads a page record out
 * of a JSON reply. A BuildQuery overload fills a ClientsQuery, its virtual Properties lists the
 * name and value pairs, and Render joins them with or without escaping. Properties that an
 * overload leaves unset are rendered too, as an empty value, 0 or False. Some overloads also copy
 * CurrentShopID as it stands at the time of the call.
 */
#include "online/clients_query.h"

#include "foundation/app_info.h"
#include "online/cloud_http.h"

namespace {
QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// The first pair is led by "?" and later ones by "&", so page 1 and size 20 alone would give
// "?page=1&size=20". An empty list gives an empty string without the "?".
QString Render(const std::vector<std::pair<QString, QString>>& props, bool encoded) {
  QString out;
  bool firstProp = true;
  for (const auto& [name, value] : props) {
    out += firstProp ? u'?' : u'&';
    firstProp = false;
    // Escaping covers the value alone: "a&b" becomes "a%26b" and cannot be read as a second
    // parameter. Names go out as written, so a new property needs a name that is valid in a query.
    out += name + u'=' + (encoded ? CloudPathSegment(value) : value);
  }
  return out;
}
}  // namespace

std::vector<std::pair<QString, QString>> QuornaInquiryDTO::Properties() const {
  return {{QStringLiteral("page"), QString::number(page)},
          {QStringLiteral("sortExpression"), sortExpression},
          {QStringLiteral("sortDirection"), sortDirection},
          {QStringLiteral("size"), QString::number(size)}};
}

// Properties is virtual, so calling this on a ClientsQuery renders that class's pairs as well.
QString QuornaInquiryDTO::GetInquiryStr() const { return Render(Properties(), false); }
QString QuornaInquiryDTO::EncodedInquiryStr() const { return Render(Properties(), true); }

std::vector<std::pair<QString, QString>> ClientsQuery::Properties() const {
  std::vector<std::pair<QString, QString>> props{{QStringLiteral("state"), state},
                                                 {QStringLiteral("ifSeeAll"), BoolText(ifSeeAll)},
                                                 {QStringLiteral("currentShopId"), currentShopId},
                                                 {QStringLiteral("shopIds"), shopIds.ToStringA()},
                                                 {QStringLiteral("clientId"), clientId},
                                                 {QStringLiteral("startDate"), startDate},
                                                 {QStringLiteral("endDate"), endDate},
                                                 {QStringLiteral("userId"), userId},
                                                 {QStringLiteral("typeString"), typeString},
                                                 {QStringLiteral("ifStopped"), BoolText(ifStopped)}};
  // The qualified call reaches the base version; a plain Properties() would enter this override
  // again without end.
  for (auto& inherited : QuornaInquiryDTO::Properties()) props.push_back(std::move(inherited));
  return props;
}

ClientsQuery ClientsQuery::BuildQuery(const QStringList& shopIds, int page, int size, bool pvIfSeeAll,
                                      bool pvIfStopped) {
  // The three-argument overload sets the shops and flags, and paging is laid on top of its result.
  ClientsQuery q = BuildQuery(shopIds, pvIfSeeAll, pvIfStopped);
  q.page = page;
  q.size = size;
  return q;
}

ClientsQuery ClientsQuery::BuildQuery(const QStringList& pvShopIds, bool pvIfSeeAll, bool pvIfStopped) {
  ClientsQuery q;
  q.ifSeeAll = pvIfSeeAll;
  q.ifStopped = pvIfStopped;
  q.currentShopId = CurrentShopID;
  q.shopIds = pvShopIds;
  return q;
}

ClientsQuery ClientsQuery::BuildQuery(const QString& clientId, const TWexoList& pvShopIds, const QString& startDate,
                                      const QString& endDate, bool pvIfSeeAll, bool pvIfStopped) {
  // Moves the client id from first to fourth place. Ids and dates are all QString, so the compiler
  // would not notice a swapped pair here.
  return BuildQuery(pvShopIds, startDate, endDate, clientId, pvIfSeeAll, pvIfStopped);
}

ClientsQuery ClientsQuery::BuildQuery(const QStringList& pvShopIds, const QString& startDate,
                                      const QString& endDate) {
  ClientsQuery q;
  q.startDate = startDate;
  q.endDate = endDate;
  q.currentShopId = CurrentShopID;
  q.shopIds = pvShopIds;
  return q;
}

ClientsQuery ClientsQuery::BuildQuery(const QStringList& pvShopIds, const QString& startDate, const QString& endDate,
                                      const QString& clientId, bool pvIfSeeAll, bool pvIfStopped) {
  ClientsQuery q = BuildQuery(pvShopIds, startDate, endDate);
  q.clientId = clientId;
  q.ifSeeAll = pvIfSeeAll;
  q.ifStopped = pvIfStopped;
  return q;
}

// The string after the two dates is a user id here; in the overloads that take further arguments
// after it, it is a client id. currentShopId keeps its empty default.
ClientsQuery ClientsQuery::BuildQuery(const QStringList& pvShopIds, const QString& startDate, const QString& endDate,
                                      const QString& userId) {
  ClientsQuery q;
  q.startDate = startDate;
  q.endDate = endDate;
  q.userId = userId;
  q.shopIds = pvShopIds;
  return q;
}

ClientsQuery ClientsQuery::BuildQuery(const QStringList& pvShopIds, const QString& startDate, const QString& endDate,
                                      const QString& clientId, const QString& typeStr) {
  ClientsQuery q;
  q.clientId = clientId;
  q.startDate = startDate;
  q.endDate = endDate;
  q.typeString = typeStr;
  q.shopIds = pvShopIds;
  return q;
}

PageableDTO PageableDTO::FromJson(const TJsonValue& object) {
  PageableDTO p;
  // Writes to the target only after a successful conversion, which is how the defaults survive a
  // missing or unusable pair.
  auto integer = [&](const char* name, int* out) {
    qint64 n = 0;
    const TJsonValue* v = object.Find(QString::fromLatin1(name));
    if (v && v->ToInt64(&n)) *out = int(n);
  };
  auto boolean = [&](const char* name, bool* out) {
    const TJsonValue* v = object.Find(QString::fromLatin1(name));
    if (v && v->IsBool()) *out = v->AsBool();
  };
  integer("totalElements", &p.totalElements);
  integer("totalPages", &p.totalPages);
  boolean("last", &p.last);
  integer("number", &p.number);
  integer("size", &p.size);
  if (const TJsonValue* v = object.Find(QStringLiteral("sort")); v && !v->IsNull()) p.sort = v->Text();
  integer("numberOfElements", &p.numberOfElements);
  boolean("first", &p.first);
  // Content of another kind is ignored, so constent is an array in either case and its rows can be
  // walked without a kind check.
  if (const TJsonValue* v = object.Find(QStringLiteral("content")); v && v->IsArray()) p.constent = *v;
  return p;
}
