/*
 * Stands in for the user at dialogs: a test scripts replies, and each dialog call is turned into a
 * Call record and matched against the front of the queue by Take(). The override then translates
 * the reply into what its caller expects, a button id, a confirmed text or a path. Mismatches are
 * reported as non-fatal test failures and the dialog gets a refusal, so the code under test runs
 * on. One mutex guards both the queue and the record.
 */
#include "tests/support/dialog_answerer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {
const char* KindName(TDialogAnswerer::Kind kind) {
  switch (kind) {
    case TDialogAnswerer::Kind::MessageBox:
      return "message box";
    case TDialogAnswerer::Kind::InputQuery:
      return "input query";
    case TDialogAnswerer::Kind::OpenFile:
      return "open-file chooser";
    case TDialogAnswerer::Kind::SaveFile:
      return "save-file chooser";
    case TDialogAnswerer::Kind::Directory:
      return "folder chooser";
  }
  return "?";
}

// Gives the caption before the text, as in: message box "Confirm": "Delete?" flags 0x24. Only
// message boxes show flags.
std::string Describe(const TDialogAnswerer::Call& call) {
  std::string s = KindName(call.kind);
  s += " \"" + call.caption.toStdString() + "\": \"" + call.text.toStdString() + "\"";
  if (call.kind == TDialogAnswerer::Kind::MessageBox) {
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", call.flags);
    s += std::string(" flags ") + flags;
  }
  return s;
}
}  // namespace

// FPrevious is the last member, so the mutex, queue and record exist before Install() makes this
// host reachable. Nested answerers must go in reverse order of creation, or the wrong host is put
// back.
TDialogAnswerer::TDialogAnswerer() : FPrevious(TMessageBoxHost::Install(this)) {}

TDialogAnswerer::~TDialogAnswerer() {
  // Restore the earlier host before judging the queue, so that later dialogs go there.
  TMessageBoxHost::Install(FPrevious);
  std::lock_guard<std::mutex> lock(FMutex);
  if (!FReplies.empty())
    ADD_FAILURE() << FReplies.size() << " scripted answer(s) left unused; the next was for a "
                  << KindName(FReplies.front().kind);
}

TDialogAnswerer& TDialogAnswerer::Queue(Reply reply) {
  std::lock_guard<std::mutex> lock(FMutex);
  FReplies.push_back(std::move(reply));
  return *this;
}

// The button id is checked only when the box appears, since its flags decide which buttons it has.
TDialogAnswerer& TDialogAnswerer::Answer(int buttonId) {
  return Queue({Kind::MessageBox, buttonId, true, {}});
}
TDialogAnswerer& TDialogAnswerer::AnswerInput(const QString& value) {
  return Queue({Kind::InputQuery, 0, true, value});
}
// Differs from AnswerInput with an empty text, which confirms the input and hands over that empty
// text.
TDialogAnswerer& TDialogAnswerer::CancelInput() { return Queue({Kind::InputQuery, 0, false, {}}); }
// Choosers look only at the path, not at the confirmed field, so an empty path is what cancels.
TDialogAnswerer& TDialogAnswerer::AnswerOpenFile(const QString& path) {
  return Queue({Kind::OpenFile, 0, true, path});
}
TDialogAnswerer& TDialogAnswerer::AnswerSaveFile(const QString& path) {
  return Queue({Kind::SaveFile, 0, true, path});
}
TDialogAnswerer& TDialogAnswerer::AnswerDirectory(const QString& path) {
  return Queue({Kind::Directory, 0, true, path});
}

std::vector<TDialogAnswerer::Call> TDialogAnswerer::Calls() const {
  std::lock_guard<std::mutex> lock(FMutex);
  return FCalls;
}

QStringList TDialogAnswerer::Texts() const {
  std::lock_guard<std::mutex> lock(FMutex);
  QStringList out;
  for (const Call& c : FCalls)
    if (c.kind == Kind::MessageBox) out << c.text;
  return out;
}

