// The clearing of history data without a window: the note of the clearing
// log built from what was chosen, in the window's order of its boxes.
#pragma once
#include <QString>
#include <vector>

#include "proxies/members/clear_history.h"

struct TClearChoice {
  bool History = false;    // "清空历史数据"
  bool All = false;        // "清空所有数据"
  bool Kinds[ClearKindCount] = {};
  int GatheringType = 1;   // 0 "全部", 1 "非会员"
  QString MemberID;
  bool& operator[](TClearKind aKind) { return Kinds[int(aKind)]; }
  bool operator[](TClearKind aKind) const { return Kinds[int(aKind)]; }
};

// The note word of a kind ("收银" without its "所有"/"非会员").
QString ClearKindNoteWord(TClearKind aKind);
// "清空" + ("会员【n】") + "所有数据" or the "\"-joined words; empty when
// nothing is chosen.
QString ClearHistoryNote(const TClearChoice& aChoice);
