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
