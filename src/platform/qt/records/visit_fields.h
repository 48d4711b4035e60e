// The window's two fields for the service records: where the visit is (the site) and who makes
// it (the technician). Small, at the top of the normal window, between the maintenance buttons
// and the Sensor View button; what they hold goes into every record written after it is typed.
#pragma once

#include <QRect>
#include <QString>
#include <map>

#include "app/texts/texts.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace quorix {

class RecordVisitSource;

// The window's ids of the fields and their labels (clear of the command ids in
// app/control_ids.h and of the window's other ids).
inline constexpr int VISIT_SITE_LABEL_ID = 1080;
inline constexpr int VISIT_SITE_ID = 1081;
inline constexpr int VISIT_TECHNICIAN_LABEL_ID = 1082;
inline constexpr int VISIT_TECHNICIAN_ID = 1083;
// Where the two rows go in the normal window.
inline const QRect VISIT_FIELDS_RECT{118, 6, 176, 50};

// Makes the labels (in language: 0 English, 1 Simplified, 2 Traditional Chinese) and fields as
// children of window, starting with what visit holds (the
// command line's names), and tells visit of every change. Returns them by id; the window shows,
// hides and moves them with its other controls. visit must outlive window.
std::map<int, QWidget*> CreateVisitFields(QWidget& window, RecordVisitSource& visit,
                                          Language language);

}  // namespace quorix
