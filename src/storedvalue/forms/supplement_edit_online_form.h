// TSupplementEdiTOnlineForm ("充值(在线版)"): the recharge window of a shop on
// the cloud member service. The recharge window's controls, texts and
// reactions; the member and the saved recharge come from the cloud client,
// the save is TSupplementLogicOnline's, and the cash-back saves nothing.
#pragma once
#include "storedvalue/forms/supplement_edit_form.h"

class TSupplementEdiTOnlineForm : public TSupplementEdiTForm {
  Q_OBJECT

 public:
  explicit TSupplementEdiTOnlineForm(QWidget* aOwner = nullptr);

 protected:
  void LoadSavedRows() override;
  void FetchMember(const QString& aID, TClientDataSet& oMember) override;
  void SearchMembers(const QString& aText, TClientDataSet& oFound) override;
  void LoadMemberDetails(const QString& aID) override;
  TResultValue SaveAddRecharge(const TSupplementAddValues& aValues) override;
  TResultValue SaveEditRecharge() override;
  bool CanSaveCashBack() override;
};
