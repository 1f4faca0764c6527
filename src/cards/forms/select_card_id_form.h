// TSelectCardIDForm ("选择卡号"): the guest confirmed on his phone holds
// several member cards; one frame per card (TClientDetailFrame) with the
// member's main data and "选择". The dialog refuses to close without a
// choice, unless no frame offers a usable id.
#pragma once
#include <QFrame>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/base_form.h"
#include "platform/variant.h"

class QLabel;
class QPushButton;
class TClientDataSet;

// The card ids to offer, separated by commas, and the one chosen (empty
// until a choice is made).
extern QString SelectCardIDList;
extern QString SelectedCardID;

class TClientDetailFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TClientDetailFrame(QWidget* aParent = nullptr);
  ~TClientDetailFrame() override;
  // Loads the member view packet into cdsClient and shows it.
  void InitClientDate(const Variant& aData);
  QString ClientID() const;

  std::unique_ptr<TClientDataSet> cdsClient;
  QPushButton* btnSelect = nullptr;
  QLabel *lblName = nullptr, *lblCardType = nullptr, *lblShop = nullptr, *lblLast = nullptr, *lblID = nullptr,
         *lblRebate = nullptr, *lblMoney = nullptr, *lblIntegral = nullptr;
};

class TSelectCardIDForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSelectCardIDForm(QWidget* aOwner = nullptr);
  ~TSelectCardIDForm() override;

  // Clears the choice and makes a frame per non-blank id of
  // SelectCardIDList (loaded through GetVByID).
  void FormShow();
  void ChooseFrom(TClientDetailFrame* aFrame);
  const std::vector<TClientDetailFrame*>& Frames() const { return FFrames; }

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void FormCloseQuery(bool& CanClose) override;

 private:
  std::vector<TClientDetailFrame*> FFrames;
};

// Shows the chooser over aList; answers the chosen id, empty for none.
QString ChooseCardID(const QString& aList, QWidget* aOwner);
