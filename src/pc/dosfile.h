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

// Opens an existing file or device; returns a handle (>= 0) or -1.
int dosopen(const std::string& path, Access access);
// Creates (or truncates) a file for reading and writing; handle or -1.
int doscreate(const std::string& path);
// Creates a file that must not exist yet (EEXIST otherwise); handle or -1.
int doscreatenew(const std::string& path);
int dosclose(int handle);
// Bytes transferred (possibly fewer than asked), or -1.
long dosread(int handle, void* buffer, std::size_t count);
long doswrite(int handle, const void* buffer, std::size_t count);
// The new position from the start of the file, or -1.
long dosseek(int handle, long offset, Whence whence);
int dosdelete(const std::string& path);
int dosrename(const std::string& from, const std::string& to);

// What a name refers to, after case-insensitive resolution.
FileKind doskind(const std::string& path);
bool dosexists(const std::string& path);
// Whether an open handle is a character device (the console, NUL, a port).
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

// Closes every handle opened here, empties the read cache and turns the
// Ctrl-Break switch off (for tests; the printer registration stays).
void dosreset();

}  // namespace pc
