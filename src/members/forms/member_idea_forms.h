// Complaints: the list TMemberIdeaBrowseForm ("客户投诉查询"), the editor
// TMemberIdeaEdiTForm ("客户投诉", in reply mode "投诉回复") and the voucher
// gift TGiveTickeTForm ("赠券"), over the rules of members/member_idea.h.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"
#include "members/member_idea.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TColumnSetupPanel;
class TDataSetModel;
class TcxGridMenuPool;

class TMemberIdeaEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMemberIdeaEdiTForm(QWidget* aOwner = nullptr);
  ~TMemberIdeaEdiTForm() override;

  void SetAutoID(int aAutoID);
  int AutoID() const { return FAutoID; }
  // The reply mode: only the reply part is open, "保存(&S)" closes with OK.
  void SetReplyMode();
  bool ReplyMode() const { return FReplyMode; }
  // "保存(&S)": saves (ordinary mode) or checks and accepts (reply mode).
  bool SaveIdea();
  // The card number left: the member's name and phones.
  bool LookUpMember();
  MemberIdea::TEditor& Editor() { return FEditor; }
  TClientDataSet& cdsMemberIdea() { return FEditor.Idea(); }

  QLineEdit *edtClientID, *edtName, *edtTelephone, *edtMoveTel, *edtIdea, *edtRemark, *edtReplyMsg;
  QDateEdit *dtpDate, *dtpReplyDate;
  QCheckBox *chkSendMsg, *dbchk1, *dbchk2, *dbchkF_ISIDEAUSERSEND, *chkReplyDate;
  QGroupBox* grp1;
  QPushButton *bbtnSave, *bbtnReturn;
  QLabel* pnlHint;

 private:
  void ShowRecord();
  void ReadControls();
  MemberIdea::TEditor FEditor;
  int FAutoID = -1;
  bool FReplyMode = false;
  bool FShowing = false;
};

class TGiveTickeTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGiveTickeTForm(QWidget* aOwner = nullptr);
  ~TGiveTickeTForm() override;

  void SetValue(const QString& aClientId, const QString& aName, const QString& aPhone);
  // "确定(&S)": false when no type is chosen; closes after any save attempt.
  bool SaveTicket();
  bool LookUpMember();
  void LoadHistory();
  TClientDataSet& Ticket() { return *cdsTicket; }
  TClientDataSet& History() { return *cdsTicketList; }

  QLineEdit *edtSNID, *edtClientID, *edtName, *edtPhone, *edtMoney;
  QComboBox* cbType;
  QDateEdit *dtpStart, *dtpEnd;
  QCheckBox* chkShowHistory;
  QTableView* grdHistory;
  QPushButton *bbtnSave, *bbtnReturn;
  int FormHeight = 0;

 private:
  // The dialog's height follows its controls: with the history or without.
  void FitHeight();

  std::unique_ptr<TClientDataSet> cdsTicket, cdsTicketType, cdsTicketList;
  std::unique_ptr<TDataSetModel> FHistoryModel;
};

class TMemberIdeaBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMemberIdeaBrowseForm(QWidget* aOwner = nullptr);
  ~TMemberIdeaBrowseForm() override;

  void LoadIdeas();
  void ApplyFilter();
  void AddIdea();
  void EditIdea();
  void ReplyIdea();
  void DeleteIdea();
  void GiveTicket();
  TClientDataSet& Ideas() { return *cdsVMemberIdea; }
  TcxGridMenuPool* GridMenu() const { return FMenu; }

  QTableView* grdIdea;
  QDateEdit *dtpStart, *dtpEnd;
  QCheckBox *chkStart, *chkEnd, *chkReplied, *chkNotReplied;
  TCheckComboBox* cxccbShop;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnReply, *bbtnTicket, *bbtnRefresh, *bbtnPrint, *bbtnReturn;
  TColumnSetupPanel* pnlColumns;

 private:
  void MoveTo(int aAutoID);
  std::unique_ptr<TClientDataSet> cdsVMemberIdea;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
};
