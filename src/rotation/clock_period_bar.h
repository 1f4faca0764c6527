// TClockPeriodBar: the period bar of the clock windows: the shops, the two
// date-time boxes and the quick choices, enabled by rights 23, 109 and 222.
#pragma once
#include <QObject>
#include <QString>

class QBoxLayout;
class QComboBox;
class QDateTimeEdit;
class QWidget;
class TCheckComboBox;

class TClockPeriodBar : public QObject {
  Q_OBJECT

 public:
  TClockPeriodBar(QWidget* owner, QBoxLayout* into);
  QString StartText() const;
  QString EndText() const;
  QString Shops() const;  // the quoted ids of the ticked shops

  TCheckComboBox* cbbShop = nullptr;
  QDateTimeEdit *dtStart = nullptr, *dtEnd = nullptr;
  QComboBox* cbbPeriod = nullptr;

 signals:
  void PeriodChosen();
};
