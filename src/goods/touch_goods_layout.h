// TTouchGoodsLayout: the touch console's goods layout of the shop (widget
// free): categories per service type ("0" 茶水, "1" 药水, "2" 服务) with
// names unique within a type, and their goods in order.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class TClientDataSet;

class TTouchGoodsLayout {
 public:
  TTouchGoodsLayout();
  ~TTouchGoodsLayout();
  TClientDataSet* Categories() const;
  TClientDataSet* Members() const;
  void Load();
  // The type's categories in order (ids) and a category's goods rows (ids).
  QStringList CategoryIDs(const QString& aType) const;
  QStringList MemberIDs(const QString& aCategory) const;
  QStringList PlacedGoods() const;
  // False when the type has a category of that name (nothing added).
  bool AddCategory(const QString& aType, const QString& aName);
  void RenameCategory(const QString& aID, const QString& aName);
  // Removes it with its goods and renumbers the type's categories.
  void DeleteCategory(const QString& aID);
  // Goods (id, name) not yet in the category join it at the end.
  void AddGoods(const QString& aCategory, const std::vector<std::pair<QString, QString>>& aGoods);
  void RemoveMember(const QString& aID);
  // One place up or down within its category; false at the edge.
  bool MoveMember(const QString& aID, bool aUp);
  // Both deltas in one call; empty on success, else the server's message.
  bool Save(QString& oMessage);

 private:
  void Renumber(TClientDataSet* aRows, const QString& aKeyField, const QString& aKey);
  struct TData;
  std::unique_ptr<TData> d;
};
