// The one-page PDF of a nine-point run for the customer: the screen with the targets, the
// verification crosses with their error vectors (magnified, with a scale bar), the table of
// points, and "Pass", "Fail" or "Not verified" in large letters.
#pragma once

#include <QByteArray>

#include "records/service_record.h"

namespace quorix {

// The PDF's bytes, drawn with Qt's own PDF writer. Safe on any thread.
QByteArray DrawRecordPdf(const ServiceRecord& record);

}  // namespace quorix