TDialogAnswerer::Call TDialogAnswerer::Last() const {
  std::lock_guard<std::mutex> lock(FMutex);
  if (FCalls.empty()) {
    ADD_FAILURE() << "no dialog was shown";
    // The failure does not end the test, so the caller gets a blank message-box record to read.
    return Call{Kind::MessageBox, {}, {}, 0, {}, {}, false, {}, {}, false};
  }
  return FCalls.back();
}

size_t TDialogAnswerer::Pending() const {
  std::lock_guard<std::mutex> lock(FMutex);
  return FReplies.size();
}

void TDialogAnswerer::Clear() {
  std::lock_guard<std::mutex> lock(FMutex);
  FCalls.clear();
  FReplies.clear();
}

bool TDialogAnswerer::Take(const Call& call, Reply* reply) {
  std::lock_guard<std::mutex> lock(FMutex);
  // Recorded before any check, so Calls() also lists dialogs that had no fitting answer.
  FCalls.push_back(call);
  if (FReplies.empty()) {
    ADD_FAILURE() << "unexpected " << Describe(call);
    return false;
  }
  // An answer of another kind stays queued. With an input answer in front, a message box fails and
  // the input query after it still gets its answer.
  if (FReplies.front().kind != call.kind) {
    ADD_FAILURE() << "a " << KindName(FReplies.front().kind) << " was scripted, but came " << Describe(call);
    return false;
  }
  *reply = FReplies.front();
  FReplies.pop_front();
  return true;
}

int TDialogAnswerer::MessageBox(QWidget*, const QString& text, const QString& caption, unsigned flags) {
  const TMessageBoxStyle style = MessageBoxStyle(flags);
  Reply reply;
  if (!Take({Kind::MessageBox, text, caption, flags, {}, {}, false, {}, {}, false}, &reply)) return style.refusal;
  // The reply has already left the queue here, so a wrong button uses it up and the next box gets
  // the next answer.
  if (std::find(style.buttons.begin(), style.buttons.end(), reply.button) == style.buttons.end()) {
    ADD_FAILURE() << "scripted answer " << reply.button << " is no button of the "
                  << Describe({Kind::MessageBox, text, caption, flags, {}, {}, false, {}, {}, false});
    return style.refusal;
  }
  return reply.button;
}

bool TDialogAnswerer::InputQuery(QWidget*, const QString& caption, const QString& prompt, QString* value,
                                 bool password) {
  Reply reply;
  // Fetched before Take() so that the button texts are part of the record even when no answer
  // fits.
  const TInputButtons buttons = TakeNextInputButtons();
  if (!Take({Kind::InputQuery, prompt, caption, 0, value ? *value : QString(), {}, password, buttons.ok, buttons.cancel,
             buttons.focusCancel},
            &reply))
    return false;
  if (!reply.confirmed) return false;
  // Written only on confirmation; after a cancel or a failed match the caller's text stays as it
  // was.
  if (value) *value = reply.value;
  return true;
}

QString TDialogAnswerer::OpenFileName(QWidget*, const QString& caption, const QString& dir,
                                      const QString& filter) {
  Reply reply;
  // A failed match returns the same empty string as a cancelled chooser; only the reported failure
  // tells them apart.
  return Take({Kind::OpenFile, {}, caption, 0, dir, filter, false, {}, {}, false}, &reply) ? reply.value : QString();
}

QString TDialogAnswerer::SaveFileName(QWidget*, const QString& caption, const QString& dir,
                                      const QString& filter) {
  Reply reply;
  return Take({Kind::SaveFile, {}, caption, 0, dir, filter, false, {}, {}, false}, &reply) ? reply.value : QString();
}

QString TDialogAnswerer::ExistingDirectory(QWidget*, const QString& caption, const QString& dir) {
  Reply reply;
  return Take({Kind::Directory, {}, caption, 0, dir, {}, false, {}, {}, false}, &reply) ? reply.value : QString();
}
