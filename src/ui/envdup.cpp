/*
 * Copies an environment variable's value to the heap after capitalising the caller's name in
 * place, so name must be writable, not a string literal.
 */
#include "ui/envdup.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

char* envdup(char* name) {
  for (char* p = name; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  const char* value = std::getenv(name);
  if (!value) return nullptr;
  const std::size_t size = std::strlen(value) + 1;
  auto* copy = static_cast<char*>(std::malloc(size));
  if (!copy) {
    errno = 8;
    return nullptr;
  }
  return static_cast<char*>(std::memcpy(copy, value, size));
}
