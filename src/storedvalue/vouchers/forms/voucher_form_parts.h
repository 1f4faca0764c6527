// Pieces the voucher windows share: the red "恭喜,保存成功" panel shown for
// a second without holding the window, a command whose failure goes to the
// application's error handler, and the combo boxes of fixed choices and of
// the shared shops.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QFrame;
class QWidget;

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
