/* A fault injector for the write onto the media, loaded into tailwright-cli with LD_PRELOAD.
 *
 * It counts the libc calls that change the file system below one folder and acts on one of them:
 *
 *   TW_FAULT_ROOT=DIR      the folder (the media); without it the shim does nothing at all
 *   TW_FAULT_AT=N          the 1-based index of the counted call to act on
 *   TW_FAULT_ACTION=A      kill      SIGKILL just before call N is performed
 *                          EIO       call N fails with EIO instead of being performed (once)
 *                          ENOSPC    the same with ENOSPC
 *                          pause:MS  sleep MS milliseconds before call N, then perform it
 *   TW_FAULT_LOG=FILE      appends "INDEX CALL PATH [PATH2]" for every counted call
 *
 * Counted: open, open64, openat, openat64 with O_CREAT, O_TRUNC or write access; creat, creat64;
 * fopen, fopen64, freopen, freopen64 in a writing mode; write, pwrite, pwrite64, writev, pwritev,
 * pwritev64, fwrite; ftruncate, ftruncate64, truncate, truncate64; rename, renameat, renameat2;
 * unlink, unlinkat, remove; mkdir, mkdirat, rmdir; fsync, fdatasync, syncfs; copy_file_range,
 * sendfile, sendfile64; fchmod, chmod, fchmodat. glibc's own internal calls (the flush of a stdio
 * stream, the unlink inside remove) do not pass through here: stdio output is counted at fopen and
 * fwrite, remove as remove.
 *
 * A call touches the root when a path it names, made absolute against the working folder or its
 * directory descriptor and normalised without following links, lies at or below the root as given
 * or as realpath resolves it; for a descriptor, when /proc/self/fd names such a path. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

enum Action { kNone, kKill, kFail, kPause };

static struct {
    int active;
    char root[PATH_MAX];
    size_t rootLength;
    char realRoot[PATH_MAX];
    size_t realRootLength;
    long at;
    enum Action action;
    int error;
    long pauseMs;
    int logFd;
} config = {.logFd = -1};

static long counter;
static pthread_once_t once = PTHREAD_ONCE_INIT;

/* The next definition of `name` after this library, looked up once. */
static void* RealSymbol(const char* name, void** slot) {
    void* symbol = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (!symbol) {
        symbol = dlsym(RTLD_NEXT, name);
        __atomic_store_n(slot, symbol, __ATOMIC_RELEASE);
    }
    return symbol;
}
#define REAL(name)                             \
    static void* real_##name##_slot;           \
    __typeof__(&name) real_##name = (__typeof__(&name))RealSymbol(#name, &real_##name##_slot)

static void Say(const char* text) {
    REAL(write);
    ssize_t ignored = real_write(2, text, strlen(text));
    (void)ignored;
}

/* `path` made absolute against `base` and normalised (no "", "." or ".." components) into `out`;
 * 0, or -1 when it does not fit. */
static int Normalise(const char* base, const char* path, char* out, size_t size) {
    char joined[2 * PATH_MAX + 2];
    if (path[0] == '/' || !base)
        snprintf(joined, sizeof joined, "%s", path);
    else
        snprintf(joined, sizeof joined, "%s/%s", base, path);
    size_t length = 0;
    for (char* part = joined; *part;) {
        char* end = strchr(part, '/');
        size_t partLength = end ? (size_t)(end - part) : strlen(part);
        if (partLength == 0 || (partLength == 1 && part[0] == '.')) {
            /* nothing */
        } else if (partLength == 2 && part[0] == '.' && part[1] == '.') {
            while (length > 0 && out[length - 1] != '/') --length;
            if (length > 0) --length;
        } else {
            if (length + 1 + partLength + 1 > size) return -1;
            out[length++] = '/';
            memcpy(out + length, part, partLength);
            length += partLength;
        }
        part += partLength + (end ? 1 : 0);
    }
    if (length == 0) out[length++] = '/';
    out[length] = '\0';
    return 0;
}

