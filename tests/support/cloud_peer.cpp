/*
 * Plays the cloud member service for tests, answering logins and member, recharge, credit and
 * arrearage calls from JSON tables in memory. Login hands out a token, which Serve demands in the
 * Authorization header before it looks at the path. Serve then tries its patterns from the top,
 * and the first that matches answers from the tables, changes them or returns a fixed value. Tests
 * fill the tables with Put and read back with Table what the calls left there. Tables, token and
 * counters are shared between the handlers and the test under one lock.
 */
#include "tests/support/cloud_peer.h"

#include "platform/zarn_des.h"

#include <QCryptographicHash>
#include <algorithm>
#include <optional>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

std::string Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }
std::string Json(const QJsonArray& a) { return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(); }

// A recharge request as the program sends it: the JSON enciphered with the
// settings key, signed over its non-empty pairs with the shared key.
std::optional<QJsonObject> SignedSupplement(const QByteArray& aBody, bool aModify) {
  const QJsonObject o =
      QJsonDocument::fromJson(ZarnDecryText(QString::fromLatin1(aBody), QStringLiteral("quirm")).toUtf8()).object();
  // A body that does not decipher to a JSON object ends up empty here and is refused like a wrong
  // signature.
  if (o.isEmpty()) return std::nullopt;
  QStringList names;
  // The signature cannot cover itself, and empty texts are left out; numbers, zero included, stay
  // in.
  for (auto it = o.begin(); it != o.end(); ++it)
    if (it.key() != u"sign" && !(it.value().isString() && it.value().toString().isEmpty())) names << it.key();
  // Both sides must join the pairs in the same order. Ignoring case puts "canCostMoney" before
  // "clientId" and keeps a capital from sorting ahead of all small letters.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  QStringList parts;
  for (const QString& n : names) {
    QString v = o.value(n).isString() ? o.value(n).toString() : o.value(n).toVariant().toString();
    // The date is signed without its ending. An added recharge loses the "Z" of
    // "2024-03-05T14:30:00Z"; a modified one loses five characters, the ".000Z" of
    // "2024-03-05T14:30:00.000Z". Both leave "2024-03-05T14:30:00".
    if (n == u"dateTime" && v.contains(u'Z')) v.chop(aModify ? 5 : 1);
    parts << n + u'=' + v;
  }
  // The text hashed has the form "a=1&b=2" with the key pair last. The digest is compared in
  // capitals, so the same digits in small letters are refused.
  const QByteArray sign = QCryptographicHash::hash((parts.join(u'&') + QStringLiteral("&key=q7z")).toUtf8(),
                                                   QCryptographicHash::Md5)
                              .toHex()
                              .toUpper();
  if (o.value("sign").toString().toLatin1() != sign) return std::nullopt;
  return o;
}

// Compares as text, so a row whose id is the number 7 is found by the "7" cut from a path. A row
// without the key reads as empty text. The result is a copy: changing it does not change the
// table.
QJsonArray Where(const QJsonArray& rows, const QString& key, const QString& value) {
  QJsonArray out;
  for (const auto& r : rows)
    if (r.toObject().value(key).toVariant().toString() == value) out.append(r);
  return out;
}

// Returns true because an error is an answer too; callers can return it straight from a handler.
bool Error(TWebPeer::Answer& a, int status, const std::string& path, const char* error, const char* message) {
  a.status = status;
  a.body = Json(QJsonObject{{"path", QString::fromStdString(path)},
                            {"error", QString::fromUtf8(error)},
                            {"exception", "CloudException"},
                            {"message", QString::fromUtf8(message)}});
  return true;
}

}  // namespace

// The handlers hold this pointer, so the object must stay at its address while the peer serves.
TCloudPeer::TCloudPeer(TWebPeer::Tls tls) : FPeer(tls) {
  FPeer.AddHandler("/auth/", [this](const TWebPeer::Request& req, TWebPeer::Answer& a) { return Login(req, a); });
  FPeer.AddHandler("/member/", [this](const TWebPeer::Request& req, TWebPeer::Answer& a) { return Serve(req, a); });
}

