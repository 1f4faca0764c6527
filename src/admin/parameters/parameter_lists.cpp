/*
 * Holds two client data sets, one for the system parameters and one for a single shop's, each
 * loaded whole from the server and then narrowed by swapping the record filter. Edits gather in a
 * data set's change log; a save settles the row in edit, sends the delta, and only on success
 * merges the log, reloads the list and refreshes the running program's parameters. Code that must
 * reach hidden rows works on a cloned cursor, which shares the shop list's rows but not its
 * filter. ShopID has to be set before the shop list is loaded or a file imported.
 */
#include "admin/parameters/parameter_lists.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <functional>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/system_parameters_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "serverlink/xml_payload.h"

// These are stored F_ID keys, so their spelling must stay as it is. They must match the ids of
// BathControlTable in the form: an id with a control there but missing here would not be loaded,
// and the next save would write the untouched control over the stored value.
const QStringList BathParameterIDs = {
    QStringLiteral("HandBrandIsLeast"), QStringLiteral("HandBrandLeastGoodsIDs"), QStringLiteral("HandBrandLeastGoodsID"),
    QStringLiteral("HandBrandIsLeastNoAutoCalTicketGoodsID"), QStringLiteral("ChildrenHandBrandType"),
    QStringLiteral("ChildrenHandBrandLestGoodsID"), QStringLiteral("OnlySmallGoodsIsPaid"),
    QStringLiteral("OnlySmallGoodsPaidGoodsID"), QStringLiteral("RoomIsLeast"), QStringLiteral("RoomLeastGoodsID"),
    QStringLiteral("OverNighTimeInterval"), QStringLiteral("OverNighTimeOut"), QStringLiteral("OverNightGoodsID"),
    QStringLiteral("IsContinuousAndCancelPaidGoods"), QStringLiteral("HandBrandOverTimeGoodsID"),
    QStringLiteral("IsRecieveTimingMoneyOutnumberLocking"), QStringLiteral("RecieveTimingMoneyOutnumberLockingMoney"),
    QStringLiteral("RecieveTimingMoneyOutnumberLockingTime"), QStringLiteral("IsHandbrandLocking")};

namespace {


// An empty key would match every row, so both searches turn it away before they get here.
bool Contains(TClientDataSet* aData, const QString& aKey) {
  return FieldText(aData, "F_ID").contains(aKey, Qt::CaseInsensitive) ||
         FieldText(aData, "F_REMARK").contains(aKey, Qt::CaseInsensitive);
}

// A positive number or -1 means the server refused the save; on 0 the callers go on to merge their
// change log.
bool Failed(int aErrors) { return aErrors > 0 || aErrors == -1; }

// Shop 001 gives 【店号:001】.
QString Shown(const QString& aShop) { return QStringLiteral(u"【店号:") + aShop + QStringLiteral(u"】"); }

}  // namespace

