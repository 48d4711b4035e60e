/*
 * Builds the two label-and-field rows from the names the visit source holds at that moment, then
 * copies edits back to it. Both fields run the same handler, which reads and cleans both texts and
 * sets the pair at once. The widgets are children of window, which deletes them; the returned map
 * only gives access by id.
 */
#include "platform/qt/records/visit_fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "app/texts/record_texts.h"
#include "platform/qt/records/service_records.h"
#include "records/service_record.h"

namespace quorix {
namespace {

constexpr int ROW_HEIGHT = 22;
constexpr int ROW_GAP = 6;
constexpr int LABEL_GAP = 6;

}  // namespace

std::map<int, QWidget*> CreateVisitFields(QWidget& window, RecordVisitSource& visit,
                                          Language language) {
  const RecordVisit start = visit.Current();
  auto* siteLabel = new QLabel(QString::fromUtf8(SiteLabelText(language)), &window);
  auto* technicianLabel = new QLabel(QString::fromUtf8(TechnicianLabelText(language)), &window);
  auto* site = new QLineEdit(QString::fromStdString(start.site), &window);
  auto* technician = new QLineEdit(QString::fromStdString(start.technician), &window);
  // The wider label sets the column for both rows, so the fields line up whatever the language.
  const int labelWidth =
      std::max(siteLabel->sizeHint().width(), technicianLabel->sizeHint().width());
  const QRect& area = VISIT_FIELDS_RECT;
  int top = area.top();
  for (auto [label, field] : {std::pair{siteLabel, site}, std::pair{technicianLabel, technician}}) {
    label->setGeometry(area.left(), top, labelWidth, ROW_HEIGHT);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(field);
    field->setGeometry(area.left() + labelWidth + LABEL_GAP, top,
                       area.width() - labelWidth - LABEL_GAP, ROW_HEIGHT);
    field->setMaxLength(static_cast<int>(RECORD_NAME_MAX_CHARS));
    // Clicked into, not reached by the start's focus: Calibrate keeps the keyboard.
    field->setFocusPolicy(Qt::ClickFocus);
    // The rows start at 6 and 6 + 22 + 6 = 34, and the second ends at 56, which uses up the area's
    // height of 50.
    top += ROW_HEIGHT + ROW_GAP;
  }
  auto tell = [&visit, site, technician] {
    visit.Set({CleanRecordName(site->text().toStdString()),
               CleanRecordName(technician->text().toStdString())});
  };
  // Connected after the starting texts are in place, so building the fields sends nothing to
  // visit.
  QObject::connect(site, &QLineEdit::textChanged, site, tell);
  QObject::connect(technician, &QLineEdit::textChanged, technician, tell);
  return {{VISIT_SITE_LABEL_ID, siteLabel},
          {VISIT_SITE_ID, site},
          {VISIT_TECHNICIAN_LABEL_ID, technicianLabel},
          {VISIT_TECHNICIAN_ID, technician}};
}

}  // namespace quorix
