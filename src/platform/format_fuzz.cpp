// Entry of the format fuzz target, also run over the seed corpus by a test.
#include <cstring>

#include "platform/format_engine.h"

namespace rio::fmt {

namespace {
// Hands out the same text n times, then IOS_EOF. It keeps only a view, so the input bytes must
// outlive it, and a used-up source can't be rewound: each read below gets a new one.
struct OneRecord final : RecordSource {
  explicit OneRecord(std::string_view r, int n) : rec(r), left(n) {}
  int next(std::string& record) override {
    if (left-- <= 0) return IOS_EOF;
    record.assign(rec);
    return 0;
  }
  std::string_view rec;
  int left;
};
}  // namespace

int fuzz_format_once(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t nl = all.find('\n');
  const std::string_view fmt = all.substr(0, nl);
  // With no newline the whole input is the format and the record is empty. The npos test is needed
  // because npos + 1 wraps to 0, which would make the format text the record as well.
  const std::string_view rec = nl == std::string_view::npos ? std::string_view() : all.substr(nl + 1);

  // Items that suit the format's data descriptors (two passes' worth, so
  // that reversion is reached), followed by a fixed mixed list.
  constexpr int kMax = 64;
  int iv[kMax] = {};
  float fv[kMax] = {};
  double dv[kMax] = {};
  bool lv[kMax] = {};
  char tv[kMax * 8];
  std::memset(tv, 'x', sizeof tv);
  std::vector<Item> items;
  const auto parsed_fmt = parsed(fmt);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Node& n : parsed_fmt->nodes) {
      if (!is_data(n.op)) continue;
      // k is both the item's index and its slot in the arrays, so the kMax bound also keeps iv[k]
      // and the eight characters at tv + 8 * k in range. At most four items per descriptor and
      // pass keep a large repeat count, say 1000000, from using up the list.
      for (int r = 0; r < n.r && r < 4 && static_cast<int>(items.size()) < kMax; ++r) {
        const size_t k = items.size();
        switch (n.op) {
          case Op::I: iv[k] = static_cast<int>(k * 7919); items.emplace_back(iv[k]); break;
          case Op::L: lv[k] = k % 2; items.emplace_back(lv[k]); break;
          case Op::A: items.push_back(Item(CharRef(tv + 8 * k, 8))); break;
          default:
            // Real descriptors get a double at odd k and a float at even k, so both item types are
            // reached.
            if (k % 2) { dv[k] = 1.0 / (1.0 + k); items.emplace_back(dv[k]); }
            else { fv[k] = 3.0e10f / (1.0f + k); items.emplace_back(fv[k]); }
        }
      }
    }
  }
  int im[3] = {1, -2, 300000};
  float fm[3] = {1.5f, -0.0f, 3.0e30f};
  double dm = 1.0 / 3.0;
  bool lm = true;
  char tm[16];
  std::memcpy(tm, "TEXT    ANOTHER1", 16);
  const std::vector<Item> mixed = {arr(im, 3), arr(fm, 3), Item(dm), Item(lm), Item::texts(tm, 2, 8)};

  (void)check_format(fmt);
  OneRecord card(rec, 1);
  const int status = format_read(fmt, items, card, ReadMode::Card);
  // Three copies of the record let a format that moves on to further records go past the first,
  // where card would already give IOS_EOF.
  OneRecord many(rec, 3);
  (void)format_read(fmt, items, many, ReadMode::Standard);
  std::vector<std::string> records;
  (void)format_records(fmt, items, records);
  char field[40];
  (void)write_internal(CharRef(field, 40), fmt, items);
  (void)list_read_internal(rec, items);
  std::string line;
  (void)list_record(items, line);
  OneRecord again(rec, 2);
  (void)format_read(fmt, mixed, again, ReadMode::Standard);
  (void)format_records(fmt, mixed, records);
  (void)list_read_internal(rec, mixed);
  (void)list_record(mixed, line);
  return status;
}

}  // namespace rio::fmt
