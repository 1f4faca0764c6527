// Custom goods categories and the reports' goods sub-types as the set-up
// windows keep them. Widget free: goods_custom_type_forms.h is thin above.
#pragma once
#include <QString>

class TClientDataSet;

inline const QString CustomTypeSaveFailureText = QStringLiteral(u"保存信息时有错误产生，请检查！");
inline const QString NewCustomTypeID = QStringLiteral("-1");

// The editor's category (cdsGoodsCustomType) and items (cdsGoodsCustomTypeDetail).
class TGoodsCustomTypeRecord {
 public:
  TGoodsCustomTypeRecord(TClientDataSet* aType, TClientDataSet* aItems) : FType(aType), FItems(aItems) {}

  // Loads the category; "-1": a new one.
  void SetID(const QString& aID);
  QString ID() const { return FID; }
  // ">": the item joins with a number of kind 165 drawn at once; the
  // refusal "已存在项目" when it is in already. "<" and "<<清空".
  QString Include(const QString& aGoodsID);
  void Exclude();
  void Clear();
  // "保存": a new category numbered (kind 164) with all its items; false
  // with the message of a refusal (rows and change logs kept).
  bool Save(QString& oText);

 private:
  TClientDataSet* FType;
  TClientDataSet* FItems;
  QString FID;
};

// "删除" of the list: the current category and its items in one call;
// false with the message.
bool DeleteCustomType(TClientDataSet* aTypes, TClientDataSet* aItems, QString& oText);

// The report sub-types of the workstation's shop (cdsReportUseGoodsType1).
class TReportType1Rows {
 public:
  explicit TReportType1Rows(TClientDataSet* aRows) : FRows(aRows) {}

  // The stored rows, a new unticked row for each sub-type of
  // CdsDSSM.cdsGoodsType1 without one, the rows of vanished sub-types
  // deleted; unsaved until Save.
  void Load();
  // The typed text matched against the sub-type names (quoted into the
  // filter); no match keeps the filter in force; empty: no filter.
  void Filter(const QString& aMask);
  // The message to show, empty when nothing was to save.
  QString Save();
  // "设为默认(勾选已用小类)": the used sub-types ticked (none unticked) and
  // saved; the message to show.
  QString TickUsed();

 private:
  TClientDataSet* FRows;
};
