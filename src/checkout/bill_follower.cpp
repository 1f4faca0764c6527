#include "checkout/bill_follower.h"

#include "checkout/bill_session.h"

TBillFollower::TBillFollower(TBillSession& aBill, std::function<bool(TClientDataSet*)> aShows,
                             std::function<void()> aRefresh, QObject* aOwner)
    : QObject(aOwner), FShows(std::move(aShows)), FRefresh(std::move(aRefresh)) {
  const auto notice = [this](TClientDataSet* aDataSet) {
    if (FShows(aDataSet)) Notice();
  };
  connect(&aBill, &TBillSession::Changed, this, notice);
  connect(&aBill, &TBillSession::Scrolled, this, notice);
}

TBillFollower::TAction::~TAction() {
  if (--FFollower.FHeld > 0) return;
  try {
    FFollower.Refresh();
  } catch (const std::exception&) {
    // A drawing that fails leaves the window as it was; the action's own
    // outcome stands.
  }
}

void TBillFollower::Notice() {
  if (FHeld == 0) Refresh();
}

void TBillFollower::Refresh() {
  // The window's own drawing writes into its edits; what that tells the
  // session is no new notice.
  if (FRefreshing) return;
  FRefreshing = true;
  try {
    FRefresh();
  } catch (...) {
    FRefreshing = false;
    throw;
  }
  FRefreshing = false;
}
