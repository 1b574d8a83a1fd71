// Formatted reads and writes through a format held as text (skeleton).
#include "platform/record_io.h"

namespace rio {

int check_format(std::string_view) { return IOS_FORMAT_SYNTAX; }
int format_records(std::string_view, Items, std::vector<std::string>&) { return IOS_FORMAT_SYNTAX; }
int format_read(std::string_view, Items, RecordSource&, ReadMode) { return IOS_FORMAT_SYNTAX; }
int write_internal(CharRef, std::string_view, Items) { return IOS_FORMAT_SYNTAX; }
int read_internal(std::string_view, std::string_view, Items, ReadMode) { return IOS_FORMAT_SYNTAX; }

}  // namespace rio
