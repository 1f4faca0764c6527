// The members' monthly SMS fee, charged by the background service once a
// day: each due member of the shop pays the fee from the balance, or has the
// SMS service switched off when the balance is at the limit or below; the
// fee rows and the member rows go to the server in one save, and the charged
// members get the SMS notice when it is on. It shows no window: every outcome
// goes to the job's log line.
#pragma once
#include <QString>
#include <functional>

#include "platform/currency.h"
#include "platform/date_time.h"

struct TBackgroundJobContext;
class TClientDataSet;

namespace online {

// A member with a last charge is due again on the day one month after it
// (a charge on 29 February counts from the day before); one without is due.
bool IsMonthFeeDue(bool aHasLastFee, TDateTime aLastFee, TDateTime aToday);

struct TMonthFeeTerms {
  Currency Fee;         // the shop's fee
  Currency LimitMoney;  // at this balance or below nothing is charged
  bool IsVerification = false;  // the balance check value is written
  QString ShopID;
  QString UserID;
  QString Remark;                  // of the fee rows; empty: none
  bool SwitchOutAtLimit = true;    // false: only below the limit (one member)
  QString OnlyClientID;            // empty: every member read
  std::function<int()> NewAutoID;  // the key of a fee row
};

// The charge on the members read (cdsClient): charges the due members, or
// switches a member out of the fee and the SMS reminders when the balance
// is at the limit (or below it) or cannot pay the fee; saves, sends the
// notices and logs; aLog(job, message). False when the save was refused
// (the member rows then still hold the attempt's changes).
bool DeductSMSMonthFee(TClientDataSet& aClients, const TMonthFeeTerms& aTerms, TDateTime aNow,
                       const std::function<void(const QString&, const QString&)>& aLog);

// The background service's fee check: reads the shop's members and runs
// the fee on the shop's parameters.
void RunSMSMonthFeeJob(TBackgroundJobContext& aContext);

// Deletes a fee row and gives the member the fee back: the balance, the
// last fee time (the member's latest other fee, or 1900-01-01) and, with
// aIsVerification, the check value. A member missing from aClients is read
// from the server. False with the server's message.
bool DeleteSMSMonthFee(TClientDataSet& aClients, int aAutoID, const QString& aClientID, Currency aFee,
                       bool aIsVerification, QString& oMessage);

}  // namespace online
