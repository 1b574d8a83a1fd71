// Tests of the input summaries: the card-feeding fixture with every block the
// summaries read put back to its initial values, the MacCamy-Fuchs lines on
// the listing too, and helpers to pick lines out of the listing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "card_feed.h"
#include "constrained/constrained_services.h"
#include "input/control_tables.h"
#include "input/load_tables.h"
#include "input/summaries.h"
#include "platform/block.h"

namespace summarytest {

using cardfeed::Card;

class SummaryTest : public cardfeed::CardFeed {
 protected:
  void SetUp() override {
    CardFeed::SetUp();
    gSummaryPrintUnit.unit = cardfeed::kListing;
  }

  // Pages of n lines; the page header goes to the listing as well.
  void pages(int n) {
    gPrintControlBlock.linesPerPage = n;
    gPrintControlBlock.pageHeader = "HEADER";
  }

  // The n lines that follow the first line equal to marker (fewer at the end).
  std::vector<std::string> after(const std::string& marker, int n) {
    const std::vector<std::string> all = listing();
    auto it = std::find(all.begin(), all.end(), marker);
    if (it == all.end()) return {"<" + marker + "> not found"};
    ++it;
    std::vector<std::string> r;
    for (; it != all.end() && n > 0; ++it, --n) r.push_back(*it);
    return r;
  }

  bool has(const std::string& line) {
    const std::vector<std::string> all = listing();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

  int count(const std::string& line) {
    const std::vector<std::string> all = listing();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
  }
};

// Compares listing lines one by one, so that a difference names its line.
inline void expect_lines(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  const size_t n = std::max(got.size(), expected.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string g = i < got.size() ? got[i] : "<missing>";
    const std::string e = i < expected.size() ? expected[i] : "<none>";
    EXPECT_EQ(g, e) << "line " << i + 1;
  }
}

}  // namespace summarytest
