// Shared set-up of the unit-table tests: a fresh temporary folder per test
// and no unit left connected between tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/record_failures.h"
#include "platform/record_io.h"

class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rio::close_all();
    rio::reset_record_backend();
    rio::clear_output_failures();
    char tmpl[] = "/tmp/units_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    rio::close_all();
    rio::reset_record_backend();
    rio::clear_output_failures();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  std::string slurp(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void spit(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  int files_in_dir() const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
  std::string dir_;
};

inline std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string h;
  for (unsigned char c : bytes) {
    h += digits[c >> 4];
    h += digits[c & 15];
  }
  return h;
}
