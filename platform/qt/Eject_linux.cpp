#include <fcntl.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/qt/UDisksEjector.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRootObject = QStringLiteral("/org/freedesktop/UDisks2");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kBusy = QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy");

// A question is answered at once; a request may first have to write out what the system cached
// (or wait for the user to authorise it), but never holds the program for good.
constexpr int kQueryTimeoutMs = 5'000;
constexpr int kRequestTimeoutMs = 60'000;

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

// The file system mounted at the media root, and what its drive can do.
struct Volume {
    QString block;  // object of the block device that holds the file system
    QString drive;  // object of the drive behind it
    bool removable = false;
    bool ejectable = false;
    bool canPowerOff = false;
};

// The media root as a mount point: links resolved, no trailing separator.
QByteArray MountPointOf(const std::string& drivePath) {
    std::error_code error;
    fs::path path = fs::canonical(drivePath, error);
    if (error) path = fs::path(drivePath).lexically_normal();
    std::string text = path.native();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return QByteArray::fromStdString(text);
}

bool IsMountedAt(const QVariant& mountPoints, const QByteArray& mountPoint) {
    const auto points = qdbus_cast<QByteArrayList>(mountPoints);
    return std::any_of(points.begin(), points.end(), [&](QByteArray point) {
        if (point.endsWith('\0')) point.chop(1);
        return point == mountPoint;
    });
}

std::optional<Volume> FindVolume(const QDBusConnection& bus, const QByteArray& mountPoint) {
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(kService, kRootObject, kObjectManager, QStringLiteral("GetManagedObjects")),
        QDBus::Block, kQueryTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{oa{sa{sv}}}"))
        return std::nullopt;
    const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().at(0));
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        auto filesystem = object->find(kFilesystem);
        if (filesystem == object->cend() || !IsMountedAt(filesystem->value(QStringLiteral("MountPoints")), mountPoint))
            continue;
        Volume volume;
        volume.block = object.key().path();
        volume.drive = qdbus_cast<QDBusObjectPath>(object->value(kBlock).value(QStringLiteral("Drive"))).path();
        const QVariantMap drive = objects.value(QDBusObjectPath(volume.drive)).value(kDrive);
        volume.removable = drive.value(QStringLiteral("Removable")).toBool();
        volume.ejectable = drive.value(QStringLiteral("Ejectable")).toBool();
        volume.canPowerOff = drive.value(QStringLiteral("CanPowerOff")).toBool();
        return volume;
    }
    return std::nullopt;
}

// Writes out what the system still holds for the file system; false when it cannot be opened.
bool Flush(const QByteArray& mountPoint) {
    int folder = open(mountPoint.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    bool flushed = syncfs(folder) == 0;
    return close(folder) == 0 && flushed;
}

QDBusMessage SendRequest(const QDBusConnection& bus, const QString& object, const QString& interface,
                     const QString& method) {
    QDBusMessage request = QDBusMessage::createMethodCall(kService, object, interface, method);
    request << QVariantMap();  // no options
    request.setInteractiveAuthorizationAllowed(true);
    return bus.call(request, QDBus::Block, kRequestTimeoutMs);
}

bool Succeeds(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }

void SleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace

UDisksEjector::UDisksEjector(QDBusConnection bus, PauseFunction pause)
    : bus_(std::move(bus)), pause_(pause ? std::move(pause) : SleepFor) {}

EjectOutcome UDisksEjector::EjectMedia(const std::string& drivePath, Messages& messages) {
    auto fail = [&] {
        messages.Show(kTextCouldNotEject);
        return EjectOutcome::Failed;
    };
    const QByteArray mountPoint = MountPointOf(drivePath);
    std::optional<Volume> volume = FindVolume(bus_, mountPoint);
    if (!volume) return fail();
    if (!volume->removable && !volume->ejectable) {
        PrintDriveLine(texts::kEjectWrongDriveType, {});
        return fail();
    }
    if (!Flush(mountPoint)) return fail();
    Attempt unmounted = RetryWhileBusy(
        [&] {
            QDBusMessage reply = SendRequest(bus_, volume->block, kFilesystem, QStringLiteral("Unmount"));
            if (Succeeds(reply)) return Attempt::Done;
            return reply.errorName() == kBusy ? Attempt::Busy : Attempt::Failed;
        },
        pause_);
    if (unmounted == Attempt::Failed) return fail();
    // Still in use after every attempt: the media stays mounted, and nothing is said.
    if (unmounted == Attempt::Busy) return EjectOutcome::InUse;

    auto drive = [&](const char* request) {
        return Succeeds(SendRequest(bus_, volume->drive, kDrive, QLatin1String(request)));
    };
    // A drive that cannot eject (USB sticks, card readers) is powered off instead.
    bool ejected = (volume->ejectable && drive("Eject")) || (volume->canPowerOff && drive("PowerOff"));
    PrintDriveLine(ejected ? texts::kEjectedSafely : texts::kSafelyRemovable, mountPoint.toStdString());
    return EjectOutcome::Released;
}

std::unique_ptr<CVolumeEjector> MakeVolumeEjector(PauseFunction pause) {
    return std::make_unique<UDisksEjector>(QDBusConnection::systemBus(), std::move(pause));
}

}  // namespace tw
