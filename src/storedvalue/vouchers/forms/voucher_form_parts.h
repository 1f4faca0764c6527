// Pieces the voucher windows share: the red "恭喜,保存成功" panel shown for
// a second without holding the window, a command whose failure goes to the
// application's error handler, and the combo boxes of fixed choices and of
// the shared shops.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TCheckComboBox;
class TDataSetModel;

// A hidden panel holding the notice; FlashSaved shows it for 1000 ms.
QFrame* MakeSavedPanel(QWidget* aParent);
void FlashSaved(QFrame* aPanel);
// The command run; an error is handed to the error handler.
void RunHandled(const std::function<void()>& aCommand);
// Choices 0..n-1 with their texts (the item data is the value).
void FillChoices(QComboBox* aBox, const QStringList& aTexts);
// The shared shops by id (data) and name; aWithEmpty: an empty first item.
void FillShopBox(QComboBox* aBox, bool aWithEmpty);
// The item whose data is the value, or none.
void SelectData(QComboBox* aBox, const QString& aValue);
// A read-by-row grid over the model, its cursor kept in step.
QTableView* MakeVoucherGrid(QWidget* aParent, TDataSetModel* aModel, const QString& aName);
// A button that Enter does not press.
QPushButton* MakeVoucherButton(QWidget* aParent, const QString& aText);
// The period boxes ("yyyy-MM-dd HH:mm:ss"): aDaysBefore days before the
// current business day with its start time, to its end (the next day when
// the business day passes midnight) with its end time.
void SetBusinessDayPeriod(QLineEdit* aStart, QLineEdit* aEnd, int aDaysBefore);
// The shared shops to tick, changeable with right 23.
TCheckComboBox* MakeShopChecks(QWidget* aParent);
// "店号" aShop "从" aStart "到" aEnd laid on aRow.
void LayShopPeriod(QWidget* aParent, QHBoxLayout* aRow, QWidget* aShop, QLineEdit* aStart, QLineEdit* aEnd);
