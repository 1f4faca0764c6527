/*
 * Holds shared routines that windows call as free functions. Lookups read the datasets that hang
 * off CdsDSSM and return an empty string when the dataset is missing, closed or has no match,
 * while the server routines make a rule client for the call and load its packet into a local
 * dataset. Room switch routines build a short command text and pass it through SendSwitch to the
 * companion service. The datasets are shared state: a lookup here may switch a dataset's filter
 * off or leave a new one on, so a caller that depends on a filter must set it again afterwards.
 * The two report routines walk the caller's dataset with its controls disabled and write into its
 * rows.
 */
#include "foundation/shared/common_routines.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <cmath>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/switch_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/master_slave_relation_rule_client.h"
#include "proxies/members/wei_xin_push_rule_client.h"
#include "proxies/staff/cal_money_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/proxy_base.h"
#include "serverlink/wexo_service.h"

namespace {

// Takes null as well as a closed dataset, so the accessors below can hand on a null pointer
// without a check of their own.
bool IsOpen(TClientDataSet* ds) { return ds != nullptr && ds->Active(); }

// A packet into a local dataset; a null packet gives no rows.
int LoadRows(TClientDataSet& ds, const Variant& packet) {
  // With a null packet ds is never given data, so callers must test the returned count, or
  // Active(), before they read a field.
  if (packet.isEmptyOrNull()) return 0;
  ds.SetData(packet);
  return ds.RecordCount();
}

// The value of result in the first row where key = value, after the
// dataset's filter is removed; empty when there is none.
QString LookupUnfiltered(TClientDataSet* ds, const QString& key, const QString& value, const QString& result) {
  // Both fields are checked first, so a dataset that lacks one gives an empty result and keeps its
  // filter.
  if (!IsOpen(ds) || ds->FindField(key) == nullptr || ds->FindField(result) == nullptr) return QString();
  // The filter stays off after the call. A row hidden by the window's current filter must still be
  // found, but whoever set that filter has to switch it on again.
  ds->SetFiltered(false);
  const Variant v = ds->Lookup(key, Variant(value), result);
  return v.isEmptyOrNull() ? QString() : v.toString();
}

bool HasRows(TClientDataSet* ds) { return IsOpen(ds) && !ds->IsEmpty(); }

// The one place where a switch reminder is put together. The commands for all rooms pass an empty
// roomID, and the remind type tells the service how to read the value.
void SendSwitch(TSmartRemindType type, const QString& roomID, const QString& value) {
  TSmartRemindData data;
  data.ForwardRoomID = roomID;
  data.Value = value;
  data.RemindType = type;
  TWexoService::SendSmartRemindData(data);
}

// Replaces the rows of cdsSwitchState with the current shop's states from the server; does nothing
// while CdsDSSM is null.
void ReloadSwitchState() {
  if (CdsDSSM == nullptr) return;
  TSwitchRuleClient client;
  FillCdsData(CdsDSSM->cdsSwitchState(), client.GetAllSwitchState(CurrentShopID));
}

// A blank id and "0" both mean that no special switch is set up. The id is trimmed only for this
// test, so callers trim it again when they build the command.
bool SpecialSwitchSet() {
  const QString id = ShopParameter.SpecialSwitchId.trimmed();
  return !id.isEmpty() && id != u"0";
}

}  // namespace

// ---- Numbering and identity ----

QString GetNewJoinID() {
  TAutoIDRuleClient client;
  return client.GetNewJoinID(CurrentShopID);
}

QString GetNewStringIDByShop(int aTable) {
  TAutoIDRuleClient client;
  return client.GetNewStringIDByShop(aTable, CurrentShopID);
}

QString GetComputerNameStr() { return TWexoService::ComputerName(); }

// ---- Hand tags ----

bool CheckHandBrandActivated(const QString& aHandBrand) {
  // With activation turned off in the shop parameters every tag counts as activated, and the
  // server is not asked.
  if (!ShopParameter.EnableHandBrandActivate) return true;
  THandBrandRuleClient client;
  TClientDataSet ds;
  // The text may be a tag's id or the number shown on it. The id is tried first, and the shown
  // number within the current shop only when the id finds no row, so an id match decides alone
  // even if that tag is not activated.
  int n = LoadRows(ds, client.GetByID(aHandBrand));
  if (n > 1) throw EWexoException(HandBrandDataErrorText);
  if (n == 1) return FieldText(&ds, QStringLiteral("F_ACTIVATED")) == u"1";
  TClientDataSet byShow;
  n = LoadRows(byShow, client.GetByShowID(aHandBrand, CurrentShopID));
  if (n > 1) throw EWexoException(HandBrandDataErrorText);
  // A tag found by neither key counts as not activated.
  return n == 1 && FieldText(&byShow, QStringLiteral("F_ACTIVATED")) == u"1";
}

