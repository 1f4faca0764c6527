// The server-held parameters as the system parameter window edits them,
// without the window: the system list and the list of one shop, their
// views, saves, the copy between shops, the XML export and import and the
// bath-house settings.
#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class TClientDataSet;

inline const QString ParameterSavedText = QStringLiteral(u"保存成功！");
inline const QString OtherCategory = QStringLiteral(u"其它");
inline const QString SystemCategory = QStringLiteral("system");

class TParameterLists {
 public:
  TParameterLists();
  ~TParameterLists();

  TClientDataSet* System() const { return FSystem.get(); }
  TClientDataSet* Shop() const { return FShop.get(); }
  // The shop whose list the shop tab shows (the selector's text).
  QString ShopID;

  void LoadSystem();  // the ordinary view
  void LoadShop();    // then the shop view
  QStringList SystemCategories() const;  // "其它" for rows without a type; "system" left out
  QStringList ShopCategories() const;    // the types other than "其它", then "其它"

  // System tab views: the ordinary rows (type not "system"), one category
  // ("其它": no type), the "system" rows (F12), a key in id or remark.
  void ShowSystemOrdinary();
  void ShowSystemCategory(const QString& aCategory);
  void ShowSystemInternal();
  void SearchSystem(const QString& aKey);
  // Shop tab views: the rows not hidden (of the last category chosen), the
  // hidden rows, F12 toggling between the two, a key in id or remark.
  void ShowShopOrdinary();
  void ShowShopCategory(const QString& aCategory);
  void ToggleHiddenShopRows();
  void SearchShop(const QString& aKey);
  QString LastType() const { return FLastType; }
  bool OrdinaryShopView() const { return FFlag; }

  // The saves: the message to show, empty when there was nothing (system).
  // A refusal keeps the changes in the list.
  QString SaveSystem(bool& oSaved);
  QString SaveShop(bool& oSaved);

  // The refusal of a copy before its question, empty when it may go on.
  static QString CopyRefusal(const QString& aFrom, const QString& aTo);
  // The copy on the server; the result file written; the message to show.
  static QString Copy(const QString& aFrom, const QString& aTo);

  // Every row of the shop list as an XML data packet in aFile.
  void Export(const QString& aFile) const;
  // Reads aFile: values of the shop's known ids are put into a list read
  // anew, unknown ids appended to the shop list as unsaved rows. Saving
  // (aSave) sends the known ones; the shop list then shows the saved values
  // with the appended rows still unsaved. Answers the message.
  QString Import(const QString& aFile, bool aSave);

  // The values of the shop list by id; a missing id is absent.
  std::map<QString, QString> ShopValues(const QStringList& aIDs) const;
  std::map<QString, QString> BathValues() const;  // the bath-house ids
  // Writes the values of the ids the list has (none is created) and saves.
  QString SaveShopValues(const std::map<QString, QString>& aValues, bool& oSaved);

 private:
  void FilterShop(const std::function<bool(TClientDataSet*)>& aAccept);
  void FilterSystem(const std::function<bool(TClientDataSet*)>& aAccept);
  std::unique_ptr<TClientDataSet> FSystem;
  std::unique_ptr<TClientDataSet> FShop;
  QString FLastType;
  bool FFlag = true;
};

// The nineteen bath-house parameters.
extern const QStringList BathParameterIDs;
