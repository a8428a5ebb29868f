// Paths a test program gets from its test's environment (set where the test is added), not
// compiled in: a build folder's absolute path in a compile command would give every clone
// its own compiler-cache entries.
#pragma once
#include <cstdio>
#include <cstdlib>

inline const char* VeskTestPath(const char* variable) {
  const char* value = std::getenv(variable);
  if (value && *value) return value;
  std::fprintf(stderr, "test: %s is not set in the environment (the test runs through ctest)\n", variable);
  std::exit(1);
}
