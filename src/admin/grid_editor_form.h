// The windows of the set-up editors' shape: TGridEditorForm (the whole table
// in an editable grid, the typed key in an edit above it, the commands as
// buttons, the saved hint pnlAWoke) and TListEditForm (a read-only list
// that opens a modal edit window per record). Both are thin above
// TMasterDataEditor.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include <QGroupBox>
#include <QStringList>
#include <QStyledItemDelegate>

#include "admin/master_data_editor.h"
#include "foundation/base_form.h"
#include "foundation/service_slot.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QFormLayout;
class QFrame;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QProgressBar;
class QPlainTextEdit;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;

// The change of a used key (the members' dialog): server table, key field,
// old key and the window's caption.
struct TChangePrimaryKeyService {
  std::function<void(QWidget* aOwner, const QString& aTableName, const QString& aPrimaryName,
                     const QString& aOldKey, const QString& aFormName)>
      Show;
};
WEXO_SERVICE_SLOT(TChangePrimaryKeyService);

// The edit group "信息编辑": controls showing fields of a dataset's current
// row; changing one puts the row into editing and writes its field.
class TEditGroup : public QGroupBox {
 public:
  // aGuard runs each write (it tells the refusal); aEnterFilter is
  // installed on every control (Enter moves to the next control).
  TEditGroup(TClientDataSet* aData, std::function<void(const std::function<void()>&)> aGuard, QObject* aEnterFilter,
             QWidget* aOwner);
  ~TEditGroup() override;

  // An edit for aField, written through the field's text.
  QLineEdit* BindEdit(const char* aName, const QString& aCaption, const QString& aField);
  // A list for aField: each item's data (a text) is the value stored, an
  // item without data clears it.
  QComboBox* BindCombo(const char* aName, const QString& aCaption, const QString& aField);
  // An editable list for a text aField: the chosen or typed text is stored.
  QComboBox* BindTextBox(const char* aName, const QString& aCaption, const QString& aField);
  // A check box captioned aCaption for aField: ticked while the field holds
  // aTicked; ticking stores aTicked, clearing aClear.
  QCheckBox* BindCheck(const char* aName, const QString& aCaption, const QString& aField,
                       const QString& aTicked = QStringLiteral("1"), const QString& aClear = QStringLiteral("0"));
  // A day picker for a date aField, shown "yyyy-MM-dd"; a null field shows
  // empty.
  QDateEdit* BindDate(const char* aName, const QString& aCaption, const QString& aField);
  // A control of the window's own making placed in the group.
  void AddControl(const QString& aCaption, QWidget* aControl);
  // A bound control kept disabled while not allowed.
  void SetAllowed(QWidget* aControl, bool aAllowed);
  // A row shown or hidden together with its caption.
  void SetRowVisible(QWidget* aControl, bool aVisible);
  void ShowRow();
  // Focuses the first bound control that takes input.
  void FocusFirst();

 private:
  struct TBound {
    QLineEdit* Edit;
    QComboBox* Combo;
    QString Field;
    bool Allowed = true;
    bool Text = false;  // an editable list showing the field's text
    QCheckBox* Check = nullptr;
    QString Ticked{};
    QDateEdit* Date = nullptr;
  };
  void Write(const QString& aField, const std::function<void(TField*)>& aWrite);
  TClientDataSet* FData;
  std::function<void(const std::function<void()>&)> FGuard;
  QObject* FEnterFilter;
  QFormLayout* FLayout;
  std::vector<TBound> FBound;
  int FListener = 0;
};

class TGridEditorForm : public TBaseForm {
  Q_OBJECT

 public:
  // aTableName: the server table, for "改编号(&P)" (empty: no such button).
  TGridEditorForm(TClientDataSet* aDataSet, TEditorVariant aVariant, const QString& aTableName = QString(),
                  QWidget* aOwner = nullptr);
  ~TGridEditorForm() override;

  TMasterDataEditor& Editor() { return *FEditor; }
  // The shop check-combo "clcbShop" (FillShopCheckCombo) in a row of its own
  // under the commands.
  TCheckComboBox* AddShopCheckRow();
  // aBox after the caption aCaption in a row of its own under the commands.
  void AddFilterRow(const QString& aCaption, QWidget* aBox);
  // The window frees the dataset it was given (one made for it).
  void OwnDataSet();
  TDataSetModel* Model() const { return FModel; }

  QPushButton* bbtnAdd;
  QPushButton* bbtnDelete;
  QPushButton* bbtnSave;
  QPushButton* bbtnRefresh;
  QPushButton* bbtnCancel;
  QPushButton* bbtnClose;
  QPushButton* bbtnChangeID = nullptr;
  QLineEdit* edtKey;
  QTableView* grid;
  QFrame* pnlAWoke;
  // The edit group "信息编辑" bound to the current row, shown once a field
  // is bound to it.
  TEditGroup* gbEdit;
  int HintMilliseconds = 1000;