TParameterLists::TParameterLists()
    : FSystem(std::make_unique<TClientDataSet>(QStringLiteral("cdsSystem"))),
      FShop(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerQueueParameter"))) {}

// Defined here because the header only forward-declares TClientDataSet, and unique_ptr needs the
// complete type to delete it.
TParameterLists::~TParameterLists() = default;

void TParameterLists::FilterSystem(const std::function<bool(TClientDataSet*)>& aAccept) {
  // Switching the filter off and on again makes the data set test each row with the new predicate.
  FSystem->SetFiltered(false);
  // The predicate is copied into the handler and outlives this call, so callers must capture their
  // keys and categories by value, not by reference.
  FSystem->OnFilterRecord = [aAccept](TClientDataSet* aData, bool& aPass) { aPass = aAccept(aData); };
  FSystem->SetFiltered(true);
}

void TParameterLists::FilterShop(const std::function<bool(TClientDataSet*)>& aAccept) {
  // Settles a row still in edit before the view changes, since the new filter may hide that very
  // row.
  FShop->CheckBrowseMode();
  FShop->SetFiltered(false);
  FShop->OnFilterRecord = [aAccept](TClientDataSet* aData, bool& aPass) { aPass = aAccept(aData); };
  FShop->SetFiltered(true);
}

// Replaces the whole list, so unsaved system edits are lost; SaveSystem calls it only after the
// server has accepted them.
void TParameterLists::LoadSystem() {
  FSystem->Close();
  FSystem->SetData(TSystemParametersRuleClient().GetAll(true));
  ShowSystemOrdinary();
}

// Drops unsaved shop edits and fetches the list for ShopID as it stands now. FLastType survives,
// so the reloaded list opens in the category chosen before.
void TParameterLists::LoadShop() {
  FShop->Close();
  FShop->SetData(TWorkerQueueParameterRuleClient().GetByShopID(ShopID));
  ShowShopOrdinary();
}

QStringList TParameterLists::SystemCategories() const {
  QStringList out;
  TClientDataSet types;
  types.SetData(TSystemParametersRuleClient().GetType());
  for (types.First(); !types.Eof(); types.Next()) {
    const QString type = types.FieldByName(QStringLiteral("F_TYPE"))->AsString();
    if (type == SystemCategory) continue;
    // A row without a type appears under the label that ShowSystemCategory turns back into an
    // empty-type test.
    out << (type.isEmpty() ? OtherCategory : type);
  }
  return out;
}

QStringList TParameterLists::ShopCategories() const {
  QStringList out;
  TClientDataSet types;
  types.SetData(TWorkerQueueParameterRuleClient().GetType());
  for (types.First(); !types.Eof(); types.Next()) {
    const QString type = types.FieldByName(QStringLiteral("F_TYPE"))->AsString();
    if (type != OtherCategory) out << type;
  }
  // Appended once at the end and skipped in the loop, so it stands last and is offered even when
  // the server names no such type.
  out << OtherCategory;
  return out;
}

void TParameterLists::ShowSystemOrdinary() {
  FilterSystem([](TClientDataSet* d) { return FieldText(d, "F_TYPE") != SystemCategory; });
}

void TParameterLists::ShowSystemCategory(const QString& aCategory) {
  FilterSystem([aCategory](TClientDataSet* d) {
    return aCategory == OtherCategory ? FieldText(d, "F_TYPE").isEmpty() : FieldText(d, "F_TYPE") == aCategory;
  });
}

void TParameterLists::ShowSystemInternal() {
  FilterSystem([](TClientDataSet* d) { return FieldText(d, "F_TYPE") == SystemCategory; });
}

// Searches the ordinary rows of every category, not just the one last shown; clearing the key
// brings back the full ordinary view.
void TParameterLists::SearchSystem(const QString& aKey) {
  if (aKey.isEmpty()) return ShowSystemOrdinary();
  FilterSystem([aKey](TClientDataSet* d) { return FieldText(d, "F_TYPE") != SystemCategory && Contains(d, aKey); });
}

void TParameterLists::ShowShopOrdinary() {
  // A local copy for the lambda, which keeps running after this method returns and must not depend
  // on later changes to FLastType.
  const QString type = FLastType;
  FilterShop([type](TClientDataSet* d) {
    if (FieldText(d, "F_ISHIDE").toInt() != 0) return false;
    if (type.isEmpty()) return true;
    const QString t = FieldText(d, "F_TYPE");
    // 其它 takes in both rows with an empty type and rows stored with that very word; another
    // category needs an exact match.
    return type == OtherCategory ? t.isEmpty() || t == OtherCategory : t == type;
  });
  FFlag = true;
}

void TParameterLists::ShowShopCategory(const QString& aCategory) {
  // An empty FLastType means no category test. The literal must equal the first entry the form
  // puts into CategoryButtons2.
  FLastType = aCategory == QStringLiteral(u"显示全部") ? QString() : aCategory;
  ShowShopOrdinary();
}

void TParameterLists::ToggleHiddenShopRows() {
  // FFlag tells which view was set last: true after the ordinary one, false after the hidden one.
  // The hidden view ignores FLastType, yet the next toggle returns to that category.
  if (!FFlag) return ShowShopOrdinary();
  FilterShop([](TClientDataSet* d) { return FieldText(d, "F_ISHIDE").toInt() == 1; });
  FFlag = false;
}

void TParameterLists::SearchShop(const QString& aKey) {
  if (aKey.isEmpty()) return ShowShopOrdinary();
  // Leaves FLastType and FFlag alone, so clearing the key goes back to the last chosen category.
  FilterShop([aKey](TClientDataSet* d) { return FieldText(d, "F_ISHIDE").toInt() == 0 && Contains(d, aKey); });
}

QString TParameterLists::SaveSystem(bool& oSaved) {
  oSaved = false;
  // Only the current row is tested, and before it is posted, so a row without an id can still be
  // corrected in place.
  if (FSystem->Active() && !FSystem->IsEmpty() && FieldText(FSystem.get(), "F_ID").isEmpty())
    return QStringLiteral(u"编号不能为空！");
  // Must come before ChangeCount: a value still being typed is not in the change log until its row
  // is posted.
  FSystem->CheckBrowseMode();
  if (FSystem->ChangeCount() == 0) return QString();
  int errors = 0;
  QString message;
  TSystemParametersRuleClient().Save(FSystem->Delta(), errors, message);
  if (Failed(errors)) return QStringLiteral(u"有错误产生，请检查！") + message;
  // Reached only after the server accepted the delta. Merging earlier would empty the log, and a
  // refused save could not be sent again.
  FSystem->MergeChangeLog();
  LoadSystem();
  LoadSystemParameter();
  oSaved = true;
  return ParameterSavedText;
}

QString TParameterLists::SaveShop(bool& oSaved) {
  oSaved = false;
  FShop->CheckBrowseMode();
  // Unlike SaveSystem, an unchanged list gets a message here, so the user always sees an answer.
  if (FShop->ChangeCount() == 0) return Shown(ShopID) + QStringLiteral(u"参数未改变。");
  int errors = 0;
  QString message;
  TWorkerQueueParameterRuleClient().Save(FShop->Delta(), errors, message);
  if (Failed(errors)) return QStringLiteral(u"有错误产生，请检查！") + message;
  FShop->MergeChangeLog();
  LoadShop();
  // Uses CurrentShopID and not ShopID: the list may belong to another shop, while the program
  // itself runs on the settings of its own.
  LoadShopParameter(CurrentShopID);
  oSaved = true;
  return ParameterSavedText;
}

QString TParameterLists::CopyRefusal(const QString& aFrom, const QString& aTo) {
  if (aFrom.isEmpty()) return QStringLiteral(u"选择要复制的店号");
  if (aTo.isEmpty()) return QStringLiteral(u"选择要目标店号");
  if (aFrom == aTo) return QStringLiteral(u"复制的店号和目标的店号不能相同！");
  return QString();
}

QString TParameterLists::Copy(const QString& aFrom, const QString& aTo) {
  QString message;
  // The server's message has two roles: on refusal it is the reason to show, on success it is the
  // record written to the file.
  if (!TWorkerQueueParameterRuleClient().CopyParameterBetweenShops(aFrom, aTo, message)) return message;
  // Copying 001 to 002 writes 参数复制001-002.txt in the program folder; a later copy of the same pair
  // overwrites it.
  const QString path = WexoAppPath() + QStringLiteral(u"/参数复制") + aFrom + u'-' + aTo + QStringLiteral(".txt");
  QFile f(path);
  // The server has already copied the parameters by now, so this exception concerns only the
  // record file.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EWexoException(f.errorString());
  f.write(message.toUtf8());
  return QStringLiteral(u"操作成功!处理记录在:") + QDir::toNativeSeparators(path);
}

void TParameterLists::Export(const QString& aFile) const {
  // Every row, the hidden and filtered ones too.
  TClientDataSet all;
  all.CloneCursor(FShop.get(), true);
  // The packet goes from JSON to XML here; Import takes the same road backwards.
  const TDataPacket packet = TDataPacket::Parse(all.Data().toBytes());
  QFile f(aFile + QStringLiteral(".XML"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EWexoException(f.errorString());
  f.write(XmlPayload::WriteDataPacket(packet).toUtf8());
}

QString TParameterLists::Import(const QString& aFile, bool aSave) {
  QFile f(aFile);
  if (!f.open(QIODevice::ReadOnly)) throw EWexoException(f.errorString());
  TClientDataSet copy;
  copy.SetDataPacket(XmlPayload::ReadDataPacket(QString::fromUtf8(f.readAll())).ToJson());
  TClientDataSet working;
  // A list fresh from the server, apart from FShop, so that the delta sent below holds only
  // imported values and none of the edits pending in the grid.
  working.SetData(TWorkerQueueParameterRuleClient().GetByShopID(ShopID));
  FShop->CheckBrowseMode();
  for (copy.First(); !copy.Eof(); copy.Next()) {
    const QString id = FieldText(&copy, "F_ID");
    if (working.Locate(QStringLiteral("F_ID"), Variant(id))) {
      // Equal values are left out so that ChangeCount tells real differences: ten known ids of
      // which three differ give three changes.
      if (FieldText(&working, "F_VALUE") == FieldText(&copy, "F_VALUE")) continue;
      working.Edit();
      working.FieldByName(QStringLiteral("F_VALUE"))->SetAsString(FieldText(&copy, "F_VALUE"));
      working.Post();
      continue;
    }
    // Ids the server does not know go to the visible list, where they wait for SaveShop.
    FShop->Append();
    FShop->FieldByName(QStringLiteral("F_ID"))->SetAsString(id);
    FShop->FieldByName(QStringLiteral("F_VALUE"))->SetAsString(FieldText(&copy, "F_VALUE"));
    FShop->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(FieldText(&copy, "F_REMARK"));
    FShop->FieldByName(QStringLiteral("F_ISHIDE"))->SetAsInteger(FieldText(&copy, "F_ISHIDE").toInt());
    FShop->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(FieldText(&copy, "F_TYPE"));
    if (!ShopID.isEmpty()) FShop->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(ShopID);
    FShop->Post();
  }
  QString answer;
  if (!aSave) {
    answer.clear();
  } else if (working.ChangeCount() == 0) {
    // ImportXml looks for 参数未修改 in this answer to hide the copy panel, so the wording is shared
    // with the form.
    answer = Shown(ShopID) + QStringLiteral(u"参数未修改。");
  } else {
    int errors = 0;
    QString message;
    TWorkerQueueParameterRuleClient().Save(working.Delta(), errors, message);
    if (Failed(errors)) {
      answer = QStringLiteral(u"保存失败，请检查！") + message;
    } else {
      answer = QStringLiteral(u"参数已导入到") + Shown(ShopID);
      // The shop tab shows the values just saved; its own changes and the
      // appended rows stay unsaved.
      TClientDataSet shown;
      shown.CloneCursor(FShop.get(), true);
      // With logging off the values become part of the loaded data, so a later SaveShop does not
      // send them a second time.
      shown.LogChanges = false;
      for (working.First(); !working.Eof(); working.Next())
        if (shown.Locate(QStringLiteral("F_ID"), Variant(FieldText(&working, "F_ID"))) && shown.UpdateStatus() == usUnmodified) {
          shown.Edit();
          shown.FieldByName(QStringLiteral("F_VALUE"))->SetAsString(FieldText(&working, "F_VALUE"));
          shown.Post();
        }
    }
  }
  // Only the system list is reloaded. Reloading the shop list too would throw away the rows
  // appended above.
  LoadSystem();
  LoadShopParameter(CurrentShopID);
  return answer;
}

std::map<QString, QString> TParameterLists::ShopValues(const QStringList& aIDs) const {
  std::map<QString, QString> out;
  TClientDataSet all;
  // The clone sees rows the current view filters out and leaves the grid's own position where it
  // is.
  all.CloneCursor(FShop.get(), true);
  for (all.First(); !all.Eof(); all.Next()) {
    const QString id = FieldText(&all, "F_ID");
    if (aIDs.contains(id)) out[id] = FieldText(&all, "F_VALUE");
  }
  return out;
}

std::map<QString, QString> TParameterLists::BathValues() const { return ShopValues(BathParameterIDs); }

// Edits made through the clone land in the shop list's change log, so SaveShop sends them together
// with anything still unsaved in the grid. Ids the list lacks are skipped, and equal values are
// not written, which lets SaveShop answer that nothing changed.
QString TParameterLists::SaveShopValues(const std::map<QString, QString>& aValues, bool& oSaved) {
  TClientDataSet all;
  all.CloneCursor(FShop.get(), true);
  for (const auto& [id, value] : aValues)
    if (all.Locate(QStringLiteral("F_ID"), Variant(id)) && FieldText(&all, "F_VALUE") != value) {
      all.Edit();
      all.FieldByName(QStringLiteral("F_VALUE"))->SetAsString(value);
      all.Post();
    }
  return SaveShop(oSaved);
}
