// Unit table of the record I/O layer: connecting files to unit numbers,
// positioning, formatted and list-directed records on units (through the
// format engine) and unformatted sequential records.
//
// Every connected unit holds a stdio stream over a file descriptor opened by
// us (so that NEW can be an exclusive create and errors keep their errno).
// The stream hands its buffers to the replaceable low-level write and close
// of record_backend(). The first write, flush or close of a file that fails
// is kept in output_failures(); the connection then takes no more records,
// so that its file stays a clean beginning of what was written.
// Sequential semantics follow Fortran: a write makes its record the last one
// of the file (the file is cut at the write position), a read past the last
// record returns end of file until the unit is repositioned, and a backspace
// after an end of file only steps back before that end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio_ext.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/format_engine.h"
#include "platform/record_failures.h"
#include "platform/record_io.h"

namespace rio {
namespace {

constexpr size_t kBufferSize = 1 << 16;  // stream buffer of a connected file

enum class LastOp { None, Read, Write };

struct Unit {
  FILE* f = nullptr;
  int fd = -1;
  bool standard = false;   // standard input, output or error: not ours to close
  bool formatted = true;
  bool can_read = true;
  bool can_write = true;
  bool scratch = false;
  bool at_eof = false;     // a read met the end of the file
  int failed = 0;          // status of the first failed write, flush or close
  bool removing = false;   // being closed with "DELETE": a failure loses nothing
  LastOp last = LastOp::None;
  int recl = 0;
  std::string name;        // as given, trailing blanks removed
  std::string canonical;   // for unit_of_file
  std::unique_ptr<char[]> buffer;
  char* line = nullptr;    // getline's buffer, kept from record to record
  size_t line_cap = 0;
  ReadFieldFailure field_failure;  // where the last formatted read stopped on a field
};

// The unit table and the failure list are never destroyed: a unit still
// connected when the process ends by a plain exit has its stream flushed by
// the C library after every static object is gone, and that flush calls back
// into its unit.
std::map<int, std::unique_ptr<Unit>>& table() {
  static auto* units = new std::map<int, std::unique_ptr<Unit>>;
  return *units;
}

Unit& standard_unit(int unit) {
  static Unit in, out, err;
  Unit& u = unit == 5 ? in : unit == 6 ? out : err;
  u.standard = true;
  u.f = unit == 5 ? stdin : unit == 6 ? stdout : stderr;
  u.fd = fileno(u.f);
  u.can_read = unit == 5;
  u.can_write = unit != 5;
  return u;
}

// The unit to work on, or nullptr with the status.
Unit* find(int unit, int& status) {
  if (unit < 0) {
    status = IOS_INVALID_UNIT;
    return nullptr;
  }
  auto it = table().find(unit);
  if (it != table().end()) return it->second.get();
  if (unit == 0 || unit == 5 || unit == 6) return &standard_unit(unit);
  status = IOS_NOT_CONNECTED;
  return nullptr;
}

std::vector<OutputFailure>& failures() {
  static auto* list = new std::vector<OutputFailure>;
  return *list;
}

ssize_t system_write(int fd, const void* buf, size_t n) { return ::write(fd, buf, n); }
int system_close(int fd) { return ::close(fd); }

int write_status(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT: return IOS_DISK_FULL;
    case EROFS: return IOS_READONLY_FS;
    case EBADF: return IOS_WRITE_READONLY;
    default: return IOS_WRITE_ERROR;
  }
}

int open_status(int err) {
  switch (err) {
    case ENOENT: return IOS_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return IOS_ACCESS_DENIED;
    case EEXIST: return IOS_FILE_EXISTS;
    case EMFILE:
    case ENFILE: return IOS_TOO_MANY_FILES;
    case EROFS:
    case ETXTBSY: return IOS_READONLY_FS;
    case ENOSPC:
    case EDQUOT: return IOS_DISK_FULL;
    case ENAMETOOLONG:
    case ENOTDIR:
    case EISDIR:
    case EINVAL:
    case ELOOP: return IOS_BAD_FILE_NAME;
    default: return IOS_OPEN_FAILURE;
  }
}

// Keyword comparison: letter case and trailing blanks do not count.
bool word_is(std::string_view value, std::string_view word) {
  value = rtrim(value);
  if (value.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = value[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

std::string canonical_of(const std::string& name) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(name, ec);
  if (ec) p = std::filesystem::absolute(name, ec).lexically_normal();
  return ec ? name : p.string();
}

bool is_regular(const Unit& u) {
  struct stat st;
  return fstat(u.fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Keeps the first failure of a file unit, in the unit and in the list (the
// standard units are not files of the run).
void note_failure(Unit& u, int status) {
  if (u.standard || u.failed != 0) return;
  u.failed = status;
  if (u.removing) return;
  for (const auto& [number, unit] : table()) {
    if (unit.get() == &u) failures().push_back({number, u.name, status});
  }
}

// A failure met by a unit operation: kept, and what the stream still holds
// is dropped so that nothing reaches the file behind the gap. Returns the
// unit's failure.
int fail(Unit& u, int status) {
  if (u.standard) return status;
  note_failure(u, status);
  __fpurge(u.f);
  std::clearerr(u.f);
  return u.failed;
}

// The stream's low-level functions over the unit's file descriptor. A write
// that fails is kept with the unit whoever flushed the stream.
ssize_t stream_read(void* cookie, char* buf, size_t n) {
  const int fd = static_cast<Unit*>(cookie)->fd;
  for (;;) {
    const ssize_t r = ::read(fd, buf, n);
    if (r >= 0 || errno != EINTR) return r;
  }
}

// Writes all n bytes or fails: the stream takes a short count as an error.
ssize_t stream_write(void* cookie, const char* buf, size_t n) {
  Unit& u = *static_cast<Unit*>(cookie);
  size_t done = 0;
  while (done < n) {
    const ssize_t w = record_backend().write(u.fd, buf + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      const int err = w == 0 ? ENOSPC : errno;
      note_failure(u, write_status(err));
      errno = err;
      return 0;
    }
    done += static_cast<size_t>(w);
  }
  return static_cast<ssize_t>(n);
}

int stream_seek(void* cookie, off64_t* offset, int whence) {
  const off64_t r = ::lseek64(static_cast<Unit*>(cookie)->fd, *offset, whence);
  if (r < 0) return -1;
  *offset = r;
  return 0;
}

int stream_close(void* cookie) { return record_backend().close(static_cast<Unit*>(cookie)->fd); }

// Makes the stream ready for a read: leaves write mode.
int begin_read(Unit& u) {
  if (!u.can_read) return IOS_READ_ERROR;
  if (u.last == LastOp::Write && !u.standard) {
    if (std::fflush(u.f) != 0) return fail(u, write_status(errno));
    std::fseek(u.f, 0, SEEK_CUR);
  }
  u.last = LastOp::Read;
  return IOS_OK;
}

// Makes the stream ready for a write. On a file the record written becomes
// the last one: whatever follows the current position is cut off.
int begin_write(Unit& u) {
  if (!u.can_write) return IOS_WRITE_READONLY;
  if (u.failed) return u.failed;
  if (u.last != LastOp::Write && !u.standard) {
    if (u.last == LastOp::Read) std::fseek(u.f, 0, SEEK_CUR);
    if (is_regular(u)) {
      const off_t pos = ftello(u.f);
      struct stat st;
      if (pos >= 0 && fstat(u.fd, &st) == 0 && st.st_size > pos && ftruncate(u.fd, pos) != 0)
        return fail(u, write_status(errno));
    }
  }
  u.at_eof = false;
  u.last = LastOp::Write;
  return IOS_OK;
}

// Leaves read or write mode before the position is changed.
int settle(Unit& u) {
  int status = IOS_OK;
  if (u.last == LastOp::Write && std::fflush(u.f) != 0) status = fail(u, write_status(errno));
  if (u.last == LastOp::Read && !u.standard) fseeko(u.f, 0, SEEK_CUR);  // drops read-ahead
  u.last = LastOp::None;
  return status;
}

int put_bytes(Unit& u, const char* p, size_t n) {
  if (n > 0 && std::fwrite(p, 1, n, u.f) != n) return fail(u, write_status(errno));
  return IOS_OK;
}

// One formatted record: bytes up to "\n" (a "\r" before it dropped); a last
// line without "\n" is a record too.
int get_record(Unit& u, std::string& line) {
  line.clear();
  if (!u.can_read || !u.formatted) return IOS_READ_ERROR;
  if (int s = begin_read(u)) return s;
  if (u.at_eof) return IOS_EOF;
  const ssize_t n = getline(&u.line, &u.line_cap, u.f);
  if (n < 0) {
    const bool err = std::ferror(u.f) != 0;
    std::clearerr(u.f);
    if (err) return IOS_READ_ERROR;
    u.at_eof = true;
    return IOS_EOF;
  }
  size_t len = static_cast<size_t>(n);
  if (len > 0 && u.line[len - 1] == '\n') --len;
  if (len > 0 && u.line[len - 1] == '\r') --len;
  line.assign(u.line, len);
  return IOS_OK;
}

int put_record(Unit& u, std::string_view line) {
  if (!u.can_write) return IOS_WRITE_READONLY;
  if (!u.formatted) return IOS_WRITE_ERROR;
  if (int s = begin_write(u)) return s;
  if (int s = put_bytes(u, line.data(), line.size())) return s;
  if (std::fputc('\n', u.f) == EOF) return fail(u, write_status(errno));
  return IOS_OK;
}

struct UnitSource final : RecordSource {
  Unit& u;
  explicit UnitSource(Unit& unit) : u(unit) {}
  int next(std::string& record) override { return get_record(u, record); }
};

int put_records(Unit& u, const std::vector<std::string>& records) {
  for (const std::string& r : records)
    if (int s = put_record(u, r)) return s;
  return IOS_OK;
}

// ------------------------------------------------ unformatted item bytes
size_t element_size(const Item& it) {
  switch (it.kind) {
    case Item::Double: return 8;
    case Item::Chars: return it.len > 0 ? static_cast<size_t>(it.len) : 0;
    default: return 4;
  }
}

size_t item_bytes(const Item& it) {
  return it.count > 0 ? element_size(it) * static_cast<size_t>(it.count) : 0;
}

void put_le32(std::string& b, uint32_t v) {
  const char c[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                     static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  b.append(c, 4);
}

uint32_t get_le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void encode(const Item& it, std::string& b) {
  for (int i = 0; i < it.count; ++i) {
    switch (it.kind) {
      case Item::Int: put_le32(b, static_cast<uint32_t>(static_cast<const int*>(it.p)[i])); break;
      case Item::Real: put_le32(b, std::bit_cast<uint32_t>(static_cast<const float*>(it.p)[i])); break;
      case Item::Logical: put_le32(b, static_cast<const bool*>(it.p)[i] ? 1u : 0u); break;
      case Item::Double: {
        const uint64_t v = std::bit_cast<uint64_t>(static_cast<const double*>(it.p)[i]);
        put_le32(b, static_cast<uint32_t>(v));
        put_le32(b, static_cast<uint32_t>(v >> 32));
        break;
      }
      case Item::Chars:
        if (it.len > 0) b.append(static_cast<const char*>(it.p) + static_cast<size_t>(i) * it.len, it.len);
        break;
    }
  }
}

// Fills the items' elements from the record bytes, as far as whole elements
// are there.
void decode(const Item& it, const unsigned char*& p, size_t& left) {
  const size_t size = element_size(it);
  for (int i = 0; i < it.count && size <= left; ++i, p += size, left -= size) {
    switch (it.kind) {
      case Item::Int: static_cast<int*>(it.p)[i] = static_cast<int>(get_le32(p)); break;
      case Item::Real: static_cast<float*>(it.p)[i] = std::bit_cast<float>(get_le32(p)); break;
      case Item::Logical: static_cast<bool*>(it.p)[i] = get_le32(p) != 0; break;
      case Item::Double:
        static_cast<double*>(it.p)[i] =
            std::bit_cast<double>(get_le32(p) | static_cast<uint64_t>(get_le32(p + 4)) << 32);
        break;
      case Item::Chars:
        if (size > 0) std::memcpy(static_cast<char*>(it.p) + static_cast<size_t>(i) * size, p, size);
        break;
    }
  }
}

bool pread_all(int fd, void* p, size_t n, off_t at) {
  return pread(fd, p, n, at) == static_cast<ssize_t>(n);
}

// Start of the formatted record that ends before position p.
int previous_line_start(int fd, off_t p, off_t& start) {
  off_t q = p;
  char c;
  if (q > 0) {
    if (!pread_all(fd, &c, 1, q - 1)) return IOS_READ_ERROR;
    if (c == '\n') --q;
  }
  char chunk[4096];
  while (q > 0) {
    const off_t from = q > static_cast<off_t>(sizeof chunk) ? q - static_cast<off_t>(sizeof chunk) : 0;
    const size_t n = static_cast<size_t>(q - from);
    if (!pread_all(fd, chunk, n, from)) return IOS_READ_ERROR;
    for (size_t i = n; i > 0; --i) {
      if (chunk[i - 1] == '\n') {
        start = from + static_cast<off_t>(i);
        return IOS_OK;
      }
    }
    q = from;
  }
  start = 0;
  return IOS_OK;
}

// Start of the unformatted record that ends before position p, from its
// trailing byte count (checked against the leading one).
int previous_record_start(int fd, off_t p, off_t& start) {
  unsigned char c[4];
  if (p < 8 || !pread_all(fd, c, 4, p - 4)) return IOS_READ_ERROR;
  const off_t n = static_cast<int32_t>(get_le32(c));
  if (n < 0 || p - 8 - n < 0) return IOS_READ_ERROR;
  if (!pread_all(fd, c, 4, p - 8 - n) || static_cast<int32_t>(get_le32(c)) != n)
    return IOS_READ_ERROR;
  start = p - 8 - n;
  return IOS_OK;
}

// Disconnects a unit; the file is removed when asked or when it is scratch.
int disconnect(int unit, bool remove) {
  auto it = table().find(unit);
  if (it == table().end()) return IOS_OK;
  Unit& u = *it->second;
  // What a file that is removed still holds is not missed when it fails.
  u.removing = remove;
  if (std::fflush(u.f) != 0) fail(u, write_status(errno));
  if (std::fclose(u.f) != 0) note_failure(u, write_status(errno));
  const int status = u.failed;
  if (remove && !u.scratch && !u.name.empty()) ::unlink(u.name.c_str());
  std::free(u.line);
  table().erase(it);
  return status;
}

}  // namespace

// ---------------------------------------------------------------- connect
namespace {
int gOpenErrno = 0;  // the system error of the last open that failed on one
}  // namespace

int last_open_errno() { return gOpenErrno; }

int open(int unit, const OpenSpec& openSpec) {
  gOpenErrno = 0;
  if (unit < 0) return IOS_INVALID_UNIT;

  enum { Old, New, Scratch, Unknown, Replace } status;
  if (word_is(openSpec.status, "OLD")) status = Old;
  else if (word_is(openSpec.status, "NEW")) status = New;
  else if (word_is(openSpec.status, "SCRATCH")) status = Scratch;
  else if (word_is(openSpec.status, "UNKNOWN")) status = Unknown;
  else if (word_is(openSpec.status, "REPLACE")) status = Replace;
  else return IOS_KEYWORD_VALUE;

  bool formatted;
  if (word_is(openSpec.form, "FORMATTED")) formatted = true;
  else if (word_is(openSpec.form, "UNFORMATTED")) formatted = false;
  else return IOS_KEYWORD_VALUE;

  int access;
  if (word_is(openSpec.action, "READ")) access = O_RDONLY;
  else if (word_is(openSpec.action, "WRITE")) access = O_WRONLY;
  else if (word_is(openSpec.action, "READWRITE")) access = O_RDWR;
  else return IOS_KEYWORD_VALUE;

  bool append;
  if (word_is(openSpec.position, "ASIS") || word_is(openSpec.position, "REWIND")) append = false;
  else if (word_is(openSpec.position, "APPEND")) append = true;
  else return IOS_KEYWORD_VALUE;

  if (openSpec.recl < 0) return IOS_KEYWORD_VALUE;

  const std::string name(rtrim(openSpec.file));
  if (status != Scratch && (name.empty() || name.find('\0') != std::string::npos))
    return IOS_BAD_FILE_NAME;

  disconnect(unit, false);

  int fd = -1;
  if (status == Scratch) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = (dir && *dir ? std::string(dir) : std::string("/tmp")) + "/scrXXXXXX";
    fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
      gOpenErrno = errno;
      return open_status(errno);
    }
    ::unlink(path.c_str());  // nameless from now on; gone when closed
    access = O_RDWR;
  } else {
    int flags = O_CLOEXEC;
    if (status == New) flags |= O_CREAT | O_EXCL;
    else if (status == Replace) flags |= O_CREAT | O_TRUNC;
    else if (status == Unknown) flags |= O_CREAT;
    fd = ::open(name.c_str(), flags | access, 0666);
    // Without an explicit action a file that may not be written is still
    // connected for reading; a write then fails with "write to read-only".
    if (fd < 0 && access == O_RDWR && (errno == EACCES || errno == EROFS) &&
        (status == Old || status == Unknown)) {
      const int first = errno;
      fd = ::open(name.c_str(), (flags & ~O_CREAT) | O_RDONLY, 0666);
      if (fd >= 0) access = O_RDONLY;
      else errno = first;
    }
    if (fd < 0) {
      gOpenErrno = errno;
      return open_status(errno);
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      gOpenErrno = EISDIR;
      return IOS_BAD_FILE_NAME;
    }
  }

  auto u = std::make_unique<Unit>();
  u->fd = fd;
  const cookie_io_functions_t functions{stream_read, stream_write, stream_seek, stream_close};
  FILE* f = fopencookie(u.get(), access == O_RDONLY ? "rb" : access == O_WRONLY ? "wb" : "r+b", functions);
  if (!f) {
    const int err = errno;
    ::close(fd);
    gOpenErrno = err;
    return open_status(err);
  }
  u->f = f;
  u->buffer.reset(new char[kBufferSize]);
  std::setvbuf(f, u->buffer.get(), _IOFBF, kBufferSize);
  u->formatted = formatted;
  u->can_read = access != O_WRONLY;
  u->can_write = access != O_RDONLY;
  u->scratch = status == Scratch;
  u->recl = openSpec.recl;
  if (!u->scratch) {
    u->name = name;
    u->canonical = canonical_of(name);
  }
  if (append && std::fseek(f, 0, SEEK_END) != 0) {
    std::fclose(f);
    return IOS_OPEN_FAILURE;
  }
  table()[unit] = std::move(u);
  return IOS_OK;
}

int close(int unit, std::string_view status) {
  if (unit < 0) return IOS_INVALID_UNIT;
  bool remove;
  if (word_is(status, "KEEP")) remove = false;
  else if (word_is(status, "DELETE")) remove = true;
  else return IOS_KEYWORD_VALUE;
  return disconnect(unit, remove);
}

void close_all() {
  while (!table().empty()) disconnect(table().begin()->first, false);
  std::fflush(stdout);
  std::fflush(stderr);
}

[[noreturn]] void exit_program(int code) {
  close_all();
  std::exit(code);
}

// ---------------------------------------------------------------- position
int rewind(int unit) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  status = settle(*u);
  u->at_eof = false;
  if (!u->standard && std::fseek(u->f, 0, SEEK_SET) != 0 && status == IOS_OK) status = IOS_READ_ERROR;
  return status;
}

int backspace(int unit) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  if (u->standard) return IOS_READ_ERROR;
  if ((status = settle(*u))) return status;
  // After an end of file the unit steps back before that end only.
  if (u->at_eof) {
    u->at_eof = false;
    return IOS_OK;
  }
  const off_t p = ftello(u->f);
  if (p < 0) return IOS_READ_ERROR;
  if (p == 0) return IOS_OK;
  off_t start = 0;
  status = u->formatted ? previous_line_start(u->fd, p, start) : previous_record_start(u->fd, p, start);
  if (status) return status;
  if (fseeko(u->f, start, SEEK_SET) != 0) return IOS_READ_ERROR;
  return IOS_OK;
}

int endfile(int unit) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  if (!u->can_write) return IOS_WRITE_READONLY;
  if ((status = settle(*u))) return status;
  if (!u->standard && is_regular(*u)) {
    // Read-ahead beyond the new end would still be served from the stream's
    // buffer: drop it before cutting the file.
    const off_t p = ftello(u->f);
    if (p < 0) return IOS_WRITE_ERROR;
    if (std::fflush(u->f) != 0) return fail(*u, write_status(errno));
    if (ftruncate(u->fd, p) != 0) return fail(*u, IOS_WRITE_ERROR);
  }
  u->at_eof = true;
  return IOS_OK;
}

int flush(int unit) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  if (u->failed) return u->failed;
  if (std::fflush(u->f) != 0) {
    const int err = errno;
    std::clearerr(u->f);
    return fail(*u, write_status(err));
  }
  return IOS_OK;
}