QString TCloudPeer::Token() const {
  std::lock_guard lock(FLock);
  return FToken;
}

// Login hands out "token-1", "token-2" and so on, so the token a client still holds no longer
// matches and its next member call gets 401. A new login mends that.
void TCloudPeer::ExpireToken() {
  std::lock_guard lock(FLock);
  FToken = QStringLiteral("expired");
}

void TCloudPeer::RefuseLogins(const QString& body) {
  std::lock_guard lock(FLock);
  // A null text lifts the refusal; an empty but non-null one refuses with an empty body.
  FRefuse = !body.isNull();
  FRefusal = body;
}

// Counts the logins that got a token; refused and incomplete ones are not in it.
int TCloudPeer::Logins() const {
  std::lock_guard lock(FLock);
  return FLogins;
}

void TCloudPeer::Put(const QString& table, const QJsonObject& row) {
  std::lock_guard lock(FLock);
  FTables[table].append(row);
}

QJsonArray TCloudPeer::Table(const QString& table) const {
  std::lock_guard lock(FLock);
  // Looked up with find, so asking for an unknown table gives an empty array and does not create
  // one.
  const auto it = FTables.find(table);
  return it == FTables.end() ? QJsonArray() : it->second;
}

bool TCloudPeer::Login(const TWebPeer::Request& req, TWebPeer::Answer& a) {
  std::lock_guard lock(FLock);
  if (req.method != "POST" || req.path != "/auth/auth/wexo/login") return false;
  const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
  // Tested before the body, so while logins are refused an incomplete one gets this 403 as well
  // and not the 400.
  if (FRefuse) {
    a.status = 403;
    a.body = FRefusal.toStdString();
    return true;
  }
  // The sign has to be present; its value plays no part in the answer.
  if (body.value("userId").toString().isEmpty() || !body.contains("sign"))
    return Error(a, 400, req.path, "Bad Request", "userId missing");
  // Each login replaces the token: after the second one "token-2" is valid and a call with
  // "token-1" gets 401.
  ++FLogins;
  FToken = QStringLiteral("token-%1").arg(FLogins);
  a.body = Json(QJsonObject{{"data", QJsonObject{{"token", FToken}}}});
  return true;
}

