// Small widgets the member windows build alike: a named button that is not
// the dialog's default and a named day edit with its calendar.
#pragma once
#include <QString>

class QDateEdit;
class QPushButton;
class QWidget;

QPushButton* MemberFormButton(QWidget* aOwner, const char* aName, const QString& aText);
// Today, shown as yyyy-MM-dd.
QDateEdit* MemberFormDayEdit(QWidget* aOwner, const char* aName);
