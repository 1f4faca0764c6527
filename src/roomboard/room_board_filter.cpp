/*
 * Builds the filter texts and index choices that the room boards set on their room and hand-tag
 * datasets, and keeps the filter board's tab settings in an ini file. Checked values come in as
 * plain strings and leave as quoted "in (...)" lists, so a quote inside a value is left to the
 * quoting helpers. The plain board gets one text straight from its lists. The filter board instead
 * collects a TRoomFilter part by part and lets BuildRoomFilterText join the parts. The two save
 * functions write different keys of the same file, and one load function reads them back.
 */
#include "roomboard/room_board_filter.h"

#include <QFile>

#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "serverlink/dssm_fields.h"

QStringList UnquotedItems(const QString& aList) {
  QStringList out;
  for (QString item : aList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    item = item.trimmed();
    // A lone quote is shorter than two characters and stays as it is. Doubled quotes inside the
    // value become single ones: 'a''b' gives a'b, while the plain item 12 passes through
    // unchanged. The split happens before this, so a comma inside quotes still separates two
    // items.
    if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\'')))
      item = item.mid(1, item.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (!item.isEmpty()) out << item;
  }
  return out;
}

QString PlainRoomFilterText(const QStringList& aFloorIds, const QStringList& aTypeIds, const QStringList& aStates) {
  QString text;
  // Appends one condition per non-empty list and puts " and " only between conditions. With no
  // floors, types 3 and 4 and no states, the text is F_ROOMTYPEID in ('3','4') with no leading
  // "and".
  auto add = [&](const QStringList& values, const char* column) {
    if (values.isEmpty()) return;
    if (!text.isEmpty()) text += QStringLiteral(" and ");
    text += QString::fromLatin1(column) + QStringLiteral(" in (") + QuotedFilterList(values) + QLatin1Char(')');
  };
  add(aFloorIds, "F_FLOORAUTOID");
  add(aTypeIds, "F_ROOMTYPEID");
  add(aStates, "F_State");
  return text.isEmpty() ? QStringLiteral("1=1") : text;
}

QString HandBrandFilterText(const QStringList& aStates) {
  return aStates.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("F_State in (") + QuotedFilterList(aStates) + QLatin1Char(')');
}

QString HandBrandIndexName(bool aTakeFirst, bool aGroupFirst) {
  if (aTakeFirst) return QStringLiteral("cdsHandBrandIndex1");
  if (aGroupFirst) return QStringLiteral("cdsHandBrandF_JoinID");
  return QStringLiteral("cdsHandBrandF_ShowID");
}

void AddHandBrandIndexes(TClientDataSet* aHandBrand) {
  // Looks the name up first because this runs each time the hand-tag filter is applied, also on a
  // dataset that still has the indexes from the time before.
  auto has = [&](const QString& name) {
    for (const TIndexDef& d : aHandBrand->IndexDefs())
      if (d.Name == name) return true;
    return false;
  };
  if (!has(QStringLiteral("cdsHandBrandIndex1")))
    aHandBrand->AddIndex(QStringLiteral("cdsHandBrandIndex1"), QStringLiteral("F_State;F_ShowID"), 0,
                         QStringLiteral("F_State"), QStringLiteral("F_ShowID"));
  if (!has(QStringLiteral("cdsHandBrandF_JoinID")))
    aHandBrand->AddIndex(QStringLiteral("cdsHandBrandF_JoinID"), QStringLiteral("F_JOINID;F_ShowID"), 0,
                         QStringLiteral("F_JOINID"), QStringLiteral("F_ShowID"));
  if (!has(QStringLiteral("cdsHandBrandF_ShowID")))
    aHandBrand->AddIndex(QStringLiteral("cdsHandBrandF_ShowID"), QStringLiteral("F_ShowID"), ixCaseInsensitive);
}

QString RoomStatesPart(const TRoomStateSwitches& s) {
  // The states go in by this fixed order, so the same switches give the same text.
  QStringList states;
  if (s.Empty) states << QStringLiteral("空闲");
  if (s.NoConsume) states << QStringLiteral("未点单");
  if (s.CheckedOut) states << QStringLiteral("已结账");
  if (s.Using) states << QStringLiteral("使用中");
  if (s.End) states << QStringLiteral("已完成");
  return states.isEmpty() ? QString() : QStringLiteral(" (") + QuotedFilterList(states) + QLatin1Char(')');
}

