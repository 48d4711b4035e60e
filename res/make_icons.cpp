// Writes the program's icon for the icon theme: OUTDIR/hicolor/NxN/apps/ID.png in every size
// and OUTDIR/hicolor/scalable/apps/ID.svg, all from the drawing the window uses.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

#include "platform/qt/common/app_icon.h"
#include "platform/qt/shell/app_setup.h"

namespace {

// The directory is made first because QFile creates a file but not its missing parents. A partial
// write counts as failure, since write returns how many bytes it took.
bool WriteIn(const QString& directory, const QString& name, const QByteArray& bytes) {
  QFile file(QDir(directory).filePath(name));
  return QDir().mkpath(directory) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 marks a wrong call, 1 a failed write.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTDIR\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
  const QString id = QString::fromLatin1(quorix::APP_ID);
  for (const int size : quorix::APP_ICON_SIZES) {
    // The one size argument fills both %2 places: 48 gives 48x48.
    const QString directory = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    const QString file = QDir(directory).filePath(id + QStringLiteral(".png"));
    // Saving does not create directories, so mkpath runs first; it also succeeds when the path
    // exists. The first failure ends the run and leaves the sizes already written.
    if (!QDir().mkpath(directory) || !quorix::DrawAppIcon(size).save(file, "PNG")) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  if (!WriteIn(root + QStringLiteral("/scalable/apps"), id + QStringLiteral(".svg"),
               quorix::AppIconSvg().toUtf8())) {
    std::fprintf(stderr, "make_icons: cannot write the SVG icon\n");
    return 1;
  }
  return 0;
}
