// The one shape of the set-up editors that keep one server table: the
// commands of a grid editor (load, add, delete, cancel, save) over the
// window's client dataset, and the variants the editors differ in. Widget
// free: the windows (grid_editor_form.h) are thin above it.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/variant.h"

class TClientDataSet;
class TField;

// How new rows get their key.
enum class TEditorKey {
  Typed,        // a text number F_ID the operator types; proposed by NextNumericCode
  AutoID,       // the server numbers it (AssignAutoIDs), a window counter from -10000 meanwhile
  AutoIDByShop, // the server numbers it per shop (AssignAutoIDsByShop): shop id, "-", number
  Given         // Defaults sets it (a key fetched when the row is added)
};

// How a save that has nothing to send ends.
enum class TNothingToSave { Message, Silent };
// How a refused save is recognised: the error count above 0 or -1, or any
// count other than 0.
enum class TSaveFailure { PositiveOrMinusOne, NotZero };
// How a good save is told.
enum class TSavedNotice { Box, HintPanel };

inline const QString NothingToSaveText = QStringLiteral(u"您未进行任何数据修改!");
inline const QString SavedBoxText = QStringLiteral(u"恭喜,数据保存成功!");
inline const QString SavedHintText = QStringLiteral(u"恭喜,保存成功");
inline const QString DefaultFailurePrefix = QStringLiteral(u"有错误产生，请检查！");
inline const QString CheckMark = QStringLiteral(u"√");

struct TEditorVariant {
  TEditorKey Key = TEditorKey::Typed;
  QString KeyField = QStringLiteral("F_ID");  // F_AUTOID for AutoID mode 1
  bool ProposeKey = true;                     // Typed: NextNumericCode proposes the key
  int NumberKind = 0;                         // the numbering kind of server-numbered keys
  int NumberMode = 1;                         // AssignAutoIDs' mode: 1 F_AutoID, 2 F_ID
  int FirstAutoID = -10000;                   // the window counter's first temporary number
  bool CancelAll = true;                      // false: only the current row's edit
  TNothingToSave NothingToSave = TNothingToSave::Message;
  TSaveFailure Failure = TSaveFailure::PositiveOrMinusOne;
  QString FailurePrefix = DefaultFailurePrefix;
  bool FailureIsError = true;  // the error icon; false: the information icon
  TSavedNotice Saved = TSavedNotice::Box;
  bool ReloadAfterSave = false;
  bool FocusAddAfterSave = false;
  bool EnterMovesOn = true;  // false: the window leaves Enter to its controls
  QStringList FlagFields;  // 0/1 fields shown as "√"
  bool ShopScoped = false; // new rows get CurrentShopID in F_SHOPID
};

class TMasterDataEditor {
 public:
  TMasterDataEditor(TClientDataSet* aDataSet, TEditorVariant aVariant);

  const TEditorVariant& Variant() const { return FVariant; }
  TClientDataSet* DataSet() const { return FData; }

  // The table read (the proxy call of the window); the delta sent.
  std::function<::Variant()> Read;
  std::function<void(const ::Variant& aDelta, int& oErrorCount, QString& oMessage)> Send;
  // The defaults of a new row (flags, amounts); after the key is set.
  std::function<void(TClientDataSet*)> Defaults;
  // After every read (the fields are new then: their display handlers).
  std::function<void(TClientDataSet*)> Loaded;
  // Told the refusal text (prefix + server message) and the success.
  std::function<void(const QString& aText, bool aError)> Refused;
  std::function<void()> SavedNotice;

  void LoadData();
  void Add();
  void Delete();
  void Cancel();
  // True when the changes reached the server. Nothing to save raises
  // EWexoException "您未进行任何数据修改!" (Message variant) or answers false.
  bool SaveData();

  // The typed key may be changed between Add and the next save, refresh,
  // cancel or delete.
  bool KeyEditable() const { return FKeyEditable; }
  int NextAutoID() const { return FAutoID; }

  // The "√" text of a 0/1 field, both ways.
  static void InstallCheckMark(TField* aField);

 private:
  TClientDataSet* FData;
  TEditorVariant FVariant;
  bool FKeyEditable = false;
  int FAutoID = -10000;
};