int flush_all() {
  int status = IOS_OK;
  for (const auto& [unit, u] : table()) {
    const int s = flush(unit);
    if (s != IOS_OK && status == IOS_OK) status = s;
  }
  return status;
}

int failure_of(int unit) {
  auto it = table().find(unit);
  return it == table().end() ? 0 : it->second->failed;
}

const std::vector<OutputFailure>& output_failures() { return failures(); }

void clear_output_failures() { failures().clear(); }

RecordBackend& record_backend() {
  static RecordBackend backend{system_write, system_close};
  return backend;
}

void reset_record_backend() { record_backend() = RecordBackend{system_write, system_close}; }

// ---------------------------------------------------------------- inquire
bool is_open(int unit) { return table().count(unit) != 0; }

int unit_of_file(std::string_view name) {
  const std::string n(rtrim(name));
  if (n.empty()) return 0;
  const std::string c = canonical_of(n);
  for (const auto& [unit, u] : table())
    if (!u->scratch && u->canonical == c) return unit;
  return 0;
}

std::string file_of_unit(int unit) {
  auto it = table().find(unit);
  return it == table().end() ? std::string() : it->second->name;
}

// ---------------------------------------------------------------- formatted
int write(int unit, std::string_view fmt, Items items) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  thread_local std::vector<std::string> records;  // kept: its strings are reused
  const int conv = format_records(fmt, items, records);
  status = put_records(*u, records);
  return status ? status : conv;
}

