// Settings are read per use: one key read from an ini file that has not
// changed, and one write (temporary file, rename) for comparison.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "bench/bench_run.h"
#include "platform/ini_file.h"

namespace {

void FillSystemIni(const QString& path) {
  TIniFile ini(path);
  for (int s = 0; s < 10; ++s)
    for (int k = 0; k < 20; ++k)
      ini.WriteString(QString("Section%1").arg(s), QString("Key%1").arg(k), "value");
}

// A settings file as it mostly is: not changed for a while (its change
// time, which cannot be set back, must age too).
void MakeOld(const QString& path) {
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0);
  // A smoke run only shows that the benchmark runs: no need to wait.
  if (!BenchSmokeRun()) std::this_thread::sleep_for(std::chrono::milliseconds(3100));
}

void BM_IniReadString(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("System.ini");
  FillSystemIni(path);
  MakeOld(path);
  for (auto _ : state) benchmark::DoNotOptimize(TIniFile(path).ReadString("section5", "KEY12", ""));
}
BENCHMARK(BM_IniReadString);

// Right after a write the time stamp cannot be trusted yet.
void BM_IniReadStringJustWritten(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("System.ini");
  FillSystemIni(path);
  for (auto _ : state) benchmark::DoNotOptimize(TIniFile(path).ReadString("section5", "KEY12", ""));
}
BENCHMARK(BM_IniReadStringJustWritten);

void BM_IniReadMissingFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Missing.ini");
  MakeOld(dir.path());
  for (auto _ : state) benchmark::DoNotOptimize(TIniFile(path).ReadInteger("A", "k", 0));
}
BENCHMARK(BM_IniReadMissingFile);

// "system.ini" for an existing "System.ini".
void BM_IniReadOtherLetterCase(benchmark::State& state) {
  QTemporaryDir dir;
  FillSystemIni(dir.filePath("System.ini"));
  MakeOld(dir.filePath("System.ini"));
  MakeOld(dir.path());
  const QString path = dir.filePath("system.ini");
  for (auto _ : state) benchmark::DoNotOptimize(TIniFile(path).ReadString("section5", "KEY12", ""));
}
BENCHMARK(BM_IniReadOtherLetterCase);

void BM_IniWriteString(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("System.ini");
  FillSystemIni(path);
  int i = 0;
  for (auto _ : state) TIniFile(path).WriteInteger("Section5", "Key12", ++i);
}
BENCHMARK(BM_IniWriteString);

}  // namespace
