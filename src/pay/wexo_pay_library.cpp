/*
 * Builds pay URLs and QR pictures and asks the server about pay orders, through a table of
 * function pointers that a replaceable source can supply. TWexoPaySession holds one such table
 * and, for each server call, borrows a pooled connection and hands it to the table's function. The
 * built-in functions wrap that connection in a rule client. An empty optional from the session
 * means that the function was not available, as distinct from an empty or false result.
 */
#include "pay/wexo_pay_library.h"

#include <QImage>
#include <algorithm>

#include "foundation/app_message_box.h"
#include "pay/qr_code_image.h"
#include "proxies/frontdesk/pay_order_rule_client.h"
#include "serverlink/ds_connection.h"
#include "serverlink/proxy_base.h"

namespace {

// The static is created on first use, so the source can be set or read at any time during
// start-up, whatever the order of static initialisation.
TWexoPayLibrarySource& Source() {
  static TWexoPayLibrarySource source;
  return source;
}

// A connection lent by the pool for one call.
class TPooledConnection {
 public:
  // Throws when there is no pool, so a constructed object has been through Lock, and the
  // destructor gives the connection back even when the call throws. Copying is deleted because a
  // copy would unlock the same connection a second time.
  TPooledConnection() {
    if (!GlobalConnectionPool) throw EInvalidOperation(ConnectionCannotBeNilText);
    FConnection = GlobalConnectionPool->Lock();
  }
  ~TPooledConnection() {
    if (FConnection && GlobalConnectionPool) GlobalConnectionPool->Unlock(FConnection);
  }
  TPooledConnection(const TPooledConnection&) = delete;
  TPooledConnection& operator=(const TPooledConnection&) = delete;
  TDBXConnection* Get() { return FConnection->Connection(); }

 private:
  TDSConnection* FConnection = nullptr;
};

}  // namespace

// One pass over the template, so a value that holds a name is not replaced
// again; names match regardless of letter case, the first listed first.
void WexoPayCreateUrl(QString& oURL, const QString& aTemplate, const QStringList& aNames, const QStringList& aValues) {
  // Names beyond the shorter list are ignored and stay in the URL as plain text. The output is
  // cleared before the template is read, so the two must be different strings.
  const qsizetype count = std::min(aNames.size(), aValues.size());
  oURL.clear();
  oURL.reserve(aTemplate.size());
  for (qsizetype at = 0; at < aTemplate.size();) {
    qsizetype found = -1;
    // With names ID, NAME and values NAME, 7, the template "a=ID&b=NAME" becomes "a=NAME&b=7": the
    // inserted NAME is not scanned again. If one name begins another, the longer must be listed
    // first, or the shorter one matches.
    for (qsizetype i = 0; i < count && found < 0; ++i)
      if (!aNames[i].isEmpty() &&
          QStringView(aTemplate).mid(at).startsWith(aNames[i], Qt::CaseInsensitive))
        found = i;
    if (found < 0) {
      oURL += aTemplate[at++];
    } else {
      oURL += aValues[found];
      at += aNames[found].size();
    }
  }
}

void WexoPayCreateBitmap(void*, const QString& aURL, void*, QImage& aBitmap) { aBitmap = QRCodeImage(aURL); }

void WexoPayCheckHaveOrder(QString& oPayOrderID, const QString& aReceiveID, int aCheckTime,
                           TDBXConnection* aConnection) {
  oPayOrderID.clear();
  TPayOrderRuleClient client(aConnection, false);
  oPayOrderID = client.CheckHaveOrder(aReceiveID, aCheckTime);
}

void WexoPayGetClientIDByPayOrderID(QString& oClientIDs, const QString& aPayOrderID, TDBXConnection* aConnection) {
  oClientIDs.clear();
  TPayOrderRuleClient client(aConnection, false);
  oClientIDs = client.GetClientIDByPayOrderID(aPayOrderID);
}

bool WexoPayFinishOrder(const QString& aPayOrderID, const QString& aUserName, const QString& aCheckOutID,
                        TDBXConnection* aConnection) {
  TPayOrderRuleClient client(aConnection, false);
  return client.FinishOrder(aPayOrderID, aUserName, aCheckOutID);
}

TWexoPayLibrary BuiltInWexoPayLibrary() {
  TWexoPayLibrary lib;
  lib.WexoPayCreateUrl = &WexoPayCreateUrl;
  lib.WexoPayCreateBitmap = &WexoPayCreateBitmap;
  lib.WexoPayCheckHaveOrder = &WexoPayCheckHaveOrder;
  lib.WexoPayGetClientIDByPayOrderID = &WexoPayGetClientIDByPayOrderID;
  lib.WexoPayFinishOrder = &WexoPayFinishOrder;
  return lib;
}

std::unique_ptr<TWexoPayLibrary> LoadWexoPayLibrary() {
  // An installed source decides alone: if it returns null, there is no fallback to the built-in
  // table and the session's calls answer nullopt.
  if (Source()) return Source()();
  return std::make_unique<TWexoPayLibrary>(BuiltInWexoPayLibrary());
}

// Hands back the previous source, so that a caller can put it back later; an empty source restores
// the built-in table.
TWexoPayLibrarySource SetWexoPayLibrarySource(TWexoPayLibrarySource aSource) {
  TWexoPayLibrarySource old = std::move(Source());
  Source() = std::move(aSource);
  return old;
}

TWexoPaySession::TWexoPaySession() : FLibrary(LoadWexoPayLibrary()) {}

TWexoPaySession::~TWexoPaySession() = default;

std::optional<QString> TWexoPaySession::CheckHaveOrder(const QString& aReceiveID, int aCheckTime) {
  // Checked before a connection is borrowed, so a missing function neither takes one from the pool
  // nor throws for want of a pool.
  if (!FLibrary || !FLibrary->WexoPayCheckHaveOrder) return std::nullopt;
  TPooledConnection conn;
  QString id;
  FLibrary->WexoPayCheckHaveOrder(id, aReceiveID, aCheckTime, conn.Get());
  return id;
}

std::optional<QString> TWexoPaySession::GetClientIDByPayOrderID(const QString& aPayOrderID) {
  if (!FLibrary || !FLibrary->WexoPayGetClientIDByPayOrderID) return std::nullopt;
  TPooledConnection conn;
  QString ids;
  FLibrary->WexoPayGetClientIDByPayOrderID(ids, aPayOrderID, conn.Get());
  return ids;
}

std::optional<bool> TWexoPaySession::FinishOrder(const QString& aPayOrderID, const QString& aUserName,
                                                 const QString& aCheckOutID) {
  if (!FLibrary || !FLibrary->WexoPayFinishOrder) return std::nullopt;
  TPooledConnection conn;
  return FLibrary->WexoPayFinishOrder(aPayOrderID, aUserName, aCheckOutID, conn.Get());
}

bool FinishPayOrderAfterCheckOut(const QString& aPayOrderID, const QString& aUserName, const QString& aCheckOutID,
                                 const QString& aMessage) {
  TWexoPaySession pay;
  if (!pay.Loaded()) {
    AppMessageBox(WexoPayMissingText, AppCaption, MB::OK | MB::ICONINFORMATION);
    return false;
  }
  const std::optional<bool> finished = pay.FinishOrder(aPayOrderID, aUserName, aCheckOutID);
  // A refused finish only shows the message and the answer stays true; false is returned solely
  // when the library is not loaded.
  if (finished && !*finished)
    AppMessageBox(PayOrderFinishFailedText + aMessage, AppCaption, MB::OK | MB::ICONINFORMATION);
  return true;
}
