#include "serverlink/server_link_state.h"

#include "foundation/wexo_exception.h"
#include "platform/sql_connection.h"
#include "serverlink/ds_connection.h"
#include "serverlink/proxy_base.h"

namespace {

class TDSLinkState : public TServerLinkState {
 public:
  int ReconnectCount() const override { return ::ReconnectCount.load(); }
  void MarkLinkLost(bool aAlways) override {
    if (GlobalKeepAliveThread) GlobalKeepAliveThread->SetReConned(true);
    if (TSQLConnection* c = TUserConnection::Connection()->SQLConnection()) c->Close();
    if (aAlways) {
      ::ReconnectCount.store(1);
    } else {
      int expected = 0;
      ::ReconnectCount.compare_exchange_strong(expected, 1);
    }
  }
};

}  // namespace

void InstallDSLinkState() {
  static TDSLinkState state;
  InstallServerLinkState(&state);
}