static void Init(void) {
    const char* root = getenv("TW_FAULT_ROOT");
    if (!root || !*root) return;
    if (Normalise("/", root, config.root, sizeof config.root) != 0) return;
    config.rootLength = strlen(config.root);
    char resolved[PATH_MAX];
    if (realpath(config.root, resolved) && Normalise("/", resolved, config.realRoot, sizeof config.realRoot) == 0)
        config.realRootLength = strlen(config.realRoot);

    const char* at = getenv("TW_FAULT_AT");
    const char* action = getenv("TW_FAULT_ACTION");
    config.at = at ? strtol(at, NULL, 10) : 0;
    if (config.at > 0 && action) {
        if (strcmp(action, "kill") == 0) {
            config.action = kKill;
        } else if (strcmp(action, "EIO") == 0) {
            config.action = kFail;
            config.error = EIO;
        } else if (strcmp(action, "ENOSPC") == 0) {
            config.action = kFail;
            config.error = ENOSPC;
        } else if (strncmp(action, "pause:", 6) == 0) {
            config.action = kPause;
            config.pauseMs = strtol(action + 6, NULL, 10);
        } else {
            Say("tw-fault: unknown TW_FAULT_ACTION (kill, EIO, ENOSPC or pause:MS)\n");
            _exit(125);
        }
    }
    const char* log = getenv("TW_FAULT_LOG");
    if (log && *log) {
        REAL(open);
        config.logFd = real_open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    config.active = 1;
}

static int Active(void) {
    pthread_once(&once, Init);
    return config.active;
}

static int AtOrBelow(const char* path, const char* root, size_t rootLength) {
    if (rootLength == 0) return 0;
    if (rootLength == 1) return path[0] == '/';
    return strncmp(path, root, rootLength) == 0 && (path[rootLength] == '\0' || path[rootLength] == '/');
}

static int BelowRoot(const char* absolute) {
    return AtOrBelow(absolute, config.root, config.rootLength) ||
           AtOrBelow(absolute, config.realRoot, config.realRootLength);
}

/* The path an open descriptor names, or -1 (a pipe, a socket, a closed descriptor). */
static int DescriptorPath(int fd, char* out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, out, size - 1);
    if (length <= 0 || out[0] != '/') return -1;
    out[length] = '\0';
    static const char deleted[] = " (deleted)";
    size_t suffix = sizeof deleted - 1;
    if ((size_t)length > suffix && strcmp(out + length - suffix, deleted) == 0) out[length - suffix] = '\0';
    return 0;
}

/* `path` (relative to `dirfd`) made absolute into `out`; 0, or -1 when that cannot be told. */
static int AbsolutePath(int dirfd, const char* path, char* out, size_t size) {
    if (!path) return -1;
    char base[PATH_MAX];
    if (path[0] != '/') {
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof base)) return -1;
        } else if (DescriptorPath(dirfd, base, sizeof base) != 0) {
            return -1;
        }
    }
    return Normalise(path[0] == '/' ? NULL : base, path, out, size);
}

/* One counted call: logs it and acts when it is the chosen one. 0 to perform the call, or the
 * errno to fail it with. */
static int Count(const char* call, const char* path, const char* path2) {
    long index = __atomic_add_fetch(&counter, 1, __ATOMIC_SEQ_CST);
    if (config.logFd >= 0) {
        char line[3 * PATH_MAX];
        int length = path2 ? snprintf(line, sizeof line, "%ld %s %s %s\n", index, call, path, path2)
                           : snprintf(line, sizeof line, "%ld %s %s\n", index, call, path);
        if (length > (int)sizeof line - 1) {
            length = (int)sizeof line - 1;
            line[length - 1] = '\n';
        }
        REAL(write);
        ssize_t ignored = real_write(config.logFd, line, (size_t)length);
        (void)ignored;
    }
    if (index != config.at) return 0;
    switch (config.action) {
        case kKill:
            kill(getpid(), SIGKILL);
            for (;;) pause();
        case kFail:
            return config.error;
        case kPause:
            poll(NULL, 0, (int)config.pauseMs);
            return 0;
        case kNone:
            break;
    }
    return 0;
}

/* The checks of the wrappers: each returns 0 to perform the call (errno as it was) or the errno to
 * fail it with. */
