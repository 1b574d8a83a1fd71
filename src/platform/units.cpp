// Unit table of the record I/O layer (placeholder bodies; filled in next).
#include <cstdlib>

#include "platform/record_io.h"

namespace rio {

int open(int, const OpenSpec&) { return IOS_OPEN_FAILURE; }
int close(int, std::string_view) { return IOS_OK; }
int rewind(int) { return IOS_NOT_CONNECTED; }
int backspace(int) { return IOS_NOT_CONNECTED; }
int endfile(int) { return IOS_NOT_CONNECTED; }
int flush(int) { return IOS_NOT_CONNECTED; }
bool is_open(int) { return false; }
int unit_of_file(std::string_view) { return 0; }
std::string file_of_unit(int) { return {}; }
int write(int, std::string_view, Items) { return IOS_NOT_CONNECTED; }
int read(int, std::string_view, Items, ReadMode) { return IOS_NOT_CONNECTED; }
int read_line(int, std::string&) { return IOS_NOT_CONNECTED; }
int write_line(int, std::string_view) { return IOS_NOT_CONNECTED; }
int list_write(int, Items) { return IOS_NOT_CONNECTED; }
int list_read(int, Items) { return IOS_NOT_CONNECTED; }
int uwrite(int, Items) { return IOS_NOT_CONNECTED; }
int uread(int, Items) { return IOS_NOT_CONNECTED; }
void close_all() {}
[[noreturn]] void exit_program(int code) { std::exit(code); }

}  // namespace rio
