// The door windows' tests on the board's fixture (the demo shop on the
// in-process server, the shared lists downloaded, operator, rights and
// parameters kept), with a message-box answerer.
#pragma once
#include "checkout/bill_session.h"
#include "foundation/shared/shared_routines.h"
#include "tests/roomboard/board_fixture.h"

class TDoorTest : public TBoardTest {
 protected:
  TBillSession FBill;  // the open bill the engines and windows work on

  void TearDown() override {
    SetRoutineClock({});
    TBoardTest::TearDown();
  }
  TDialogAnswerer FAnswerer;  // an unexpected message box fails the test
};
