// The touch consoles' card categories with their buttons, the shop's
// custom screen codes and the QR codes; the empty shop holds the default
// template. Upload and download replace the shop's rows of the remote copy
// or of its own.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/glance_desk_rule.h"

namespace {

// Two tables under one method name, because SaveCardData applies a delta to each of them.
const TDeltaTables CardTables({u"TGlanceDeskRule.SaveCardData"}, {u"T_GDCARDCATEGORY", u"T_GDCARDDETAIL"});
const TDeltaTables CustomCodeTables({u"TGlanceDeskRule.SaveCustomCodeData"}, {u"T_GDCUSTOMCODE"});

// Matches the shop exactly, with a NULL F_SHOPID counted as the empty shop, so an empty id reads
// the template rows alone. That is why the id is bound as a parameter and PlainRead's own shop
// argument stays empty. The table and the order are pasted into the statement text, so pass only
// fixed names here, not values from a caller.
Variant ShopRows(TPacketService aPackets, const QString& aTable, const QString& aOrder, const QString& aShopID) {
  return PlainRead(aPackets, QStringLiteral("SELECT * FROM %1 WHERE COALESCE(F_SHOPID, '') = ? ORDER BY %2").arg(aTable, aOrder),
                   aTable, QString(), {Variant(aShopID)});
}

// F_ID settles the order of categories that share an F_INDEX.
const QString CategoryOrder = QStringLiteral("F_INDEX, F_ID");
// Keeps the buttons of a category together, by their position within it.
const QString DetailOrder = QStringLiteral("F_CATEGORYID, F_POSITION");

}  // namespace

Variant srv::TGlanceDeskRule::GetCardCategoryByShopID(const QString& aShopID) {
  return ShopRows(Packets(), QStringLiteral("T_GDCARDCATEGORY"), CategoryOrder, aShopID);
}

Variant srv::TGlanceDeskRule::GetCardDetail(const QString& aShopID) {
  return ShopRows(Packets(), QStringLiteral("T_GDCARDDETAIL"), DetailOrder, aShopID);
}

void srv::TGlanceDeskRule::GetAllCardCategoryDetailByShopID(const QString& aShopID, Variant& oCardCategoryData,
                                                            Variant& oCardDetailData) {
  // Both outputs come from the single readers, so filter and order stay the same whichever way the
  // data is fetched.
  oCardCategoryData = GetCardCategoryByShopID(aShopID);
  oCardDetailData = GetCardDetail(aShopID);
}

Variant srv::TGlanceDeskRule::GetCustomCodesByShopID(const QString& aShopID) {
  return ShopRows(Packets(), QStringLiteral("T_GDCUSTOMCODE"), QStringLiteral("F_CODE, F_ID"), aShopID);
}

// The categories and their buttons in one transaction.
bool srv::TGlanceDeskRule::SaveCardData(const Variant& aCardCategoryData, const Variant& aCardDetailData,
                                        QString& oMessage) {
  TSaveSteps steps;
  // The lambda captures by reference, which holds because SaveInTransaction gets the steps within
  // this same call, while the arguments still live.
  steps.statements = [&] {
    TPacketService packets(Db());
    // A null or empty packet means no change to that table, so either half can be saved without
    // the other.
    if (!aCardCategoryData.isEmptyOrNull())
      packets.ApplyDelta(QStringLiteral("T_GDCARDCATEGORY"), TDataPacket::Parse(aCardCategoryData.toBytes()));
    if (!aCardDetailData.isEmptyOrNull())
      packets.ApplyDelta(QStringLiteral("T_GDCARDDETAIL"), TDataPacket::Parse(aCardDetailData.toBytes()));
  };
  int errors = 0;
  SaveInTransaction(steps, errors, oMessage);
  return errors == 0;
}

bool srv::TGlanceDeskRule::SaveCustomCodeData(const Variant& aCustomCodeData, QString& oMessage) {
  int errors = 0;
  SaveDelta(QStringLiteral("T_GDCUSTOMCODE"), aCustomCodeData, errors, oMessage);
  return errors == 0;
}

