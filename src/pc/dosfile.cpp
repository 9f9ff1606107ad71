// The DOS file services over Linux descriptors. A handle is the descriptor
// itself, so it counts against the process's open-file limit exactly as a
// DOS handle counts against FILES=. Every handle opened here has an entry in
// the handle table; descriptors the program did not open through these
// services (standard input and output) pass straight through.
//
// Ordinary files keep their position in the table and are read and written
// at it through the page cache (pagecache.h), never through the
// descriptor's own offset.
#include "pc/dosfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "pc/dosdevice.h"
#include "pc/dosname.h"
#include "pc/faults.h"
#include "pc/pagecache.h"

namespace pc {
namespace {

enum class Kind { file, device, printer };

struct OpenFile {
  Kind kind = Kind::file;
  int port = 0;  // printer port 1..3 for Kind::printer
  bool readable = false;
  bool writable = false;
  bool deferred = false;  // Kind::file: writes may wait in the cache (dosdefer)
  bool unsynced = false;  // Kind::file: written since the last commit reached the disk
  FileId id;     // Kind::file: the file, for the cache
  long pos = 0;  // Kind::file: the position
};

std::vector<std::optional<OpenFile>> handles;  // indexed by descriptor
bool commitsync = true;                        // commit file asks the kernel to write

OpenFile* lookup(int handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= handles.size()) return nullptr;
  auto& slot = handles[static_cast<std::size_t>(handle)];
  return slot ? &*slot : nullptr;
}

int enter(int fd, const OpenFile& file) {
  if (static_cast<std::size_t>(fd) >= handles.size()) handles.resize(static_cast<std::size_t>(fd) + 1);
  handles[static_cast<std::size_t>(fd)] = file;
  return fd;
}

int fail(int error) {
  errno = error;
  return -1;
}

int accessflags(Access access) {
  switch (access) {
    case Access::read: return O_RDONLY;
    case Access::write: return O_WRONLY;
    case Access::readwrite: break;
  }
  return O_RDWR;
}

OpenFile modes(Kind kind, Access access) {
  OpenFile file;
  file.kind = kind;
  file.readable = access != Access::write;
  file.writable = access != Access::read;
  return file;
}

FileKind kindof(const std::string& real) {
  struct stat st {};
  if (real.empty() || stat(real.c_str(), &st) != 0) return FileKind::none;
  if (S_ISREG(st.st_mode)) return FileKind::file;
  if (S_ISDIR(st.st_mode)) return FileKind::directory;
  return FileKind::device;
}

// A device name counts only in a directory that exists, which is what makes
// "dir\NUL" the DOS test for a directory.
bool devicedirexists(const std::string& path) {
  std::string dir = dosdirpart(dospath(path));
  return dir.empty() || kindof(dosresolve(dir)) == FileKind::directory;
}

// NUL and the printers each hold a descriptor of /dev/null, so that they use
// up a handle as on DOS; printer writes never reach it.
int opendevice(const std::string& path, const std::string& device, Access access) {
  if (!devicedirexists(path)) return fail(ENOENT);
  int port = dosprinterport(device);
  if (device != "NUL" && port == 0) return fail(EACCES);  // CON, AUX, COMn
  int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  OpenFile file = modes(port ? Kind::printer : Kind::device, access);
  file.port = port;
  return enter(fd, file);
}

// DOS refuses to open a directory, and refuses write access to a read-only
// file even to a privileged user: a file with no write permission bit at all
// stands for the read-only attribute. Wildcards are never part of a DOS
// name, so "*.TXT" cannot be created either. Only ordinary files are files
// here: a FIFO, a socket or a device node is refused as a directory is. The
// open itself never waits (a FIFO would wait for a writer, a line for its
// carrier), and the kind is taken again from the descriptor, since the name
// may have been replaced after it was looked at.
int openfile(const std::string& path, int flags, Access access) {
  std::string real = dosresolve(path);
  if (real.empty() || doslastpart(real).find_first_of("*?") != std::string::npos) return fail(ENOENT);
  struct stat st {};
  if (stat(real.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return fail(EACCES);
    if (access != Access::read && (st.st_mode & 0222) == 0) return fail(EACCES);
  }
  int fd = open(real.c_str(), flags | accessflags(access) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  const bool ordinary = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ordinary || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int error = ordinary ? errno : EACCES;
    close(fd);
    return fail(error);
  }
  OpenFile file = modes(Kind::file, access);
  file.id = FileId{st.st_dev, st.st_ino};
  pagecacheopen(file.id, fd);
  return enter(fd, file);
}

int openany(const std::string& path, int flags, Access access) {
  if (faulthit(FaultOp::open)) return -1;
  std::string device = dosdevicename(path);
  if (!device.empty()) return opendevice(path, device, access);
  return openfile(path, flags, access);
}

}  // namespace

int dosopen(const std::string& path, Access access) { return openany(path, 0, access); }

int dosopenreading(const std::string& path) {
  const int handle = dosopen(path, Access::readwrite);
  if (handle >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS)) return handle;
  return dosopen(path, Access::read);
}

