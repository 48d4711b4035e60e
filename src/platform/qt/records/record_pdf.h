// The one-page PDF of a nine-point run for the customer, in the dialog's language: the site and
// the technician (or lines to write them on), the screen with the targets, the numbered
// verification crosses with their error vectors (magnified, with a scale bar and a legend), the
// tables of crosses and points, and "Pass", "Fail" or "Not verified" in large letters.
#pragma once

#include <QByteArray>

#include "app/texts/texts.h"
#include "records/service_record.h"

namespace quorix {

// The PDF's bytes in `language`, drawn with Qt's own PDF writer, which embeds the fonts it uses
// (the Chinese glyphs included). Safe on any thread.
QByteArray DrawRecordPdf(const ServiceRecord& record, Language language);

}  // namespace quorix
