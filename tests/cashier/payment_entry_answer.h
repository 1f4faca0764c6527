// Answers the cashier's payment entry (TInputCheckOuTForm) once while it
// lives: the entry is filled by the given step, then 结账 is pressed unless
// the step closed it (预结帐, say).
#pragma once
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "cashier/input_check_out_form.h"

class TPaymentEntryAnswer {
 public:
  explicit TPaymentEntryAnswer(std::function<void(TInputCheckOuTForm&)> aFill = {}) : FFill(std::move(aFill)) {
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto* form = qobject_cast<TInputCheckOuTForm*>(QApplication::activeModalWidget());
      if (!form || FPaid) return;
      FPaid = true;
      if (FFill) FFill(*form);
      if (form->isVisible()) form->bbtnOK->click();
    });
    FTimer.start();
  }
  TPaymentEntryAnswer(const TPaymentEntryAnswer&) = delete;
  TPaymentEntryAnswer& operator=(const TPaymentEntryAnswer&) = delete;
  bool Paid() const { return FPaid; }

 private:
  std::function<void(TInputCheckOuTForm&)> FFill;
  QTimer FTimer;
  bool FPaid = false;
};
