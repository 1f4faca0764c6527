/*
 * Logs in, checks the token against the login count, clears the requests.
 */
#include "tests/online/cloud_fixture.h"

#include "online/quorna_auth.h"

void CloudFixture::LogIn() {
  QuornaReLogin();
  ASSERT_EQ(FCloud.Token(), QStringLiteral("token-%1").arg(FCloud.Logins()));
  FCloud.Peer().ClearRequests();
}
