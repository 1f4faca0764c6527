// Package tickets without their windows: the definitions of a shop with
// their voucher lines, the editor of one definition, and the issued
// packages of a period with their vouchers, found by card or hand tag,
// returned, voided and restored.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/date_time.h"
#include "platform/variant.h"

class TClientDataSet;

// An issued package's voucher as the window shows it: "已使用" (1),
// "作废" (2), else "过期" once its end has passed, else "正常".
QString PackageVoucherStateText(int aState, const Variant& aEndDate, TDateTime aNow);
// "折扣" for 1, "金额" otherwise (the editor's type column).
QString PackageTypeKindText(const Variant& aFactor);

class TPackageTicketBrowse {
 public:
  TPackageTicketBrowse();
  ~TPackageTicketBrowse();

  TClientDataSet* Packages() const { return FPackages.get(); }
  TClientDataSet* Lines() const { return FLines.get(); }
  // "刷新(&F)": the shop's packages, the stopped ones only with aShowStopped.
  void Load(const QString& aShop, bool aShowStopped);
  // Lines() shown for the current package alone.
  void FollowCurrent();
  // The goods name of the package's goods, or its id when not found.
  QString GoodsName() const;
  // The question, then DeleteByID; false when nothing was deleted.
  bool DeleteCurrent();

 private:
  std::unique_ptr<TClientDataSet> FPackages, FLines, FGoods;
  QString FCurrent;
  bool FShowStopped = false;
};

class TPackageTicketEdit {
 public:
  TPackageTicketEdit();
  ~TPackageTicketEdit();

  TClientDataSet* Package() const { return FPackage.get(); }
  TClientDataSet* Lines() const { return FLines.get(); }
  // The voucher types of the current shop offered for the lines.
  TClientDataSet* Types() const { return FTypes.get(); }
  // A non-empty id loads that package; empty starts a new one.
  void SetID(const QString& aID);
  QString ID() const { return FID; }
  // A new line: the counter as its id, 1 voucher, the package id when typed.
  void AppendLine();

  // The outcome of "保存(&S)"; Refused names the box to focus.
  enum class TSave { Saved, Nothing, Refused, Failed };
  TSave Save();
  QString RefusedField() const { return FRefusedField; }

 private:
  void NewPackage();
  std::unique_ptr<TClientDataSet> FPackage, FLines, FTypes;
  QString FID, FRefusedField;
  int FCounter = -10000;
};

class TPackageTicketIssuing {
 public:
  TPackageTicketIssuing();
  ~TPackageTicketIssuing();

  TClientDataSet* Packages() const { return FPackages.get(); }
  TClientDataSet* Tickets() const { return FTickets.get(); }
  // "刷新(&F)": the packages of the period and shops; a search text keeps
  // those whose card or member is that text.
  void Load(const QString& aStart, const QString& aEnd, const QString& aShops, const QString& aSearch);
  // The search box's Enter: by the hand tag of that number in the shop
  // (a hidden tag stands for its card); all when empty or not found.
  void Search(const QString& aText);
  QString FooterText() const;
  // Tickets() shown for the current package alone.
  void FollowCurrent();

  // "退套票", "作废套票", "取消作废套票" on the current package; false when
  // nothing changed. Rights are the window's.
  bool ReturnCurrent();
  bool VoidCurrent();
  bool RestoreCurrent();

 private:
  void Filter(const QString& aField, const QString& aValue);
  void Reload();
  std::unique_ptr<TClientDataSet> FPackages, FTickets;
  QString FStart, FEnd, FShops;
  QString FFilterField, FFilterValue, FFilterField2, FCurrent;
};
