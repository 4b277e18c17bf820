#ifndef CRCSMTH_PAGE_BINDING_H_
#define CRCSMTH_PAGE_BINDING_H_

// What the page's bindings of the core share: bytes across to JavaScript
// and back, and refusals in place of the core's C++ exceptions.
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crcsmth {

// The bytes of a Uint8Array.
std::vector<std::byte> BytesOf(const emscripten::val& array);

// A Uint8Array copy of `bytes`, so that it outlives the memory it came from.
emscripten::val ArrayOf(std::span<const std::uint8_t> bytes);
emscripten::val ArrayOf(std::span<const std::byte> bytes);
emscripten::val ArrayOf(std::string_view bytes);

// {error: reason}.
emscripten::val Refusal(const std::string& reason);

// step(), or Refusal with the reason of the Failure it raised (or "out of
// memory").
emscripten::val Attempt(const std::function<emscripten::val()>& step);

}  // namespace crcsmth

#endif  // CRCSMTH_PAGE_BINDING_H_