int doscreate(const std::string& path) {
  return openany(path, O_CREAT | O_TRUNC, Access::readwrite);
}

int doscreatenew(const std::string& path) {
  return openany(path, O_CREAT | O_EXCL, Access::readwrite);
}

int dosclose(int handle) {
  OpenFile* file = lookup(handle);
  if (!file) return fail(EBADF);
  const int written = file->kind == Kind::file ? pagecacheclose(file->id, handle) : 0;
  const int error = errno;
  handles[static_cast<std::size_t>(handle)].reset();
  if (close(handle) != 0) return -1;
  if (written != 0) return fail(error);
  return 0;
}

int dosdefer(int handle) {
  OpenFile* file = lookup(handle);
  if (!file) return fail(EBADF);
  file->deferred = file->kind == Kind::file && file->writable;
  return 0;
}

// A commit is a database's commit: the bytes are on the disk, not only in
// the kernel's cache, before the caller writes what depends on them.
int dosflush(int handle) {
  OpenFile* file = lookup(handle);
  if (!file) return fail(EBADF);
  if (file->kind != Kind::file) return 0;
  if (pagecachecommit(file->id) != 0) return -1;
  if (!file->unsynced || !commitsync) return 0;
  if (faulthit(FaultOp::sync) || fdatasync(handle) != 0) return -1;
  file->unsynced = false;
  return 0;
}

void dossynccommits(bool on) { commitsync = on; }

void dosprefetch(int handle, long pos, std::size_t count) {
  if (OpenFile* file = lookup(handle); file && file->kind == Kind::file) pagecacheprefetch(file->id, pos, count);
}

long dosread(int handle, void* buffer, std::size_t count) {
  if (faulthit(FaultOp::read)) return -1;
  OpenFile* file = lookup(handle);
  if (file && !file->readable) return fail(EACCES);
  if (file && file->kind == Kind::printer) return 0;
  if (file && file->kind == Kind::file) {
    long got = pagecacheread(file->id, handle, file->pos, buffer, count);
    if (got > 0) file->pos += got;
    return got;
  }
  ssize_t got;
  do got = read(handle, buffer, count);
  while (got < 0 && errno == EINTR);
  return static_cast<long>(got);
}

long doswrite(int handle, const void* buffer, std::size_t count) {
  if (faulthit(FaultOp::write)) return -1;
  count = faultwritesize(count);
  OpenFile* file = lookup(handle);
  if (file && !file->writable) return fail(EACCES);
  if (file && file->kind == Kind::printer) return dosprinterwrite(file->port, buffer, count);
  if (file && file->kind == Kind::file) {
    long put = pagecachewrite(file->id, handle, file->pos, buffer, count, file->deferred);
    if (put > 0) file->pos += put;
    file->unsynced = true;
    return put;
  }
  const char* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t put = write(handle, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return done > 0 ? static_cast<long>(done) : -1;
    done += static_cast<std::size_t>(put);
  }
  return static_cast<long>(done);
}

long dosseek(int handle, long offset, Whence whence) {
  if (faulthit(FaultOp::seek)) return -1;
  OpenFile* file = lookup(handle);
  int how = whence == Whence::set ? SEEK_SET : whence == Whence::current ? SEEK_CUR : SEEK_END;
  if (!file || file->kind != Kind::file) {  // devices have no position
    return dosisdevice(handle) ? 0 : static_cast<long>(lseek(handle, offset, how));
  }
  long base = whence == Whence::set ? 0 : whence == Whence::current ? file->pos : pagecachesize(file->id, handle);
  long target;
  if (__builtin_add_overflow(base, offset, &target) || target < 0) return fail(EINVAL);
  file->pos = target;
  return target;
}

