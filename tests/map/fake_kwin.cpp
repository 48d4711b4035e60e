// A stand-in for KWin's input devices on the session bus, for the tests of quorix-ctl map and
// the check under KDE Plasma: as KWin does, it owns the name org.kde.KWin and exports each
// input device as /org/kde/KWin/InputDevice/<sysName> with all its properties under the
// interface org.kde.KWin.InputDevice; "outputName" can be set, as System Settings sets it.
// Usage: fake_kwin SYSNAME:NAME:OUTPUT[:fixed]... ("fixed": the screen can only be read, as
// in KWin before Plasma 5.27). Prints "ready" once it owns the name, then "outputName SYSNAME
// VALUE" on each change.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class InputDevice : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.InputDevice")
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString sysName READ sysName CONSTANT)
  Q_PROPERTY(bool touch READ touch CONSTANT)
  Q_PROPERTY(QString outputName READ outputName WRITE setOutputName)

 public:
  InputDevice(QString sysName, QString name, QString output)
      : m_sysName(std::move(sysName)), m_name(std::move(name)), m_output(std::move(output)) {}
  QString name() const { return m_name; }
  QString sysName() const { return m_sysName; }
  bool touch() const { return true; }
  QString outputName() const { return m_output; }
  void setOutputName(const QString& output) {
    m_output = output;
    std::printf("outputName %s %s\n", qPrintable(m_sysName), qPrintable(output));
    std::fflush(stdout);
  }

 private:
  QString m_sysName;
  QString m_name;
  QString m_output;
};

// As an older KWin shows it: the screen can be read, not set.
class FixedInputDevice : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.InputDevice")
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString outputName READ outputName CONSTANT)

 public:
  FixedInputDevice(QString name, QString output)
      : m_name(std::move(name)), m_output(std::move(output)) {}
  QString name() const { return m_name; }
  QString outputName() const { return m_output; }

 private:
  QString m_name;
  QString m_output;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  std::vector<std::unique_ptr<QObject>> devices;
  for (int k = 1; k < argc; ++k) {
    const QStringList parts = QString::fromLocal8Bit(argv[k]).split(':');
    if (parts.size() < 3 || parts.size() > 4 || (parts.size() == 4 && parts[3] != "fixed")) {
      std::fprintf(stderr, "fake_kwin: SYSNAME:NAME:OUTPUT[:fixed], not %s\n", argv[k]);
      return 2;
    }
    if (parts.size() == 4) {
      devices.push_back(std::make_unique<FixedInputDevice>(parts[1], parts[2]));
    } else {
      devices.push_back(std::make_unique<InputDevice>(parts[0], parts[1], parts[2]));
    }
    bus.registerObject("/org/kde/KWin/InputDevice/" + parts[0], devices.back().get(),
                       QDBusConnection::ExportAllProperties);
  }
  if (!bus.registerService("org.kde.KWin")) {
    std::fprintf(stderr, "fake_kwin: %s\n", qPrintable(bus.lastError().message()));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

#include "fake_kwin.moc"
