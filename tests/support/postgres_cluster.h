// TPostgresCluster: a throwaway PostgreSQL 15 cluster for the tests, made
// with initdb in a temporary folder and started with pg_ctl on a free
// loopback port the first time a test asks for it; stopped and removed when
// the test executable ends, or by a watchdog process when the executable is
// killed (a CTest time-out). When the tests run as root the cluster runs as
// the 'postgres' system user (or 'nobody'). A machine without PostgreSQL 15
// fails the asking test with what to install.
#pragma once
#include <QString>

#include "appserver/database.h"

class TPostgresCluster {
 public:
  // The cluster, started on first use; raises std::runtime_error with the
  // reason when it cannot be started.
  static TPostgresCluster& Instance();
  // A second cluster that keeps every commit through a power loss (fsync
  // and synchronous commits on), for the benchmarks whose floor is the disk.
  static TPostgresCluster& Durable();

  // Settings of a new database of the cluster, not made yet.
  TDatabaseSettings NextDatabase();
  // Makes the database: empty, or with every built-in schema file applied,
  // as a copy of a template database migrated once per cluster (migrating
  // takes about two seconds a database, copying a tenth of that).
  void CreateDatabase(const QString& name, bool withSchema);
  int Port() const { return FPort; }

  ~TPostgresCluster();

 private:
  explicit TPostgresCluster(bool durable);
  void StartWatchdog();
  QString FDir;
  int FPort = 0;
  unsigned FUid = 0;
  unsigned FGid = 0;
  bool FRunning = false;
  // The write end of the watchdog's pipe (see StartWatchdog), -1 without one.
  int FWatch = -1;
  int FDatabases = 0;
  QString FSchemaTemplate;
};