QString OneIdPart(const QString& aId) { return QStringLiteral(" (") + QuotedFilterText(aId) + QLatin1Char(')'); }

QString RemarkPart(const QString& aText) {
  return aText.isEmpty() ? QString() : QuotedFilterText(QLatin1Char('%') + aText + QLatin1Char('%'));
}

QString BuildRoomFilterText(const TRoomFilter& f) {
  QString text;
  // The text built so far decides between the two openings: the first part present takes the one
  // without AND, later parts take the other. For types ('3') and a remark '%vip%' this gives
  // F_ROOMTYPEID in ('3') and (F_Remark like '%vip%'). The tail closes the bracket that the
  // remark's opening brings.
  auto add = [&](const QString& part, const char* first, const char* next, const char* tail) {
    if (part.isEmpty()) return;
    text += QString::fromLatin1(text.trimmed().isEmpty() ? first : next) + part + QString::fromLatin1(tail);
  };
  // States are added first, while the text is still empty, so their second opening is not reached.
  add(f.States, " F_STATE in ", " F_STATE in ", "");
  add(f.RoomTypeIds, " F_ROOMTYPEID in ", " AND F_ROOMTYPEID in ", "");
  add(f.FloorAutoIds, " F_FLOORAUTOID in ", " AND F_FLOORAUTOID in ", "");
  add(f.RoomAmounts, " F_ROOMAMOUNT in ", " AND F_ROOMAMOUNT in ", "");
  add(f.Remark, " (F_Remark like ", " and (F_Remark like ", ")");
  return text;
}

QString FilterTabSettingsPath() { return WexoAppPath() + QStringLiteral("/RoomStateWithFilter.ini"); }

void SaveFilterTabLayout(const QString& aPath, const TFilterTabSettings& aSettings) {
  TIniFile ini(aPath);
  ini.WriteInteger(QStringLiteral("RoomAmount"), QStringLiteral("StartAmount"), aSettings.StartAmount);
  ini.WriteInteger(QStringLiteral("RoomAmount"), QStringLiteral("EndAmount"), aSettings.EndAmount);
  ini.WriteString(QStringLiteral("RoomAmount"), QStringLiteral("Suffix"), aSettings.Suffix);
  // The height of the amount tabs is stored under the key TabWidth, as is that of the worker room
  // tabs below. LoadFilterTabSettings reads the same keys, so both sides have to change together.
  ini.WriteInteger(QStringLiteral("RoomAmount"), QStringLiteral("TabWidth"), aSettings.AmountTabHeight);
  ini.WriteInteger(QStringLiteral("RoomType"), QStringLiteral("TabWidth"), aSettings.RoomTypeTabWidth);
  ini.WriteInteger(QStringLiteral("Floor"), QStringLiteral("TabWidth"), aSettings.FloorTabWidth);
  ini.WriteInteger(QStringLiteral("Headship"), QStringLiteral("TabWidth"), aSettings.HeadshipTabWidth);
  ini.WriteInteger(QStringLiteral("WorkerRoom"), QStringLiteral("TabWidth"), aSettings.WorkerRoomTabHeight);
  ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("Floor"), aSettings.FloorOption);
}