static int CheckPaths(const char* call, int dirfd, const char* path, int dirfd2, const char* path2) {
    if (!Active()) return 0;
    int saved = errno;
    char first[PATH_MAX], second[PATH_MAX];
    int firstBelow = AbsolutePath(dirfd, path, first, sizeof first) == 0 && BelowRoot(first);
    int secondBelow = path2 && AbsolutePath(dirfd2, path2, second, sizeof second) == 0 && BelowRoot(second);
    int result = 0;
    if (firstBelow || secondBelow)
        result = Count(call, path2 ? (firstBelow ? first : path) : first, path2 ? (secondBelow ? second : path2) : NULL);
    errno = saved;
    return result;
}

static int CheckPath(const char* call, int dirfd, const char* path) { return CheckPaths(call, dirfd, path, 0, NULL); }

static int CheckFd(const char* call, int fd) {
    if (!Active()) return 0;
    int saved = errno;
    char path[PATH_MAX];
    int result = DescriptorPath(fd, path, sizeof path) == 0 && BelowRoot(path) ? Count(call, path, NULL) : 0;
    errno = saved;
    return result;
}

static int Changes(int flags) { return (flags & (O_CREAT | O_TRUNC)) || (flags & O_ACCMODE) != O_RDONLY; }

static int WritingMode(const char* mode) { return mode && strpbrk(mode, "wa+") != NULL; }

/* Fails the wrapper with the errno `check` returns, when it returns one. */
#define GUARD(check, failValue)     \
    do {                            \
        int error_ = (check);       \
        if (error_) {               \
            errno = error_;         \
            return failValue;       \
        }                           \
    } while (0)

