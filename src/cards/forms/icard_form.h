// TICardForm ("IC卡操作  4442"): the card reader window over a reader
// instance (TICardReader): the reader settings, card test, reading and
// writing a card number by hand, the batch writer of blank cards and the
// visual-card print. Other windows show it modally over their own instance
// after a failed card operation, so that its information list explains
// the failure; opened by itself it makes an instance of its own.
#pragma once
#include <QString>
#include <memory>

#include "cards/card_numbers.h"
#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;
class TICardReader;

class TICardForm : public TBaseForm {
  Q_OBJECT

 public:
  // Over aReader (not owned), or over an instance of its own.
  explicit TICardForm(TICardReader* aReader = nullptr, QWidget* aOwner = nullptr);
  ~TICardForm() override;

  TICardReader& Reader() { return *FReader; }
  TCardBatchWriter& Writer() { return FWriter; }

  // Commands.
  void cbTypeChange();
  void bbtnCheckClick();
  void bbtnReadClick();
  void bbtnWriteClick();
  void bbtnSaveClick();
  void bbtnRefreshClick();
  void bbtnRestClick();
  void bbtnChangePwdClick();
  void btnAutoCreateCardNumberClick();
  void btnAutoWriteCardClick();
  void TimerTick();
  void btnInCardClick();
  void btnOutCardClick();
  void btnCleanCardClick();
  void btnDesignClick();
  // Prints or previews the visual card, only when aIsViewCardPrint.
  void Print(bool aIsPreview, bool aIsViewCardPrint);
  // Prints without preview when "写入成功打印" is ticked.
  void PrintCard(const QString& aCardID, const QString& aName);

  QString CardID, MemberName;
  // The designer opener; tests replace it.
  std::function<void(const QString& aTemplate)> OpenDesigner;

  QTabWidget* pcMain = nullptr;
  QWidget *tsBase = nullptr, *tsMore = nullptr, *tsAuto = nullptr, *tsViewCard = nullptr;
  QComboBox *cbType = nullptr, *cbCom = nullptr, *cbBaud = nullptr, *cbCodeNum = nullptr,
            *cbDataType = nullptr, *cbReadAndWriteType = nullptr, *cbOtherCodeNum = nullptr;
  QWidget *pnlCard = nullptr, *pnlViewCard = nullptr, *pnlButton = nullptr;
  QLineEdit *edtPassword = nullptr, *edtNewPassword = nullptr, *edtOffset = nullptr, *edtLength = nullptr,
            *edtData = nullptr;
  QListWidget* lbInfo = nullptr;
  QPushButton *bbtnCheck = nullptr, *bbtnRead = nullptr, *bbtnWrite = nullptr, *bbtnSave = nullptr,
              *bbtnRefresh = nullptr, *bbtnRest = nullptr, *bbtnClose = nullptr, *bbtnChangePwd = nullptr;
  QCheckBox *cbIsUseBKey = nullptr, *cbOnlyReadSN = nullptr, *cbIDCompletion = nullptr,
            *chUseOffsetBy280 = nullptr, *chWriteDataByOffset = nullptr, *chkReadDataByOffset2 = nullptr,
            *cbIsUsePrefix = nullptr, *cbIsOnlySaveID = nullptr, *cbIsReversalCard = nullptr,
            *cbReadBlock2 = nullptr, *cbUseAssistCode = nullptr, *cbPrint = nullptr;
  QLineEdit *edtSecondOffset = nullptr, *edtPrefix = nullptr, *edtBlock2Offset = nullptr,
            *edtBlock2Length = nullptr;
  QLineEdit *edtAmount = nullptr, *edtFirst = nullptr, *edtDigit = nullptr, *edtStart = nullptr,
            *edtNumber1 = nullptr, *edtNumber2 = nullptr, *edtMantissa1 = nullptr, *edtMantissa2 = nullptr,
            *edtMantissa3 = nullptr, *edtInterval = nullptr;
  QPushButton *btnAutoWriteCard = nullptr, *btnAutoCreateCardNumber = nullptr;
  QLabel* lblCurCardID = nullptr;
  QLineEdit *edtPrinter = nullptr, *edtName = nullptr;
  QPushButton *btnDesign = nullptr, *btnInCard = nullptr, *btnOutCard = nullptr, *btnCleanCard = nullptr;
  QTimer* tmrAutoWriteCard = nullptr;

 private:
  void BuildControls();
  void ShowSettings();
  void TakeSettings();
  void ShowInfo();
  void ShowWriterLabel();
  int ViewCardPort() const;
  std::unique_ptr<TICardReader> FOwnReader;
  TICardReader* FReader = nullptr;
  TCardBatchWriter FWriter;
};

// The visual card print template: "Report\ViewCard.fr3" in the program
// folder.
QString ViewCardTemplateFile();