 private:
  void Guard(const std::function<void()>& aCommand);
  void ShowKey();
  std::unique_ptr<TClientDataSet> FOwned;
  std::unique_ptr<TMasterDataEditor> FEditor;
  TDataSetModel* FModel;
  QString FTableName;
  int FListener = 0;
};

// The list window of a list-and-edit pair.
enum class TDeleteQuestion { YesNo, WarningOkCancel };

class TListEditForm : public TBaseForm {
  Q_OBJECT

 public:
  TListEditForm(TClientDataSet* aDataSet, const QString& aKeyField, QWidget* aOwner = nullptr);
  ~TListEditForm() override;

  std::function<::Variant()> Read;
  // After every read (the fields are new then).
  std::function<void(TClientDataSet*)> Loaded;
  // Shows the edit window modally for the key (empty: a new record).
  std::function<void(QWidget* aOwner, const QString& aKey)> Edit;
  // The proxy's delete: true, or false with the message.
  std::function<bool(const QString& aKey, QString& oMessage)> Remove;
  TDeleteQuestion Question = TDeleteQuestion::YesNo;
  // The YesNo question's text for the current row (empty: the common one).
  std::function<QString()> QuestionText;
  // Told when there is no row to edit or delete (empty: nothing is said).
  QString EmptyEditText, EmptyDeleteText;
  QString DeleteFailedText = QStringLiteral(u"删除失败！");
  TClientDataSet* DataSet() const { return FData; }
  TDataSetModel* Model() const { return FModel; }
  // The window frees the dataset it was given (one made for it).
  void OwnDataSet();

  void LoadData();
  void AddRecord();
  void EditRecord();
  void DeleteRecord();

  QPushButton* bbtnAdd;
  QPushButton* bbtnEdit;
  QPushButton* bbtnDelete;
  QPushButton* bbtnRefresh;
  QPushButton* bbtnClose;
  QTableView* grid;

 private:
  std::unique_ptr<TClientDataSet> FOwned;
  TClientDataSet* FData;
  QString FKeyField;
  TDataSetModel* FModel;
};

// A command button of a set-up window, named, in its row.
QPushButton* CommandButton(QWidget* aOwner, QHBoxLayout* aRow, const char* aName, const QString& aCaption);
// The hidden hint panel "pnlAWoke" telling a good save.
QFrame* SavedHintPanel(QWidget* aOwner);
// An import window's body under its command row aBar: the hidden progress
// bar at the row's end, the grid of the rows read, and the read-only boxes
// of the rows taken and of the failures side by side.
void LayImportBody(QWidget* aOwner, QVBoxLayout* aRoot, QHBoxLayout* aBar, QProgressBar*& oProgress, QTableView*& oGrid,
                   QPlainTextEdit*& oTaken, QPlainTextEdit*& oFailed);
// A period's row: each end's tick box and picker, "-->" between them.
QHBoxLayout* PeriodRow(QWidget* aOwner, QWidget* aStartBox, QWidget* aStart, QWidget* aEndBox, QWidget* aEnd);
// An editor's command row: 保存(&S) and 返回(&R), then the room left.
QHBoxLayout* SaveReturnRow(QWidget* aOwner, QPushButton*& oSave, QPushButton*& oClose);

// The goods cell of a detail grid: the goods picked in a list of the rows of
// aGoods() (each item the texts of aItemFields joined by blanks, its value
// the row's F_ID); with aShownField set the cell shows that field of its
// goods instead of the id.
class TGoodsChoiceDelegate : public QStyledItemDelegate {
 public:
  TGoodsChoiceDelegate(std::function<TClientDataSet*()> aGoods, QStringList aItemFields, QString aShownField,
                       QObject* aParent);
  QString displayText(const QVariant& aValue, const QLocale& aLocale) const override;
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const override;
  void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override;
  void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override;

 private:
  std::function<TClientDataSet*()> FGoods;
  QStringList FItemFields;
  QString FShownField;
};

// The row grid of the set-up windows: whole rows, one at a time, the current
// row following the selection.
QTableView* EditorGrid(QWidget* aOwner, TDataSetModel* aModel, const QString& aName = QStringLiteral("grid"));

// An empty item, then each shop of CdsDSSM.cdsShop by its name, its id
// the item's data.
void ShopNameItems(QComboBox* aBox);
// The box emptied, then an empty item and each shop of CdsDSSM.cdsShop by
// its id (with aWithNames "id name"), its id the item's data.
void ShopIdItems(QComboBox* aBox, bool aWithNames);

// Runs a command of a window: a failure is shown, not thrown on; false then.
bool RunShowingFailure(const std::function<void()>& aCommand);

// An editor run by aRun when set (a test's stand-in), else modally.
template <class TEditor>
void RunOrExec(const std::function<void(TEditor&)>& aRun, TEditor& aEditor) {
  if (aRun)
    aRun(aEditor);
  else
    aEditor.exec();
}

// A command of a window's button, run by RunShowingFailure.
template <class TCommand>
std::function<void()> FailureShown(TCommand aCommand) {
  return [aCommand] { RunShowingFailure(aCommand); };
}