bool SetHandBrandActivated(const QString& aHandBrandID, bool aActivate, QString& aMsg) {
  // Success without any work when activation is turned off; aMsg is then left as the caller passed
  // it.
  if (!ShopParameter.EnableHandBrandActivate) return true;
  THandBrandRuleClient client;
  TClientDataSet ds(QStringLiteral("cdsHandBrandActivate"));
  // Exactly one row is required, so several rows with this id are reported as not found too, where
  // CheckHandBrandActivated raises an error.
  if (LoadRows(ds, client.GetByID(aHandBrandID)) != 1) {
    aMsg = QStringLiteral("未找到手牌");
    return false;
  }
  TField* activated = ds.FieldByName(QStringLiteral("F_ACTIVATED"));
  const bool isActive = activated->AsString() == u"1";
  // Asking for the state the tag already has returns false with its own message and saves nothing,
  // so false does not always mean that the server refused.
  if (aActivate == isActive) {
    aMsg = QStringLiteral("未修改手牌状态");
    return false;
  }
  // Edit and Post put the change into Delta, which is what Save sends; without the Post the new
  // value would not be part of it.
  ds.Edit();
  activated->SetAsString(aActivate ? QStringLiteral("1") : QStringLiteral("0"));
  ds.Post();
  int errors = 0;
  QString message;
  client.Save(ds.Delta(), errors, message);
  // Success is judged by the error count alone; the server's message is added to the text only on
  // failure.
  if (errors != 0) {
    aMsg = (aActivate ? QStringLiteral("手牌开牌失败 ") : QStringLiteral("手牌回收失败 ")) + message;
    return false;
  }
  aMsg = aActivate ? QStringLiteral("手牌开牌成功") : QStringLiteral("手牌回收成功");
  return true;
}

// ---- Day lock ----

bool IsInDayLockFreeTime(TDateTime aDateTime) {
  if (CdsDSSM == nullptr) return false;
  TClientDataSet* ds = CdsDSSM->cdsDayLockFreeTimes();
  if (!IsOpen(ds)) return false;
  // The column indexes are looked up once, and the loop then reads by row number.
  const int start = ds->FieldByName(QStringLiteral("F_DAYSTARTDATETIME"))->Index();
  const int end = ds->FieldByName(QStringLiteral("F_DAYENDDATETIME"))->Index();
  for (int row = 0; row < ds->RecordCount(); ++row) {
    const Variant s = ds->ValueAt(row, start);
    // A period without a start never matches, and a time equal to the start is outside it. For a
    // period from 08:00 to 20:00, 08:00 gives false and 08:01 gives true.
    if (s.isEmptyOrNull() || !(s.toDateTime() < aDateTime)) continue;
    const Variant e = ds->ValueAt(row, end);
    // An empty end is a period still running, so any time after its start is inside.
    if (e.isEmptyOrNull() || e.toDateTime() > aDateTime) return true;
  }
  return false;
}

void FillDayLockUsedTimes(QComboBox* aComboBox) {
  if (aComboBox == nullptr) return;
  // Cleared before the dataset is checked, so the box ends up empty rather than showing old
  // periods when the data is not there.
  aComboBox->clear();
  TClientDataSet* ds = CdsDSSM ? CdsDSSM->cdsDayLockUsedTimes() : nullptr;
  if (!IsOpen(ds)) return;
  const int start = ds->FieldByName(QStringLiteral("F_DAYSTARTDATETIME"))->Index();
  const int end = ds->FieldByName(QStringLiteral("F_DAYENDDATETIME"))->Index();
  // An empty bound becomes empty text, so a period without an end still gets its item, ending in
  // the arrow.
  auto text = [](const Variant& v) { return v.isEmptyOrNull() ? QString() : v.toDateTime().toString(); };
  for (int row = 0; row < ds->RecordCount(); ++row)
    aComboBox->addItem(text(ds->ValueAt(row, start)) + QStringLiteral(" -> ") + text(ds->ValueAt(row, end)));
  if (aComboBox->count() > 0) aComboBox->setCurrentIndex(0);
}

// ---- Checkout types ----

bool IsCheckoutTypeNeedAuthorize(const QString& aName) {
  // Gives true only for a flag of "1". A closed dataset, an unknown name and an empty flag all
  // give false. The dataset's filter is left as it is here, unlike in LookupUnfiltered.
  if (BaseDSSM == nullptr || !IsOpen(BaseDSSM->cdsT_CHECKOUTTYPE)) return false;
  const Variant v =
      BaseDSSM->cdsT_CHECKOUTTYPE->Lookup(QStringLiteral("F_Name"), Variant(aName), QStringLiteral("F_IsNeedAuthorize"));
  return !v.isEmptyOrNull() && v.toString() == u"1";
}

// ---- Room switches ----

void SendRoomSwitchByOperation(const QString& aRoomID, const QString& aOperation) {
  // The set-up dataset must have rows even for the close-all operation, whose value is fixed and
  // not read from it.
  if (CdsDSSM == nullptr || !HasRows(CdsDSSM->cdsSwitchSetUp()) || aRoomID.isEmpty()) return;
  QString value;
  if (aOperation == u"关闭所有")
    value = QStringLiteral("11110000");
  else if (aOperation == u"开单" || aOperation == u"清扫")
    value = LookupUnfiltered(CdsDSSM->cdsSwitchSetUp(), QStringLiteral("F_TYPE"), aOperation,
                             QStringLiteral("F_SWITCHBITSTR"));
  else
    return;
  // Reached only for the three operations named above; any other text has already returned without
  // sending.
  SendSwitch(TSmartRemindType::SRTWexoSwitch, aRoomID, value);
}

