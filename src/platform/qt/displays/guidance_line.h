// The one line of guidance over the full-screen displays: which target to touch and how many
// there are, or which screen corner the LED setup wants; placed clear of every target and arrow.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "app/dialog/dialog.h"
#include "app/texts/texts.h"

namespace quorix {

// What the line says; `kind` None when the state asks for no guidance.
struct Guidance {
  enum class Kind { None, Target, LedCorner } kind = Kind::None;
  int step = 0;   // the target or corner to touch now, from 0
  int count = 0;  // targets or corners in the run

  friend bool operator==(const Guidance&, const Guidance&) = default;
};

Guidance GuidanceFor(const PaintState& state);
QString GuidanceString(const Guidance& guidance, Language language);
// The font of the line: the application's, at a size readable at arm's length (smaller when
// the line would not fit between the corner arrows).
QFont GuidanceFont();
// Where a line of `text` size goes in a client of `client` size: centred across, as near a
// quarter of the height as it can be while clear of every target of the state and of every
// corner arrow.
QRect GuidanceRect(const PaintState& state, QSize client, QSize text);

// Paints the guidance line of a state; keeps the text and its place until the guidance, the
// language or the client size changes, so that a paint in between makes nothing new.
class GuidanceLine {
 public:
  void Paint(QPainter& painter, QSize client, const PaintState& state, Language language);
  // The text and place of the last paint (empty when it painted nothing).
  const QString& Text() const { return m_text; }
  QRect Place() const { return m_place; }

 private:
  Guidance m_guidance;
  std::optional<Language> m_language;
  QSize m_client;
  QString m_text;
  QRect m_place;
  QFont m_font = GuidanceFont();
};

}  // namespace quorix
