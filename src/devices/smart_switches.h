// The room devices' switched outlets: the stored switch patterns and the
// choices of the special switch.
#pragma once
#include <QString>
#include <utility>
#include <vector>

// The pattern as a device takes it: "1111", then positions 4, 3, 2 and 1,
// "1" on and "0" off (positions 1 and 3 on: "11110101").
QString SwitchBitString(const std::vector<int>& aOnPositions);
// The comma list of the positions on, in the order of the switch list.
QString SwitchPositionsText(const std::vector<int>& aOnPositions);

struct TSpecialSwitchEntry {
  int Position = 0;  // the stored SpecialSwitchId: the switch's position, 0 none
  QString Caption;   // "0:不开启", "2:灯"
};
// "0:不开启", then "n:" and the name for n = 1 to the number of switches
// where a switch has position n. aSwitches: (position, name) in list order.
std::vector<TSpecialSwitchEntry> SpecialSwitchEntries(const std::vector<std::pair<int, QString>>& aSwitches);
// The entry of a stored SpecialSwitchId (0 when none matches).
int SpecialSwitchEntryIndex(const std::vector<TSpecialSwitchEntry>& aEntries, const QString& aSpecialSwitchId);

class TClientDataSet;

// The pattern grid: "编号" (F_NO), "控制类型" (F_TYPE), "店号" (F_SHOPID),
// "备注" (F_REMARK), then one 0/1 column per switch of aSwitches in its
// order, named F_SWITCH1, F_SWITCH2 … and captioned by the switch's name
// (names may repeat or be a caption of the fixed columns).
void BuildPatternGrid(TClientDataSet* aGrid, TClientDataSet* aSwitches);
// One grid row per pattern, a switch's column 1 when its position is in
// F_SWITCHS; the grid has no pending change afterwards.
void FillPatternGrid(TClientDataSet* aGrid, TClientDataSet* aSwitches, TClientDataSet* aPatterns);
// The grid written back into the patterns: those no longer in the grid
// deleted, the others edited or appended (new ones in aShopID), with their
// position list and bit string from the checked columns.
void ApplyPatternGrid(TClientDataSet* aGrid, TClientDataSet* aSwitches, TClientDataSet* aPatterns,
                      const QString& aShopID);