void SendRoomSwitchCommand(const QString& aRoomID, const QString& aSwitchName, bool aOn) {
  if (CdsDSSM == nullptr || !HasRows(CdsDSSM->cdsSwitch()) || aRoomID.isEmpty()) return;
  // Close-all goes out as a whole switch pattern, while a named switch goes out as a command for
  // one switch, under a different remind type.
  if (aSwitchName == u"关闭所有") {
    SendSwitch(TSmartRemindType::SRTWexoSwitch, aRoomID, QStringLiteral("11110000"));
  } else {
    const QString index =
        LookupUnfiltered(CdsDSSM->cdsSwitch(), QStringLiteral("F_NAME"), aSwitchName, QStringLiteral("F_SWITCHINDEX"));
    // The value is "$", the switch index and 1 for on or 0 for off: index 3 switched on gives
    // "$31". A name that is not in cdsSwitch sends nothing.
    if (!index.isEmpty())
      SendSwitch(TSmartRemindType::SRTOneSwitch, aRoomID, u'$' + index + (aOn ? u'1' : u'0'));
  }
  // Runs even when no command was sent, so cdsSwitchState is read again after each call that
  // passes the first check.
  ReloadSwitchState();
}

void SendAllSwitchMenuCommand(const QString& aMenuItemName) {
  // The switch index is the whole number at the end of the name (12 and
  // more included); 0 sends nothing.
  int digits = 0;
  while (digits < aMenuItemName.size() && aMenuItemName[aMenuItemName.size() - 1 - digits].isDigit()) ++digits;
  // For "pmmiSwitchOpenAll12" the loop counts two digits, which leaves the stem
  // "pmmiSwitchOpenAll" and the number "12", and "$121" is sent. A name without digits at its end
  // is ignored.
  if (digits == 0) return;
  const QString n = aMenuItemName.right(digits);
  // toInt also gives 0 for a number too large for an int, so such a name sends nothing either.
  if (n.toInt() == 0) return;
  const QString stem = aMenuItemName.left(aMenuItemName.size() - digits);
  // The stem must match exactly, capitals included, since the names are those of the menu items;
  // renaming an item in the menu would silently stop its command.
  if (stem == u"pmmiSwitchOpenAll")
    SendSwitch(TSmartRemindType::SRTAllOneSwitch, QString(), u'$' + n + u'1');
  else if (stem == u"pmmiSwitchCloseAll")
    SendSwitch(TSmartRemindType::SRTAllOneSwitch, QString(), u'$' + n + u'0');
}

void CheckSpecialSwitchOff(const QString& aRoomID) {
  // Both the switch and its list of goods must be set up; otherwise the server is not asked.
  if (!SpecialSwitchSet() || ShopParameter.SpecialSwitchGoodsIds.isEmpty()) return;
  TConsumeRuleClient client;
  // The off command for this room depends on the server's answer about these goods. The list
  // passes through QuoteCommaList first.
  if (client.CheckNotCheckOutForSpecialSwitch(aRoomID, QuoteCommaList(ShopParameter.SpecialSwitchGoodsIds)))
    SendSwitch(TSmartRemindType::SRTOneSwitch, aRoomID, u'$' + ShopParameter.SpecialSwitchId.trimmed() + u'0');
}

void SetSpecialSwitchAll(bool aOn) {
  // Uses the same "$", id and 1 or 0 form as a single switch, but with the type for all rooms and
  // no room id. With id 5, on gives "$51".
  if (!SpecialSwitchSet()) return;
  SendSwitch(TSmartRemindType::SRTAllOneSwitch, QString(),
             u'$' + ShopParameter.SpecialSwitchId.trimmed() + (aOn ? u'1' : u'0'));
}

QString GetRoomSwitchState(const QString& aRoomID) {
  // The states are read from the server first, so the answer does not come from an older copy.
  // This costs a server call per room asked about.
  ReloadSwitchState();
  if (CdsDSSM == nullptr) return QString();
  // Takes two steps, because the states are stored by device address and not by room: cdsSmartList
  // gives the room's address, and cdsSwitchState the state for that address. A room without an
  // address gives an empty result.
  const QString address =
      LookupUnfiltered(CdsDSSM->cdsSmartList(), QStringLiteral("F_RoomId"), aRoomID, QStringLiteral("F_ADDRESS"));
  if (address.isEmpty()) return QString();
  return LookupUnfiltered(CdsDSSM->cdsSwitchState(), QStringLiteral("F_Address"), address, QStringLiteral("F_State"));
}

void RequestAllSwitchState() {
  // The request names no room and carries no value; the type alone says what is wanted. The states
  // are then read back from the server.
  SendSwitch(TSmartRemindType::SRTAllSwitchState, QString(), QString());
  ReloadSwitchState();
}

// ---- Lookups ----

namespace {
// These four return null while CdsDSSM is not set, which the lookups below turn into an empty
// result.
TClientDataSet* Workers() { return CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr; }
TClientDataSet* GoodsList() { return CdsDSSM ? CdsDSSM->cdsVGoodsList() : nullptr; }
TClientDataSet* Rooms() { return CdsDSSM ? CdsDSSM->cdsRoom() : nullptr; }
TClientDataSet* HandBrands() { return CdsDSSM ? CdsDSSM->cdsHandBrand() : nullptr; }
}  // namespace