namespace {

using TTablePairs = std::vector<std::pair<QString, QString>>;

// The shop's rows of each table pair (from, to) written over the other's.
TSaveSteps TransferSteps(TDatabase& aDb, const QString& aShopID, const TTablePairs& aTables) {
  TSaveSteps steps;
  // The steps are returned and run after this function has ended, so the shop id and the table
  // pairs are captured by value. Only the database is held by reference and must outlive the
  // steps.
  steps.statements = [&aDb, aShopID, aTables] {
    for (const auto& [from, to] : aTables) {
      // The old rows go first, so the target ends up with exactly the source's rows: with 3 rows
      // in the source and 5 in the target, 3 remain. A shop without rows in the source leaves the
      // target empty for that shop.
      aDb.Exec(QStringLiteral("DELETE FROM %1 WHERE F_SHOPID = ?").arg(to), {aShopID});
      // No columns are named, so values are matched by position: both tables of a pair need the
      // same columns in the same order. A column added to one must be added at the same place in
      // the other.
      aDb.Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE F_SHOPID = ?").arg(to, from), {aShopID});
    }
  };
  return steps;
}

// Each pair reads source first, target second.
const TTablePairs CardUpload = {{QStringLiteral("T_GDCARDCATEGORY"), QStringLiteral("T_GDREMOTECARDCATEGORY")},
                                {QStringLiteral("T_GDCARDDETAIL"), QStringLiteral("T_GDREMOTECARDDETAIL")}};
// The pairs of CardUpload turned round; a table added to one list belongs in the other as well.
const TTablePairs CardDownload = {{QStringLiteral("T_GDREMOTECARDCATEGORY"), QStringLiteral("T_GDCARDCATEGORY")},
                                  {QStringLiteral("T_GDREMOTECARDDETAIL"), QStringLiteral("T_GDCARDDETAIL")}};
const TTablePairs CodeUpload = {{QStringLiteral("T_GDCUSTOMCODE"), QStringLiteral("T_GDREMOTECUSTOMCODE")}};
const TTablePairs CodeDownload = {{QStringLiteral("T_GDREMOTECUSTOMCODE"), QStringLiteral("T_GDCUSTOMCODE")}};

// True means refuse, with the message already set. An id of blanks alone counts as empty, which
// keeps the template rows of the empty shop out of the transfers. The trimming serves this test
// only; the id goes on as given.
bool NoShop(const QString& aShopID, QString& oMessage) {
  if (!aShopID.trimmed().isEmpty()) return false;
  oMessage = QStringLiteral("店号不能为空!");
  return true;
}

}  // namespace

// Replaces the shop's remote categories and buttons; rows of other shops stay untouched.
bool srv::TGlanceDeskRule::UploadCardDataToRemote(const QString& aShopID, QString& oMessage) {
  if (NoShop(aShopID, oMessage)) return false;
  int errors = 0;
  SaveInTransaction(TransferSteps(Db(), aShopID, CardUpload), errors, oMessage);
  return errors == 0;
}

// Overwrites the shop's own layout, so local changes that were not uploaded before are lost.
bool srv::TGlanceDeskRule::DownloadCardDataToLocal(const QString& aShopID, QString& oMessage) {
  if (NoShop(aShopID, oMessage)) return false;
  int errors = 0;
  SaveInTransaction(TransferSteps(Db(), aShopID, CardDownload), errors, oMessage);
  return errors == 0;
}

bool srv::TGlanceDeskRule::UploadCustomCodeDataToRemote(const QString& aShopID, QString& oMessage) {
  if (NoShop(aShopID, oMessage)) return false;
  int errors = 0;
  SaveInTransaction(TransferSteps(Db(), aShopID, CodeUpload), errors, oMessage);
  return errors == 0;
}

// Like the card download, this discards the shop's local codes in favour of the remote ones.
bool srv::TGlanceDeskRule::DownloadCustomCodeDataToLocal(const QString& aShopID, QString& oMessage) {
  if (NoShop(aShopID, oMessage)) return false;
  int errors = 0;
  SaveInTransaction(TransferSteps(Db(), aShopID, CodeDownload), errors, oMessage);
  return errors == 0;
}

namespace {
const TDeltaTables QrCodeTables({u"TGlanceDeskRule.SaveQrCode"}, {u"T_GDQRCODE"});
}  // namespace

// Uses PlainRead's {shop:} condition instead of the exact match of ShopRows, so the two can treat
// an empty shop id differently.
Variant srv::TGlanceDeskRule::GetQrCode(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_GDQRCODE WHERE {shop:F_SHOPID} ORDER BY F_ADDRESS, F_QRCODETYPE",
                   u"T_GDQRCODE", aShopID);
}

bool srv::TGlanceDeskRule::SaveQrCode(const Variant& aQrCodeData, QString& oMessage) {
  int errors = 0;
  SaveDelta(QStringLiteral("T_GDQRCODE"), aQrCodeData, errors, oMessage);
  return errors == 0;
}
