// TCardChangeEdiTForm ("换卡/转卡"): the card transfer and replacement
// window over TCardChangeEditor: the outgoing and incoming cards with the
// members' name, balance and points, the amount, points, fee and remark,
// the options and the receipts "Report\CardChange.frf" and
// "Report\ViewCardChange.frf". The kind is the caption the opener sets.
#pragma once
#include <QString>

#include "cards/card_change.h"
#include "foundation/base_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class TReport;

class TCardChangeEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  TCardChangeEdiTForm(const QString& aCaption, QWidget* aOwner = nullptr);
  ~TCardChangeEdiTForm() override;

  TCardChangeEditor& Editor() { return FEditor; }
  void SetOldCardID(const QString& aCardID);
  void SetClientID(const QString& aCardID);  // looked up at once

  void dbeClientIdExit();
  void dbeNewClientIdExit();
  void btnSaveClick();
  void btnPrintClick();
  // The receipts (aPreview false: printing); the template's four memos by
  // the kind.
  void PrintCardChange(bool aPreview);
  void PrintViewCardChange(bool aPreview);
  // The receipt as prepared for the change row (tests read it).
  void PrepareReceipt(TReport& aReport, const QString& aTemplate);
  void Sync();

  QLineEdit *dbeClientId = nullptr, *dbeNewClientId = nullptr, *dbeMoney = nullptr, *dbedtIntegral = nullptr,
            *dbeExpense = nullptr, *dbeRemark = nullptr;
  QLabel *lblMoney = nullptr, *lblOutName = nullptr, *lblOutMoney = nullptr, *lblOutIntegral = nullptr,
         *lblInName = nullptr, *lblInMoney = nullptr, *lblInIntegral = nullptr, *lblAwoke = nullptr, *lblInfo = nullptr;
  QGroupBox *grpOut = nullptr, *grpIn = nullptr;
  QCheckBox *cbIsOldStop = nullptr, *chkMemberTime = nullptr, *cbPrint = nullptr, *cbViewCard = nullptr,
            *IsSaveDataInCard = nullptr;
  QPushButton *btnSave = nullptr, *btnPrint = nullptr, *btnExit = nullptr;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  void TakeEdits();
  void ApplyFocus();
  QString SettingsFile() const;
  TCardChangeEditor FEditor;
  bool FSyncing = false;
  bool FOldCardSet = false;   // opened on a card: no fingerprint search
  bool FFingerArmed = false;
};

// Fills TCardChangeWindow with the window.
void FillCardChangeWindow(class TModuleRegistry& aRegistry);
