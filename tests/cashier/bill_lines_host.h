// The cashier window as the bill commands' tests play it: the window's
// state and stop records, bills opened through the server reads (a new
// bill as the window starts one), and the dialogs and panels it would open
// recorded and answered from a script.
#pragma once
#include <QStringList>
#include <deque>
#include <functional>

#include "checkout/cash_form_host.h"
#include "checkout/bill_session.h"
#include "tests/cashier/quiet_cash_form_host.h"
#include "checkout/cash_form_state.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "serverlink/dssm_fields.h"

// Plays the cashier window for the bill commands: it holds the form state and the stop records and
// logs the calls made on it. SetReceiveID fills the datasets of the current bill session from the
// server, and for an empty id also adds a new reception row. A dialog call is logged first and
// then handed to the test's function; with none set it does nothing or answers false. The session
// is given addresses inside this object, so it must exist before the host is created, and the
// destructor resets its context.
class TBillLinesHost : public TQuietCashFormHost {
 public:
  TBillLinesHost() {
    CurrentBillSession()->Context().RegisterCashForm(FContext, 0);
    // This and the next two calls pass addresses and not values, so the session and the commands
    // work on the same fields of FState.
    CurrentBillSession()->Context().SetConsumeAutoID(&FState.consumeAutoID);
    CurrentBillSession()->Context().SetIsPriorCheckOut(&FState.FIsPriorCheckOut);
    CurrentBillSession()->Context().SetSplitReceiveID(&FState.FSplitReceiveID);
    // A local table with just the columns Stop fills. The fields must be defined before
    // CreateDataSet, which builds the table from them.
    FStops.FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 50);
    FStops.FieldDefs().Add(QStringLiteral("F_DelayID"), ftWideString, 50);
    FStops.FieldDefs().Add(QStringLiteral("F_STARTDATETIME"), ftDateTime);
    FStops.FieldDefs().Add(QStringLiteral("F_ENDDATETIME"), ftDateTime);
    FStops.CreateDataSet();
  }
  // Looks the session up again, as it may be gone by now. Resetting the context here, before the
  // members are destroyed, keeps it from holding addresses into a dead FState.
  ~TBillLinesHost() override { if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset(); }

  // A stop record of a line; open while it has no end.
  void Stop(const QString& line, bool open) {
    FStops.Append();
    // The stop's own id is derived from the line: line L1 gets the stop L1-S, and F_DelayID leads
    // back to L1.
    FStops.FieldByName(QStringLiteral("F_ID"))->SetAsString(line + QStringLiteral("-S"));
    FStops.FieldByName(QStringLiteral("F_DelayID"))->SetAsString(line);
    FStops.FieldByName(QStringLiteral("F_STARTDATETIME"))->SetAsDateTime(TDateTime::Now());
    if (!open) FStops.FieldByName(QStringLiteral("F_ENDDATETIME"))->SetAsDateTime(TDateTime::Now());
    FStops.Post();
  }

  TCashFormState& State() override { return FState; }
  void RefreshCommandState() override { Calls << QStringLiteral("RefreshCommandState"); }
  void ResetGoodsInput() override { Calls << QStringLiteral("ResetGoodsInput"); }
  // Opens the bill as the window does: read from the server, or a new
  // bill "新增" on the pending room and hand tag.
  void SetReceiveID(const QString& aReceiveID) override {
    Calls << QStringLiteral("SetReceiveID:") + aReceiveID;
    FState.FReceiveID = aReceiveID;
    // Cleared at each opening, so a test that splits a bill sets this after the call and not
    // before.
    FState.FSplitReceiveID.clear();
    FState.FPayOrderID.clear();
    // An empty id is read as -1, so the datasets still get their columns from the server before
    // the new row is appended.
    const QString id = aReceiveID.isEmpty() ? QStringLiteral("-1") : aReceiveID;
    // A filter left over from the previous bill would hide rows of the next one, so it is removed
    // before the new data is set.
    for (TClientDataSet* ds : {CurrentBillSession()->cdsReceive, CurrentBillSession()->cdsConsume, CurrentBillSession()->cdsConsumeWorker}) {
      ds->Close();
      ds->SetFilter(QString());
      ds->SetFiltered(false);
    }
    CurrentBillSession()->cdsReceive->SetData(TReceiveRuleClient().GetByID(id));
    CurrentBillSession()->cdsConsume->SetData(TConsumeRuleClient().GetByReceiveID(id));
    CurrentBillSession()->cdsConsumeWorker->SetData(TConsumeRuleClient().GetConsumeWorkerByRecieveIDS(QuotedFilterText(id)));
    // A stored bill is complete here. What follows is for a new bill, so FIsShowForm is not
    // touched when a stored one is opened.
    if (!aReceiveID.isEmpty()) return;
    TClientDataSet* r = CurrentBillSession()->cdsReceive;
    r->Append();
    r->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral(u"新增"));
    r->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
    r->FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
    r->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    r->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(1);
    // FindField allows for a column that the reception data does not have; the default is then
    // skipped.
    if (TField* f = r->FindField(QStringLiteral("F_PersonAmount"))) f->SetAsInteger(1);
    r->FieldByName(QStringLiteral("F_EARNEST"))->SetAsInteger(0);
    if (TField* f = r->FindField(QStringLiteral("F_MALEAMOUNT"))) f->SetAsInteger(0);
    r->Post();
    // 开单显示接待信息 closed with OK, or not shown.
    FState.FIsShowForm = ReceptionInfoOK;
  }
  void CloseWindow() override { Calls << QStringLiteral("CloseWindow"); }

  TClientDataSet* ConsumeStop() override { return &FStops; }
  void InputReceiveNumber(const QString& aCaption) override {
    Calls << QStringLiteral("InputReceiveNumber:") + aCaption;
    // Nothing is returned, so the script gives its answer by editing the reception row of the
    // session.
    if (ReceiveNumber) ReceiveNumber();
  }
  bool IsGoodsPageShown() override { return GoodsPage; }
  void FocusGoodsEdit() override { Calls << QStringLiteral("FocusGoodsEdit"); }
  void InputConsumeWorker(bool aIsCloseAfterPost) override {
    Calls << QStringLiteral("InputConsumeWorker:") + (aIsCloseAfterPost ? QStringLiteral("1") : QStringLiteral("0"));
  }
  void AppendAddClockConsume() override {
    // Without a series the entry ends at the colon.
    Calls << QStringLiteral("AppendAddClockConsume:") + (FState.FIsSeries ? QStringLiteral("series") : QString());
  }
  void ShowStartTimePanel(const QString& aDateLabel, const QString& aTime) override {
    Calls << QStringLiteral("ShowStartTimePanel:") + aDateLabel;
    // The time is kept apart from Calls, so a test can compare the entry without knowing the time.
    PanelTime = aTime;
  }
  bool EditConsume(bool aIsPrice) override {
    Calls << QStringLiteral("EditConsume:") + (aIsPrice ? QStringLiteral("price") : QStringLiteral("amount"));
    // With no script the edit answers false.
    return EditAnswer ? EditAnswer(aIsPrice) : false;
  }
  // The reception dialog edits the current row in place.
  void ShowInputReceiveForm(int aInputType) override {
    Calls << QStringLiteral("ShowInputReceiveForm:") + QString::number(aInputType);
    if (InputReceive) InputReceive();
  }
  bool NotStartIsFree(TClientDataSet& aList) override {
    // The count is logged before the script runs, as the script gets the list itself and could
    // change it.
    Calls << QStringLiteral("NotStartIsFree:") + QString::number(aList.RecordCount());
    return FreeAnswer ? FreeAnswer(aList) : false;
  }

  // The window's calls in order ("Name:argument").
  QStringList Calls;
  bool GoodsPage = true;
  QString PanelTime;
  // Empty by default. A script that captures the test or its datasets stays set until it is
  // replaced, so a test resets it to nullptr when a later call should do nothing.
  std::function<void()> ReceiveNumber;
  std::function<bool(bool)> EditAnswer;
  std::function<bool(TClientDataSet&)> FreeAnswer;
  std::function<void()> InputReceive;
  // Read when SetReceiveID starts a new bill, so it has to be set before that call.
  bool ReceptionInfoOK = true;

 private:
  TCashFormState FState;
  TCashFormContext FContext;
  TClientDataSet FStops;
};
