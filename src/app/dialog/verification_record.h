// The verification of a nine-point run as its service record keeps it.
#pragma once

#include "records/service_record.h"
#include "screen/verification.h"

namespace quorix {

// The crosses in the order shown, each with the desktop's and the panel's own point and its
// error (millimetres only where the screen reported its size). A cross whose touch the panel
// itself never reported keeps the desktop's point as its predicted one.
RecordVerification ToRecordVerification(const VerificationResult& result);

}  // namespace quorix
