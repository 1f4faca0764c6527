// TWaitEvaluationForm: after a checkout, while the guest rates the service
// on the second screen, a stay-on-top countdown ("您是否等待客户完成评价？")
// that ends the evaluation when the time is up or at "完成评价". It frees
// itself when closed; then the cashier's deferred checkout print runs.
#pragma once
#include <QString>
#include <functional>

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

class TWaitEvaluationForm : public QWidget {
  Q_OBJECT

 public:
  // aEffectPrint: the cashier's deferred print and clean-up (EffectPrint).
  explicit TWaitEvaluationForm(std::function<void()> aEffectPrint, QWidget* aOwner = nullptr);
  ~TWaitEvaluationForm() override;

  // Starts the evaluation of the checkout on the second screen. Without a
  // second screen there is nothing to wait for: the window ends at once.
  void SetCheckOutID(const QString& aCheckOutID);
  const QString& CheckOutID() const { return FCheckOutID; }
  int EvaluationSecond() const { return FEvaluationSecond; }
  // One second of the countdown.
  void tmrEvaluationTimer();
  // The countdown's end or "完成评价".
  void EndEvaluation();

  QLabel *lblQuestion, *lblEvaluationTime;
  QPushButton* btnDone;
  QTimer* tmrEvaluation;

 private:
  std::function<void()> FEffectPrint;
  int FEffectTimerByCheckOut = 0;
  int FEvaluationSecond = 0;
  QString FCheckOutID;
};

// The evaluation window while it lives.
extern TWaitEvaluationForm* WaitEvaluationForm;
