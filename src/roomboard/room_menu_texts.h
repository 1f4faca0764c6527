// The texts the room menu builds from the board's data: the selected
// tile's consumption summary (the tile list's hint and the window caption),
// the consumption grid's filter, the extra-state name of a generated item
// and the menu names of an open bill.
#pragma once
#include <QString>
#include <vector>

#include "platform/currency.h"

// One consumption line of the selected tile (cdsConsumeWorker).
struct TSummaryLine {
  QString ReceiveID, ReceiveRemark, RoomShowID, HandBrandShowID, GoodsName, WorkStr;
  Currency Sum;
};

struct TSelectionSummary {
  QString Hint;     // the tile list's hint
  QString Caption;  // the window caption
};

// The summary of the lines (in order, grouped by bill); aSeat, when not
// empty, is the hand tag's last RFID position.
TSelectionSummary SelectionSummary(const std::vector<TSummaryLine>& aLines, bool aSelected, const QString& aSeat = {});

// The consumption grid's filter. aSelection: the selected tile's condition
// when only the selected room is shown (else empty); aLateBefore: the time
// before which an unstarted line is late, as text.
struct TConsumeGridFilterInput {
  QString Selection;
  bool OnlyWait = false, OnlyOverTime = false, FilterMinister = false;
  QString LateBefore, MinisterHeadShipIds;
};
QString ConsumeGridFilter(const TConsumeGridFilterInput& aInput);

// The state name of a "设为[...]" item: the text between its first "[" and
// its first "]" (empty when there is none).
QString StatePlusNameOfCaption(const QString& aCaption);

// The name suffix of an open bill's sub-items: the id without its dashes.
inline QString BillItemSuffix(const QString& aReceiveID) { return QString(aReceiveID).remove(u'-'); }
