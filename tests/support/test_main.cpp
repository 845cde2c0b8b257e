// The entry point of every GoogleTest program: the tests run under a UTF-8 locale, the one the
// programs run in, since slotpatch's line editor splits characters by it.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
