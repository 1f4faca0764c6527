// THandBrandActivateForm ("手牌发牌/回收"): issues (发牌) or recovers (回收)
// one hand tag after another by its card number or show number; every
// result goes to the result line, never to a message box.
#pragma once
#include "foundation/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class THandBrandActivateForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit THandBrandActivateForm(QWidget* aOwner = nullptr);
  ~THandBrandActivateForm() override;

  void btnActivateClick();
  void btnDeActivateClick();

  QTabWidget* pcHandBrandActivate;
  QWidget *tsActivate, *tsDeActivate;
  QLineEdit *edtActivate, *edtDeActivate;
  QPushButton *btnActivate, *btnDeActivate;
  QLabel *lblHandBrand, *lblStatus, *lblResult;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void Run(bool aActivate);
};
