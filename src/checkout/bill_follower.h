// TBillFollower: a window following the bill session it shows, as a
// data-aware control follows its dataset. A change or move of a dataset the
// window shows refreshes it; during one of the window's own actions
// (TAction) the notices wait, and the window refreshes once when the action
// ends, so an action that posts the checkout record several times draws the
// window once and nothing it changed is left undrawn.
#pragma once
#include <QObject>
#include <functional>

class TBillSession;
class TClientDataSet;

class TBillFollower : public QObject {
 public:
  // aShows: whether a notice of this dataset concerns the window; aRefresh
  // draws the window from the bill and its rules.
  TBillFollower(TBillSession& aBill, std::function<bool(TClientDataSet*)> aShows, std::function<void()> aRefresh,
                QObject* aOwner);

  // One of the window's own actions: the notices wait until it ends, then
  // the window refreshes once.
  class TAction {
   public:
    explicit TAction(TBillFollower& aFollower) : FFollower(aFollower) { ++FFollower.FHeld; }
    ~TAction();
    TAction(const TAction&) = delete;
    TAction& operator=(const TAction&) = delete;

   private:
    TBillFollower& FFollower;
  };

  // A change told by another source than the session (a payment carrier):
  // refreshes now, or at the end of the running action.
  void Notice();
  // Refreshes now (the window's first drawing).
  void Refresh();

 private:
  std::function<bool(TClientDataSet*)> FShows;
  std::function<void()> FRefresh;
  int FHeld = 0;
  bool FRefreshing = false;
};
