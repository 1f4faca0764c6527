/*
 * Supplies the fixed name lists of the device screens and works on datasets for them. Categories
 * are numbered by their position, while adapter kinds carry explicit values because theirs have
 * gaps. The dataset helpers leave the caller's current row where it was, either by returning to a
 * bookmark or by walking a clone.
 */
#include "devices/room_device_lists.h"

#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"

const QStringList& SmartDeviceCategoryNames() {
  // The position is the value, so inserting or reordering names would change the meaning of
  // existing numbers; "下钟", second in the list, is 2.
  static const QStringList names = {
      QStringLiteral("上钟"),     QStringLiteral("下钟"),     QStringLiteral("上下钟"),   QStringLiteral("房间录单"),
      QStringLiteral("出钟房响应"), QStringLiteral("回钟房响应"), QStringLiteral("大厅录单"), QStringLiteral("卫生间"),
      QStringLiteral("鞋吧"),     QStringLiteral("走廊"),     QStringLiteral("无排钟录单"), QStringLiteral("浴场大厅"),
      QStringLiteral("浴场房间"), QStringLiteral("开单设备"), QStringLiteral("组团设备"), QStringLiteral("手牌发牌"),
      QStringLiteral("手牌回收")};
  return names;
}

QString SmartDeviceCategoryName(int aType) {
  const QStringList& names = SmartDeviceCategoryNames();
  return aType >= 1 && aType <= names.size() ? names[aType - 1] : QStringLiteral("未知");
}

// indexOf gives -1 for an unknown name, which the added 1 turns into 0.
int GetTypeID(const QString& aType) { return int(SmartDeviceCategoryNames().indexOf(aType)) + 1; }

const std::vector<std::pair<int, QString>>& CanAdapterTypes() {
  static const std::vector<std::pair<int, QString>> types = {
      {3, QStringLiteral("USBCAN-I")}, {4, QStringLiteral("USBCAN-II")}, {17, QStringLiteral("NetCAN")}};
  return types;
}

QString CanAdapterTypeName(int aType) {
  for (const auto& [value, name] : CanAdapterTypes())
    if (value == aType) return name;
  return {};
}

int CanAdapterTypeID(const QString& aName) {
  for (const auto& [value, name] : CanAdapterTypes())
    if (name == aName) return value;
  return 0;
}

namespace {

// Raises instead of falling back to 0, so a mistyped start cannot quietly produce addresses from 0
// upwards. Spaces around the number are accepted.
qlonglong WholeNumber(const QString& aText) {
  bool ok = false;
  const qlonglong n = aText.trimmed().toLongLong(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(aText).toStdString());
  return n;
}

}  // namespace

QStringList SmartBatchAddresses(const QString& aStart, const QString& aCount, const QStringList& aPresent) {
  if (aStart.trimmed().isEmpty() || aCount.trimmed().isEmpty())
    throw EWexoException(QStringLiteral("起始编号和数量不能为空!"));
  const qlonglong start = WholeNumber(aStart);
  const qlonglong count = WholeNumber(aCount);
  QStringList addresses;
  // Start 8, count 3 and "9" present give "8" and "10": a skipped address is not made up for at
  // the end. Leading zeros are lost, so "007" starts at "7", and a count of zero or less gives an
  // empty list.
  for (qlonglong n = start; n < start + count; ++n) {
    const QString address = QString::number(n);
    if (!aPresent.contains(address) && !addresses.contains(address)) addresses << address;
  }
  return addresses;
}

QStringList ColumnValues(TClientDataSet* aData, const QString& aField) {
  QStringList values;
  if (!aData->Active() || aData->IsEmpty()) return values;
  const TBookmark at = aData->GetBookmark();
  // Keeps bound controls from following the walk. The bookmark is restored before they are enabled
  // again, so they find the original row.
  aData->DisableControls();
  for (aData->First(); !aData->Eof(); aData->Next()) values << aData->FieldByName(aField)->AsString();
  aData->GotoBookmark(at);
  aData->EnableControls();
  return values;
}

void InstallRoomShowID(TField* aRoomField, TClientDataSet* aRooms) {
  if (!aRoomField) return;
  // Both handlers hold the bare aRooms pointer and look rooms up at each call, so later changes to
  // the list show without installing them again.
  aRoomField->OnGetText = [aRooms](TField* f, QString& text, bool) {
    text = f->IsNull() || !aRooms->Active() ? QString()
                                            : aRooms->Lookup(QStringLiteral("F_ID"), ::Variant(f->AsString()),
                                                             QStringLiteral("F_SHOWID")).toString();
  };
  aRoomField->OnSetText = [aRooms](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) {
      f->Clear();
      return;
    }
    const ::Variant id = aRooms->Lookup(QStringLiteral("F_SHOWID"), ::Variant(text.trimmed()), QStringLiteral("F_ID"));
    // An unknown number leaves the field's old value in place instead of clearing it.
    if (!id.isEmptyOrNull()) f->SetAsString(id.toString());
  };
}

QStringList SmartVoiceFlowNames(TClientDataSet* aGoods) {
  QStringList names = {QStringLiteral("背景音乐"), QStringLiteral("起钟"),     QStringLiteral("下钟"),
                       QStringLiteral("全部下钟"), QStringLiteral("开单"),     QStringLiteral("自定流程"),
                       QStringLiteral("加茶水")};
  if (!aGoods || !aGoods->Active() || !aGoods->FindField(QStringLiteral("F_ISEXTERNALSOUND"))) return names;
  TClientDataSet goods;
  // The clone has its own cursor, so the loop does not move the row the caller's list stands on.
  goods.CloneCursor(aGoods, true);
  for (goods.First(); !goods.Eof(); goods.Next()) {
    if (goods.FieldByName(QStringLiteral("F_ISEXTERNALSOUND"))->AsInteger() != 1) continue;
    const QString name = goods.FieldByName(QStringLiteral("F_NAME"))->AsString();
    // Each marked item adds three entries together, so two such items give 7 + 6 = 13 names.
    names << QStringLiteral("起钟-") + name << QStringLiteral("自定流程-") + name << QStringLiteral("加茶水-") + name;
  }
  return names;
}
