#pragma once
// A private D-Bus bus that a test starts for itself (its own dbus-daemon, never the machine's
// system bus), and a UDisks2 double on it (python-dbusmock with the template beside this file).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

namespace tw::test {

namespace fs = std::filesystem;

class PrivateBus {
public:
    // Starts a bus daemon whose configuration and socket live in `folder`.
    explicit PrivateBus(const fs::path& folder);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon did not start; `error` then says why.
    const QString& address() const { return address_; }
    const std::string& error() const { return error_; }
    QDBusConnection connection() const;

private:
    QProcess daemon_;
    QString address_;
    QString name_;
    std::string error_;
};

class UDisksDouble {
public:
    // Starts the double on `bus`; its log is kept in `folder`.
    UDisksDouble(const PrivateBus& bus, const fs::path& folder);
    ~UDisksDouble();
    UDisksDouble(const UDisksDouble&) = delete;
    UDisksDouble& operator=(const UDisksDouble&) = delete;

    // True once the double owns the UDisks2 name; `error` says why not.
    bool running() const { return running_; }
    const std::string& error() const { return error_; }

    // Adds a drive and returns its object path; with `refuseEject` its Eject fails.
    QString AddDrive(const QString& name, bool removable, bool ejectable, bool canPowerOff, bool refuseEject = false);
    // Adds block device `name` of `drive` (an object path, "/" for none) with a file system mounted
    // at `mountPoint`, and returns its object path.
    QString AddFilesystem(const QString& name, const QString& drive, const fs::path& mountPoint);
    // The next `times` unmounts of `name` fail with the UDisks2 error `error` ("DeviceBusy"); -1: all.
    void FailUnmount(const QString& name, const QString& error, int times);
    // Every Unmount, Eject and PowerOff received, in order, as "<method> <object path>".
    QStringList Requests() const;

private:
    QDBusMessage Call(const QString& method, const QVariantList& arguments) const;

    QDBusConnection bus_;
    QProcess mock_;
    bool running_ = false;
    std::string error_;
};

}  // namespace tw::test
