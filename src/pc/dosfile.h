// DOS file, device and directory services of the stand-in PC.
//
// Every file the program touches goes through here, so that DOS's rules hold
// on Linux: names match without regard to case, a backslash separates
// directories, device names (NUL, PRN, LPT1-3, CON, AUX, COM1-4) are
// character devices, and the directory search sees only valid 8.3 names.
// Failures return -1 and leave the reason in errno, as the C library does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

enum class Access { read, write, readwrite };

enum class FileKind { none, file, directory, device };

enum class Whence { set, current, end };

// Opens an existing file or device; returns a handle (>= 0) or -1. The
// handle is a Linux descriptor, so the process's open-file limit applies.
// NUL, PRN and LPTn open (each takes a descriptor); CON, AUX and COMn do
// not (EACCES). A directory or any other file that is not an ordinary one
// (a FIFO, a socket, a device node), or write access to a read-only file
// (one with no write permission bit, even for root), gives EACCES; a
// missing file or directory ENOENT. The open never blocks.
int dosopen(const std::string& path, Access access);
// A file that is only read but opened for reading and writing, as the
// contact manager opens its files: for reading only when write access is
// refused (a read-only file, mount or share; EACCES, EPERM or EROFS).
int dosopenreading(const std::string& path);
// Creates (or truncates) a file for reading and writing; handle or -1.
int doscreate(const std::string& path);
// Creates a file that must not exist yet (EEXIST otherwise); handle or -1.
int doscreatenew(const std::string& path);
// 0 or -1; -1 also when a deferred write of the handle failed (the handle
// is closed all the same).
int dosclose(int handle);
// Lets the handle's writes wait in the page cache (pagecache.h) until the
// file is flushed, the handle closed, the page evicted or the program
// ends; a failure then is reported by that flush or close. A read-only
// handle or a device is unchanged. 0, or -1 for a bad handle.
int dosdefer(int handle);
// Commit file (int 21h function 68h): the file's deferred writes to the
// disk, in file order, and then, when the handle wrote anything since its
// last commit, the kernel asked to put the file's bytes on the disk
// (fdatasync); 0, or -1 with errno when one of them failed.
int dosflush(int handle);
// Whether commit file asks the kernel to write (on unless turned off): a
// benchmark against stores that do not sync turns it off.
void dossynccommits(bool on);
// A hint that `count` bytes at `pos` of the file are wanted soon.
void dosprefetch(int handle, long pos, std::size_t count);
// Bytes transferred (possibly fewer than asked), or -1. Handles not opened
// here (0, 1, 2) go straight to the descriptor. A write of 0 bytes does
// nothing (it does not cut the file as on DOS). Writes reach the disk
// before doswrite returns unless the handle defers them (dosdefer); reads
// may come from the page cache.
long dosread(int handle, void* buffer, std::size_t count);
long doswrite(int handle, const void* buffer, std::size_t count);
// The new position from the start of the file, or -1 (EINVAL before the
// start). Devices stay at 0.
long dosseek(int handle, long offset, Whence whence);
// A seek to `pos` from the start followed by a read or write, as one call:
// the same results and the same counts for fault injection as the two
// calls, -1 when the seek fails.
long dosreadat(int handle, long pos, void* buffer, std::size_t count);
long doswriteat(int handle, long pos, const void* buffer, std::size_t count);
// 0 or -1. Devices and directories are not deleted (EACCES).
int dosdelete(const std::string& path);
// 0 or -1. Never replaces another file (EEXIST); a change of case only is
// allowed. The new name is kept as given.
int dosrename(const std::string& from, const std::string& to);

// What a name refers to, after case-insensitive resolution. A device name
// counts only in a directory that exists ("DIR\NUL" tests for DIR).
FileKind doskind(const std::string& path);
bool dosexists(const std::string& path);
// What a name is when it is no ordinary file, for messages: "a directory",
// "a FIFO", "a socket" or "a device"; empty for an ordinary file or none.
std::string dosnotfile(const std::string& path);
// Whether an open handle is a character device (the console, NUL, a port).
// For a handle not opened here (standard input): whether its descriptor is
// a character device, as a terminal is.
bool dosisdevice(int handle);

// Ordinary files matching a DOS wildcard pattern ("*.hdr", "DATA\\*.DT"),
// valid 8.3 names only, compared without regard to case, in name order.
// The names are returned as they are on disk, without the directory.
std::vector<std::string> dosfind(const std::string& pattern);

// The Linux path an existing DOS name resolves to (case-insensitively,
// backslashes turned into slashes); for a name that does not exist yet,
// the existing directory part is resolved and the last part kept as given.
std::string dosresolve(const std::string& path);

// The DOS device a name denotes ("NUL", "PRN", "LPT1", "CON", ...), or an
// empty text. The extension is ignored, as on DOS ("nul.txt" is NUL).
std::string dosdevicename(const std::string& path);

// Ctrl-Break checking (int 21h function 33h): a remembered switch.
bool dosgetbreak();
void dossetbreak(bool on);

// The DOS version the program sees, major * 256 + minor.
std::uint16_t dosversion();

// Printer devices are served by the printer ports; they register here so
// that opening PRN or LPTn hands writes to the port (n is 1..3).
using PrinterWrite = long (*)(int port, const void* buffer, std::size_t count);
void dossetprinter(PrinterWrite write);

// Closes every handle opened here, empties the page cache, turns the
// Ctrl-Break switch off and the commit's sync back on (for tests; the
// printer registration stays).
void dosreset();

}  // namespace pc
