#include "devices/smart_switches.h"

#include <QStringList>
#include <algorithm>

#include "devices/tick_grid.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

QString SwitchBitString(const std::vector<int>& on) {
  QString bits = QStringLiteral("1111");
  for (int position = 4; position >= 1; --position)
    bits += std::find(on.begin(), on.end(), position) != on.end() ? u'1' : u'0';
  return bits;
}

QString SwitchPositionsText(const std::vector<int>& on) {
  QStringList items;
  for (int p : on) items << QString::number(p);
  return items.join(u',');
}

std::vector<TSpecialSwitchEntry> SpecialSwitchEntries(const std::vector<std::pair<int, QString>>& switches) {
  std::vector<TSpecialSwitchEntry> entries{{0, QStringLiteral("0:不开启")}};
  for (int n = 1; n <= int(switches.size()); ++n)
    for (const auto& [position, name] : switches)
      if (position == n) {
        entries.push_back({n, QString::number(n) + u':' + name});
        break;
      }
  return entries;
}

int SpecialSwitchEntryIndex(const std::vector<TSpecialSwitchEntry>& entries, const QString& id) {
  bool ok = false;
  const int position = id.trimmed().toInt(&ok);
  if (!ok) return 0;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Position == position) return int(i);
  return 0;
}

namespace {

QString SwitchColumn(int aIndex) { return QStringLiteral("F_SWITCH%1").arg(aIndex + 1); }

// (position) of every switch row, in the list's order.
std::vector<int> SwitchPositions(TClientDataSet* aSwitches) {
  std::vector<int> positions;
  if (!aSwitches->Active()) return positions;
  const TBookmark at = aSwitches->GetBookmark();
  for (aSwitches->First(); !aSwitches->Eof(); aSwitches->Next())
    positions.push_back(aSwitches->FieldByName(QStringLiteral("F_SwitchIndex"))->AsInteger());
  if (aSwitches->BookmarkValid(at)) aSwitches->GotoBookmark(at);
  return positions;
}

}  // namespace

void BuildPatternGrid(TClientDataSet* aGrid, TClientDataSet* aSwitches) {
  TFieldDefs& defs = StartTickGrid(aGrid);
  defs.Add(QStringLiteral("F_REMARK"), ftString, 20);
  QStringList names;
  if (aSwitches->Active()) {
    const TBookmark at = aSwitches->GetBookmark();
    for (aSwitches->First(); !aSwitches->Eof(); aSwitches->Next())
      names << aSwitches->FieldByName(QStringLiteral("F_NAME"))->AsString();
    if (aSwitches->BookmarkValid(at)) aSwitches->GotoBookmark(at);
  }
  for (int i = 0; i < names.size(); ++i) defs.Add(SwitchColumn(i), ftInteger);
  aGrid->CreateDataSet();
  aGrid->FieldByName(QStringLiteral("F_NO"))->SetDisplayLabel(QStringLiteral("编号"));
  aGrid->FieldByName(QStringLiteral("F_TYPE"))->SetDisplayLabel(QStringLiteral("控制类型"));
  aGrid->FieldByName(QStringLiteral("F_SHOPID"))->SetDisplayLabel(QStringLiteral("店号"));
  aGrid->FieldByName(QStringLiteral("F_REMARK"))->SetDisplayLabel(QStringLiteral("备注"));
  for (int i = 0; i < names.size(); ++i) aGrid->FieldByName(SwitchColumn(i))->SetDisplayLabel(names[i]);
}

void FillPatternGrid(TClientDataSet* aGrid, TClientDataSet* aSwitches, TClientDataSet* aPatterns) {
  const std::vector<int> positions = SwitchPositions(aSwitches);
  FillTickGrid(aGrid, aPatterns, [&] {
    const QStringList on = aPatterns->FieldByName(QStringLiteral("F_SWITCHS"))->AsString().split(u',');
    aGrid->FieldByName(QStringLiteral("F_TYPE"))
        ->SetAsString(aPatterns->FieldByName(QStringLiteral("F_TYPE"))->AsString());
    aGrid->FieldByName(QStringLiteral("F_SHOPID"))
        ->SetAsString(aPatterns->FieldByName(QStringLiteral("F_SHOPID"))->AsString());
    aGrid->FieldByName(QStringLiteral("F_REMARK"))
        ->SetAsString(aPatterns->FieldByName(QStringLiteral("F_REMARK"))->AsString());
    for (std::size_t i = 0; i < positions.size(); ++i)
      aGrid->FieldByName(SwitchColumn(int(i)))
          ->SetAsInteger(on.contains(QString::number(positions[i])) ? 1 : 0);
  });
}

void ApplyPatternGrid(TClientDataSet* aGrid, TClientDataSet* aSwitches, TClientDataSet* aPatterns,
                      const QString& aShopID) {
  const std::vector<int> positions = SwitchPositions(aSwitches);
  ApplyTickGrid(aGrid, aPatterns, int(positions.size()), SwitchColumn, aShopID, [&](const std::vector<int>& aTicked) {
    std::vector<int> on;
    for (const int i : aTicked) on.push_back(positions[size_t(i)]);
    aPatterns->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(aGrid->FieldByName(QStringLiteral("F_TYPE"))->AsString());
    aPatterns->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(aGrid->FieldByName(QStringLiteral("F_REMARK"))->AsString());
    aPatterns->FieldByName(QStringLiteral("F_SWITCHS"))->SetAsString(SwitchPositionsText(on));
    aPatterns->FieldByName(QStringLiteral("F_SWITCHBITSTR"))->SetAsString(SwitchBitString(on));
  });
}
