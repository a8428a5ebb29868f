// The server's frames as tests and benchmarks feed them to the document: a header (id, body
// size, and a status word for ids with the high bit) and a body of 32-bit words.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "WireBytes.h"

inline std::vector<uint8_t> Frame(uint32_t id, const std::vector<uint8_t>& body, uint32_t status = 0) {
  wire::Writer w;
  w.U32(id);
  w.U32(static_cast<uint32_t>(body.size()));
  if (id & 0x80000000u) w.U32(status);
  w.Bytes(body.data(), body.size());
  return w.Take();
}

inline std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  wire::Writer w;
  for (uint32_t x : words) w.U32(x);
  return w.Take();
}
