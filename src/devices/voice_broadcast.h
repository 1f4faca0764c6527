// Voice broadcast: the broadcast types offered, and the
// settings grid with one 0/1 column per sound card.
#pragma once
#include <QString>
#include <QStringList>

class TClientDataSet;

// The types of the "播报类型" box in their order: "呼叫-" per call kind
// (not "取消", "静音"), the four plain types, "报钟-"/"退技师-" per
// technician room, the reminders, then the floors with their own voice.
// Any of the lists may be null or closed.
QStringList BroadcastTypes(TClientDataSet* aCalls, TClientDataSet* aWorkerRooms, TClientDataSet* aFloors);

// F_PALYTYPE from the play mode text: 1 "提示", 2 "语音", 3 any other.
int PlayTypeOfText(const QString& aText);
// The text of a stored F_PALYTYPE: "提示" 1, "提示+语音" 3, "语音" else.
QString PlayTypeText(int aPlayType);

// The grid: "编号" F_NO, "播报类型" F_TYPE, "店号" F_SHOPID, "播报次数"
// F_TIME, "播报方式" F_PLAYMODE, "备注" F_REMARK, then one integer column
// per card of aSounds in its order, named F_SOUND1, F_SOUND2 … and captioned
// by the card's F_NAME (names need not be unique).
void BuildSoundGrid(TClientDataSet* aGrid, TClientDataSet* aSounds);
// One grid row per setting; a card's column 1 when its F_AUTOID is in
// F_SOUNDS. The grid has no pending change afterwards.
void FillSoundGrid(TClientDataSet* aGrid, TClientDataSet* aSounds, TClientDataSet* aSettings);
// The grid written back into the settings: those no longer in the grid
// deleted, the others edited or appended (new ones in aShopID).
void ApplySoundGrid(TClientDataSet* aGrid, TClientDataSet* aSounds, TClientDataSet* aSettings, const QString& aShopID);
