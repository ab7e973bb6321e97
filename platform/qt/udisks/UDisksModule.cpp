// libtailwright-udisks.so: the conversation with UDisks2 over D-Bus, behind UDisksService. Loaded
// by LoadUDisksService when a media is ejected; it uses nothing of the program but that interface.

#include <algorithm>
#include <atomic>
#include <memory>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>

#include "platform/qt/UDisksService.h"

namespace tw {
namespace {

// The service's bus name and its root object; every UDisks2 object is listed through the
// ObjectManager interface there.
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRootObject = QStringLiteral("/org/freedesktop/UDisks2");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
// Only this error name makes Unmount answer Busy, which the ejector retries; any other error is
// Failed.
const QString kBusy = QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy");

// A question is answered at once; a request may first have to write out what the system cached
// (or wait for the user to authorise it), but never holds the program for good.
constexpr int kQueryTimeoutMs = 5'000;
constexpr int kRequestTimeoutMs = 60'000;

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

// MountPoints arrives as a list of byte arrays that may end in a NUL. The NUL is dropped before
// the byte-exact comparison, so "/media/x\0" matches "/media/x".
bool IsMountedAt(const QVariant& mountPoints, const QByteArray& mountPoint) {
    const auto points = qdbus_cast<QByteArrayList>(mountPoints);
    return std::any_of(points.begin(), points.end(), [&](QByteArray point) {
        if (point.endsWith('\0')) point.chop(1);
        return point == mountPoint;
    });
}

class DBusUDisks : public UDisksService {
public:
    explicit DBusUDisks(QDBusConnection bus) : bus_(std::move(bus)) {}
    // Only a service made by OnBus holds a named connection of its own; the system-bus service
    // leaves the shared connection open.
    ~DBusUDisks() override {
        if (!ownName_.isEmpty()) QDBusConnection::disconnectFromBus(ownName_);
    }

    // A connection of its own to the bus at `address`, dropped with the service.
    static std::unique_ptr<DBusUDisks> OnBus(const QString& address) {
        // Qt hands back an existing connection when the name is already in use, so a counter makes
        // each name unique, and it is atomic so that services made on different threads get
        // different names.
        static std::atomic<int> made{0};
        const QString name = QStringLiteral("tailwright-udisks-%1").arg(++made);
        auto service = std::make_unique<DBusUDisks>(QDBusConnection::connectToBus(address, name));
        service->ownName_ = name;
        return service;
    }

    std::optional<UDisksVolume> FindVolume(const std::string& mountPoint) override {
        // A connection that failed yields no volume, which the ejector reports as a failed eject.
        if (!bus_.isConnected()) return std::nullopt;
        // One GetManagedObjects reply holds every object with all its interfaces and properties,
        // so the drive is looked up in that same reply below.
        QDBusMessage reply = bus_.call(
            QDBusMessage::createMethodCall(kService, kRootObject, kObjectManager, QStringLiteral("GetManagedObjects")),
            QDBus::Block, kQueryTimeoutMs);
        // An error reply, or a reply of any other shape, yields nothing before qdbus_cast sees it.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{oa{sa{sv}}}"))
            return std::nullopt;
        const QByteArray point = QByteArray::fromStdString(mountPoint);
        const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().at(0));
        // The first object, in path order, whose file system is mounted at the point is taken.
        for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
            auto filesystem = object->find(kFilesystem);
            if (filesystem == object->cend() || !IsMountedAt(filesystem->value(QStringLiteral("MountPoints")), point))
                continue;
            UDisksVolume volume;
            volume.block = object.key().path().toStdString();
            // Without a Drive property the path is empty, no drive object is found, and all three
            // flags stay false, so the ejector rejects the volume.
            const QString drivePath =
                qdbus_cast<QDBusObjectPath>(object->value(kBlock).value(QStringLiteral("Drive"))).path();
            volume.drive = drivePath.toStdString();
            const QVariantMap drive = objects.value(QDBusObjectPath(drivePath)).value(kDrive);
            volume.removable = drive.value(QStringLiteral("Removable")).toBool();
            volume.ejectable = drive.value(QStringLiteral("Ejectable")).toBool();
            volume.canPowerOff = drive.value(QStringLiteral("CanPowerOff")).toBool();
            return volume;
        }
        return std::nullopt;
    }

    UDisksReply Unmount(const std::string& block) override {
        QDBusMessage reply = Request(block, kFilesystem, QStringLiteral("Unmount"));
        if (reply.type() == QDBusMessage::ReplyMessage) return UDisksReply::Done;
        return reply.errorName() == kBusy ? UDisksReply::Busy : UDisksReply::Failed;
    }

    bool Eject(const std::string& drive) override {
        return Request(drive, kDrive, QStringLiteral("Eject")).type() == QDBusMessage::ReplyMessage;
    }

    bool PowerOff(const std::string& drive) override {
        return Request(drive, kDrive, QStringLiteral("PowerOff")).type() == QDBusMessage::ReplyMessage;
    }

private:
    QDBusMessage Request(const std::string& object, const QString& interface, const QString& method) {
        QDBusMessage request =
            QDBusMessage::createMethodCall(kService, QString::fromStdString(object), interface, method);
        // Each of Unmount, Eject and PowerOff takes a dictionary of options; an empty one asks for
        // the defaults.
        request << QVariantMap();  // no options
        // Lets the user be asked for permission instead of being refused at once; the long request
        // time-out leaves room for the answer.
        request.setInteractiveAuthorizationAllowed(true);
        return bus_.call(request, QDBus::Block, kRequestTimeoutMs);
    }

    QDBusConnection bus_;
    QString ownName_;
};

}  // namespace
}  // namespace tw

// The module's only exported symbol. C linkage keeps its name as kUDisksEntryPoint spells it for
// dlsym.
extern "C" __attribute__((visibility("default"))) tw::UDisksService* tw_udisks_service(const char* busAddress) {
    try {
        // A null address gets the shared system-bus connection, which the destructor leaves open.
        if (!busAddress) return new tw::DBusUDisks(QDBusConnection::systemBus());
        return tw::DBusUDisks::OnBus(QString::fromUtf8(busAddress)).release();
    } catch (...) {
        // No exception crosses into the loader's code; it turns into a null service instead.
        return nullptr;
    }
}
