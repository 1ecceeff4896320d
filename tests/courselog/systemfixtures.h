#ifndef SYSTEMFIXTURES_H
#define SYSTEMFIXTURES_H

#include <QFile>
#include <QString>

#include <QByteArray>
#include <QElapsedTimer>

#include <linux/capability.h>
#include <sys/inotify.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

// What the file tests need of the system: limits, rights and disks that a user may meet, set up
// inside the test process and undone at its end.
namespace SystemFixtures {

// While it lives, no file of the process grows past the given size: a write beyond it fails
// with EFBIG ("File too large") instead of killing the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &Previous);
        rlimit limit = Previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &Previous);
        std::signal(SIGXFSZ, PreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit Previous;
    void (*PreviousHandler)(int);
};

// While it lives, a process run as root goes without one of root's capabilities: without
// CAP_DAC_OVERRIDE it obeys folder permissions, without CAP_CHOWN it cannot give files away.
class WithoutCapability
{
public:
    explicit WithoutCapability(unsigned capability)
    {
        Known = syscall(SYS_capget, &Header, Saved) == 0;
        __user_cap_data_struct reduced[2] = {Saved[0], Saved[1]};
        reduced[capability / 32].effective &= ~(1u << (capability % 32));
        if (Known)
            syscall(SYS_capset, &Header, reduced);
    }
    ~WithoutCapability()
    {
        if (Known)
            syscall(SYS_capset, &Header, Saved);
    }
    WithoutCapability(const WithoutCapability &) = delete;
    WithoutCapability &operator=(const WithoutCapability &) = delete;

private:
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Saved[2] = {};
    bool Known = false;
};

// While it lives, a tmpfs of the given size is mounted on the folder, in a mount namespace of
// the test process's own; only root can have one.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, const char *size) : Folder(QFile::encodeName(folder))
    {
        const QByteArray options = QByteArray("size=") + size;
        Mounted = unshare(CLONE_NEWNS) == 0
                  && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                  && mount("tmpfs", Folder.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (Mounted)
            umount2(Folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool IsMounted() const { return Mounted; }

private:
    QByteArray Folder;
    bool Mounted = false;
};

// Tells whether a file was written, cut, moved, removed or had its attributes changed while it
// lived, however quickly that was undone.
class ChangeWatch
{
public:
    explicit ChangeWatch(const QString &path) : Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        Watching = Fd >= 0
                   && inotify_add_watch(Fd, QFile::encodeName(path).constData(),
                                        IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF)
                          >= 0;
    }
    ~ChangeWatch()
    {
        if (Fd >= 0)
            close(Fd);
    }
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

    bool IsWatching() const { return Watching; }
    bool Changed() const
    {
        char events[4096];
        return read(Fd, events, sizeof events) > 0;
    }

private:
    int Fd;
    bool Watching = false;
};

// The user and group of an ordinary user that every Debian system has.
constexpr uid_t NobodyUid = 65534;
constexpr gid_t NobodyGid = 65534;

// Makes the calling process that user for good: for a child process only.
inline bool BecomeUser(uid_t uid, gid_t gid)
{
    return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

// Runs work in a child process and returns what it returned, or a null array when it did not
// end within the bound (it is killed then) or died. A call that blocks for ever thus fails the
// test instead of hanging it.
inline QByteArray RunInChild(const std::function<QByteArray()> &work, int boundMs = 10000)
{
    int channel[2];
    if (pipe(channel) != 0)
        return QByteArray();
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return QByteArray();
    }
    if (child == 0) {
        close(channel[0]);
        const QByteArray answer = work();
        for (qint64 done = 0; done < answer.size();) {
            const ssize_t count = write(channel[1], answer.constData() + done,
                                        size_t(answer.size() - done));
            if (count <= 0)
                _exit(1);
            done += count;
        }
        _exit(0);
    }
    close(channel[1]);
    QByteArray answer("");
    QElapsedTimer timer;
    timer.start();
    bool ended = false;
    while (!ended) {
        const qint64 left = boundMs - timer.elapsed();
        pollfd ready{channel[0], POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, int(left)) <= 0)
            break;
        char block[4096];
        const ssize_t count = read(channel[0], block, sizeof block);
        if (count > 0)
            answer.append(block, int(count));
        ended = count == 0;
    }
    close(channel[0]);
    if (!ended)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : QByteArray();
}

} // namespace SystemFixtures

#endif // SYSTEMFIXTURES_H
