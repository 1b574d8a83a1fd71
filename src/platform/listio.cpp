// List-directed reads and writes (skeleton).
#include "platform/record_io.h"

namespace rio {

int list_record(Items, std::string& record) { record = " "; return IOS_LIST_SYNTAX; }
int list_read_from(Items, RecordSource&) { return IOS_LIST_SYNTAX; }
int list_read_internal(std::string_view, Items) { return IOS_LIST_SYNTAX; }
int list_write_internal(CharRef, Items) { return IOS_LIST_SYNTAX; }

}  // namespace rio
