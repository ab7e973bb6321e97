'''A UDisks2 double for the eject tests, loaded into python-dbusmock.

It holds drives and mounted file systems that a test adds, answers GetManagedObjects like the
real service, and keeps every state-changing request (Unmount, Eject, PowerOff) in one ordered list
that the test reads back with GetRequests.
'''

import dbus

from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2'
MAIN_IFACE = 'org.freedesktop.UDisks2.Manager'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

BLOCK_IFACE = 'org.freedesktop.UDisks2.Block'
FILESYSTEM_IFACE = 'org.freedesktop.UDisks2.Filesystem'
DRIVE_IFACE = 'org.freedesktop.UDisks2.Drive'
ERROR = 'org.freedesktop.UDisks2.Error.'


def load(mock, _parameters):
    mock.requests = []
    mock.AddProperties(MAIN_IFACE, {'Version': dbus.String('2.9.4', variant_level=1)})


def _record(obj, method):
    mockobject.objects[MAIN_OBJ].requests.append(f'{method} {obj.path}')


def _drive_request(method, allowed_property):
    def handler(obj, _options):
        _record(obj, method)
        if (method == 'Eject' and obj.refuse_eject) or not obj.props[DRIVE_IFACE][allowed_property]:
            raise dbus.exceptions.DBusException(f'{method} refused', name=ERROR + 'Failed')
    return handler


def _unmount(obj, _options):
    _record(obj, 'Unmount')
    if obj.unmount_error and obj.failures_left != 0:
        obj.failures_left -= 1
        raise dbus.exceptions.DBusException('unmount refused', name=obj.unmount_error)
    obj.props[FILESYSTEM_IFACE]['MountPoints'] = dbus.Array([], signature='ay')


@dbus.service.method(MOCK_IFACE, in_signature='sbbbb', out_signature='o')
def AddDrive(self, name, removable, ejectable, can_power_off, refuse_eject):
    '''Adds a drive; with refuse_eject its Eject fails although it is ejectable.'''
    path = f'{MAIN_OBJ}/drives/{name}'
    self.AddObject(path, DRIVE_IFACE, {
        'Removable': dbus.Boolean(removable),
        'MediaRemovable': dbus.Boolean(removable),
        'Ejectable': dbus.Boolean(ejectable),
        'CanPowerOff': dbus.Boolean(can_power_off),
    }, [])
    drive = mockobject.objects[path]
    drive.refuse_eject = refuse_eject
    drive.AddMethods(DRIVE_IFACE, [
        ('Eject', 'a{sv}', '', _drive_request('Eject', 'Ejectable')),
        ('PowerOff', 'a{sv}', '', _drive_request('PowerOff', 'CanPowerOff')),
    ])
    return dbus.ObjectPath(path)


@dbus.service.method(MOCK_IFACE, in_signature='sos', out_signature='o')
def AddFilesystem(self, name, drive, mount_point):
    '''Adds the block device `name` of `drive`, with a file system mounted at `mount_point`.'''
    path = f'{MAIN_OBJ}/block_devices/{name}'
    self.AddObject(path, BLOCK_IFACE, {
        'Device': dbus.ByteArray(f'/dev/{name}\0'.encode()),
        'Drive': dbus.ObjectPath(drive),
        'IdUsage': dbus.String('filesystem'),
        'IdType': dbus.String('vfat'),
    }, [])
    block = mockobject.objects[path]
    block.AddProperties(FILESYSTEM_IFACE, {
        'MountPoints': dbus.Array([dbus.ByteArray(mount_point.encode() + b'\0')], signature='ay'),
    })
    block.unmount_error = None
    block.failures_left = 0
    block.AddMethods(FILESYSTEM_IFACE, [('Unmount', 'a{sv}', '', _unmount)])
    return dbus.ObjectPath(path)


@dbus.service.method(MOCK_IFACE, in_signature='ssi', out_signature='')
def FailUnmount(self, name, error, times):
    '''The next `times` unmounts of block device `name` fail with UDisks2 error `error`; -1: all.'''
    block = mockobject.objects[f'{MAIN_OBJ}/block_devices/{name}']
    block.unmount_error = ERROR + error
    block.failures_left = times


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='as')
def GetRequests(self):
    '''Every Unmount, Eject and PowerOff received, in order, as "<method> <object path>".'''
    return dbus.Array(self.requests, signature='s')