QString GetWorkerArchivesID(const QString& aWorkerID) {
  // A technician has two keys here, F_ID and F_ARCHIVESID. This goes from the first to the second,
  // while the getters for open id, user id and headship below expect the second; passing the wrong
  // one finds nothing or another person's row.
  return LookupUnfiltered(Workers(), QStringLiteral("F_ID"), aWorkerID, QStringLiteral("F_ARCHIVESID"));
}
QString GetWorkerIDByArchivesID(const QString& aArchivesID) {
  return LookupUnfiltered(Workers(), QStringLiteral("F_ARCHIVESID"), aArchivesID, QStringLiteral("F_ID"));
}
QString GetWorkerIDByArchives(const QString& aArchivesID) { return GetWorkerIDByArchivesID(aArchivesID); }
QString GetWorkerOpenID(const QString& aArchivesID) {
  return LookupUnfiltered(Workers(), QStringLiteral("F_ARCHIVESID"), aArchivesID, QStringLiteral("F_OPENID"));
}
QString GetWorkerWexoUserID(const QString& aArchivesID) {
  return LookupUnfiltered(Workers(), QStringLiteral("F_ARCHIVESID"), aArchivesID, QStringLiteral("F_WEXOUSERID"));
}
QString GetWorkerHeadshipID(const QString& aArchivesID) {
  return LookupUnfiltered(Workers(), QStringLiteral("F_ARCHIVESID"), aArchivesID, QStringLiteral("F_HEADSHIPID"));
}
QString GetGoodsShowID(const QString& aGoodsID) {
  return LookupUnfiltered(GoodsList(), QStringLiteral("F_ID"), aGoodsID, QStringLiteral("F_ShowID"));
}
QString GetGoodsName(const QString& aGoodsID) {
  return LookupUnfiltered(GoodsList(), QStringLiteral("F_ID"), aGoodsID, QStringLiteral("F_NAME"));
}
QString GetRoomShowID(const QString& aRoomID) {
  return LookupUnfiltered(Rooms(), QStringLiteral("F_ID"), aRoomID, QStringLiteral("F_SHOWID"));
}

