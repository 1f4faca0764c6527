// TCalSycOptionForm ("自定义设置"): the shop's ladder commission and custom
// hand-over SMS scripts, checked before they are saved; its button
// "参数列表" opens TCalMoneyParameterLisTForm. Editing follows the rights
// 187 (a new row), 188 (editing) and 190 (deleting).
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TClientDataSet;
class TModuleRegistry;

inline const QString NoRightText = QStringLiteral("对不起，您没有该权限！");
inline const QString ScriptErrorPrefix = QStringLiteral("发生错误:");
inline const QString SaveErrorPrefix = QStringLiteral("保存错误:");
inline const QString SavedText = QStringLiteral("恭喜,保存成功");

// The operator's right aRight; without it NoRightText is shown and the
// answer is false.
bool HasScriptRight(int aRight);

class TCalSycOptionForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCalSycOptionForm(QWidget* aOwner = nullptr);
  ~TCalSycOptionForm() override;

  TClientDataSet* Data() const { return FData.get(); }
  // The shop's row from the server: appended when it has none, else put
  // into editing (each through its right).
  void LoadData();
  void TestFunction();
  void TestMsgFunction();
  void Save();
  void OpenParameterList();

  QComboBox* cbbShopID = nullptr;
  QCheckBox* chkIsLadderDeduct = nullptr;
  QTabWidget* pgcScripts = nullptr;
  QPlainTextEdit* mmoFunction = nullptr;
  QPlainTextEdit* mmoMsgFunction = nullptr;
  QPushButton* btnTestFunction = nullptr;
  QPushButton* btnTestMsgFunction = nullptr;
  QPushButton* bbtnSave = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnReturn = nullptr;
  QPushButton* btnParameterList = nullptr;
  QWidget* pnlHint = nullptr;

 private:
  bool TryEdit();
  void ShowRow();
  void FieldFromControl(const QString& aField, const QString& aValue);
  // Compiles a script text; false after showing the messages.
  bool Check(const QString& aText);

  std::unique_ptr<TClientDataSet> FData;
  bool FShowing = false;
};

// The menu item N65 "阶梯和自定义短信设置" (right 189) opens the window.
void RegisterScriptWindows(TModuleRegistry& aRegistry);
