/*
 * Builds the main dialog's widgets from control templates and keeps buttons and group boxes wide
 * enough for the button texts. Creation makes the widgets first, then sets the stacking, the radio
 * groups and the Calibrate button's place, and widens last, once the geometry is settled. Later
 * text changes go through SetControlText, which widens again after a button's text. The functions
 * share one map from control id to widget; the parent owns the widgets.
 */
#include "platform/qt/dialog_controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/control_ids.h"
#include "platform/qt/dialog_template.h"
#include "platform/qt/dialog_units.h"

namespace quorix {
namespace {

// Where initialisation puts the Calibrate button, in client pixels.
const QRect CALIBRATE_BUTTON_RECT(150, 110, 100, 40);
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
    case ControlKind::ProgressBar:
      return new QProgressBar(parent);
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
  // A second pass, because lower() puts a widget beneath the siblings that exist at that moment;
  // done during creation, it would depend on the order of the templates.
  for (const auto& [id, control] : controls.byId) {
    if (qobject_cast<QGroupBox*>(control) != nullptr || qobject_cast<QLabel*>(control) != nullptr) {
      control->lower();
    }
  }

  // Radio buttons under one parent exclude each other by default, so without separate groups
  // picking a rotation would clear the system choice. The templates must hold these ids as radio
  // buttons: at() throws on a missing id, and the casts are not checked.
  controls.osGroup = new QButtonGroup(&parent);
  auto* win7 = static_cast<QRadioButton*>(controls.byId.at(IDC_OS_WIN7));
  controls.osGroup->addButton(static_cast<QRadioButton*>(controls.byId.at(IDC_OS_XP)), 0);
  controls.osGroup->addButton(win7, 1);
  win7->setChecked(true);
  auto* rotateGroup = new QButtonGroup(&parent);
  for (int id : {IDC_ROTATE_0, IDC_ROTATE_90, IDC_ROTATE_180, IDC_ROTATE_270}) {
    rotateGroup->addButton(static_cast<QRadioButton*>(controls.byId.at(id)));
  }

  // Set before the widening, which measures this rectangle; set afterwards, the fixed width of 100
  // would undo any growth.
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

// Grows buttons to their size hint, then group boxes to their grown buttons. Nothing shrinks here,
// so a shorter text set later keeps the wider control.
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
  // A button belongs to a group when its top-left corner lay in the group's rectangle before the
  // widening, so growth in the first pass cannot change the membership.
  for (const auto& [group, groupRect] : before) {
    if (qobject_cast<QGroupBox*>(group) == nullptr) {
      continue;
    }
    int right = group->geometry().right();
    for (const auto& [control, rect] : before) {
      if (control != group && groupRect.contains(rect.topLeft()) &&
          qobject_cast<QAbstractButton*>(control) != nullptr) {
        right = std::max(right, control->geometry().right() + GROUP_MARGIN);
      }
    }
    // QRect::right() is x + width - 1, hence the + 1. A group at x 10 with width 100 ends at 109;
    // a button grown to end at 120 moves that to 124, and the new width is 124 - 10 + 1 = 115.
    group->resize(right - group->x() + 1, group->height());
  }
}

}  // namespace quorix
