/*
 * Starts a private dbus-daemon from a generated configuration, reads the bus address it prints,
 * and opens a named connection to it; the UDisks2 double then runs python-dbusmock with the
 * template on that bus and waits until it owns the UDisks2 name. Each helper method of the double
 * is a blocking call to the mock's control interface on the UDisks2 root object, and a failed call
 * marks the current test as failed. Both child processes get a parent-death signal, and both
 * destructors stop them with SIGTERM and then SIGKILL.
 */
#include "UDisksDouble.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <csignal>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include "support/TempDir.h"

namespace tw::test {
namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRootObject = QStringLiteral("/org/freedesktop/UDisks2");
// The template's AddDrive, AddFilesystem, FailUnmount and GetRequests are reached through this
// interface, always on kRootObject.
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
// Debian's interpreter: python3-dbusmock is installed for it.
const QString kPython = QStringLiteral("/usr/bin/python3");
// Starting a daemon or the interpreter is quick; this only keeps a broken setup from hanging.
constexpr int kStartLimitMs = 30'000;
// Used once for terminate and once more for kill, so Stop can take up to twice this long.
constexpr int kStopLimitMs = 5'000;

// On Linux the native path is a std::string, and fromStdString reads it as UTF-8.
QString Native(const fs::path& path) { return QString::fromStdString(path.native()); }

// A session-type bus that only the test uses: no service activation, everyone may talk to anyone.
std::string BusConfig(const fs::path& socketFolder) {
    // With unix:dir the daemon makes its own socket name inside the folder, and the
    // --print-address flag in the constructor reports it. The policy lets any connection own any
    // name, which the mock needs to take org.freedesktop.UDisks2.
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" +
           socketFolder.native() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

// Starts `program`; it is ended with the test process even if the test never gets to stop it.
void Start(QProcess& process, const QString& program, const QStringList& arguments) {
    // The modifier runs in the child after fork and before exec, so only the child asks the kernel
    // for SIGTERM when its parent dies.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.start(program, arguments);
}

void Stop(QProcess& process) {
    // This also covers a process that never started, so the destructors can always call Stop.
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    // SIGKILL is sent only when the process ignores SIGTERM for the whole limit.
    if (!process.waitForFinished(kStopLimitMs)) {
        process.kill();
        process.waitForFinished(kStopLimitMs);
    }
}

}  // namespace

PrivateBus::PrivateBus(const fs::path& folder) {
    // The configuration must be on disk before the daemon starts, because the daemon reads it only
    // at start-up.
    WriteFile(folder / "bus.conf", BusConfig(folder));
    Start(daemon_, QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + Native(folder / "bus.conf"),
                                                  QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                                  QStringLiteral("--print-address")});
    // One deadline covers every wait, so partial output cannot stretch the start past
    // kStartLimitMs in total.
    QDeadlineTimer deadline(kStartLimitMs);
    // The loop waits for a whole line. waitForReadyRead returns false on timeout, or when the
    // daemon exits or fails to start, which ends the loop; readLine then gives nothing, and
    // address_ stays empty.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) {
        error_ = "dbus-daemon did not start: " + daemon_.errorString().toStdString() + " " +
                 daemon_.readAllStandardError().toStdString();
        return;
    }
    // The address makes the connection name unique to this bus. connectToBus with a name already
    // in use returns that connection, so repeated connection() calls share one.
    name_ = QStringLiteral("tw-test-bus ") + address_;
}

PrivateBus::~PrivateBus() {
    // An empty name_ means the daemon never gave an address, so no connection was opened under it.
    if (!name_.isEmpty()) QDBusConnection::disconnectFromBus(name_);
    Stop(daemon_);
}

QDBusConnection PrivateBus::connection() const { return QDBusConnection::connectToBus(address_, name_); }

UDisksDouble::UDisksDouble(const PrivateBus& bus, const fs::path& folder) : bus_(bus.connection()) {
    // A bus that failed to start has an empty address, and connecting to it leaves bus_
    // unconnected.
    if (!bus_.isConnected()) {
        error_ = "no private bus to start the UDisks2 double on";
        return;
    }
    const fs::path log = folder / "udisks2-double.log";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both addresses point at the private bus, so neither the mock nor its template can reach the
    // machine's buses.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
    mock_.setProcessEnvironment(environment);
    // QProcess truncates the output file and appends standard error to the same file, so both
    // streams end up in one fresh log.
    mock_.setStandardOutputFile(Native(log));
    mock_.setStandardErrorFile(Native(log), QIODevice::Append);
    // The template is found next to this source file's compile-time path, not next to the test
    // binary.
    const fs::path templateFile = fs::path(__FILE__).parent_path() / "udisks2_double.py";
    Start(mock_, kPython, {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                          QStringLiteral("--template"), Native(templateFile)});
    QDeadlineTimer deadline(kStartLimitMs);
    // The loop checks the name, then waits up to 20 ms for the mock to exit. If it has exited it
    // can no longer register the name, so the loop stops early.
    while (!deadline.hasExpired()) {
        if (bus_.interface()->isServiceRegistered(kService)) {
            running_ = true;
            return;
        }
        if (mock_.waitForFinished(20)) break;
    }
    // The log is appended because dbusmock's own complaints, such as a missing module, go there
    // rather than into errorString.
    error_ = "the UDisks2 double (python3-dbusmock) did not start: " + mock_.errorString().toStdString() + "\n" +
             ReadFile(log);
}

UDisksDouble::~UDisksDouble() { Stop(mock_); }

QDBusMessage UDisksDouble::Call(const QString& method, const QVariantList& arguments) const {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kRootObject, kMockInterface, method);
    call.setArguments(arguments);
    // Blocking is needed because callers read the reply's arguments at once.
    QDBusMessage reply = bus_.call(call, QDBus::Block, kStartLimitMs);
    // ADD_FAILURE is non-fatal: the test goes on, and the caller still gets the error reply.
    if (reply.type() != QDBusMessage::ReplyMessage)
        ADD_FAILURE() << method.toStdString() << " on the UDisks2 double failed: "
                      << reply.errorMessage().toStdString();
    return reply;
}

QString UDisksDouble::AddDrive(const QString& name, bool removable, bool ejectable, bool canPowerOff,
                               bool refuseEject) {
    QDBusMessage reply = Call(QStringLiteral("AddDrive"), {name, removable, ejectable, canPowerOff, refuseEject});
    // The template answers with the new object's path as its first argument.
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

QString UDisksDouble::AddFilesystem(const QString& name, const QString& drive, const fs::path& mountPoint) {
    // Wrapping the drive makes it go out as a D-Bus object path rather than a string, and "/"
    // stands for no drive.
    QDBusMessage reply = Call(QStringLiteral("AddFilesystem"),
                              {name, QVariant::fromValue(QDBusObjectPath(drive)), Native(mountPoint)});
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

void UDisksDouble::FailUnmount(const QString& name, const QString& error, int times) {
    // A count of -1 is passed through as-is; the template treats it as every unmount.
    Call(QStringLiteral("FailUnmount"), {name, error, times});
}

QStringList UDisksDouble::Requests() const {
    // The list keeps the order in which the double received the calls.
    return Call(QStringLiteral("GetRequests"), {}).arguments().value(0).toStringList();
}

}  // namespace tw::test