namespace {

// The line of the file that holds the last record read: the line ends before
// the stream's position, counted from the file's start.
long long line_of_last_record(Unit& u) {
  const off_t end = ftello(u.f);
  if (end <= 0) return 0;
  long long lines = 0;
  char buf[65536];
  char last = '\n';
  for (off_t at = 0; at < end;) {
    const size_t want = static_cast<size_t>(std::min<off_t>(end - at, static_cast<off_t>(sizeof buf)));
    const ssize_t got = ::pread(u.fd, buf, want, at);
    if (got <= 0) return 0;
    for (ssize_t i = 0; i < got; ++i) lines += buf[i] == '\n';
    last = buf[got - 1];
    at += got;
  }
  return last == '\n' ? lines : lines + 1;  // a last line without "\n"
}

}  // namespace

int read(int unit, std::string_view fmt, Items items, ReadMode mode) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  if (!u->formatted) return IOS_READ_ERROR;
  u->field_failure.line = 0;
  UnitSource src(*u);
  status = format_read(fmt, items, src, mode);
  if ((status == IOS_INPUT_CONVERSION || status == IOS_FLOAT_OVERFLOW) && !u->standard && is_regular(*u)) {
    const fmt::FieldFailure& field = fmt::last_field_failure();
    u->field_failure.line = line_of_last_record(*u);
    u->field_failure.column = field.column;
    u->field_failure.field = field.text;
    u->field_failure.status = status;
  }
  return status;
}