/* open and its kin: the mode argument exists only with O_CREAT or O_TMPFILE. */
#define OPEN_WRAPPER(name, dirfdExpression, ...)                                 \
    int name(__VA_ARGS__, int flags, ...) {                                       \
        REAL(name);                                                               \
        mode_t mode = 0;                                                          \
        if (flags & (O_CREAT | O_TMPFILE)) {                                      \
            va_list arguments;                                                    \
            va_start(arguments, flags);                                           \
            mode = (mode_t)va_arg(arguments, int);                                \
            va_end(arguments);                                                    \
        }                                                                         \
        if (Changes(flags)) GUARD(CheckPath(#name, dirfdExpression, path), -1);   \
        return real_##name(OPEN_ARGUMENTS_##name, flags, mode);                   \
    }
#define OPEN_ARGUMENTS_open path
#define OPEN_ARGUMENTS_open64 path
#define OPEN_ARGUMENTS_openat dirfd, path
#define OPEN_ARGUMENTS_openat64 dirfd, path

OPEN_WRAPPER(open, AT_FDCWD, const char* path)
OPEN_WRAPPER(open64, AT_FDCWD, const char* path)
OPEN_WRAPPER(openat, dirfd, int dirfd, const char* path)
OPEN_WRAPPER(openat64, dirfd, int dirfd, const char* path)

int creat(const char* path, mode_t mode) {
    REAL(creat);
    GUARD(CheckPath("creat", AT_FDCWD, path), -1);
    return real_creat(path, mode);
}

int creat64(const char* path, mode_t mode) {
    REAL(creat64);
    GUARD(CheckPath("creat64", AT_FDCWD, path), -1);
    return real_creat64(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
    REAL(fopen);
    if (WritingMode(mode)) GUARD(CheckPath("fopen", AT_FDCWD, path), NULL);
    return real_fopen(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    REAL(fopen64);
    if (WritingMode(mode)) GUARD(CheckPath("fopen64", AT_FDCWD, path), NULL);
    return real_fopen64(path, mode);
}

FILE* freopen(const char* path, const char* mode, FILE* stream) {
    REAL(freopen);
    if (WritingMode(mode)) GUARD(CheckPath("freopen", AT_FDCWD, path), NULL);
    return real_freopen(path, mode, stream);
}

FILE* freopen64(const char* path, const char* mode, FILE* stream) {
    REAL(freopen64);
    if (WritingMode(mode)) GUARD(CheckPath("freopen64", AT_FDCWD, path), NULL);
    return real_freopen64(path, mode, stream);
}

ssize_t write(int fd, const void* data, size_t size) {
    REAL(write);
    GUARD(CheckFd("write", fd), -1);
    return real_write(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    REAL(pwrite);
    GUARD(CheckFd("pwrite", fd), -1);
    return real_pwrite(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    REAL(pwrite64);
    GUARD(CheckFd("pwrite64", fd), -1);
    return real_pwrite64(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* pieces, int count) {
    REAL(writev);
    GUARD(CheckFd("writev", fd), -1);
    return real_writev(fd, pieces, count);
}

ssize_t pwritev(int fd, const struct iovec* pieces, int count, off_t offset) {
    REAL(pwritev);
    GUARD(CheckFd("pwritev", fd), -1);
    return real_pwritev(fd, pieces, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec* pieces, int count, off64_t offset) {
    REAL(pwritev64);
    GUARD(CheckFd("pwritev64", fd), -1);
    return real_pwritev64(fd, pieces, count, offset);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    REAL(fwrite);
    GUARD(CheckFd("fwrite", fileno(stream)), 0);
    return real_fwrite(data, size, count, stream);
}

int ftruncate(int fd, off_t length) {
    REAL(ftruncate);
    GUARD(CheckFd("ftruncate", fd), -1);
    return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    REAL(ftruncate64);
    GUARD(CheckFd("ftruncate64", fd), -1);
    return real_ftruncate64(fd, length);
}

int truncate(const char* path, off_t length) {
    REAL(truncate);
    GUARD(CheckPath("truncate", AT_FDCWD, path), -1);
    return real_truncate(path, length);
}

int truncate64(const char* path, off64_t length) {
    REAL(truncate64);
    GUARD(CheckPath("truncate64", AT_FDCWD, path), -1);
    return real_truncate64(path, length);
}

int rename(const char* from, const char* to) {
    REAL(rename);
    GUARD(CheckPaths("rename", AT_FDCWD, from, AT_FDCWD, to), -1);
    return real_rename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    REAL(renameat);
    GUARD(CheckPaths("renameat", fromDir, from, toDir, to), -1);
    return real_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    REAL(renameat2);
    GUARD(CheckPaths("renameat2", fromDir, from, toDir, to), -1);
    return real_renameat2(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    REAL(unlink);
    GUARD(CheckPath("unlink", AT_FDCWD, path), -1);
    return real_unlink(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    REAL(unlinkat);
    GUARD(CheckPath("unlinkat", dirfd, path), -1);
    return real_unlinkat(dirfd, path, flags);
}

int remove(const char* path) {
    REAL(remove);
    GUARD(CheckPath("remove", AT_FDCWD, path), -1);
    return real_remove(path);
}

int mkdir(const char* path, mode_t mode) {
    REAL(mkdir);
    GUARD(CheckPath("mkdir", AT_FDCWD, path), -1);
    return real_mkdir(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    REAL(mkdirat);
    GUARD(CheckPath("mkdirat", dirfd, path), -1);
    return real_mkdirat(dirfd, path, mode);
}

int rmdir(const char* path) {
    REAL(rmdir);
    GUARD(CheckPath("rmdir", AT_FDCWD, path), -1);
    return real_rmdir(path);
}

int fsync(int fd) {
    REAL(fsync);
    GUARD(CheckFd("fsync", fd), -1);
    return real_fsync(fd);
}

int fdatasync(int fd) {
    REAL(fdatasync);
    GUARD(CheckFd("fdatasync", fd), -1);
    return real_fdatasync(fd);
}

int syncfs(int fd) {
    REAL(syncfs);
    GUARD(CheckFd("syncfs", fd), -1);
    return real_syncfs(fd);
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t size, unsigned int flags) {
    REAL(copy_file_range);
    GUARD(CheckFd("copy_file_range", out), -1);
    return real_copy_file_range(in, inOffset, out, outOffset, size, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t size) {
    REAL(sendfile);
    GUARD(CheckFd("sendfile", out), -1);
    return real_sendfile(out, in, offset, size);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t size) {
    REAL(sendfile64);
    GUARD(CheckFd("sendfile64", out), -1);
    return real_sendfile64(out, in, offset, size);
}

int fchmod(int fd, mode_t mode) {
    REAL(fchmod);
    GUARD(CheckFd("fchmod", fd), -1);
    return real_fchmod(fd, mode);
}

int chmod(const char* path, mode_t mode) {
    REAL(chmod);
    GUARD(CheckPath("chmod", AT_FDCWD, path), -1);
    return real_chmod(path, mode);
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    REAL(fchmodat);
    GUARD(CheckPath("fchmodat", dirfd, path), -1);
    return real_fchmodat(dirfd, path, mode, flags);
}