QString GetRoomIDByShowID(const QString& aShowID) {
  TClientDataSet* ds = Rooms();
  if (!IsOpen(ds) || ds->FindField(QStringLiteral("F_SHOWID")) == nullptr) return QString();
  ds->SetFiltered(false);
  // Shown numbers are looked up within the current shop, so a room of another shop with the same
  // number cannot be returned. The filter is switched off while its text changes and stays on
  // afterwards; the next GetRoomShowID switches it off again.
  ds->SetFilter(QStringLiteral("F_SHOPID = ") + QuotedFilterText(CurrentShopID));
  ds->SetFiltered(true);
  const Variant v = ds->Lookup(QStringLiteral("F_SHOWID"), Variant(aShowID), QStringLiteral("F_ID"));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

QString GetHandBrandShowID(const QString& aHandBrandID) {
  QString s = LookupUnfiltered(HandBrands(), QStringLiteral("F_ID"), aHandBrandID, QStringLiteral("F_SHOWID"));
  // The value may be the tag's card number instead of its id, so F_CardID is tried when the id
  // gives no shown number.
  if (s.isEmpty())
    s = LookupUnfiltered(HandBrands(), QStringLiteral("F_CardID"), aHandBrandID, QStringLiteral("F_SHOWID"));
  return s;
}

QString GetHandBrandIDByShowID(const QString& aShowID) {
  QString s = LookupUnfiltered(HandBrands(), QStringLiteral("F_ShowID"), aShowID, QStringLiteral("F_ID"));
  // The same fallback in the other direction: text that is no shown number is tried as a card
  // number.
  if (s.isEmpty()) s = LookupUnfiltered(HandBrands(), QStringLiteral("F_CardID"), aShowID, QStringLiteral("F_ID"));
  return s;
}

// ---- Other server lookups ----

QString GetWorkerOnClockPlace(const QString& aWorkerID, bool aIsAll) {
  TConsumeRuleClient client;
  TClientDataSet ds;
  // The server wants the archives id, so the technician's id is translated first through the
  // shared dataset.
  if (LoadRows(ds, client.CheckWorkerIsClock(GetWorkerArchivesID(aWorkerID), CurrentShopID, aIsAll)) == 0)
    return QString();
  // Only the first row counts. Its room is preferred and its hand tag is used when there is no
  // room, in both cases as the shown number; a row with neither gives an empty result.
  ds.First();
  const QString room = FieldText(&ds, QStringLiteral("F_ROOMID"));
  if (!room.isEmpty()) return GetRoomShowID(room);
  const QString tag = FieldText(&ds, QStringLiteral("F_HANDBRANDID"));
  if (!tag.isEmpty()) return GetHandBrandShowID(tag);
  return QString();
}

QString GetMasterIDBySlaveID(const QString& aSlaveID) {
  TMasterSlaveRelationRuleClient client;
  return client.GetMasterIDBySlaveID(aSlaveID);
}

QString GetExpenseCardUniqueCode(const QString& aCardID) {
  TExpenseCardRuleClient client;
  return client.GetUniqueCodeByCardID(aCardID);
}

QString GetExpenseCardIDByInternalID(const QString& aInternalID) {
  // An empty id returns at once, without a server call.
  if (aInternalID.isEmpty()) return QString();
  TExpenseCardRuleClient client;
  return client.GetCardIDByInternalCardID(aInternalID);
}

bool GetClientCanCostMoney(const QString& aClientID, QString& aName, QString& aMobile, QString& aCanCostMoney) {
  // The outputs are cleared before anything can fail, so a false result never leaves the values of
  // the customer asked about before.
  aName.clear();
  aMobile.clear();
  aCanCostMoney.clear();
  if (aClientID.isEmpty()) return false;
  TClientRuleClient client;
  TClientDataSet ds;
  if (LoadRows(ds, client.GetCancostmoneyByID(aClientID)) == 0) return false;
  ds.First();
  aName = FieldText(&ds, QStringLiteral("F_NAME"));
  aMobile = FieldText(&ds, QStringLiteral("F_MOVETEL"));
  aCanCostMoney = FieldText(&ds, QStringLiteral("F_CANCOSTMONEY"));
  // True means that the customer was found, not that spending is allowed; the caller has to read
  // aCanCostMoney for that.
  return true;
}

// ---- Id lists ----

bool ConvertIDListToNames(TClientDataSet* aDataSet, TField* aField) {
  // The result is true on every path, also when nothing was converted, so it cannot be used to
  // tell whether the field changed.
  if (aField == nullptr) return true;
  QString text = aField->AsString().trimmed();
  if (text.isEmpty() || text.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0) return true;
  // Lists typed with a full-width dot or with spaces are brought to the plain dot first, so "3．5"
  // is split into 3 and 5 like "3.5".
  for (const char16_t c : {u'．', u' ', u'\u3000'}) text.replace(QChar(c), u'.');
  QStringList names;
  if (IsOpen(aDataSet)) {
    const int idCol = aDataSet->FieldByName(QStringLiteral("F_ID"))->Index();
    const int nameCol = aDataSet->FieldByName(QStringLiteral("F_NAME"))->Index();
    for (const QString& item : text.split(u'.', Qt::SkipEmptyParts)) {
      bool ok = false;
      const qlonglong id = item.toLongLong(&ok);
      // Parts that are not numbers are skipped, and ids without a row add no name. With 3 known
      // and 9 unknown, "3.9" becomes the name of 3 alone.
      if (!ok) continue;
      for (int row = 0; row < aDataSet->RecordCount(); ++row) {
        bool idOk = false;
        // Ids are compared as numbers, so "007" matches 7. idOk is set by the conversion on its
        // left and keeps an unreadable F_ID, which converts to 0, from matching id 0.
        if (aDataSet->ValueAt(row, idCol).toString().trimmed().toLongLong(&idOk) == id && idOk) {
          names << aDataSet->ValueAt(row, nameCol).toString();
          break;
        }
      }
    }
  }
  // When no id was found the field keeps its ids instead of being emptied.
  if (names.isEmpty()) return true;
  TClientDataSet* owner = aField->DataSet();
  // Edit and Post are done here only for a dataset that is merely browsing. If the caller is
  // already editing or inserting, the row stays open and the caller posts it.
  const bool browsing = owner != nullptr && owner->State() == dsBrowse;
  if (browsing) owner->Edit();
  aField->SetAsString(names.join(u','));
  if (browsing) owner->Post();
  return true;
}

// ---- Shop selector ----

namespace {
// Unchecks all items of the shop box when Delete is pressed in it. The box is its parent, so the
// filter is destroyed together with the box, and the object name lets FillShopCheckCombo see that
// one is already installed.
class TClearOnDelete : public QObject {
 public:
  explicit TClearOnDelete(TCheckComboBox* box) : QObject(box), FBox(box) {
    setObjectName(QStringLiteral("ClearOnDelete"));
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      for (int i = 0; i < FBox->ItemCount(); ++i) FBox->SetChecked(i, false);
      // Returning true ends the handling of the key, so the box itself does not get the Delete.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TCheckComboBox* FBox;
};
}  // namespace

void FillShopCheckCombo(TCheckComboBox* aEditor) {
  if (aEditor == nullptr) return;
  const bool right = HasPopedom(23);
  aEditor->setEnabled(right);
  // Without a current shop the box is disabled whatever the user's right, and its items stay as
  // they were.
  if (CurrentShopID.isEmpty()) {
    aEditor->setEnabled(false);
    return;
  }
  aEditor->ClearItems();
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  QStringList ids;
  if (IsOpen(shops)) {
    // A filter left on by another window would drop shops from the list, so it is removed, and it
    // is not put back.
    shops->SetFiltered(false);
    const int idCol = shops->FieldByName(QStringLiteral("F_ID"))->Index();
    const int nameCol = shops->FieldByName(QStringLiteral("F_NAME"))->Index();
    for (int row = 0; row < shops->RecordCount(); ++row) {
      const QString id = shops->ValueAt(row, idCol).toString();
      // The item shows the id and the name, and carries the id alone as the short description by
      // which the target is found below.
      aEditor->AddItem(id + u' ' + shops->ValueAt(row, nameCol).toString(), id);
      ids << id;
    }
  }
  // The shop checked at the start. Without the right it is the user's own shop if set, else the
  // current one: own "02" and current "01" gives "02" in a disabled box. With the right it is the
  // current shop if listed, else the user's own.
  QString target;
  if (!right)
    target = (!UserShopID.isEmpty() && UserShopID != CurrentShopID) ? UserShopID : CurrentShopID;
  else if (ids.contains(CurrentShopID))
    target = CurrentShopID;
  else
    target = UserShopID;
  // If the target is not among the items, nothing is checked.
  if (!target.isEmpty())
    for (int i = 0; i < aEditor->ItemCount(); ++i)
      if (aEditor->ShortDescription(i) == target) {
        aEditor->SetChecked(i, true);
        break;
      }
  // The box may be filled more than once; the search by name keeps a second filter from being
  // installed on it.
  if (aEditor->findChild<QObject*>(QStringLiteral("ClearOnDelete"), Qt::FindDirectChildrenOnly) == nullptr)
    aEditor->installEventFilter(new TClearOnDelete(aEditor));
}

// ---- Dates ----

TDateTime GetMonthCutoffDate(int aType, int aDay, TDateTime aDate) {
  int y = 0, m = 0, d = 0;
  aDate.DecodeDate(&y, &m, &d);
  const TDateTime monthStart = TDateTime::EncodeDate(y, m, 1);
  switch (aType) {
    case 0:
      // The last day of the month before: 20 March gives the last day of February.
      return monthStart.IncDay(-1);
    case 1:
      // The last moment of the month, not midnight at the start of its last day, so the whole day
      // is counted.
      return TDateTime::EncodeDate(y, m, TDateTime::DaysInAMonth(y, m)).EndOfTheDay();
    case 2:
      return aDate;
    case 3: {
      // With aDay 16, 10 March is before the cutoff day and gives the last day of February, while
      // 16 or 20 March gives 15 March.
      if (d < aDay) return monthStart.IncDay(-1);
      // Day aDay - 1 of the month (day 0 is the last day of the one before).
      const int day = std::min(aDay - 1, TDateTime::DaysInAMonth(y, m));
      return monthStart.IncDay(day - 1);
    }
    default:
      // An unknown type gives an empty date rather than an error.
      return TDateTime();
  }
}

void FillWorkerSeniority(TClientDataSet* aReport, TClientDataSet* aLeaveDays) {
  if (!IsOpen(aReport)) return;
  // The shop parameter numbers its modes differently from GetMonthCutoffDate, so they are
  // translated here: mode 0 becomes type 2, mode 2 becomes type 0, and 1 and 3 stay the same. An
  // unknown mode counts up to the reference day itself.
  int cutType = 2;
  switch (ShopParameter.SycCalMode) {
    case 0: cutType = 2; break;
    case 1: cutType = 1; break;
    case 2: cutType = 0; break;
    case 3: cutType = 3; break;
    default: break;
  }
  TClientDataSet starts;
  {
    TWorkerRuleClient client;
    // Asked with an empty shop id and loaded once before the walk, so the rows are served by local
    // lookups instead of a server call each.
    LoadRows(starts, client.GetStartWorkingDataByShop(QString()));
  }
  TField* idField = aReport->FieldByName(QStringLiteral("工号"));
  TField* startField = aReport->FieldByName(QStringLiteral("上岗日期"));
  TField* seniorityField = aReport->FieldByName(QStringLiteral("工龄"));
  // While the controls are disabled, attached views do not follow every step of the walk. Both
  // ways out of the loop must enable them again, or the report's views would stay frozen.
  aReport->DisableControls();
  try {
    for (aReport->First(); !aReport->Eof(); aReport->Next()) {
      int seniority = 0;
      Variant start;
      if (starts.Active())
        start = starts.Lookup(QStringLiteral("F_ID"), Variant(idField->AsString()), QStringLiteral("F_STARTWORKINGDATE"));
      // A missing row, a null and a blank text are all turned into null, so the tests below need
      // only one check and toDateTime never gets a blank.
      if (start.isEmptyOrNull() || start.toString().trimmed().isEmpty()) start = Variant::Null();
      if (!start.isNull()) {
        TDateTime reference = RoutineNow();
        if (ShopParameter.SycIsUseLeaveDay && IsOpen(aLeaveDays)) {
          const Variant days = aLeaveDays->Lookup(QStringLiteral("F_WORKERID"), Variant(idField->AsString()),
                                                  QStringLiteral("F_DAYCONT"));
          // Leave days are rounded up to whole days, 2.5 becoming 3, and taken off before the
          // cutoff is worked out. They can therefore move the cutoff by a whole month: with type
          // 0, 2 March less 3 days falls in February and gives 31 January.
          if (!days.isEmptyOrNull()) reference = reference.IncDay(-std::ceil(days.toDouble()));
        }
        const TDateTime cutoff = GetMonthCutoffDate(cutType, ShopParameter.SycCalHalfMonthDay, reference);
        const double months = (cutoff - start.toDateTime()) / 30.4375;
        // Counted in full months of 30.4375 days: 400 days give 13.14 and so 13. A start after the
        // cutoff would be negative and is raised to 0.
        seniority = std::max(0, int(std::floor(months)));
      }
      aReport->Edit();
      // A technician without a start date gets an empty date and a seniority of 0, so values from
      // an earlier fill do not remain.
      if (start.isNull())
        startField->Clear();
      else
        startField->SetAsDateTime(start.toDateTime());
      seniorityField->SetAsInteger(seniority);
      aReport->Post();
    }
  } catch (...) {
    aReport->EnableControls();
    throw;
  }
  aReport->EnableControls();
}

// ---- Ladder commission ----

void RunLadderDeduct(TClientDataSet* aReport, TClientDataSet* aCategories, const QString& aFunctionKey) {
  if (!IsOpen(aReport)) return;
  // Drops the first and last character, which are the quotes: "'01'" becomes "01". Text shorter
  // than two characters gives an empty key.
  const QString key = aFunctionKey.size() >= 2 ? aFunctionKey.mid(1, aFunctionKey.size() - 2) : QString();
  TClientDataSet params(QStringLiteral("cdsCalMoneyParameterList")), function;
  {
    TCalMoneyRuleClient client;
    LoadRows(params, client.GetParameterListData());
    if (LoadRows(function, client.GetFunctionDataForRun(key)) == 0) return;
  }
  function.First();
  const QString script = FieldText(&function, QStringLiteral("F_FUNCTION"));
  // A function not marked as a ladder one, or without a script, ends the run here, before
  // aCategories is touched.
  if (function.FieldByName(QStringLiteral("F_ISLADDERDEDUCT"))->AsInteger() == 0 || script.isEmpty()) return;
  if (IsOpen(aCategories)) {
    // Limits the categories to those on sale until the run ends, because the first visible row
    // below supplies the category for the whole run.
    aCategories->SetFilter(QStringLiteral("F_ISSALE = 1"));
    aCategories->SetFiltered(true);
  }
  // Every way out from here on must call this, including the exception path. It clears the filter
  // text too, so a filter that aCategories had before the call does not come back.
  auto removeFilter = [aCategories] {
    if (IsOpen(aCategories)) {
      aCategories->SetFiltered(false);
      aCategories->SetFilter(QString());
    }
  };
  // Scripts that still use this variable are not run at all; the user is told what to remove, and
  // the report keeps its values.
  if (script.contains(QStringLiteral("VarServiceType"))) {
    removeFilter();
    AppMessageBox(LadderServiceTypeText, AppCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  // The script host fills this slot. Without it the run ends before any row is touched.
  TCalMoneyScript* runner = ServiceOrNotice<TCalMoneyScript>();
  if (runner == nullptr) {
    removeFilter();
    return;
  }
  const int serverType = function.FieldByName(QStringLiteral("F_DEFAULTSERVERTYPE"))->AsInteger();
  const Currency maxDeduct(function.FieldByName(QStringLiteral("F_LADDERMAXDEDUCT"))->AsInteger());
  QString category;
  // Read once before the walk and used for all rows; it stays empty when there is no category on
  // sale.
  if (IsOpen(aCategories) && !aCategories->IsEmpty()) {
    aCategories->First();
    category = FieldText(aCategories, QStringLiteral("F_Name"));
  }
  aReport->DisableControls();
  try {
    for (aReport->First(); !aReport->Eof(); aReport->Next()) {
      const int row = aReport->RecNo();
      // The parameter list is shared by all rows, so it must be filled from the current row before
      // each run, and the results taken out before the next row.
      runner->FillCalMoneyParams(aReport, &params, category, serverType, maxDeduct);
      QString message;
      runner->RunCalMoneyScript(script, &params, aReport, message);
      // The script may move the report's cursor: the results belong to
      // this row, and the walk goes on from it.
      if (aReport->RecNo() != row) aReport->SetRecNo(row);
      if (!message.isEmpty()) {
        // A failed run leaves the row as it was, not the previous
        // technician's results.
        TWexoLogger::Error(QStringLiteral("RunLadderDeduct:") + message);
        continue;
      }
      runner->ApplyCalMoneyResults(&params, aReport, category);
    }
  } catch (...) {
    aReport->EnableControls();
    removeFilter();
    throw;
  }
  aReport->EnableControls();
  removeFilter();
}

// ---- Helper programs ----

bool IsProcessRunning(const QString& aFileName) { return !FindProcessesByName(aFileName, true).isEmpty(); }

void AutoRunHelperPrograms() {
  // System.ini lies with the program. Each helper has a switch, off unless the file turns it on,
  // and a file name with a default.
  const TIniFile ini(WexoAppFile(QStringLiteral("System.ini")));
  const QString section = QStringLiteral("Option");
  struct Row {
    const char16_t* Switch;
    const char16_t* File;
    const char16_t* Default;
  };
  static const Row rows[] = {
      {u"WexoTTSAutoRun", u"WexoTTSFileName", u"小岚辅助系统.exe"},
      {u"WexoLZDLAttAutoRun", u"WexoLZDLAttFileName", u"考勤机.exe"},
      {u"WexoLZDLSmartAutoRun", u"WexoLZDLSmartFileName", u"小岚2号.exe"},
      {u"WexoRestServiceAutoRun", u"WexoRestServiceFileName", u"岚舟移动平台服务器.exe"},
      {u"WexoCallSmartAutoRun", u"WexoCallSmartFileName", u"岚舟呼叫铃.exe"},
  };
  QStringList files;
  for (const Row& r : rows)
    if (ini.ReadBool(section, QString::fromUtf16(r.Switch), false))
      files << ini.ReadString(section, QString::fromUtf16(r.File), QString::fromUtf16(r.Default));
  // A second list of names, separated by semicolons, needs no switch. Blank parts, such as the one
  // after a closing semicolon, are dropped.
  for (const QString& name :
       ini.ReadString(section, QStringLiteral("BatchAutoRunApplicationNames"), QString()).split(u';'))
    if (!name.trimmed().isEmpty()) files << name.trimmed();
  for (const QString& name : files) {
    const QString file = ProgramFolderFile(name);
    // Names from both lists pass through ProgramFolderFile, so one with a folder part or without a
    // file in the program folder is skipped without a message, as is a program already running.
    if (file.isEmpty() || IsProcessRunning(file)) continue;
    // Started detached, so the helper does not end with this program, and with its own folder as
    // working directory, so that relative paths in it resolve there.
    QProcess::startDetached(file, {}, QFileInfo(file).absolutePath());
  }
}

QString ProgramFolderFile(const QString& aName) {
  // A plain file name only: no folder part, nothing that leaves the folder.
  if (aName.isEmpty() || aName.contains(u'/') || aName.contains(u'\\') || aName == u".." || aName == u".") return {};
  const QString folder = QDir(WexoAppPath()).canonicalPath();
  const QFileInfo info(QDir(folder).filePath(aName));
  // The canonical path follows links, so a link in the folder that points to a file elsewhere is
  // refused as well. The folder was made canonical above, which the comparison needs.
  if (!info.exists() || !info.isFile() || info.canonicalPath() != folder) return {};
  return info.absoluteFilePath();
}

std::function<bool(const QString&)>& OpenDoorStarter() {
  // One starter for the whole program, returned by reference so that assigning to the result
  // replaces it for later calls.
  static std::function<bool(const QString&)> starter = [](const QString& aPath) {
    return QProcess::startDetached(aPath, {}, QFileInfo(aPath).absolutePath());
  };
  return starter;
}

void RunOpenDoor() {
  const QString file = ProgramFolderFile(QStringLiteral("OpenDoor.exe"));
  // Nothing happens when the program is not there or the starter has been replaced by an empty
  // function; calling an empty std::function would throw.
  if (!file.isEmpty() && OpenDoorStarter()) OpenDoorStarter()(file);
}

// ---- Server logs ----

bool SaveExpenseCardLog(const QString& aExpenseCardID, const QString& aUniqueCode, const QString& aContent,
                        QStringList& aErrorList) {
  TClientDataSet log(QStringLiteral("cdsExpenseCardLog"));
  TClientDataSet* ds = &log;
  ds->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 20);
  ds->FieldDefs().Add(QStringLiteral("F_UserID"), ftString, 50);
  ds->FieldDefs().Add(QStringLiteral("F_UniqueCode"), ftString, 50);
  ds->FieldDefs().Add(QStringLiteral("F_ExpenseCardID"), ftString, 50);
  ds->FieldDefs().Add(QStringLiteral("F_Content"), ftString, 2000);
  ds->FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  ds->FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  ClearCDS(ds);
  // The log row's number comes from the server, so this routine makes two server calls: one for
  // the number and one to save.
  const QString id = GetNewStringIDByShop(170);
  ds->Append();
  ds->FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
  ds->FieldByName(QStringLiteral("F_UserID"))->SetAsString(LoginUserName);
  ds->FieldByName(QStringLiteral("F_UniqueCode"))->SetAsString(aUniqueCode);
  ds->FieldByName(QStringLiteral("F_ExpenseCardID"))->SetAsString(aExpenseCardID);
  ds->FieldByName(QStringLiteral("F_Content"))->SetAsString(aContent);
  ds->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  ds->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(RoutineNow());
  ds->Post();
  int errors = 0;
  QString message;
  {
    TExpenseCardRuleClient client;
    client.SaveLog(ds->Delta(), errors, message);
  }
  if (errors != 0) {
    // The line is added to the caller's list, and the whole list is then written to the local
    // file. A caller that keeps the same list across calls therefore keeps its earlier failures in
    // it.
    aErrorList << RoutineNow().toString() + QStringLiteral(" 有错误产生，请检查！") + message + QStringLiteral("=> [") +
                      aUniqueCode + u']' + aContent;
    WriteLocalDataLines(QStringLiteral("ExpenseCardLogError.Log"), aErrorList);
    return false;
  }
  ds->MergeChangeLog();
  return true;
}

bool SaveWeChatPushLog(const QString& aMsg, QStringList& aErrorList) {
  TClientDataSet ds(QStringLiteral("cdsWeChatPushLog"));
  ds.FieldDefs().Add(QStringLiteral("GUID"), ftString, 100);
  ds.FieldDefs().Add(QStringLiteral("ShopId"), ftString, 20);
  ds.FieldDefs().Add(QStringLiteral("DateTime"), ftDateTime);
  ds.FieldDefs().Add(QStringLiteral("Msg"), ftString, 2500);
  ds.FieldDefs().Add(QStringLiteral("State"), ftInteger);
  ds.FieldDefs().Add(QStringLiteral("RepeatCount"), ftInteger);
  ds.CreateDataSet();
  ds.Append();
  // The key is made locally as a GUID, so unlike the card log no number is fetched from the server
  // first.
  ds.FieldByName(QStringLiteral("GUID"))->SetAsString(CreateGuidStr());
  ds.FieldByName(QStringLiteral("ShopId"))->SetAsString(CurrentShopID);
  ds.FieldByName(QStringLiteral("DateTime"))->SetAsDateTime(RoutineNow());
  ds.FieldByName(QStringLiteral("Msg"))->SetAsString(aMsg);
  ds.FieldByName(QStringLiteral("State"))->SetAsInteger(3);
  // RepeatCount is defined but not set, so the row goes to the server with it null.
  ds.Post();
  int errors = 0;
  QString message;
  {
    TWeiXinPushRuleClient client;
    client.SaveWeChatPushMsg(ds.Delta(), errors, message);
  }
  // A failed save is handled as in SaveExpenseCardLog, with the shop id in the brackets and a file
  // of its own. The message text is kept in the line, so it can still be read locally.
  if (errors != 0) {
    aErrorList << RoutineNow().toString() + QStringLiteral(" 有错误产生，请检查！") + message + QStringLiteral("=> [") +
                      CurrentShopID + QStringLiteral("]【") + aMsg + QStringLiteral("】");
    WriteLocalDataLines(QStringLiteral("WeChatPushLogError.Log"), aErrorList);
    return false;
  }
  return true;
}
