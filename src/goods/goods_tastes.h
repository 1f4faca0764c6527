// The shop's tastes and the tastes one goods item offers (widget free):
// F_TASTE holds the chosen names joined by ";", names with ";" or a double
// quote in double quotes, and is read back whole.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class TClientDataSet;

class TGoodsTastes {
 public:
  TGoodsTastes();
  ~TGoodsTastes();
  TClientDataSet* Tastes() const;
  TClientDataSet* GoodsTaste() const;

  // The shop's tastes; new rows get ids -999, -998 … until saved.
  void LoadTastes();
  void AddTaste(const QString& aName);
  // The item's row (a new one "-1000" when it has none); false when the
  // shop has no taste.
  bool LoadGoods(const QString& aGoodsID);
  QStringList Available() const;
  QStringList Chosen() const { return FChosen; }
  void Choose(const QStringList& aNames);   // ">": those not chosen yet, at the end
  void Unchoose(const QStringList& aNames); // "<"
  void ChooseAll();                          // ">>"
  void ClearChosen();                        // "<<"
  // "未修改数据", "保存失败，请检查！" + message, or empty on success.
  QString SaveTastes();
  QString SaveGoodsTaste(QString& oServerMessage);

 private:
  void WriteChosen();
  struct TData;
  std::unique_ptr<TData> d;
  QStringList FChosen;
  int FNextKey = -999;
  QString FGoodsID;
};
