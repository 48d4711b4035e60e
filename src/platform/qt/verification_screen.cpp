/*
 * Keeps one replaceable source in a function-local static and asks it on each call; with no source
 * set, or when it returns null, the primary screen is the answer.
 */
#include "platform/qt/verification_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

namespace quorix {
namespace {

std::function<QScreen*()>& Source() {
  static std::function<QScreen*()> source;
  return source;
}

}  // namespace

QScreen* VerificationScreen() {
  if (Source()) {
    if (QScreen* screen = Source()()) {
      return screen;
    }
  }
  return QGuiApplication::primaryScreen();
}

void SetVerificationScreenSource(std::function<QScreen*()> source) {
  Source() = std::move(source);
}

}  // namespace quorix
