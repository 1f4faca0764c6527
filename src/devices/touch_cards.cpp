#include "devices/touch_cards.h"

#include <algorithm>
#include <vector>

#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"

namespace {

const char16_t* const Captions[] = {u"0-无",         u"1-进入茶水界面", u"2-进入药水界面", u"3-进入加钟界面",
                                    u"4-进入排钟界面", u"5-进入推荐界面", u"6-进入查询界面", u"7-进入房态界面",
                                    u"8-进入派工明细", u"9-进入预约界面"};
const char16_t* const Remarks[] = {u"无",   u"进入茶水界面", u"进入药水界面", u"进入加钟界面", u"排钟界面",
                                   u"推荐", u"查询",         u"房态",         u"派工明细",     u"预约"};

TField* F(TClientDataSet* d, const char* aName) { return d->FieldByName(QLatin1String(aName)); }

}  // namespace

bool IsBuiltInScreenCode(int aCode) { return aCode >= 0 && aCode <= 9; }
QString ScreenCodeCaption(int aCode) { return IsBuiltInScreenCode(aCode) ? QString::fromUtf16(Captions[aCode]) : QString(); }
QString GetCodeRemark(int aCode) {
  return IsBuiltInScreenCode(aCode) ? QString::fromUtf16(Remarks[aCode]) : QStringLiteral("自定义");
}

QString CardEnableText(const std::vector<int>& aPositions) {
  QString text(CardPositions, u'0');
  for (int p : aPositions)
    if (p >= 0 && p < CardPositions) text[CardPositions - 1 - p] = u'1';
  return text;
}

QString AppendCategory(TClientDataSet* aCategories, const QString& aName, const QString& aShopID,
                       const TNewTextID& aNewID) {
  aCategories->CheckBrowseMode();
  int index = -1;
  bool taken = false;
  aCategories->DisableControls();
  for (aCategories->First(); !aCategories->Eof(); aCategories->Next()) {
    if (F(aCategories, "F_CATEGORYNAME")->AsString() == aName) taken = true;
    index = std::max(index, F(aCategories, "F_INDEX")->AsInteger());
  }
  aCategories->EnableControls();
  if (taken) return {};
  const QString id = aNewID(157);
  aCategories->Append();
  F(aCategories, "F_ID")->SetAsString(id);
  F(aCategories, "F_CATEGORYNAME")->SetAsString(aName);
  F(aCategories, "F_SHOPID")->SetAsString(aShopID);
  F(aCategories, "F_INDEX")->SetAsInteger(index + 1);
  F(aCategories, "F_ADDDATETIME")->SetAsDateTime(TDateTime::Now());
  aCategories->Post();
  return id;
}

void RenumberCategories(TClientDataSet* aCategories) {
  int i = 0;
  aCategories->DisableControls();
  for (aCategories->First(); !aCategories->Eof(); aCategories->Next(), ++i)
    if (F(aCategories, "F_INDEX")->AsInteger() != i) {
      aCategories->Edit();
      F(aCategories, "F_INDEX")->SetAsInteger(i);
      aCategories->Post();
    }
  aCategories->EnableControls();
}

TPositionInfos LoadPositions(TClientDataSet* aButtons, const QString& aCategoryID) {
  TPositionInfos infos;
  for (int p = 0; p < CardPositions; ++p) {
    infos[size_t(p)].Position = p;
    infos[size_t(p)].CategoryID = aCategoryID;
  }
  if (!aButtons->Active()) return infos;
  aButtons->DisableControls();
  for (aButtons->First(); !aButtons->Eof(); aButtons->Next()) {
    if (F(aButtons, "F_CATEGORYID")->AsString() != aCategoryID) continue;
    const int p = F(aButtons, "F_POSITION")->AsInteger();
    if (p < 0 || p >= CardPositions) continue;
    TPositionInfo& i = infos[size_t(p)];
    i.ID = F(aButtons, "F_ID")->AsString();
    i.Name = F(aButtons, "F_NAME")->AsString();
    i.Code = F(aButtons, "F_CODE")->AsInteger();
    i.Remark = F(aButtons, "F_REMARK")->AsString();
    i.Flag = CardFlag::Loaded;
  }
  aButtons->EnableControls();
  return infos;
}

bool UpdatePositionInfo(TClientDataSet* aButtons, const TPositionInfo& aInfo, const QString& aShopID,
                        const TNewTextID& aNewID) {
  try {
    auto write = [&] {
      F(aButtons, "F_POSITION")->SetAsInteger(aInfo.Position);
      F(aButtons, "F_CODE")->SetAsInteger(aInfo.Code);
      F(aButtons, "F_NAME")->SetAsString(aInfo.Name);
      F(aButtons, "F_CATEGORYID")->SetAsString(aInfo.CategoryID);
      F(aButtons, "F_REMARK")->SetAsString(GetCodeRemark(aInfo.Code));
    };
    switch (aInfo.Flag) {
      case CardFlag::Added:
        aButtons->Append();
        F(aButtons, "F_ID")->SetAsString(aNewID(158));
        F(aButtons, "F_SHOPID")->SetAsString(aShopID);
        write();
        aButtons->Post();
        break;
      case CardFlag::Changed:
        if (!aButtons->Locate(QStringLiteral("F_ID"), ::Variant(aInfo.ID))) return false;
        aButtons->Edit();
        write();
        aButtons->Post();
        break;
      case CardFlag::Empty:
      case CardFlag::Deleted:
        if (!aInfo.ID.isEmpty() && aButtons->Locate(QStringLiteral("F_ID"), ::Variant(aInfo.ID))) aButtons->Delete();
        break;
      default:
        break;
    }
    return true;
  } catch (const std::exception& e) {
    aButtons->Cancel();
    TWexoLogger::Error(QStringLiteral("TouchCardSettingForm.UpdatePositionInfo %1").arg(QString::fromUtf8(e.what())));
    return false;
  }
}

void UpdateCardEnable(TClientDataSet* aCategories, TClientDataSet* aButtons) {
  aCategories->DisableControls();
  aButtons->DisableControls();
  for (aCategories->First(); !aCategories->Eof(); aCategories->Next()) {
    const QString id = F(aCategories, "F_ID")->AsString();
    std::vector<int> positions;
    for (aButtons->First(); !aButtons->Eof(); aButtons->Next())
      if (F(aButtons, "F_CATEGORYID")->AsString() == id) positions.push_back(F(aButtons, "F_POSITION")->AsInteger());
    const QString enable = CardEnableText(positions);
    if (F(aCategories, "F_CARDENABLE")->AsString() != enable) {
      aCategories->Edit();
      F(aCategories, "F_CARDENABLE")->SetAsString(enable);
      aCategories->Post();
    }
  }
  aButtons->EnableControls();
  aCategories->EnableControls();
}