namespace {

// The ordinary file a positioned transfer goes to, placed at `pos`; nullptr
// (after the seek's fault count) when the seek fails or the handle is no
// ordinary file, for which the separate calls serve.
[[gnu::always_inline]] inline OpenFile* seekfile(int handle, long pos, bool& failed) {
  OpenFile* file = lookup(handle);
  failed = false;
  if (!file || file->kind != Kind::file) return nullptr;
  if (faulthit(FaultOp::seek) || pos < 0) {
    if (pos < 0) errno = EINVAL;
    failed = true;
    return nullptr;
  }
  file->pos = pos;
  return file;
}

}  // namespace

long dosreadat(int handle, long pos, void* buffer, std::size_t count) {
  bool failed = false;
  OpenFile* file = seekfile(handle, pos, failed);
  if (failed) return -1;
  if (!file) return dosseek(handle, pos, Whence::set) < 0 ? -1 : dosread(handle, buffer, count);
  if (faulthit(FaultOp::read)) return -1;
  if (!file->readable) return fail(EACCES);
  long got = pagecacheread(file->id, handle, pos, buffer, count);
  if (got > 0) file->pos += got;
  return got;
}

long doswriteat(int handle, long pos, const void* buffer, std::size_t count) {
  bool failed = false;
  OpenFile* file = seekfile(handle, pos, failed);
  if (failed) return -1;
  if (!file) return dosseek(handle, pos, Whence::set) < 0 ? -1 : doswrite(handle, buffer, count);
  if (faulthit(FaultOp::write)) return -1;
  count = faultwritesize(count);
  if (!file->writable) return fail(EACCES);
  long put = pagecachewrite(file->id, handle, pos, buffer, count, file->deferred);
  if (put > 0) file->pos += put;
  file->unsynced = true;
  return put;
}

int dosdelete(const std::string& path) {
  if (!dosdevicename(path).empty()) return fail(EACCES);
  std::string real = dosresolve(path);
  struct stat st {};
  if (real.empty() || lstat(real.c_str(), &st) != 0) return fail(ENOENT);
  if (S_ISDIR(st.st_mode)) return fail(EACCES);
  return unlink(real.c_str());
}

// DOS never replaces a file by renaming onto it; only a change of case of
// the same file is let through.
int dosrename(const std::string& from, const std::string& to) {
  if (faulthit(FaultOp::rename)) return -1;
  if (!dosdevicename(from).empty() || !dosdevicename(to).empty()) return fail(EACCES);
  std::string source = dosresolve(from);
  struct stat src {};
  if (source.empty() || lstat(source.c_str(), &src) != 0) return fail(ENOENT);
  std::string target = dosresolve(to);
  if (target.empty()) return fail(ENOENT);
  struct stat dst {};
  if (lstat(target.c_str(), &dst) == 0) {
    if (dst.st_dev != src.st_dev || dst.st_ino != src.st_ino) return fail(EEXIST);
    std::string dir = dosdirpart(target);
    std::string last = doslastpart(dospath(to));
    target = dir.empty() ? last : dir == "/" ? "/" + last : dir + "/" + last;
    if (target == source) return 0;
  }
  return rename(source.c_str(), target.c_str());
}

FileKind doskind(const std::string& path) {
  if (!dosdevicename(path).empty())
    return devicedirexists(path) ? FileKind::device : FileKind::none;
  return kindof(dosresolve(path));
}

bool dosexists(const std::string& path) { return doskind(path) != FileKind::none; }

std::string dosnotfile(const std::string& path) {
  if (!dosdevicename(path).empty()) return "a device";
  const std::string real = dosresolve(path);
  struct stat st {};
  if (real.empty() || stat(real.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

bool dosisdevice(int handle) {
  if (OpenFile* file = lookup(handle)) return file->kind != Kind::file;
  struct stat st {};
  return fstat(handle, &st) == 0 && S_ISCHR(st.st_mode);
}

void dosreset() {
  for (std::size_t fd = 0; fd < handles.size(); ++fd)
    if (handles[fd]) dosclose(static_cast<int>(fd));
  pagecachereset();
  dossetbreak(false);
  commitsync = true;
}

}  // namespace pc
