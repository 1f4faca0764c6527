// TAutoIDRule: the numbering service. Hands out new keys by numbering kind
// and shop from counters in T_AUTOID; each reservation is one atomic
// update of one counter row, so that blocks handed to concurrent callers
// never overlap.
//
// One sequence per kind and shop serves every method of that kind and
// shop: integer keys (GetNewAutoID, never bound to a shop) and text keys
// without a shop share the kind's sequence of the empty shop, so a number
// is never handed out twice for a kind in either form; text keys of a shop
// come from the kind's sequence of that shop and read "<shop>-000123".
#pragma once
#include <QString>
#include <stdexcept>

#include "appserver/rule_registry.h"

class TDatabase;

class EAutoIDError : public std::runtime_error {
 public:
  explicit EAutoIDError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The number format the service uses for the keys of a kind.
inline const QString AutoIDServerFormat = QStringLiteral("%.6d");

class TAutoIDRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  static void Register(TRuleRegistry& registry);

  int GetNewAutoID(int aTable, int aCount);
  QString GetNewStringID(int aTable, int aCount);
  QString GetNewJoinID(const QString& pvShopID);
  int GetNewStringIDSByShop(int aTable, int aCount, int aType, const QString& aShopID, QString& oFormat);
  QString GetNewStringIDByShop(int aTable, const QString& aShopID);
  QString GetNewArchivesId(const QString& aShopID);

  // Reserves count consecutive numbers of the kind in the shop ('' for
  // none) in a write transaction of its own and returns the last of them;
  // for other rules that number rows on the server (not inside a
  // transaction of theirs). Raises EAutoIDError or EStorageError.
  static int ReserveBlock(TDatabase& db, int kind, const QString& shopID, int count);

  // The text key of a number as the service builds it: six digits with
  // leading zeros and, with a shop, the shop id and "-" in front.
  static QString KeyText(int number, const QString& shopID);
};