bool TCloudPeer::Serve(const TWebPeer::Request& req, TWebPeer::Answer& a) {
  // Held for the whole request, so a call's changes appear together. Code below works on the
  // tables directly, because Put, Table and Token take the same lock.
  std::lock_guard lock(FLock);
  // Before the first login the token is empty, and without the first test a request with no
  // Authorization header would match it. The header must be the bare token, with no scheme before
  // it.
  if (FToken.isEmpty() || QString::fromStdString(req.Header("Authorization")) != FToken)
    return Error(a, 401, req.path, "Unauthorized", "token");
  // Cuts the prefix: "/member/client/get" becomes "client/get".
  const QString path = QString::fromStdString(req.path).mid(int(std::string("/member/").size()));
  const QByteArray rawBody = QByteArray::fromStdString(req.body);
  // Empty for a recharge, whose body is enciphered; that branch reads rawBody instead.
  const QJsonObject body = QJsonDocument::fromJson(rawBody).object();
  auto& t = FTables;
  QRegularExpressionMatch m;
  // A pattern must cover the whole path, so "client/get" does not catch "client/getByTime".
  // Alternatives belong inside parentheses, or the two anchors would bind to one alternative each.
  // Every call overwrites m, so a branch has to read its captures before it tries another pattern.
  auto is = [&](const char* pattern) {
    m = QRegularExpression(QStringLiteral("^") + QString::fromUtf8(pattern) + QStringLiteral("$")).match(path);
    return m.hasMatch();
  };
  auto array = [&](const QJsonArray& rows) {
    a.body = Json(rows);
    return true;
  };
  auto object = [&](const QJsonObject& o) {
    a.body = Json(o);
    return true;
  };
  // From the query, not the path. The recharge and credit lists take an empty one as all clients.
  const QString client = QString::fromStdString(req.Param("clientId"));

  if (req.method == "GET") {
    if (is("supplement/test-auth")) return object({{"ok", true}});
    if (is("client/tel/(.+)")) return array(Where(t["members"], "movetel", m.captured(1)));
    if (is("client/vname/(.+)")) return array(Where(t["members"], "name", m.captured(1)));
    if (is("client/v?id/(.+)")) return array(Where(t["members"], "id", m.captured(1)));
    // The first group is lazy so that the shop part stays out of it: "client/search/an/shopId/001"
    // gives "an" and "001". A greedy group would swallow the rest of the path.
    if (is("client/search/(.+?)(/shopId/(.+))?")) {
      QJsonArray out;
      for (const auto& r : t["members"]) {
        const QJsonObject o = r.toObject();
        if (!m.captured(3).isEmpty() && o.value("shopid").toString() != m.captured(3)) continue;
        // The text may stand anywhere in one of the three fields, with case counting; the break
        // keeps a member that matches in two fields from being listed twice.
        for (const char* key : {"id", "name", "movetel"})
          if (o.value(key).toString().contains(m.captured(1))) {
            out.append(o);
            break;
          }
      }
      return array(out);
    }
    if (is("client/getClientId/nonceStr/(.+)")) {
      const QJsonArray rows = Where(t["nonces"], "nonceStr", m.captured(1));
      // An unknown nonce is no error: the answer has a null clientId.
      return object({{"clientId", rows.isEmpty() ? QJsonValue() : rows[0].toObject().value("clientId")}});
    }
    if (is("client/payorder/([^/]+)/checkTime/(-?[0-9]+)")) {
      // The check time must be a whole number, possibly negative, for the path to match, but does
      // not affect the result.
      const QJsonArray rows = Where(t["payOrders"], "orderId", m.captured(1));
      return object({{"clientId", rows.isEmpty() ? QJsonValue() : rows[0].toObject().value("clientId")}});
    }
    if (is("client/memberByTime/clientId/(.+)")) return array(Where(t["memberByTime"], "clientId", m.captured(1)));
    if (is("client/memberByTime/clientIds/(.+)")) {
      QJsonArray out;
      // Rows come in the order of the ids asked for: "7,9" gives those of 7 and then those of 9,
      // and an id named twice gives its rows twice.
      for (const QString& id : m.captured(1).split(','))
        for (const auto& r : Where(t["memberByTime"], "clientId", id)) out.append(r);
      return array(out);
    }
    if (is("client/finger/id/(.+)")) return array({});
    // A fixed count, whoever the client is; no table is read.
    if (is("client/(visitCount|supplementCount)/clientId/(.+)"))
      return array({QJsonObject{{"clientId", m.captured(2)}, {"count", 3}}});
    if (is("client/birthday/shop/([^/]*)/start/([^/]*)/end/([^/]*)/lunaryStart/([^/]*)/lunaryEnd/([^/]*)")) {
      QJsonArray out;
      for (const auto& r : t["members"]) {
        // Takes month and day out of the date: "1990-03-05" gives "03-05" and then "0305", which
        // is compared as text with the start and end, both inclusive. The lunar bounds are matched
        // but not used.
        const QString day = r.toObject().value("birthday").toString().mid(5, 5).remove('-');
        if (day >= m.captured(2) && day <= m.captured(3)) out.append(r);
      }
      return array(out);
    }
    if (is("client/notCostMoney/clientId/(.+)")) return object({{"result", 88.5}});
    if (is("client/clientUseCount/clientId/([^/]+)/startDate/([^/]+)/endDate/([^/]+)")) return object({{"count", 4}});
    if (is("client/getByQuery")) {
      const QJsonArray rows = t["members"];
      // All members come as a single page whatever was asked for; the page number is only echoed,
      // as 0 when it is absent.
      return object({{"content", rows}, {"totalElements", rows.size()}, {"totalPages", 1}, {"last", true},
                     {"number", QString::fromStdString(req.Param("page")).toInt()}, {"size", rows.size()},
                     {"sort", "id"}, {"numberOfElements", rows.size()}, {"first", true}});
    }
    if (is("client/get")) return array(t["members"]);
    if (is("client/getByTime")) return array(t["memberByTime"]);
    if (is("client/getCardChange")) return array(t["cardChanges"]);
    if (is("client/getTotalData")) return object({{"count", t["members"].size()}});
    if (is("client/getMemberAmply")) {
      // The member's rows of each history (by clientId, the balance log by memberId).
      QJsonObject o{{"count", t["members"].size()}};
      // In each pair the first name is the key in the answer and the second the table read, which
      // can differ: "memberByTimes" comes from "memberByTime". A new history needs only another
      // pair.
      for (const auto& [key, table] : {std::pair{"consumes", "consumes"}, {"memberByTimes", "memberByTime"},
                                       {"clientStateChangeLogs", "clientStateChangeLogs"}, {"supplements", "supplements"},
                                       {"supplementByTimes", "supplementTimes"}, {"checkOuts", "checkouts"},
                                       {"arrearages", "arrearages"}, {"cardChangeLogs", "cardChanges"},
                                       {"integralChanges", "integralChanges"}, {"moneyLogs", "moneyLogs"},
                                       {"credits", "credits"}}) {
        const QString name = QString::fromLatin1(table);
        o[QString::fromLatin1(key)] = Where(t[name], name == u"moneyLogs" ? "memberId" : "clientId", client);
      }
      return object(o);
    }
    if (is("client/internalCardId/(.+)")) return object({{"exists", !Where(t["members"], "internalCardId", m.captured(1)).isEmpty()}});
    if (is("cardManager/id/(.+)")) return array(Where(t["cardManagers"], "id", m.captured(1)));
    if (is("supplement/(getSupplements|getSupplementByTime)")) return array(client.isEmpty() ? t["supplements"] : Where(t["supplements"], "clientId", client));
    if (is("supplement/getSupplementById/(.+)")) {
      const QJsonArray rows = Where(t["supplements"], "id", m.captured(1));
      // A single recharge that is missing is a 404, while the list calls answer an empty array.
      return rows.isEmpty() ? Error(a, 404, req.path, "Not Found", "supplement") : object(rows[0].toObject());
    }
    if (is("supplement/getSupplementByTimeById/(.+)")) return array(Where(t["supplementTimes"], "supplementId", m.captured(1)));
    if (is("supplement/getSupplementWorkerById/(.+)")) return array(Where(t["supplementWorkers"], "supplementId", m.captured(1)));
    if (is("supplement/getSupplementPaymentById/(.+)")) return array(Where(t["supplementPayments"], "supplementId", m.captured(1)));
    if (is("credit/id/(.+)")) {
      const QJsonArray rows = Where(t["credits"], "id", m.captured(1));
      return rows.isEmpty() ? Error(a, 404, req.path, "Not Found", "credit") : object(rows[0].toObject());
    }
    if (is("credit/(getCredits|getCreditsByClient)")) {
      // Without ifSeeAll only the open credits.
      const QJsonArray rows = client.isEmpty() ? t["credits"] : Where(t["credits"], "clientId", client);
      // The text must be exactly "True"; any other value, or none, gives the open credits.
      if (req.Param("ifSeeAll") == "True") return array(rows);
      QJsonArray open;
      for (const auto& r : rows)
        if (r.toObject().value("clearCreditDate").isNull() || r.toObject().value("clearCreditDate").isUndefined()) open.append(r);
      return array(open);
    }
    if (is("consume/getConsumes")) return array(t["consumes"]);
    if (is("arrearage/getArrearages")) {
      // This type selects the table into which "arrearage/saveArrearage" files rows of the same
      // type.
      const bool back = req.Param("typeString") == "还款";
      return array(back ? t["backArrearages"] : t["arrearages"]);
    }
    if (is("arrearage/getArrearage/id/(.+)")) return array(Where(t["arrearages"], "id", m.captured(1)));
    if (is("arrearage/getAlreadyBackMoney/id/(.+)")) return object({{"decimalResult", 20.25}});
    return Error(a, 404, req.path, "Not Found", "no such path");
  }

  if (req.method == "POST") {
    if (is("client/(changePassword|changeInternalCardId)")) {
      QJsonArray& rows = t["members"];
      // Both calls merge every field of the body into the first member with that id. Ids are
      // compared as JSON values here, so the number 7 does not match the text "7".
      for (int i = 0; i < rows.size(); ++i)
        if (rows[i].toObject().value("id") == body.value("id")) {
          QJsonObject row = rows[i].toObject();
          for (auto it = body.begin(); it != body.end(); ++it) row[it.key()] = it.value();
          // toObject gave a copy, so the change reaches the table only through this assignment.
          // The other branches that alter rows do the same.
          rows[i] = row;
          return object(row);
        }
      return Error(a, 404, req.path, "Not Found", "member");
    }
    if (is("client/payorder/finish")) {
      if (Where(t["payOrders"], "orderId", body.value("orderId").toString()).isEmpty())
        return Error(a, 400, req.path, "Bad Request", "no such pay order");
      // Kept for the test to read. The order itself stays in payOrders, so finishing it again adds
      // another row.
      t["finishedPayOrders"].append(body);
      a.body.clear();
      return true;
    }
    // Echoes the body and leaves the member's row as it was.
    if (is("client/(changeCardState|editClient)")) return object(body);
    if (is("client/saveCardChange")) {
      t["cardChanges"].append(body);
      return object({{"boolResult", true}});
    }
    // One counter serves every table name and the recharge ids below, so a number is not given out
    // twice.
    if (is("autoId/newAutoId")) return object({{"tableName", body.value("tableName")}, {"id", FNextAutoId++}});
    if (is("supplement/changeSupplementType/autoId/([^/]+)/newType/([^/]+)")) return object({{"boolResult", true}});
    if (is("supplement/offline-system/(add|modify)")) {
      const bool modify = m.captured(1) == u"modify";
      // The kind of call decides how the date was signed, so it has to be known before the
      // signature is checked.
      const auto r = SignedSupplement(rawBody, modify);
      if (!r) return Error(a, 400, req.path, "Bad Request", "signature");
      QJsonArray& sups = t["supplements"];
      if (modify) {
        for (int i = 0; i < sups.size(); ++i)
          if (sups[i].toObject().value("id") == r->value("id")) {
            QJsonObject row = sups[i].toObject();
            // A modification touches the two deduction fields alone; the amounts and the member's
            // balance stay.
            row["workerDeduct"] = r->value("workerDeduct");
            row["deduct"] = r->value("deduct");
            sups[i] = row;
            return object({{"boolResult", true}});
          }
        return Error(a, 404, req.path, "Not Found", "supplement");
      }
      QJsonArray& members = t["members"];
      for (int i = 0; i < members.size(); ++i) {
        QJsonObject row = members[i].toObject();
        // The member is looked for first: with none of that id, nothing is booked and the call
        // ends in the 404 below.
        if (row.value("id") != r->value("clientId")) continue;
        // The recharge is added to what is there: a balance of 100 and a canCostMoney of 50 give
        // 150. The debt grows by arrearsMoney in the same way.
        row["cancostmoney"] = row.value("cancostmoney").toDouble() + r->value("canCostMoney").toDouble();
        row["arrearagemoney"] = row.value("arrearagemoney").toDouble() + r->value("arrearsMoney").toDouble();
        members[i] = row;
        QJsonObject booked = *r;
        // Replaces any id the client sent. The caller needs the one in the answer to modify or
        // cancel the recharge later.
        booked["id"] = QStringLiteral("CS-%1").arg(FNextAutoId++);
        sups.append(booked);
        return object({{"boolResult", true}, {"id", booked["id"]}});
      }
      return Error(a, 404, req.path, "Not Found", "member");
    }
    if (is("supplement/offline-system/cancel")) {
      QJsonArray& sups = t["supplements"];
      for (int i = 0; i < sups.size(); ++i) {
        QJsonObject row = sups[i].toObject();
        // A recharge already cancelled is passed over, so a second cancel ends in the 404 and the
        // money is taken back once.
        if (row.value("id") != body.value("id") || row.value("cancelled").toBool()) continue;
        row["cancelled"] = true;
        sups[i] = row;
        QJsonArray& members = t["members"];
        for (int k = 0; k < members.size(); ++k) {
          QJsonObject member = members[k].toObject();
          if (member.value("id") != row.value("clientId")) continue;
          // Undoes the booking's addition: 150 less 50 is 100 again.
          member["cancostmoney"] = member.value("cancostmoney").toDouble() - row.value("canCostMoney").toDouble();
          members[k] = member;
        }
        // The cancellation's number is built from the recharge's own: "CS-7" gives "UN-CS-7".
        return object({{"stringResult", QStringLiteral("UN-") + row.value("id").toString()}});
      }
      return Error(a, 404, req.path, "Not Found", "supplement");
    }
    if (is("credit/save")) {
      // The credit replaces the one of its id; the member's balance and
      // credit follow its record; the log row is kept.
      const QJsonObject credit = body.value("creditDTO").toObject();
      QJsonArray& credits = t["credits"];
      bool replaced = false;
      // The array's iterator yields a proxy, so auto&& binds to it and the assignment below writes
      // into the table. Only the first row with the id is replaced.
      for (auto&& r : credits)
        if (!replaced && r.toObject().value("id") == credit.value("id")) {
          r = credit;
          replaced = true;
        }
      if (!replaced) credits.append(credit);
      const QJsonObject client = body.value("clientDTO").toObject();
      for (auto&& r : t["members"]) {
        QJsonObject member = r.toObject();
        // Without a client record no member may change; its missing id would otherwise equal that
        // of a member row without one.
        if (client.isEmpty() || member.value("id") != client.value("id")) continue;
        for (const char* money : {"cancostmoney", "creditmoney"})
          if (client.contains(money)) member[money] = client.value(money).toVariant().toDouble();
        r = member;
      }
      if (body.contains("moneyLog")) t["moneyLogs"].append(body.value("moneyLog"));
      return object({{"saved", true}});
    }
    if (is("credit/clearCredit/id/([^/]+)/type/([^/]+)/clientId/([^/]+)/money/([^/]+)")) {
      // A listed credit is stamped once; a settled one answers no date.
      for (auto&& r : t["credits"]) {
        QJsonObject credit = r.toObject();
        if (credit.value("id").toString() != m.captured(1)) continue;
        const QJsonValue date = credit.value("clearCreditDate");
        if (!date.isNull() && !date.isUndefined()) return object({{"clearCreditDate", QJsonValue()}});
        // A fixed time, so that a test can compare the stamp exactly.
        credit["clearCreditDate"] = "2024-03-05T14:30:00";
        credit["type"] = m.captured(2);
        r = credit;
      }
      // An id that is not in the table gets the same date. The money is echoed as the text it had
      // in the path.
      return object({{"clearCreditDate", "2024-03-05T14:30:00"}, {"money", m.captured(4)}});
    }
    if (is("arrearage/(delArrearage|delBackArrearage)")) return object(body);
    if (is("arrearage/saveArrearage")) {
      // Stored typed: the amounts come as texts and go out as numbers.
      QJsonObject row = body.value("arrearage").toObject();
      // Only texts are converted, "12.50" to 12.5; an amount that is already a number stays.
      for (const char* money : {"money", "arrearagemoney"})
        if (row.value(money).isString()) row[money] = row.value(money).toString().toDouble();
      // The row's type chooses between the two tables that "arrearage/getArrearages" reads.
      t[row.value("type").toString() == QStringLiteral(u"还款") ? "backArrearages" : "arrearages"].append(row);
      return object({{"boolResult", true}});
    }
    if (is("client/checkout/save")) {
      // Stored as received; "client/getMemberAmply" lists it again under "checkOuts" for the
      // clientId it carries.
      t["checkouts"].append(body);
      return object({{"result", "true"}});
    }
    if (is("updateLog")) {
      t["updateLogs"].append(body);
      return object({{"result", true}});
    }
    // Within the service's prefix an unknown path is answered with 404, so a call without a branch
    // here shows up in the test as an error.
    return Error(a, 404, req.path, "Not Found", "no such path");
  }
  // Methods other than GET and POST are declined, with the answer left untouched.
  return false;
}