TFilterTabSettings LoadFilterTabSettings(const QString& aPath) {
  TFilterTabSettings s;
  // Without the file the struct's own defaults go back, and they differ from the fallbacks below:
  // NoConsume and Using are off in the struct, but a file that merely lacks their keys turns them
  // on. Likewise the seat range is 0 to 0 without a file and 1 to 4 with one.
  if (!QFile::exists(aPath)) return s;
  s.FileExists = true;
  const TIniFile ini(aPath);
  const QString rs = QStringLiteral("RoomState");
  s.Switches.Empty = ini.ReadBool(rs, QStringLiteral("EmptyChecked"), true);
  s.Switches.CheckedOut = ini.ReadBool(rs, QStringLiteral("CheckedoutChecked"), true);
  s.Switches.NoConsume = ini.ReadBool(rs, QStringLiteral("NoConsumeChecked"), true);
  s.Switches.Using = ini.ReadBool(rs, QStringLiteral("UsingChecked"), true);
  s.Switches.End = ini.ReadBool(rs, QStringLiteral("EndChecked"), true);
  s.FloorOption = ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("Floor"), -1);
  s.RoomTypeTabWidth = ini.ReadInteger(QStringLiteral("RoomType"), QStringLiteral("TabWidth"), 100);
  s.CurType = ini.ReadInteger(QStringLiteral("RoomType"), QStringLiteral("CurType"), 0);
  s.FloorTabWidth = ini.ReadInteger(QStringLiteral("Floor"), QStringLiteral("TabWidth"), 100);
  s.CurFloor = ini.ReadInteger(QStringLiteral("Floor"), QStringLiteral("CurFloor"), 0);
  s.StartAmount = ini.ReadInteger(QStringLiteral("RoomAmount"), QStringLiteral("StartAmount"), 1);
  s.EndAmount = ini.ReadInteger(QStringLiteral("RoomAmount"), QStringLiteral("EndAmount"), 4);
  s.Suffix = ini.ReadString(QStringLiteral("RoomAmount"), QStringLiteral("Suffix"), QStringLiteral("座"));
  s.CurAmount = ini.ReadInteger(QStringLiteral("RoomAmount"), QStringLiteral("CurAmount"), 0);
  s.AmountTabHeight = ini.ReadInteger(QStringLiteral("RoomAmount"), QStringLiteral("TabWidth"), 60);
  s.CurHeadship = ini.ReadInteger(QStringLiteral("Headship"), QStringLiteral("CurHeadship"), 0);
  s.HeadshipTabWidth = ini.ReadInteger(QStringLiteral("Headship"), QStringLiteral("TabWidth"), 100);
  s.CurWorkerRoom = ini.ReadInteger(QStringLiteral("WorkerRoom"), QStringLiteral("CurWorkerRoom"), 0);
  s.WorkerRoomTabHeight = ini.ReadInteger(QStringLiteral("WorkerRoom"), QStringLiteral("TabWidth"), 60);
  return s;
}

void SaveFilterTabSettings(const QString& aPath, const TFilterTabSettings& s) {
  // The writes are collected in the batch and Commit ends it. The layout keys of
  // SaveFilterTabLayout are not touched, so the operator's choices and the layout can be saved
  // independently.
  TIniWriteBatch ini(aPath);
  const QString rs = QStringLiteral("RoomState");
  ini.WriteBool(rs, QStringLiteral("EmptyChecked"), s.Switches.Empty);
  ini.WriteBool(rs, QStringLiteral("CheckedoutChecked"), s.Switches.CheckedOut);
  ini.WriteBool(rs, QStringLiteral("NoConsumeChecked"), s.Switches.NoConsume);
  ini.WriteBool(rs, QStringLiteral("UsingChecked"), s.Switches.Using);
  ini.WriteBool(rs, QStringLiteral("EndChecked"), s.Switches.End);
  ini.WriteInteger(QStringLiteral("RoomType"), QStringLiteral("CurType"), s.CurType);
  ini.WriteInteger(QStringLiteral("RoomAmount"), QStringLiteral("CurAmount"), s.CurAmount);
  ini.WriteInteger(QStringLiteral("Floor"), QStringLiteral("CurFloor"), s.CurFloor);
  ini.WriteInteger(QStringLiteral("Headship"), QStringLiteral("CurHeadship"), s.CurHeadship);
  ini.WriteInteger(QStringLiteral("WorkerRoom"), QStringLiteral("CurWorkerRoom"), s.CurWorkerRoom);
  ini.Commit();
}

QStringList RoomAmountTabs(const TFilterTabSettings& s) {
  QStringList tabs;
  // Both ends are included: 1 to 4 with suffix 座 gives 1座, 2座, 3座, 4座. A start above the end gives
  // no tabs, and settings loaded without a file give the single tab "0".
  for (int i = s.StartAmount; i <= s.EndAmount; ++i) tabs << QString::number(i) + s.Suffix;
  return tabs;
}
