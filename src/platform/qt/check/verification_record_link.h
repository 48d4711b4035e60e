// The check after a nine-point run goes into that run's service record: the record's path is
// noted when the worker stores it, and the check's result is added to it (JSON and PDF again)
// when the check ends, or that it was abandoned.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/texts/texts.h"
#include "platform/records/record_file_sink.h"
#include "records/service_record.h"
#include "screen/verification.h"

class QWidget;

namespace quorix {

class LatestNinePointRecord : public IRecordObserver {
 public:
  // Notes the path of every nine-point record that sink stores (on the worker thread).
  LatestNinePointRecord(RecordFileSink& sink, Language language);
  bool RecordStored(const ServiceRecord& record, const std::string& path,
                    std::string& error) override;
  // GUI thread: adds the result to the last nine-point record not yet given one, off the GUI
  // thread; a failure is said in a box over parent. Nothing when no such record is waiting.
  void AttachVerification(const VerificationResult& result, QWidget* parent);
  // GUI thread: the touch was put on the check's screen; the check's result that follows goes
  // into the record with it.
  void NoteMap(const RecordDesktopMap& map);
  // GUI thread: notes in that record that its check was abandoned (a procedure started over
  // it), off the GUI thread; a failure is said in a box over parent.
  void MarkAbandoned(QWidget* parent);

 private:
  std::string TakePath();
  // Runs write on the thread pool; its failure is said over parent.
  void Rewrite(std::function<bool(std::string&)> write, QWidget* parent);

  std::mutex m_lock;
  std::string m_path;                     // the nine-point record waiting for its check
  std::optional<RecordDesktopMap> m_map;  // the map made during its check (GUI thread)
  Language m_language;
};

}  // namespace quorix
