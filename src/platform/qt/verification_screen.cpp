#include "platform/qt/verification_screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorix {

QScreen* VerificationScreen() {
  return QGuiApplication::primaryScreen();
}

}  // namespace quorix
