#include "devices/voice_broadcast.h"

#include <algorithm>
#include <vector>

#include "foundation/shared/shared_routines.h"
#include "devices/tick_grid.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"

namespace {


// Visits every row, keeping the list's current row.
template <class F>
void EachRow(TClientDataSet* d, F aVisit) {
  if (!d || !d->Active()) return;
  const TBookmark at = d->GetBookmark();
  for (d->First(); !d->Eof(); d->Next()) aVisit(d);
  if (d->BookmarkValid(at)) d->GotoBookmark(at);
}

QString SoundColumn(int aIndex) { return QStringLiteral("F_SOUND%1").arg(aIndex + 1); }

std::vector<int> SoundIds(TClientDataSet* aSounds) {
  std::vector<int> ids;
  EachRow(aSounds, [&](TClientDataSet* d) { ids.push_back(d->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger()); });
  return ids;
}

}  // namespace

QStringList BroadcastTypes(TClientDataSet* aCalls, TClientDataSet* aWorkerRooms, TClientDataSet* aFloors) {
  QStringList types, callNames;
  EachRow(aCalls, [&](TClientDataSet* d) {
    const QString name = FieldText(d, "F_SHOWNAME");
    if (name == QStringLiteral("取消") || name == QStringLiteral("静音")) return;
    callNames << name;
  });
  for (const QString& n : callNames) types << QStringLiteral("呼叫-") + n;
  types << QStringLiteral("茶水") << QStringLiteral("报钟") << QStringLiteral("退技师") << QStringLiteral("前台提醒");
  EachRow(aWorkerRooms, [&](TClientDataSet* d) {
    types << QStringLiteral("报钟-") + FieldText(d, "F_NAME") << QStringLiteral("退技师-") + FieldText(d, "F_NAME");
  });
  types << QStringLiteral("提醒") << QStringLiteral("提醒-加茶水") << QStringLiteral("提醒-催单")
        << QStringLiteral("提醒-检查") << QStringLiteral("技师下钟") << QStringLiteral("转房")
        << QStringLiteral("需要打扫") << QStringLiteral("打扫完毕") << QStringLiteral("点钟加钟")
        << QStringLiteral("评价") << QStringLiteral("快速开单_已结帐") << QStringLiteral("快速开单_已开单");
  EachRow(aFloors, [&](TClientDataSet* d) {
    TField* own = d->FindField(QStringLiteral("F_IndependentVoice"));
    if (!own || own->AsInteger() != 1) return;
    const QString floor = FieldText(d, "F_NAME");
    types << QStringLiteral("茶水-") + floor;
    for (const QString& n : callNames) types << QStringLiteral("呼叫-") + floor + n;
    types << QStringLiteral("需要打扫-") + floor << QStringLiteral("打扫完毕-") + floor;
  });
  return types;
}

int PlayTypeOfText(const QString& aText) {
  if (aText == QStringLiteral("提示")) return 1;
  if (aText == QStringLiteral("语音")) return 2;
  return 3;
}

QString PlayTypeText(int aPlayType) {
  if (aPlayType == 1) return QStringLiteral("提示");
  if (aPlayType == 3) return QStringLiteral("提示+语音");
  return QStringLiteral("语音");
}

void BuildSoundGrid(TClientDataSet* aGrid, TClientDataSet* aSounds) {
  TFieldDefs& defs = StartTickGrid(aGrid);
  defs.Add(QStringLiteral("F_TIME"), ftInteger);
  defs.Add(QStringLiteral("F_PLAYMODE"), ftString, 50);
  defs.Add(QStringLiteral("F_REMARK"), ftString, 20);
  QStringList names;
  EachRow(aSounds, [&](TClientDataSet* d) { names << FieldText(d, "F_NAME"); });
  for (int i = 0; i < names.size(); ++i) defs.Add(SoundColumn(i), ftInteger);
  aGrid->CreateDataSet();
  const char16_t* captions[] = {u"编号", u"播报类型", u"店号", u"播报次数", u"播报方式", u"备注"};
  for (int i = 0; i < 6; ++i) aGrid->Fields(i)->SetDisplayLabel(QString::fromUtf16(captions[i]));
  for (int i = 0; i < names.size(); ++i) aGrid->FieldByName(SoundColumn(i))->SetDisplayLabel(names[i]);
}

void FillSoundGrid(TClientDataSet* aGrid, TClientDataSet* aSounds, TClientDataSet* aSettings) {
  const std::vector<int> ids = SoundIds(aSounds);
  FillTickGrid(aGrid, aSettings, [&] {
    const QString sounds = FieldText(aSettings, "F_SOUNDS");
    aGrid->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(FieldText(aSettings, "F_TYPE"));
    aGrid->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(FieldText(aSettings, "F_SHOPID"));
    aGrid->FieldByName(QStringLiteral("F_TIME"))
        ->SetAsInteger(aSettings->FieldByName(QStringLiteral("F_TIME"))->AsInteger());
    aGrid->FieldByName(QStringLiteral("F_PLAYMODE"))
        ->SetAsString(PlayTypeText(aSettings->FieldByName(QStringLiteral("F_PALYTYPE"))->AsInteger()));
    aGrid->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(FieldText(aSettings, "F_REMARK"));
    for (std::size_t i = 0; i < ids.size(); ++i)
      aGrid->FieldByName(SoundColumn(int(i)))
          ->SetAsInteger(IsInCommaList(sounds, QString::number(ids[i])) ? 1 : 0);
  });
}

void ApplySoundGrid(TClientDataSet* aGrid, TClientDataSet* aSounds, TClientDataSet* aSettings, const QString& aShopID) {
  const std::vector<int> ids = SoundIds(aSounds);
  ApplyTickGrid(aGrid, aSettings, int(ids.size()), SoundColumn, aShopID, [&](const std::vector<int>& aTicked) {
    QStringList on;
    for (const int i : aTicked) on << QString::number(ids[size_t(i)]);
    aSettings->FieldByName(QStringLiteral("F_TIME"))->SetAsInteger(aGrid->FieldByName(QStringLiteral("F_TIME"))->AsInteger());
    aSettings->FieldByName(QStringLiteral("F_PALYTYPE"))
        ->SetAsInteger(PlayTypeOfText(aGrid->FieldByName(QStringLiteral("F_PLAYMODE"))->AsString()));
    aSettings->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(aGrid->FieldByName(QStringLiteral("F_TYPE"))->AsString());
    aSettings->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(aGrid->FieldByName(QStringLiteral("F_REMARK"))->AsString());
    aSettings->FieldByName(QStringLiteral("F_SOUNDS"))->SetAsString(on.join(u','));
  });
}
