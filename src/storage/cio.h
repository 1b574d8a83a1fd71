// The word file layer: binary files opened, positioned, read and written in
// 4-byte words, with one byte-swap flag per open handle. Every operation
// returns its results in its arguments and never prints.
//
// All disk access of the library's direct-access files goes through the
// table of low-level functions returned by cio_backend(); tests replace its
// entries to inject full disks, short transfers, I/O errors, interrupted
// calls and failing commits or renames.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <string>
#include <string_view>

#include "platform/text.h"

struct CioBackend {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*pread)(int fd, void* buf, size_t n, off_t offset);
  ssize_t (*pwrite)(int fd, const void* buf, size_t n, off_t offset);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*access)(const char* path, int mode);
  int (*fstat)(int fd, struct stat* st);
  ssize_t (*preadv)(int fd, const struct iovec* iov, int iovcnt, off_t offset);
};

// The table in use (the system calls unless a test replaced entries).
CioBackend& cio_backend();
// Back to the system calls.
void cio_reset_backend();

// Largest word count of one transfer (hexadecimal FFFF000).
constexpr int kCioMaxWords = 268431360;
// Most areas one vectored read fills.
constexpr int kCioMaxAreas = 64;

// MODE 1 NEW, 2 OLD, 3 UNKNOWN, 5 SCRATCH (created 0600, exclusively, and
// removed at once so that nothing is left behind), 6 READ. IHANDLE >= 1 on
// success, else below 1 with IERRNO the system error (0 for a name longer
// than 512 characters after its trailing blanks are cut). NWORDS is the
// file's length in whole words.
void CioOpen(int MODE, int& IERRNO, int& IHANDLE, int& NWORDS, std::string_view NAME);
// Writes (IOP 1) or reads (other IOP) NW words at word position IPOS.
// NDONE: whole words moved, -1 when nothing moved because of an error.
// Interrupted calls and partial transfers are continued. A write through a
// swapped handle is refused (IERRNO EPERM, NDONE -1).
void CioTransfer(int IHANDLE, int IOP, int IPOS, int NW, void* BUF, int& IERRNO, int& NDONE);
// Reads NW words at word position IPOS into areas of NWS words each (the
// first NWS words into BUFS[0], the next into BUFS[1], ...; at most
// kCioMaxAreas areas) with vectored reads, otherwise as CioTransfer reads.
// A table whose pread was replaced while its preadv was not refuses
// (IERRNO ENOSYS, NDONE -1), so that a replaced pread still sees every read.
void CioReadAreas(int IHANDLE, int IPOS, int NW, int NWS, int* const* BUFS, int& IERRNO, int& NDONE);
void CioClose(int IHANDLE, int& IERRNO, int& ISTAT);
void CioCommit(int IHANDLE, int& IERRNO, int& ISTAT);
// ISTAT 0 renamed, 1 OLDNAME missing, -1 rename failed, -16 NEWNAME could
// not be removed, -17 a name over 512 characters, -18 OLDNAME not writable.
void CioRename(std::string_view OLDNAME, std::string_view NEWNAME, int& IERRNO, int& ISTAT);
void CioSetSwap(int IHANDLE, int IFLAG);
// The handle's swap flag (0 for a handle the layer does not know).
int CioSwapFlag(int IHANDLE);
// The name a handle was opened with, without trailing blanks ("" for a
// handle the layer does not know), and whether it is a scratch file (MODE 5).
std::string CioFileName(int IHANDLE);
bool CioIsScratch(int IHANDLE);
// The system's text for IERRNO, NUL-filled to the field's length.
void CioErrorText(int IERRNO, CharRef TEXT);
