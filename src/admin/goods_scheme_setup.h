// Goods combination schemes as the set-up windows keep them: the batch
// generator's rule (one scheme per combination of the item sequences), its
// save with numbers drawn in blocks, and the delete of all schemes of a
// name. Widget free: the windows (goods_scheme_forms.h) are thin above it.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/currency.h"
#include "platform/date_time.h"

class TClientDataSet;

inline const QString SchemeSaveFailureText = QStringLiteral(u"保存信息时有错误产生，请检查！");
inline const QString NewSchemeID = QStringLiteral("-99999");

// The header of the schemes a batch makes.
struct TSchemeHeader {
  QString Name = QStringLiteral(u"批量方案");
  Currency Value = Currency::fromInt64(100);
  int Priority = 0;
  QString Shop;
  QString Remark;
};

// The batch generator's preview (cdsGoodsScheme, cdsSchemeDetail).
class TGoodsSchemeBatch {
 public:
  TGoodsSchemeBatch(TClientDataSet* aSchemes, TClientDataSet* aItems) : FSchemes(aSchemes), FItems(aItems) {}

  // The empty structures, the sequences emptied, the counters from -1000.
  void Reset();
  // "=>": an item joins a sequence once.
  static void AddTo(QStringList& aSequence, const QString& aGoodsID);
  QStringList A, B, C;

  // "预览": |A| × |B| (× |C|) schemes in list order, C varying fastest; the
  // refusal's text, empty when made.
  QString Preview(const TSchemeHeader& aHeader);
  enum class TResult { Saved, Refused, Nothing };
  // "保存": the preview's schemes (kind 185) and items (kind 186) numbered
  // by the workstation's shop in blocks, sent together. A refusal keeps the
  // numbers for the next attempt.
  TResult Save(QString& oText);

 private:
  TClientDataSet* FSchemes;
  TClientDataSet* FItems;
  int FAutoIDScheme = -1000;
  int FAutoIDDetail = -1000;
};

// "批量删除": every loaded scheme named aName deleted in list order, stopping
// at the first refusal; the messages to show, in order. One scheme alone deletes nothing.
QStringList DeleteSchemesNamed(TClientDataSet* aSchemes, const QString& aName, int& oDeleted);

// The editor's scheme (cdsGoodsScheme) and its items (cdsSchemeDetail).
class TGoodsSchemeRecord {
 public:
  TGoodsSchemeRecord(TClientDataSet* aScheme, TClientDataSet* aItems) : FScheme(aScheme), FItems(aItems) {}

  // Loads the scheme; empty: a new one ("-99999", "新方案", 100, the
  // workstation's shop, now, aPriority).
  void SetID(const QString& aID, int aPriority = 0);
  QString ID() const { return FSchemeId; }
  // ">": an item not yet chosen joins; "<": the current chosen item leaves.
  void Choose(const QString& aGoodsID);
  void Unchoose();
  // The goods of aGoods (goods on sale) not chosen.
  QStringList Available(const QStringList& aGoods) const;

  enum class TResult { Saved, Refused };
  // The scheme (kind 185) and its new items (kind 186) numbered by the
  // workstation's shop, sent together.
  TResult Save(QString& oText);

 private:
  TClientDataSet* FScheme;
  TClientDataSet* FItems;
  QString FSchemeId;
  int FAutoID = -1000;
};

// The week bits of the period window: Monday 1 ... Sunday 64.
int WeekBits(const bool (&aDays)[7]);

// The period window's periods (cdsSchemeDatetime) of the loaded schemes.
class TSchemePeriods {
 public:
  TSchemePeriods(TClientDataSet* aSchemes, TClientDataSet* aPeriods) : FSchemes(aSchemes), FPeriods(aPeriods) {}

  void Load();
  // "设置" (the current scheme) or "批量设置" (every scheme of its name):
  // the period written, new ones numbered (kind 187); the message to show.
  QString Set(bool aAllOfName, const TDateTime& aStart, const TDateTime& aEnd, int aWeek);

 private:
  TClientDataSet* FSchemes;
  TClientDataSet* FPeriods;
  int FAutoID = -1000;
};