ReadFieldFailure read_field_failure(int unit) {
  auto it = table().find(unit);
  return it == table().end() ? ReadFieldFailure{} : it->second->field_failure;
}

int read_line(int unit, std::string& line) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) {
    line.clear();
    return status;
  }
  return get_record(*u, line);
}

int write_line(int unit, std::string_view line) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  return put_record(*u, line);
}

int list_write(int unit, Items items) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  std::string record;
  const int conv = list_record(items, record);
  if (conv != IOS_OK && conv != IOS_OUTPUT_CONVERSION) return conv;
  status = put_record(*u, record);
  return status ? status : conv;
}

int list_read(int unit, Items items) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  if (!u->formatted) return IOS_READ_ERROR;
  UnitSource src(*u);
  return list_read_from(items, src);
}

// ---------------------------------------------------------------- unformatted
int uwrite(int unit, Items items) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  if (!u->can_write) return IOS_WRITE_READONLY;
  if (u->formatted && !u->standard) return IOS_WRITE_ERROR;
  size_t n = 0;
  for (const Item& it : items) n += item_bytes(it);
  if (n > 0x7fffffffu) return IOS_WRITE_ERROR;
  std::string b;
  b.reserve(n + 8);
  put_le32(b, static_cast<uint32_t>(n));
  for (const Item& it : items) encode(it, b);
  put_le32(b, static_cast<uint32_t>(n));
  if ((status = begin_write(*u))) return status;
  return put_bytes(*u, b.data(), b.size());
}

