#include "platform/qt/window/dialog_controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/dialog/control_ids.h"
#include "platform/qt/window/dialog_template.h"
#include "platform/qt/window/dialog_units.h"

namespace quorix {
namespace {

// Where initialisation puts the Calibrate button, in client pixels.
const QRect CALIBRATE_BUTTON_RECT(150, 110, 100, 40);
// The maintenance buttons, in the template's order from the top.
constexpr int kMaintenanceIds[] = {IDC_AUTO_SET_PARA,  IDC_TOUCH_OUTPUT,    IDC_DISPLAY_PARA,
                                   IDC_FINE_TUNE,      IDC_NINE_POINT_STEP, IDC_SHORTCUT8,
                                   IDC_CLEAR_SHORTCUT, IDC_SHORTCUT4};
// "Shortcut-1/4" shares its template place with "Shortcut-1/8"; shown together, it goes one row
// below "Clear Shortcut" (dialog units).
constexpr int SHORTCUT4_SERVICE_Y = 124;
// The sensor view's button: as wide as the maintenance buttons at least, this far from the
// right-hand edge (dialog units).
constexpr int SENSOR_VIEW_MIN_WIDTH = 52;
constexpr int SENSOR_VIEW_RIGHT_MARGIN = 10;
// Room between a grown group box's frame and the controls inside it.
constexpr int GROUP_MARGIN = 4;

QWidget* CreateControl(const ControlTemplate& t, QWidget* parent) {
  const QString text = QString::fromLatin1(t.text);
  switch (t.kind) {
    case ControlKind::PushButton:
      return new QPushButton(text, parent);
    case ControlKind::RadioButton:
      return new QRadioButton(text, parent);
    case ControlKind::GroupBox:
      return new QGroupBox(text, parent);
    case ControlKind::StaticText:
      return new QLabel(text, parent);
  }
  return new QWidget(parent);
}

}  // namespace

DialogControls CreateDialogControls(QWidget& parent) {
  DialogControls controls;
  for (const ControlTemplate& t : MainDialogControls()) {
    QWidget* control = CreateControl(t, &parent);
    control->setGeometry(DialogUnitsToPixels(t.x, t.y, t.width, t.height));
    control->setHidden(!t.visible);
    control->setEnabled(t.enabled);
    if (t.kind == ControlKind::GroupBox || t.kind == ControlKind::StaticText) {
      // Frames and labels lie under the controls they surround and take no clicks.
      control->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    controls.byId[t.id] = control;
  }
  for (const auto& [id, control] : controls.byId) {
    if (qobject_cast<QGroupBox*>(control) != nullptr || qobject_cast<QLabel*>(control) != nullptr) {
      control->lower();
    }
  }

  controls.osGroup = new QButtonGroup(&parent);
  auto* win7 = static_cast<QRadioButton*>(controls.byId.at(IDC_OS_WIN7));
  controls.osGroup->addButton(static_cast<QRadioButton*>(controls.byId.at(IDC_OS_XP)), 0);
  controls.osGroup->addButton(win7, 1);
  win7->setChecked(true);
  auto* rotateGroup = new QButtonGroup(&parent);
  for (int id : {IDC_ROTATE_0, IDC_ROTATE_90, IDC_ROTATE_180, IDC_ROTATE_270}) {
    rotateGroup->addButton(static_cast<QRadioButton*>(controls.byId.at(id)));
  }

  controls.byId.at(IDC_CALIBRATE)->setGeometry(CALIBRATE_BUTTON_RECT);
  WidenToFitText(controls.byId);
  return controls;
}

void SetControlText(const std::map<int, QWidget*>& controls, int controlId, const QString& text) {
  const auto it = controls.find(controlId);
  if (it == controls.end()) {
    return;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(it->second)) {
    button->setText(text);
    WidenToFitText(controls);
  } else if (auto* group = qobject_cast<QGroupBox*>(it->second)) {
    group->setTitle(text);
  } else if (auto* label = qobject_cast<QLabel*>(it->second)) {
    label->setText(text);
  }
}

void WidenToFitText(const std::map<int, QWidget*>& controls) {
  std::vector<std::pair<QWidget*, QRect>> before;
  for (const auto& [id, control] : controls) {
    before.emplace_back(control, control->geometry());
    if (qobject_cast<QAbstractButton*>(control) != nullptr) {
      const int wanted = control->sizeHint().width();
      if (wanted > control->width()) {
        control->resize(wanted, control->height());
      }
    }
  }
  for (const auto& [group, groupRect] : before) {
    auto* box = qobject_cast<QGroupBox*>(group);
    if (box == nullptr) {
      continue;
    }
    // The frame's title and lines lie in the box's contents margins: the controls inside stay
    // clear of them, the box growing up, down and to the right as far as needed.
    const QMargins frame = box->contentsMargins();
    QRect fitted = group->geometry();
    for (const auto& [control, rect] : before) {
      if (control != group && groupRect.contains(rect.topLeft()) &&
          qobject_cast<QAbstractButton*>(control) != nullptr) {
        const QRect inner = control->geometry();
        fitted.setRight(std::max(fitted.right(), inner.right() + GROUP_MARGIN));
        fitted.setTop(std::min(fitted.top(), inner.top() - frame.top()));
        fitted.setBottom(std::max(fitted.bottom(), inner.bottom() + frame.bottom()));
      }
    }
    group->setGeometry(fitted);
  }
}

std::span<const int> MaintenanceControlIds() {
  return kMaintenanceIds;
}

void ShowMaintenanceControls(const std::map<int, QWidget*>& controls) {
  for (const int id : kMaintenanceIds) {
    QWidget* control = controls.at(id);
    control->setEnabled(true);
    control->show();
  }
  const QRect shortcut8 = controls.at(IDC_SHORTCUT8)->geometry();
  const QRect row = DialogUnitsToPixels(0, SHORTCUT4_SERVICE_Y, 0, 14);
  controls.at(IDC_SHORTCUT4)->setGeometry(shortcut8.x(), row.y(), shortcut8.width(), row.height());
  WidenToFitText(controls);
}

void PlaceSensorViewButton(QWidget& button, int clientWidth) {
  const QRect row = DialogUnitsToPixels(0, 19, SENSOR_VIEW_MIN_WIDTH, 14);
  const QRect margin = DialogUnitsToPixels(0, 0, SENSOR_VIEW_RIGHT_MARGIN, 0);
  const int width = std::max(row.width(), button.sizeHint().width());
  button.setGeometry(clientWidth - margin.width() - width, row.y(), width, row.height());
}

}  // namespace quorix
