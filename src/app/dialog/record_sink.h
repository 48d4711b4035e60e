// Where the dialog hands a service record when a procedure has stored something in the panel.
#pragma once

#include <string>

#include "records/service_record.h"

namespace quorix {

class IRecordSink {
 public:
  virtual ~IRecordSink() = default;
  // Called on the dialog's thread once a procedure has sent its store reports, before the host
  // hears that a nine-point run was stored. record carries the procedure, the panel's interface,
  // the system mode, the points, the sets or parameters or areas, and every report sent with the
  // reports that put it back; the sink adds the time, the host, the version and the screen, and
  // keeps it. Returns false with the reason in error when it could not keep it; the panel's
  // result stands either way.
  virtual bool KeepRecord(ServiceRecord& record, std::string& error) = 0;
};

}  // namespace quorix