int uread(int unit, Items items) {
  int status = IOS_OK;
  Unit* u = find(unit, status);
  if (!u) return status;
  if (u->formatted && !u->standard) return IOS_READ_ERROR;
  if ((status = begin_read(*u))) return status;
  if (u->at_eof) return IOS_EOF;
  unsigned char c[4];
  const size_t got = std::fread(c, 1, 4, u->f);
  if (got == 0 && std::feof(u->f) && !std::ferror(u->f)) {
    std::clearerr(u->f);
    u->at_eof = true;
    return IOS_EOF;
  }
  if (got != 4) {
    std::clearerr(u->f);
    return IOS_READ_ERROR;
  }
  const int32_t n = static_cast<int32_t>(get_le32(c));
  if (n < 0) return IOS_READ_ERROR;
  size_t want = 0;
  for (const Item& it : items) want += item_bytes(it);
  const size_t take = want < static_cast<size_t>(n) ? want : static_cast<size_t>(n);
  std::vector<unsigned char> data(take);
  if (take > 0 && std::fread(data.data(), 1, take, u->f) != take) {
    std::clearerr(u->f);
    return IOS_READ_ERROR;
  }
  // The rest of the record is skipped without being held in memory.
  if (static_cast<size_t>(n) > take &&
      fseeko(u->f, static_cast<off_t>(static_cast<size_t>(n) - take), SEEK_CUR) != 0)
    return IOS_READ_ERROR;
  if (std::fread(c, 1, 4, u->f) != 4 || static_cast<int32_t>(get_le32(c)) != n) {
    std::clearerr(u->f);
    return IOS_READ_ERROR;
  }
  const unsigned char* p = data.data();
  size_t left = take;
  for (const Item& it : items) decode(it, p, left);
  return want > static_cast<size_t>(n) ? IOS_TOO_MUCH_DATA : IOS_OK;
}

}  // namespace rio
